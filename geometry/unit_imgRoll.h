// The rotate-by-angle dialog "指定角度": whole degrees 0..359 and hundredths 0..99 (the arrows
// wrap around), the background colour ColorImgRoll and the quality box ImgRollQuality (both kept
// after キャンセル). "実行" runs RotateDocument and commits one undo step.
#pragma once

#include "geometry/ui/geometry_run.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace kavrin::ui {
class ColorSwatch;
}

class Tfrm_imgRoll : public kavrin::ui::GeometryDialog {
  Q_OBJECT
 public:
  explicit Tfrm_imgRoll(Tfrm_main* owner);
  ~Tfrm_imgRoll() override;

  void frm_Show();
  void edit_int_Change();
  void edit_dec_Change();
  // Rewrites lbl_res; here it follows every change of the angle at once.
  void updw_roll_Changing();
  void btn_color_Click();
  void chk_quality_Click();
  void btn_ok_Click();
  void btn_cancel_Click();

  QLineEdit* edit_int = nullptr;
  kavrin::ui::UpDown* updw_int = nullptr;
  QLabel* lbl_int = nullptr;
  QLineEdit* edit_dec = nullptr;
  kavrin::ui::UpDown* updw_dec = nullptr;
  QLabel* lbl_dec = nullptr;
  QLabel* lbl_res = nullptr;
  QLabel* lbl_color = nullptr;
  kavrin::ui::ColorSwatch* shp_color = nullptr;
  QPushButton* btn_color = nullptr;
  QCheckBox* chk_quality = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

 protected:
  void FirstShow() override { frm_Show(); }
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void PaintColour();
};

extern Tfrm_imgRoll* frm_imgRoll;
