/*
 * Shows the mask resize dialog, which moves and scales the selected part of DocMask into a new
 * rectangle. When first shown, frm_Show finds the bounding box of the mask, shows it in the
 * before-labels, seeds the four up-downs with it and cuts that box out into CutoutMask.
 * Interpolation and delete choices are stored in the main state on each click. btn_ok_Click hands
 * the cut-out, the new rectangle and those choices to ResizeMaskBox through RunMaskEdit. A dialog
 * that found no box closes itself as Rejected.
 */
#include "mask/unit_maskSize.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <exception>

#include "app/mask_commands.h"
#include "app/ui/dialog_controls.h"
#include "app/unit_main.h"
#include "mask/mask_place.h"
#include "mask/ui/mask_dialog_parts.h"

Tfrm_maskSize* frm_maskSize = nullptr;

using namespace kavrin::ui;

Tfrm_maskSize::Tfrm_maskSize(QWidget* owner) : QDialog(owner) {
  frm_maskSize = this;
  frm_Create();
}

Tfrm_maskSize::~Tfrm_maskSize() {
  if (frm_maskSize == this) frm_maskSize = nullptr;
}

void Tfrm_maskSize::frm_Create() {
  SetUpMaskDialog(this, "マスクのサイズを変更", 180, 320);
  const int iw = frm_main ? std::max(frm_main->ImageWidth - 1, 0) : 0;
  const int ih = frm_main ? std::max(frm_main->ImageHeight - 1, 0) : 0;
  // One row of before-values: three label slots filled through pointers to the members, their
  // object names and the caption text.
  struct Shown {
    QLabel **caption, **value, **unit;
    const char *names[3], *text;
  };
  const Shown shown[] = {{&lbl_left1, &lbl_left2, &lbl_left3, {"lbl_left1", "lbl_left2", "lbl_left3"}, "変更前のX"},
                         {&lbl_top1, &lbl_top2, &lbl_top3, {"lbl_top1", "lbl_top2", "lbl_top3"}, "変更前のY"},
                         {&lbl_width1, &lbl_width2, &lbl_width3, {"lbl_width1", "lbl_width2", "lbl_width3"}, "変更前の幅"},
                         {&lbl_height1, &lbl_height2, &lbl_height3, {"lbl_height1", "lbl_height2", "lbl_height3"}, "変更前の高さ"}};
  int y = 8;
  // Each row holds a caption at x 8 (72 wide), a centred value at x 80 (40 wide) and a unit at x
  // 122; frm_Show overwrites the values' 0.
  for (const Shown& s : shown) {
    *s.caption = MaskLabel(this, s.names[0], s.text, 8, y, 72);
    *s.value = MaskLabel(this, s.names[1], "0", 80, y, 40, true);
    *s.unit = MaskLabel(this, s.names[2], "ピクセル", 122, y);
    // Rows step by 22, so the four rows sit at y 8, 30, 52 and 74, above the edits starting at
    // 110.
    y += 22;
  }
  lbl_left4 = MaskLabel(this, "lbl_left4", "X", 8, 110);
  edit_left = MaskEdit(this, "edit_left", "0", 60, 110);
  updw_left = MaskUpDown(edit_left, "updw_left", 0, iw, 0);
  lbl_left5 = MaskLabel(this, "lbl_left5", "ピクセル", 122, 110);
  lbl_top4 = MaskLabel(this, "lbl_top4", "Y", 8, 134);
  edit_top = MaskEdit(this, "edit_top", "0", 60, 134);
  updw_top = MaskUpDown(edit_top, "updw_top", 0, ih, 0);
  lbl_top5 = MaskLabel(this, "lbl_top5", "ピクセル", 122, 134);
  lbl_width4 = MaskLabel(this, "lbl_width4", "幅", 8, 166);
  edit_width = MaskEdit(this, "edit_width", "1", 60, 166);
  updw_width = MaskUpDown(edit_width, "updw_width", 1, 32000, 1);
  lbl_width5 = MaskLabel(this, "lbl_width5", "ピクセル", 122, 166);
  lbl_height4 = MaskLabel(this, "lbl_height4", "高さ", 8, 190);
  edit_height = MaskEdit(this, "edit_height", "1", 60, 190);
  updw_height = MaskUpDown(edit_height, "updw_height", 1, 32000, 1);
  lbl_height5 = MaskLabel(this, "lbl_height5", "ピクセル", 122, 190);
  rdo_choice[0] = MaskRadio(this, "rdo_choice1", "最近傍法", 0, 8, 218);
  rdo_choice[1] = MaskRadio(this, "rdo_choice2", "線形補間法", 1, 8, 236);
  rdo_choice[1]->setChecked(true);
  chk_delete = MaskCheck(this, "chk_delete", "既にあるマスクを削除する", 8, 260);
  MaskButtons(this, btn_ok, btn_cancel, 288);

  for (QRadioButton* b : rdo_choice) connect(b, &QRadioButton::clicked, this, [this, b] { rdo_choice_Click(b); });
  connect(chk_delete, &QCheckBox::clicked, this, [this] { chk_delete_Click(); });
  connect(edit_left, &QLineEdit::textChanged, this, [this] { edit_left_Change(); });
  connect(edit_top, &QLineEdit::textChanged, this, [this] { edit_top_Change(); });
  connect(edit_width, &QLineEdit::textChanged, this, [this] { edit_width_Change(); });
  connect(edit_height, &QLineEdit::textChanged, this, [this] { edit_height_Change(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
}

void Tfrm_maskSize::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (shown_) return;
  shown_ = true;
  // ok stays false when frm_Show throws, so both a throw and a false return end in the deferred
  // reject; only the throw shows a warning.
  bool ok = false;
  try {
    ok = frm_Show();
  } catch (const std::exception&) {  // the scan or the cut-out could not be made
    if (frm_main) WarnOver(*frm_main, this);
  }
  if (!ok) QTimer::singleShot(0, this, [this] { reject(); });
}

bool Tfrm_maskSize::frm_Show() {
  updw_left->setGeometry(103, 110, 15, 16);
  updw_top->setGeometry(103, 134, 15, 16);
  updw_width->setGeometry(103, 166, 15, 16);
  updw_height->setGeometry(103, 190, 15, 16);
  if (!frm_main) return false;
  Tfrm_main& m = *frm_main;
  const kavrin::MaskBounds b = kavrin::FindMaskBounds(m.DocMask, m.ImageWidth, m.ImageHeight);
  if (!b.found) return false;  // nothing selected: nothing to move or scale
  BoxLeft = b.left;
  BoxTop = b.top;
  // The bounds are inclusive, so left 10 and right 19 give a width of 10.
  BoxWidth = b.right - b.left + 1;
  BoxHeight = b.bottom - b.top + 1;
  // The labels keep the box as it was found, while the up-downs below start at the same values and
  // can be changed.
  lbl_left2->setText(QString::number(BoxLeft));
  lbl_top2->setText(QString::number(BoxTop));
  lbl_width2->setText(QString::number(BoxWidth));
  lbl_height2->setText(QString::number(BoxHeight));
  updw_left->SetPosition(BoxLeft);
  updw_top->SetPosition(BoxTop);
  updw_width->SetPosition(BoxWidth);
  updw_height->SetPosition(BoxHeight);
  // Any stored choice other than 0 checks bilinear.
  rdo_choice[m.MaskSizeChoice == 0 ? 0 : 1]->setChecked(true);
  chk_delete->setChecked(m.MaskSizeDelete == 1);
  // The cut-out is taken once, at first show, and is what 実行 scales; an empty result counts as
  // failure.
  CutoutMask = kavrin::CutOut(m.DocMask, b.left, b.top, b.right, b.bottom);
  return !CutoutMask.Empty();
}

void Tfrm_maskSize::rdo_choice_Click(QRadioButton* b) {
  if (frm_main) frm_main->MaskSizeChoice = static_cast<uint8_t>(TagOf(b));
}

void Tfrm_maskSize::chk_delete_Click() {
  if (frm_main) frm_main->MaskSizeDelete = chk_delete->isChecked() ? 1 : 0;
}

void Tfrm_maskSize::edit_left_Change() { FollowEdit(edit_left, updw_left, 0); }
void Tfrm_maskSize::edit_top_Change() { FollowEdit(edit_top, updw_top, 0); }
void Tfrm_maskSize::edit_width_Change() { FollowEdit(edit_width, updw_width, 1); }
void Tfrm_maskSize::edit_height_Change() { FollowEdit(edit_height, updw_height, 1); }

void Tfrm_maskSize::btn_ok_Click() {
  // With no mask or no cut-out, the dialog closes as Rejected without a warning.
  if (!frm_main || frm_main->DocMask.Empty() || CutoutMask.Empty()) {
    reject();
    return;
  }
  Tfrm_main& m = *frm_main;
  const kavrin::PlaceRect r{updw_left->Position(), updw_top->Position(), updw_width->Position(), updw_height->Position()};
  const int32_t choice = m.MaskSizeChoice;
  const bool clear = m.MaskSizeDelete == 1;
  RunMaskEdit(m, this, btn_ok, btn_cancel, [this, &m, r, choice, clear] {
    // Unlike the load dialog, this job always receives the progress sink.
    return kavrin::ResizeMaskBox(CutoutMask, m.DocMask, choice, clear, r, &m.ProgressOut());
  });
}

void Tfrm_maskSize::btn_cancel_Click() { reject(); }
