// The rotational motion-blur dialog "モーションブラー": every pixel becomes the average of its
// position turned step by step about point 1 and carried to point 2 (effects/motion_blur.h).
// Whole-image preview on the thumbnail; a press on the before view sets both points. Opened by
// menu_effectMotion_Click, shown modally; it commits its own result.
#pragma once

#include "effects/ui/effect_frame_dialog.h"

class QGroupBox;
class QRadioButton;

class Tfrm_effMotion : public TEffectFrameDialog {
  Q_OBJECT
 public:
  explicit Tfrm_effMotion(QWidget* owner);
  ~Tfrm_effMotion() override;

  void scr_set_Change(int k) override;
  void img_viewBefore_MouseDown(int x, int y, Qt::MouseButton button) override;
  void img_viewBefore_MouseUp(int, int, Qt::MouseButton) override {}

  QGroupBox* grp_set1 = nullptr;
  QRadioButton* rdo_set01 = nullptr;  // "1方向に回転させる"
  QRadioButton* rdo_set02 = nullptr;  // "対照的に回転させる"

 protected:
  void OnShow() override;
  EffectJob PreparePreview(kavrin::EffectState& work) override;
  EffectJob PrepareApply(kavrin::EffectState& work) override;

 private:
  EffectJob Job(bool preview);
};

extern Tfrm_effMotion* frm_effMotion;
