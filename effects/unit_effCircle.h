// The circular-ripple dialog "円形波紋": pixels sample the picture shifted by a wave of their
// distance to point 1, faded toward point 2 (effects/ripple.h). Whole-image preview on the
// thumbnail with strength, wavelength and phase scaled to it; a press on the before view places
// point 1, a drag point 2; both are drawn as inverted crosses joined by a line. Opened by
// menu_effectCircle_Click, shown modally; it commits its own result.
#pragma once

#include "effects/ui/effect_frame_dialog.h"

class QGroupBox;
class QRadioButton;

class Tfrm_effCircle : public TEffectFrameDialog {
  Q_OBJECT
 public:
  explicit Tfrm_effCircle(QWidget* owner);
  ~Tfrm_effCircle() override;

  void scr_set_Change(int k) override;
  void img_viewBefore_MouseDown(int x, int y, Qt::MouseButton button) override;
  void img_viewBefore_MouseMove(int x, int y, Qt::MouseButtons buttons) override;
  void img_viewBefore_MouseUp(int x, int y, Qt::MouseButton button) override;
  void DrawPoints();

  int32_t Point1X = 0, Point1Y = 0;  // the points as drawn, thumbnail pixels
  int32_t Point2X = 0, Point2Y = 0;
  int32_t Dragging = 0;
  QGroupBox* grp_set1 = nullptr;  // "利用する関数"
  QRadioButton* rdo_set1_01 = nullptr;
  QRadioButton* rdo_set1_02 = nullptr;
  QRadioButton* rdo_set1_03 = nullptr;
  QGroupBox* grp_set2 = nullptr;  // "距離の考慮"
  QRadioButton* rdo_set2_01 = nullptr;
  QRadioButton* rdo_set2_02 = nullptr;
  QRadioButton* rdo_set2_03 = nullptr;

 protected:
  void OnShow() override;
  EffectJob PreparePreview(kavrin::EffectState& work) override;
  EffectJob PrepareApply(kavrin::EffectState& work) override;

 private:
  EffectJob Job(bool preview);
  bool showing_ = false;  // OnShow sets the points itself after the sliders
};

extern Tfrm_effCircle* frm_effCircle;
