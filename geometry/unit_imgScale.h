// The resize dialog "サイズ変更": new width and height in percent or in pixels, optionally with the
// proportions locked (the arithmetic is ScaleLock, geometry/scale_model.h), the memory estimate,
// and the method (TScaleMethod, remembered in ImgScaleChoice even after キャンセル). "実行" runs
// ResampleDocument on the pixel sizes and commits one undo step; there is no close box.
#pragma once

#include <array>
#include <memory>

#include "geometry/scale_model.h"
#include "geometry/ui/geometry_run.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class Tfrm_imgScale : public kavrin::ui::GeometryDialog {
  Q_OBJECT
 public:
  explicit Tfrm_imgScale(Tfrm_main* owner);
  ~Tfrm_imgScale() override;

  void frm_Show();
  void chk_propotion_Click();
  void edit_perWidth_Change();
  void edit_perHeight_Change();
  void edit_intWidth_Change();
  void edit_intHeight_Change();
  void rdo_choice_Click(int tag);
  void btn_ok_Click();
  void btn_cancel_Click();

  int32_t SyncBusy() const { return lock_ ? lock_->SyncBusy : 0; }

  QLabel* lbl_width1 = nullptr;
  QLabel* lbl_width2 = nullptr;
  QLabel* lbl_width3 = nullptr;
  QLabel* lbl_height1 = nullptr;
  QLabel* lbl_height2 = nullptr;
  QLabel* lbl_height3 = nullptr;
  QCheckBox* chk_propotion = nullptr;
  QLabel* lbl_perWidth1 = nullptr;
  QLineEdit* edit_perWidth = nullptr;
  kavrin::ui::UpDown* updw_perWidth = nullptr;
  QLabel* lbl_perWidth2 = nullptr;
  QLabel* lbl_perHeight1 = nullptr;
  QLineEdit* edit_perHeight = nullptr;
  kavrin::ui::UpDown* updw_perHeight = nullptr;
  QLabel* lbl_perHeight2 = nullptr;
  QLabel* lbl_intWidth1 = nullptr;
  QLineEdit* edit_intWidth = nullptr;
  kavrin::ui::UpDown* updw_intWidth = nullptr;
  QLabel* lbl_intWidth2 = nullptr;
  QLabel* lbl_intHeight1 = nullptr;
  QLineEdit* edit_intHeight = nullptr;
  kavrin::ui::UpDown* updw_intHeight = nullptr;
  QLabel* lbl_intHeight2 = nullptr;
  QWidget* pnl_choice = nullptr;
  std::array<QRadioButton*, 4> rdo_choice{};
  QLabel* lbl_size1 = nullptr;
  QLabel* lbl_size2 = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

 protected:
  void FirstShow() override { frm_Show(); }

 private:
  // One change handler: the edit of `f` shows a new text.
  void FieldChanged(kavrin::ScaleLock::Field f);
  // Shows the model's texts, positions and estimate (without running the change handlers again).
  void ShowFields();
  QLineEdit* EditOf(kavrin::ScaleLock::Field f) const;
  kavrin::ui::UpDown* SpinOf(kavrin::ScaleLock::Field f) const;

  std::unique_ptr<kavrin::ScaleLock> lock_;
  bool showing_ = false;
};

extern Tfrm_imgScale* frm_imgScale;
