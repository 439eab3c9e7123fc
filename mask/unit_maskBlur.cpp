/*
 * Shows the blur dialog, keeps its weighting choice in MaskBlurSort and blurs DocMask with the
 * chosen reach and kept share. frm_Create builds the controls and wires their signals. showEvent
 * calls frm_Show once to restore the stored weighting, and btn_ok_Click reads the up-downs and
 * hands the blur to RunMaskEdit.
 */
#include "mask/unit_maskBlur.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/ui/dialog_controls.h"
#include "app/unit_main.h"
#include "mask/mask_blur.h"
#include "mask/ui/mask_dialog_parts.h"

// Set by each new dialog; the destructor clears it only while it still points at that dialog, so
// an older instance being destroyed does not wipe a newer one.
Tfrm_maskBlur* frm_maskBlur = nullptr;

using namespace kavrin::ui;

Tfrm_maskBlur::Tfrm_maskBlur(QWidget* owner) : QDialog(owner) {
  frm_maskBlur = this;
  frm_Create();
}

Tfrm_maskBlur::~Tfrm_maskBlur() {
  if (frm_maskBlur == this) frm_maskBlur = nullptr;
}

void Tfrm_maskBlur::frm_Create() {
  SetUpMaskDialog(this, "マスクをぼかす", 180, 164);
  static const char* const kNames[] = {"rdo_sort1", "rdo_sort2", "rdo_sort3", "rdo_sort4"};
  static const char* const kCaptions[] = {"距離を考慮しない", "距離を考慮 1", "距離を考慮 2", "距離を考慮 3"};
  for (int i = 0; i < 4; ++i) {
    // The tag equals index i, so rows sit at y 6, 24, 42 and 60, and MaskBlurSort values 0..3 map
    // to the buttons in order.
    rdo_sort[static_cast<size_t>(i)] = MaskRadio(this, kNames[i], kCaptions[i], i, 8, 6 + 18 * i);
    QRadioButton* b = rdo_sort[static_cast<size_t>(i)];
    connect(b, &QRadioButton::clicked, this, [this, b] { rdo_sort_Click(b); });
  }
  rdo_sort[0]->setChecked(true);
  lbl_level1 = MaskLabel(this, "lbl_level1", "度合い", 8, 82);
  edit_level = MaskEdit(this, "edit_level", "2", 60, 82);
  updw_level = MaskUpDown(edit_level, "updw_level", 2, 20, 2);
  lbl_level2 = MaskLabel(this, "lbl_level2", "ピクセル", 122, 82);
  lbl_trans1 = MaskLabel(this, "lbl_trans1", "透明度", 8, 106);
  edit_trans = MaskEdit(this, "edit_trans", "0", 60, 106);
  updw_trans = MaskUpDown(edit_trans, "updw_trans", 0, 100, 0);
  lbl_trans2 = MaskLabel(this, "lbl_trans2", "%", 122, 106);
  MaskButtons(this, btn_ok, btn_cancel, 132);
  connect(edit_level, &QLineEdit::textChanged, this, [this] { edit_level_Change(); });
  connect(edit_trans, &QLineEdit::textChanged, this, [this] { edit_trans_Change(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
}

void Tfrm_maskBlur::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // shown_ limits the restore to the first show; later shows do not rerun frm_Show.
  if (!shown_) {
    shown_ = true;
    frm_Show();
  }
}

void Tfrm_maskBlur::frm_Show() {
  updw_level->setGeometry(103, 82, 15, 16);
  updw_trans->setGeometry(103, 106, 15, 16);
  if (!frm_main) return;
  // When no button's tag equals MaskBlurSort, the first button stays checked from frm_Create.
  for (QRadioButton* b : rdo_sort)
    if (TagOf(b) == frm_main->MaskBlurSort) b->setChecked(true);
}

void Tfrm_maskBlur::rdo_sort_Click(QRadioButton* b) {
  if (frm_main) frm_main->MaskBlurSort = static_cast<uint8_t>(TagOf(b));
}

void Tfrm_maskBlur::edit_level_Change() { FollowEdit(edit_level, updw_level, 1); }
void Tfrm_maskBlur::edit_trans_Change() { FollowEdit(edit_trans, updw_trans, 0); }

void Tfrm_maskBlur::btn_ok_Click() {
  if (!frm_main || frm_main->DocMask.Empty()) {
    reject();
    return;
  }
  Tfrm_main& m = *frm_main;
  // The values are read on the ui thread before the run; the job still reaches m.DocMask and
  // m.ProgressOut() through the captured reference when it runs.
  const int32_t r = updw_level->Position(), t = updw_trans->Position(), sort = m.MaskBlurSort;
  RunMaskEdit(m, this, btn_ok, btn_cancel, [&m, r, t, sort] { return kavrin::BlurMask(m.DocMask, sort, r, t, m.ProgressOut()); });
}

void Tfrm_maskBlur::btn_cancel_Click() { reject(); }
