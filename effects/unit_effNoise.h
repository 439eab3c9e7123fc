// The JPEG noise-removal dialog "JPEG用ノイズ除去": six sliders for RemoveJpegNoise
// (effects/jpeg_noise.h), a crop-style preview on the 180 × 180 window around the point picked on
// the before view, and the apply on the whole document. Opened by menu_effectNoise_Click, shown
// modally; it commits its own result.
#pragma once

#include "effects/jpeg_noise.h"
#include "effects/ui/effect_frame_dialog.h"

class Tfrm_effNoise : public TEffectFrameDialog {
  Q_OBJECT
 public:
  explicit Tfrm_effNoise(QWidget* owner);
  ~Tfrm_effNoise() override;

  void scr_set_Change(int k) override;
  kavrin::NoiseParameters Parameters() const;

 protected:
  void OnShow() override;
  EffectJob PreparePreview(kavrin::EffectState& work) override;
  EffectJob PrepareApply(kavrin::EffectState& work) override;
};

extern Tfrm_effNoise* frm_effNoise;
