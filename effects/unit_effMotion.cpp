/*
 * Builds the rotational motion-blur dialog on TEffectFrameDialog, with twelve slider rows and a
 * choice of one-way or symmetric turning. OnShow refits the rows to the current document size each
 * time the dialog shows. A press on the before view moves both points to the pressed place. Job
 * reads the sliders into MotionParams, scaling the points to the thumbnail for a preview and
 * keeping document coordinates for the apply; the returned job holds copies of the settings and
 * pointers to the source and mask it blurs.
 */
#include "effects/unit_effMotion.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <array>

#include "app/unit_main.h"
#include "catalogue/slider_layout.h"
#include "effects/motion_blur.h"

Tfrm_effMotion* frm_effMotion = nullptr;

namespace {
// Top of each slider row in pnl_set1; the wide gap between 316 and 424 holds grp_set1 at 364.
constexpr int kRowTop[12] = {4, 40, 76, 112, 160, 196, 244, 280, 316, 424, 460, 496};
}  // namespace

Tfrm_effMotion::Tfrm_effMotion(QWidget* owner)
    : TEffectFrameDialog(owner, "モーションブラー",
                         EffectFrameLayout{PreviewStyle::Thumbnail, QRect(212, 24, 400, 452), 12, "scr_set"}) {
  frm_effMotion = this;
  grp_set1 = new QGroupBox(QString::fromUtf8("回転の方法"), pnl_set1);
  grp_set1->setObjectName(QStringLiteral("grp_set1"));
  grp_set1->setGeometry(4, 364, 372, 40);
  rdo_set01 = new QRadioButton(QString::fromUtf8("1方向に回転させる"), grp_set1);
  rdo_set01->setObjectName(QStringLiteral("rdo_set01"));
  rdo_set01->setGeometry(12, 16, 140, 18);
  rdo_set02 = new QRadioButton(QString::fromUtf8("対照的に回転させる"), grp_set1);
  rdo_set02->setObjectName(QStringLiteral("rdo_set02"));
  rdo_set02->setGeometry(160, 16, 140, 18);
  rdo_set01->setChecked(true);
  AddToneRange(536);
  SetPanelHeight(580);
  // grp_set1 and its buttons are created after the base constructor, so they are given this
  // dialog's event filter here.
  for (QWidget* w : grp_set1->findChildren<QWidget*>()) w->installEventFilter(this);
  grp_set1->installEventFilter(this);
}

Tfrm_effMotion::~Tfrm_effMotion() {
  if (frm_effMotion == this) frm_effMotion = nullptr;
}

void Tfrm_effMotion::OnShow() {
  const Tfrm_main& m = *frm_main;
  const int w = m.ImageWidth, h = m.ImageHeight;
  // Point rows span from minus to plus the document size and start at its centre: for a
  // 640-pixel-wide document, X runs -640..640 and starts at 320. The angle row's label shows its
  // value through FormatHundredths (see scr_set_Change).
  const struct {
    const char* caption;
    int min, max, pos;
  } rows[12] = {{"指定点 X1 :", -w, w, w / 2},       {"指定点 Y1 :", -h, h, h / 2},
                {"指定点 X2 :", -w, w, w / 2},       {"指定点 Y2 :", -h, h, h / 2},
                {"回転の精度 :", 2, 500, 25},         {"回転の角度 :", -8999, 8999, 3000},
                {"背景の赤色 :", 0, 255, 255},        {"背景の緑色 :", 0, 255, 255},
                {"背景の青色 :", 0, 255, 255},        {"赤色の透明度 :", 0, 100, 100},
                {"緑色の透明度 :", 0, 100, 100},      {"青色の透明度 :", 0, 100, 100}};
  for (int k = 0; k < 12; ++k)
    SetRow(k + 1, QString::fromUtf8(rows[k].caption), rows[k].min, rows[k].max, rows[k].pos, kRowTop[k]);
  ToneRange = 0;
  ElapsedMs = 0;
}

void Tfrm_effMotion::scr_set_Change(int k) {
  TEffectFrameDialog::scr_set_Change(k);
  // k counts rows from 1, so row 6 is the angle held in scr_set[5]; its label is rewritten after
  // the base update to show the value in hundredths.
  if (k == 6) lbl_set2[5]->setText(QString::fromStdString(kavrin::FormatHundredths(scr_set[5]->value())));
}

void Tfrm_effMotion::img_viewBefore_MouseDown(int x, int y, Qt::MouseButton) {
  const Tfrm_main& m = *frm_main;
  // Maps a thumbnail press to document coordinates: with a 180-pixel-wide thumbnail of a 900-pixel
  // document, x = 90 gives 450. The 64-bit product avoids overflow, and AtLeast1 avoids a division
  // by zero on an empty thumbnail.
  const int px = static_cast<int>(int64_t{x} * m.ImageWidth / kavrin::AtLeast1(ThumbImage.Width()));
  const int py = static_cast<int>(int64_t{y} * m.ImageHeight / kavrin::AtLeast1(ThumbImage.Height()));
  scr_set[0]->setValue(px);
  scr_set[2]->setValue(px);
  scr_set[1]->setValue(py);
  scr_set[3]->setValue(py);
}

EffectJob Tfrm_effMotion::Job(bool preview) {
  const Tfrm_main& m = *frm_main;
  kavrin::MotionParams p;
  const int32_t points[4] = {scr_set[0]->value(), scr_set[1]->value(), scr_set[2]->value(), scr_set[3]->value()};
  if (preview) {
    // Preview points are scaled from document to thumbnail coordinates, the reverse of the press
    // mapping: 450 on a 900-pixel document becomes 90 on a 180-pixel thumbnail.
    const int64_t iw = kavrin::AtLeast1(m.ImageWidth), ih = kavrin::AtLeast1(m.ImageHeight);
    p.x1 = static_cast<int32_t>(ThumbImage.Width() * int64_t{points[0]} / iw);
    p.y1 = static_cast<int32_t>(ThumbImage.Height() * int64_t{points[1]} / ih);
    p.x2 = static_cast<int32_t>(ThumbImage.Width() * int64_t{points[2]} / iw);
    p.y2 = static_cast<int32_t>(ThumbImage.Height() * int64_t{points[3]} / ih);
  } else {
    p.x1 = points[0];
    p.y1 = points[1];
    p.x2 = points[2];
    p.y2 = points[3];
  }
  p.steps = scr_set[4]->value();
  p.angle = scr_set[5]->value();
  // The red, green and blue rows fill background from index 2 down to index 0.
  p.background[2] = static_cast<uint8_t>(scr_set[6]->value());
  p.background[1] = static_cast<uint8_t>(scr_set[7]->value());
  p.background[0] = static_cast<uint8_t>(scr_set[8]->value());
  p.symmetric = rdo_set02->isChecked();
  const std::array<int32_t, 3> alpha{scr_set[9]->value(), scr_set[10]->value(), scr_set[11]->value()};
  kavrin::PixelFinish f = FinishFromControls();
  const kavrin::Bitmap* src = preview ? &ThumbImage : &m.DocImage;
  const kavrin::Bitmap* mask = preview ? &ThumbMask : &m.DocMask;
  return [p, alpha, f, src, mask](kavrin::EffectState& st) mutable {
    // channel_alpha is pointed at this lambda's own copy of alpha, and it is set inside the call
    // so the pointer stays valid for the whole run.
    f.channel_alpha = alpha.data();
    st.EffectImage = kavrin::MotionBlur(*src, *mask, p, f, kavrin::ControlOf(st));
  };
}

EffectJob Tfrm_effMotion::PreparePreview(kavrin::EffectState&) { return Job(true); }
EffectJob Tfrm_effMotion::PrepareApply(kavrin::EffectState&) { return Job(false); }
