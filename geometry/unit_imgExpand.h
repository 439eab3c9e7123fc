// The canvas-expand dialog "サイズ拡張": four margins of 0..32000 pixels, the background colour
// ColorImgExpand (chosen through Tfrm_color, kept after キャンセル) and the memory estimate of the
// enlarged picture. "実行" runs ExpandCanvas and commits one undo step.
#pragma once

#include "geometry/ui/geometry_run.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace kavrin::ui {
class ColorSwatch;
}

class Tfrm_imgExpand : public kavrin::ui::GeometryDialog {
  Q_OBJECT
 public:
  explicit Tfrm_imgExpand(Tfrm_main* owner);
  ~Tfrm_imgExpand() override;

  void frm_Show();
  void edit_left_Change();
  void edit_right_Change();
  void edit_top_Change();
  void edit_bottom_Change();
  // Rewrites the estimate; here it follows every change of a margin at once.
  void updw_expand_Changing();
  void btn_color_Click();
  void btn_ok_Click();
  void btn_cancel_Click();

  QLabel* lbl_width1 = nullptr;
  QLabel* lbl_width2 = nullptr;
  QLabel* lbl_width3 = nullptr;
  QLabel* lbl_height1 = nullptr;
  QLabel* lbl_height2 = nullptr;
  QLabel* lbl_height3 = nullptr;
  QLineEdit* edit_left = nullptr;
  QLineEdit* edit_right = nullptr;
  QLineEdit* edit_top = nullptr;
  QLineEdit* edit_bottom = nullptr;
  kavrin::ui::UpDown* updw_left = nullptr;
  kavrin::ui::UpDown* updw_right = nullptr;
  kavrin::ui::UpDown* updw_top = nullptr;
  kavrin::ui::UpDown* updw_bottom = nullptr;
  QLabel* lbl_color = nullptr;
  kavrin::ui::ColorSwatch* shp_color = nullptr;
  QPushButton* btn_color = nullptr;
  QLabel* lbl_size1 = nullptr;
  QLabel* lbl_size2 = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

 protected:
  void FirstShow() override { frm_Show(); }
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void MarginChanged(QLineEdit* edit, kavrin::ui::UpDown* updw);
  void PaintColour();
};

extern Tfrm_imgExpand* frm_imgExpand;
