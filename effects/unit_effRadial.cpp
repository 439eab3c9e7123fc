/*
 * The radial-blur dialog's nine slider rows: the centre in document pixels, precision, strength,
 * two bias values and the red, green and blue alphas. The centre is also kept in thumbnail pixels
 * in CenterX/CenterY; slider moves and presses on the before view keep the two in step and redraw
 * the mark. A preview blurs the thumbnail around CenterX/CenterY, while an apply blurs the
 * document around the slider values.
 */
#include "effects/unit_effRadial.h"

#include <QLabel>
#include <QScrollBar>
#include <array>

#include "app/unit_main.h"
#include "effects/radial_blur.h"

Tfrm_effRadial* frm_effRadial = nullptr;

namespace {
// Row tops in the panel: a caption above each bar.
constexpr int kRowTop[9] = {4, 40, 76, 112, 148, 184, 220, 256, 292};
}  // namespace

Tfrm_effRadial::Tfrm_effRadial(QWidget* owner)
    : TEffectFrameDialog(owner, "放射ぼかし", EffectFrameLayout{PreviewStyle::Thumbnail, QRect(212, 24, 400, 404), 9, "scr_set"}) {
  frm_effRadial = this;
  AddToneRange(332);
  SetPanelHeight(400);
}

Tfrm_effRadial::~Tfrm_effRadial() {
  if (frm_effRadial == this) frm_effRadial = nullptr;
}

void Tfrm_effRadial::OnShow() {
  const Tfrm_main& m = *frm_main;
  const int w = m.ImageWidth, h = m.ImageHeight;
  const struct {
    const char* caption;
    int min, max, pos;
  } rows[9] = {{"放射点の位置 (横方向) :", 0, w, w / 2},     {"放射点の位置 (縦方向) :", 0, h, h / 2},
               {"放射線の精度 :", 1, 500, 100},             {"放射線の強さ :", 1, 100, 50},
               {"放射線の片寄り方.1 :", 1, 10000, 10000},   {"放射線の片寄り方.2 :", 1, 10000, 1},
               {"赤色の透明度 :", 0, 100, 100},             {"緑色の透明度 :", 0, 100, 100},
               {"青色の透明度 :", 0, 100, 100}};
  for (int k = 0; k < 9; ++k)
    SetRow(k + 1, QString::fromUtf8(rows[k].caption), rows[k].min, rows[k].max, rows[k].pos, kRowTop[k]);
  // Starts at the thumbnail's middle, matching the sliders' initial w / 2 and h / 2.
  CenterX = ThumbImage.Width() / 2;
  CenterY = ThumbImage.Height() / 2;
  ToneRange = 0;
  ElapsedMs = 0;
  DrawCenterMark();
}

void Tfrm_effRadial::scr_set_Change(int k) {
  TEffectFrameDialog::scr_set_Change(k);
  const Tfrm_main& m = *frm_main;
  if (k == 1) {
    // Document-to-thumbnail scaling: for a 1000-pixel-wide image, a 200-pixel thumbnail and a
    // slider at 500, CenterX = 200 * 500 / 1000 = 100. The int64 product keeps large values from
    // overflowing, and AtLeast1 guards a zero image width.
    CenterX = static_cast<int32_t>(int64_t{ThumbImage.Width()} * scr_set[0]->value() / kavrin::AtLeast1(m.ImageWidth));
    DrawCenterMark();
  } else if (k == 2) {
    CenterY = static_cast<int32_t>(int64_t{ThumbImage.Height()} * scr_set[1]->value() / kavrin::AtLeast1(m.ImageHeight));
    DrawCenterMark();
  }
}

void Tfrm_effRadial::img_viewBefore_MouseDown(int x, int y, Qt::MouseButton) {
  const Tfrm_main& m = *frm_main;
  scr_set[0]->setValue(static_cast<int>(int64_t{x} * m.ImageWidth / kavrin::AtLeast1(ThumbImage.Width())));
  scr_set[1]->setValue(static_cast<int>(int64_t{y} * m.ImageHeight / kavrin::AtLeast1(ThumbImage.Height())));
  // The pressed pixel becomes the centre directly, so the mark does not drift from rounding back
  // through the slider scale.
  CenterX = x;
  CenterY = y;
  DrawCenterMark();
}

void Tfrm_effRadial::DrawCenterMark() {
  // The cross is drawn on a copy, so ThumbImage, the preview's source, stays unmarked.
  kavrin::Bitmap view = ThumbImage;
  kavrin::InvertLine(view, CenterX - 12, CenterY, CenterX + 12, CenterY);
  kavrin::InvertLine(view, CenterX, CenterY - 12, CenterX, CenterY + 12);
  ShowBeforePicture(view);
}

EffectJob Tfrm_effRadial::Job(int32_t cx, int32_t cy, const kavrin::Bitmap* src, const kavrin::Bitmap* mask) {
  kavrin::RadialParams p;
  p.cx = cx;
  p.cy = cy;
  p.precision = scr_set[2]->value();
  p.strength = scr_set[3]->value();
  p.bias1 = scr_set[4]->value();
  p.bias2 = scr_set[5]->value();
  const std::array<int32_t, 3> alpha{scr_set[6]->value(), scr_set[7]->value(), scr_set[8]->value()};
  kavrin::PixelFinish f = FinishFromControls();
  return [p, alpha, f, src, mask](kavrin::EffectState& st) mutable {
    // Set inside the body so the pointer refers to the lambda's own captured array, not to Job's
    // local one, which is gone by the time the job runs.
    f.channel_alpha = alpha.data();
    st.EffectImage = kavrin::RadialBlur(*src, *mask, p, f, kavrin::ControlOf(st));
  };
}

EffectJob Tfrm_effRadial::PreparePreview(kavrin::EffectState&) {
  return Job(CenterX, CenterY, &ThumbImage, &ThumbMask);
}

EffectJob Tfrm_effRadial::PrepareApply(kavrin::EffectState&) {
  const Tfrm_main& m = *frm_main;
  return Job(scr_set[0]->value(), scr_set[1]->value(), &m.DocImage, &m.DocMask);
}
