// The two shear dialogs share this window: Tfrm_imgVarietyH ("せん断的変形 縦方向", scroll bar
// scr_h, ColorImgVarietyH, ImgVarietyHQuality, key "imgVarietyH") and Tfrm_imgVarietyW
// ("せん断的変形 横方向", scr_w, ColorImgVarietyW, ImgVarietyWQuality, key "imgVarietyW").
//
// The scroll bar (−1000..1000, large step 10) rewrites the label at every change and redraws the
// preview (MakeShearPreview, at most 160 × 120 sheared by the amount scaled to it) when a scroll
// ends: a released thumb, an arrow or page click, a key. The colour and quality choices are
// written to the main window at once and do not redraw the preview. "実行" runs ShearDocument
// with the amount, colour and quality as they are when it starts, and commits one undo step.
#pragma once

#include "base/bitmap.h"
#include "geometry/shear.h"
#include "geometry/ui/geometry_run.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QToolButton;
namespace kavrin::ui {
class ColorSwatch;
}

namespace kavrin::ui {

class ShearDialog : public GeometryDialog {
  Q_OBJECT
 public:
  ShearDialog(Tfrm_main* owner, ShearAxis axis);

  void frm_Show();
  void scr_Change();
  // The end of a scroll: redraws the preview.
  void scr_EndScroll();
  void btn_color_Click();
  void chk_quality_Click();
  void btn_ok_Click();
  void btn_cancel_Click();
  void UpdatePreview();

  ShearAxis Axis() const { return axis_; }

  Bitmap ThumbImage;
  QLabel* lbl_view = nullptr;
  QFrame* bvl_view = nullptr;
  QWidget* pnl_view = nullptr;
  QLabel* img_view = nullptr;
  QScrollBar* scr = nullptr;  // scr_h or scr_w
  QLabel* lbl_res = nullptr;
  QLabel* lbl_color = nullptr;
  ColorSwatch* shp_color = nullptr;
  QToolButton* btn_color = nullptr;
  QCheckBox* chk_quality = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

 protected:
  void FirstShow() override { frm_Show(); }
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  TColorSlot& Colour() const;
  uint8_t& Quality() const;
  void PaintColour();
  ShearAxis axis_;
};

}  // namespace kavrin::ui
