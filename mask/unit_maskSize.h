// The mask resize dialog "マスクのサイズを変更": shows the box of the selected pixels (blue byte
// not 255) and resamples its content, cut out as the dialog opens, into a new rectangle X, Y, W, H
// over the mask or over a cleared one (mask/mask_place.h). Choices are remembered in
// MaskSizeChoice and MaskSizeDelete at once. Without a selected pixel the dialog closes without
// change as it opens; when the box cannot be taken it warns "エラーが発生しました !" and closes.
#pragma once

#include <QDialog>
#include <array>

#include "base/bitmap.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kavrin::ui {
class UpDown;
}

class Tfrm_maskSize : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_maskSize(QWidget* owner);
  ~Tfrm_maskSize() override;

  // False when there is nothing to resize (the dialog then closes).
  bool frm_Show();
  void rdo_choice_Click(QRadioButton* b);
  void chk_delete_Click();
  void edit_left_Change();
  void edit_top_Change();
  void edit_width_Change();
  void edit_height_Change();
  void btn_ok_Click();
  void btn_cancel_Click();

  // Shown values: caption, value, unit for X, Y, width and height of the box.
  QLabel *lbl_left1 = nullptr, *lbl_left2 = nullptr, *lbl_left3 = nullptr;
  QLabel *lbl_top1 = nullptr, *lbl_top2 = nullptr, *lbl_top3 = nullptr;
  QLabel *lbl_width1 = nullptr, *lbl_width2 = nullptr, *lbl_width3 = nullptr;
  QLabel *lbl_height1 = nullptr, *lbl_height2 = nullptr, *lbl_height3 = nullptr;
  QLabel *lbl_left4 = nullptr, *lbl_left5 = nullptr, *lbl_top4 = nullptr, *lbl_top5 = nullptr;
  QLabel *lbl_width4 = nullptr, *lbl_width5 = nullptr, *lbl_height4 = nullptr, *lbl_height5 = nullptr;
  QLineEdit *edit_left = nullptr, *edit_top = nullptr, *edit_width = nullptr, *edit_height = nullptr;
  kavrin::ui::UpDown *updw_left = nullptr, *updw_top = nullptr, *updw_width = nullptr, *updw_height = nullptr;
  std::array<QRadioButton*, 2> rdo_choice{};
  QCheckBox* chk_delete = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

  kavrin::Bitmap CutoutMask;
  int32_t BoxLeft = 0, BoxTop = 0, BoxWidth = 0, BoxHeight = 0;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void frm_Create();
  bool shown_ = false;
};

extern Tfrm_maskSize* frm_maskSize;
