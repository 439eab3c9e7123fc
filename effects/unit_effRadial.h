// The radial-blur dialog "放射ぼかし": every pixel becomes the weighted mean of samples on the
// line from a centre through it (effects/radial_blur.h). Whole-image preview on the thumbnail;
// a press on the before view places the centre, marked by an inverted cross. Opened by
// menu_effectRadial_Click, shown modally; it commits its own result.
#pragma once

#include "effects/ui/effect_frame_dialog.h"

class Tfrm_effRadial : public TEffectFrameDialog {
  Q_OBJECT
 public:
  explicit Tfrm_effRadial(QWidget* owner);
  ~Tfrm_effRadial() override;

  void scr_set_Change(int k) override;
  void img_viewBefore_MouseDown(int x, int y, Qt::MouseButton button) override;
  void img_viewBefore_MouseUp(int, int, Qt::MouseButton) override {}
  void DrawCenterMark();

  int32_t CenterX = 0;  // the centre in thumbnail pixels (preview and mark)
  int32_t CenterY = 0;

 protected:
  void OnShow() override;
  EffectJob PreparePreview(kavrin::EffectState& work) override;
  EffectJob PrepareApply(kavrin::EffectState& work) override;

 private:
  EffectJob Job(int32_t cx, int32_t cy, const kavrin::Bitmap* src, const kavrin::Bitmap* mask);
};

extern Tfrm_effRadial* frm_effRadial;
