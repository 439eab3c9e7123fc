/*
 * Shows the hole removal dialog, keeps its neighbourhood choice in MaskHoleSort and applies the
 * median filter to DocMask the chosen number of times. As in the blur dialog, showEvent restores
 * the stored choice once through frm_Show, and btn_ok_Click hands the filter to RunMaskEdit.
 */
#include "mask/unit_maskHole.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/ui/dialog_controls.h"
#include "app/unit_main.h"
#include "mask/mask_hole.h"
#include "mask/ui/mask_dialog_parts.h"

// Cleared by the destructor only while it still points at that instance.
Tfrm_maskHole* frm_maskHole = nullptr;

using namespace kavrin::ui;

Tfrm_maskHole::Tfrm_maskHole(QWidget* owner) : QDialog(owner) {
  frm_maskHole = this;
  frm_Create();
}

Tfrm_maskHole::~Tfrm_maskHole() {
  if (frm_maskHole == this) frm_maskHole = nullptr;
}

void Tfrm_maskHole::frm_Create() {
  SetUpMaskDialog(this, "マスク内にある穴の削除", 180, 112);
  rdo_sort[0] = MaskRadio(this, "rdo_sort1", "メディアン 4近傍", 0, 8, 6);
  rdo_sort[1] = MaskRadio(this, "rdo_sort2", "メディアン 8近傍", 1, 8, 24);
  rdo_sort[0]->setChecked(true);
  for (QRadioButton* b : rdo_sort) connect(b, &QRadioButton::clicked, this, [this, b] { rdo_sort_Click(b); });
  lbl_loop1 = MaskLabel(this, "lbl_loop1", "回数", 8, 50);
  edit_loop = MaskEdit(this, "edit_loop", "1", 60, 50);
  updw_loop = MaskUpDown(edit_loop, "updw_loop", 1, 20, 1);
  lbl_loop2 = MaskLabel(this, "lbl_loop2", "回", 122, 50);
  MaskButtons(this, btn_ok, btn_cancel, 80);
  connect(edit_loop, &QLineEdit::textChanged, this, [this] { edit_loop_Change(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
}

void Tfrm_maskHole::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shown_) {
    shown_ = true;
    frm_Show();
  }
}

void Tfrm_maskHole::frm_Show() {
  updw_loop->setGeometry(103, 50, 15, 16);
  if (!frm_main) return;
  // A MaskHoleSort outside 0 and 1 matches no tag, leaving the first button checked.
  for (QRadioButton* b : rdo_sort)
    if (TagOf(b) == frm_main->MaskHoleSort) b->setChecked(true);
}

void Tfrm_maskHole::rdo_sort_Click(QRadioButton* b) {
  if (frm_main) frm_main->MaskHoleSort = static_cast<uint8_t>(TagOf(b));
}

void Tfrm_maskHole::edit_loop_Change() { FollowEdit(edit_loop, updw_loop, 1); }

void Tfrm_maskHole::btn_ok_Click() {
  // With no mask to filter, the dialog closes as Rejected without a warning.
  if (!frm_main || frm_main->DocMask.Empty()) {
    reject();
    return;
  }
  Tfrm_main& m = *frm_main;
  const int32_t n = updw_loop->Position();
  // Only the value 1 selects 8 neighbours; any other value runs the 4-neighbour median.
  const bool n8 = m.MaskHoleSort == 1;
  RunMaskEdit(m, this, btn_ok, btn_cancel, [&m, n, n8] { return kavrin::RemoveMaskHoles(m.DocMask, n8, n, m.ProgressOut()); });
}

void Tfrm_maskHole::btn_cancel_Click() { reject(); }
