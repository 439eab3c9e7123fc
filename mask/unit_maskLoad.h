// The mask load dialog "マスクの読み込み": places the picture of the file MaskLoadPath (read
// when the dialog opens) into DocMask, stretched over the picture ("イメージのサイズに合わせる")
// or into the rectangle X, Y, W, H ("自分で設定する"), nearest neighbour or bilinear, over the
// existing mask or over a cleared one (mask/mask_place.h). Choices are remembered in MaskLoadSort,
// MaskLoadChoice and MaskLoadDelete at once. A file that cannot be read shows
// "エラーが発生しました !" as the dialog opens, which then closes; the mask is unchanged.
#pragma once

#include <QDialog>
#include <array>

#include "base/bitmap.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kavrin::ui {
class UpDown;
}

class Tfrm_maskLoad : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_maskLoad(QWidget* owner);
  ~Tfrm_maskLoad() override;

  // False when the file could not be read (the dialog then closes).
  bool frm_Show();
  void rdo_sort_Click(QRadioButton* b);
  void rdo_choice_Click(QRadioButton* b);
  void chk_delete_Click();
  void edit_left_Change();
  void edit_top_Change();
  void edit_width_Change();
  void edit_height_Change();
  void btn_ok_Click();
  void btn_cancel_Click();

  QWidget* pnl_sort = nullptr;
  std::array<QRadioButton*, 2> rdo_sort{};
  QLabel *lbl_left1 = nullptr, *lbl_left2 = nullptr, *lbl_top1 = nullptr, *lbl_top2 = nullptr;
  QLabel *lbl_width1 = nullptr, *lbl_width2 = nullptr, *lbl_height1 = nullptr, *lbl_height2 = nullptr;
  QLineEdit *edit_left = nullptr, *edit_top = nullptr, *edit_width = nullptr, *edit_height = nullptr;
  kavrin::ui::UpDown *updw_left = nullptr, *updw_top = nullptr, *updw_width = nullptr, *updw_height = nullptr;
  QWidget* pnl_choise = nullptr;
  std::array<QRadioButton*, 2> rdo_choice{};
  QCheckBox* chk_delete = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

  // The picture read from the file as the dialog opened.
  kavrin::Bitmap FilePicture;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void frm_Create();
  void EnableRectangle(bool on);
  bool shown_ = false;
};

extern Tfrm_maskLoad* frm_maskLoad;
