/*
 * Builds the JPEG noise-removal dialog on TEffectFrameDialog. OnShow sets up the six slider rows,
 * and Parameters gathers their values together with the blend mode and the mask choice. The two
 * Prepare methods build RemoveJpegNoise jobs: the preview runs on the cropped window and the apply
 * runs on the whole document.
 */
#include "effects/unit_effNoise.h"

#include <QLabel>
#include <QScrollBar>

#include "app/unit_main.h"

Tfrm_effNoise* frm_effNoise = nullptr;

Tfrm_effNoise::Tfrm_effNoise(QWidget* owner)
    : TEffectFrameDialog(owner, "JPEG用ノイズ除去", EffectFrameLayout{PreviewStyle::Crop, QRect(212, 24, 400, 248), 6, "scr_set"}) {
  frm_effNoise = this;
  SetPanelHeight(244);
}

Tfrm_effNoise::~Tfrm_effNoise() {
  if (frm_effNoise == this) frm_effNoise = nullptr;
}

void Tfrm_effNoise::OnShow() {
  const struct {
    const char* caption;
    // large is the page step: a click in a colour row's trough moves it by 4, and in the other
    // rows by 1.
    int min, max, pos, top, large;
  } rows[6] = {{"赤色のノイズ除去の強度 :", 2, 32, 8, 4, 4},
               {"緑色のノイズ除去の強度 :", 2, 32, 8, 40, 4},
               {"青色のノイズ除去の強度 :", 2, 32, 8, 76, 4},
               {"ノイズ除去を繰り返す回数 :", 1, 4, 2, 124, 1},
               {"輪郭部分をどの程度、考慮するか .1 :", 1, 200, 25, 172, 1},
               {"輪郭部分をどの程度、考慮するか .2 :", 1, 200, 100, 208, 1}};
  for (int k = 0; k < 6; ++k) {
    // Caption labels are widened to 300 pixels to fit the long outline captions.
    lbl_set1[static_cast<size_t>(k)]->resize(300, lbl_set1[static_cast<size_t>(k)]->height());
    SetRow(k + 1, QString::fromUtf8(rows[k].caption), rows[k].min, rows[k].max, rows[k].pos, rows[k].top);
    scr_set[static_cast<size_t>(k)]->setPageStep(rows[k].large);
  }
  ElapsedMs = 0;
}

void Tfrm_effNoise::scr_set_Change(int k) {
  TEffectFrameDialog::scr_set_Change(k);
  // Rows 5 and 6, the outline percentages, show their value with a percent sign, so 25 is shown as
  // "25 %".
  if (k == 5 || k == 6)
    lbl_set2[static_cast<size_t>(k - 1)]->setText(QString::number(scr_set[static_cast<size_t>(k - 1)]->value()) +
                                                 QStringLiteral(" %"));
}

kavrin::NoiseParameters Tfrm_effNoise::Parameters() const {
  kavrin::NoiseParameters p;
  p.RedThreshold = scr_set[0]->value();
  p.GreenThreshold = scr_set[1]->value();
  p.BlueThreshold = scr_set[2]->value();
  p.Passes = scr_set[3]->value();
  p.EdgeLowPercent = scr_set[4]->value();
  p.EdgeHighPercent = scr_set[5]->value();
  p.BlendMode = MixMode();
  p.UseMask = UseMask();
  return p;
}

EffectJob Tfrm_effNoise::PreparePreview(kavrin::EffectState& work) {
  CropInput(work);
  const kavrin::NoiseParameters p = Parameters();
  // CropInput has already filled the work state, so the preview job reads its image and mask from
  // the state it runs on.
  return [p](kavrin::EffectState& st) {
    st.EffectImage = kavrin::RemoveJpegNoise(st.EffectImage, st.EffectMask, p, kavrin::ControlOf(st));
  };
}

EffectJob Tfrm_effNoise::PrepareApply(kavrin::EffectState&) {
  const Tfrm_main& m = *frm_main;
  const kavrin::NoiseParameters p = Parameters();
  const kavrin::Bitmap* doc = &m.DocImage;
  const kavrin::Bitmap* mask = &m.DocMask;
  return [p, doc, mask](kavrin::EffectState& st) {
    st.EffectImage = kavrin::RemoveJpegNoise(*doc, *mask, p, kavrin::ControlOf(st));
  };
}
