/*
 * Ripple dialog 円形波紋. Ten sliders (two points, strength, wave width, phase and three channel
 * transparencies) and two radio groups (the function and the distance weighting) feed
 * kavrin::Ripple. OnShow sets the slider ranges from the document size and puts the points at the
 * thumbnail's corners. Point sliders map document coordinates to thumbnail coordinates and redraw
 * the markers; a press and drag on the before view sets point 1 and then point 2, and writes their
 * document coordinates back into the sliders. Job builds one job for both preview and apply,
 * differing only in the source, the mask and the parameter scaling.
 */
#include "effects/unit_effCircle.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <array>

#include "app/unit_main.h"
#include "catalogue/slider_layout.h"
#include "effects/ripple.h"

Tfrm_effCircle* frm_effCircle = nullptr;

namespace {

// Top of each of the ten slider rows; the gap between 232 and 400 holds the radio groups at 280
// and 340.
constexpr int kRowTop[10] = {4, 40, 76, 112, 160, 196, 232, 400, 436, 472};

QGroupBox* Group(QWidget* parent, const char* name, const char* caption, int top, QRadioButton** buttons,
                 std::array<const char*, 3> texts, const char* prefix) {
  auto* g = new QGroupBox(QString::fromUtf8(caption), parent);
  g->setObjectName(QString::fromLatin1(name));
  g->setGeometry(4, top, 372, 40);
  const int xs[3] = {12, 116, 220};
  for (int i = 0; i < 3; ++i) {
    buttons[i] = new QRadioButton(QString::fromUtf8(texts[static_cast<size_t>(i)]), g);
    buttons[i]->setObjectName(QString::fromLatin1(prefix) + QString::number(i + 1));
    buttons[i]->setGeometry(xs[i], 16, 100, 18);
  }
  return g;
}

}  // namespace

Tfrm_effCircle::Tfrm_effCircle(QWidget* owner)
    : TEffectFrameDialog(owner, "円形波紋", EffectFrameLayout{PreviewStyle::Thumbnail, QRect(212, 24, 400, 452), 10, "scr_set"}) {
  frm_effCircle = this;
  QRadioButton* f[3];
  grp_set1 = Group(pnl_set1, "grp_set1", "利用する関数", 280, f, {"cos", "sin", "tan"}, "rdo_set1_0");
  rdo_set1_01 = f[0];
  rdo_set1_02 = f[1];
  rdo_set1_03 = f[2];
  QRadioButton* d[3];
  grp_set2 = Group(pnl_set1, "grp_set2", "距離の考慮", 340, d, {"考慮しない", "点1 ＞ 点2", "点1 ＜ 点2"}, "rdo_set2_0");
  rdo_set2_01 = d[0];
  rdo_set2_02 = d[1];
  rdo_set2_03 = d[2];
  // Defaults: cos for the function, 点1 ＞ 点2 for the weighting.
  rdo_set1_01->setChecked(true);
  rdo_set2_02->setChecked(true);
  AddToneRange(512);
  SetPanelHeight(556);
  for (QWidget* w : pnl_set1->findChildren<QGroupBox*>()) {
    w->installEventFilter(this);
    for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(this);
  }
}

Tfrm_effCircle::~Tfrm_effCircle() {
  if (frm_effCircle == this) frm_effCircle = nullptr;
}

// showing_ is set while SetRow fills the rows, so any scr_set_Change it triggers computes points
// without redrawing. The points are then set directly and drawn once. For example, with a 400-wide
// thumbnail the X2 slider at full width maps to 400, but Point2X is set to 399.
void Tfrm_effCircle::OnShow() {
  const Tfrm_main& m = *frm_main;
  const int w = m.ImageWidth, h = m.ImageHeight;
  const struct {
    const char* caption;
    int min, max, pos;
  } rows[10] = {{"指定点 X1 :", 0, w, 0},          {"指定点 Y1 :", 0, h, 0},          {"指定点 X2 :", 0, w, w},
                {"指定点 Y2 :", 0, h, h},          {"度合い :", 1, 10000, 1000},     {"波の幅 :", 1, 10000, 2000},
                {"位相 :", 0, 36000, 0},           {"赤色の透明度 :", 0, 100, 100}, {"緑色の透明度 :", 0, 100, 100},
                {"青色の透明度 :", 0, 100, 100}};
  showing_ = true;
  for (int k = 0; k < 10; ++k)
    SetRow(k + 1, QString::fromUtf8(rows[k].caption), rows[k].min, rows[k].max, rows[k].pos, kRowTop[k]);
  showing_ = false;
  Point1X = 0;
  Point1Y = 0;
  Point2X = ThumbImage.Width() - 1;
  Point2Y = ThumbImage.Height() - 1;
  Dragging = 0;
  ToneRange = 0;
  DrawPoints();
}

// k is 1-based. Sliders 5–7 show their value through FormatHundredths; sliders 8–10 get only the
// base handling. Sliders 1–4 map a document coordinate into the thumbnail with 64-bit products;
// for example, pos 800 of a 1600-wide document in a 400-wide thumbnail gives 200.
void Tfrm_effCircle::scr_set_Change(int k) {
  TEffectFrameDialog::scr_set_Change(k);
  if (k < 1 || k > 10) return;
  const int32_t pos = scr_set[static_cast<size_t>(k - 1)]->value();
  if (k >= 5 && k <= 7) {
    lbl_set2[static_cast<size_t>(k - 1)]->setText(QString::fromStdString(kavrin::FormatHundredths(pos)));
    return;
  }
  if (k > 4) return;
  const Tfrm_main& m = *frm_main;
  const int64_t iw = kavrin::AtLeast1(m.ImageWidth), ih = kavrin::AtLeast1(m.ImageHeight);
  if (k == 1) Point1X = static_cast<int32_t>(ThumbImage.Width() * int64_t{pos} / iw);
  if (k == 2) Point1Y = static_cast<int32_t>(ThumbImage.Height() * int64_t{pos} / ih);
  if (k == 3) Point2X = static_cast<int32_t>(ThumbImage.Width() * int64_t{pos} / iw);
  if (k == 4) Point2Y = static_cast<int32_t>(ThumbImage.Height() * int64_t{pos} / ih);
  if (!showing_) DrawPoints();
}

// Marks a copy, so ThumbImage itself stays clean: an inverted line joins the points, and each
// point gets an inverted cross reaching 8 pixels each way.
void Tfrm_effCircle::DrawPoints() {
  kavrin::Bitmap view = ThumbImage;
  kavrin::InvertLine(view, Point1X, Point1Y, Point2X, Point2Y);
  for (auto [x, y] : {std::pair{Point1X, Point1Y}, std::pair{Point2X, Point2Y}}) {
    kavrin::InvertLine(view, x - 8, y, x + 8, y);
    kavrin::InvertLine(view, x, y - 8, x, y + 8);
  }
  ShowBeforePicture(view);
}

// The slider gets the thumbnail position scaled to the document, but the point takes the raw x, y,
// so rounding cannot shift the marker. For example, x 101 in a 400-wide thumbnail of a 1000-wide
// document gives slider 252, which maps back to 100, while Point1X stays 101. The press also
// starts a drag.
void Tfrm_effCircle::img_viewBefore_MouseDown(int x, int y, Qt::MouseButton) {
  const Tfrm_main& m = *frm_main;
  scr_set[0]->setValue(static_cast<int>(int64_t{x} * m.ImageWidth / kavrin::AtLeast1(ThumbImage.Width())));
  scr_set[1]->setValue(static_cast<int>(int64_t{y} * m.ImageHeight / kavrin::AtLeast1(ThumbImage.Height())));
  Point1X = x;
  Point1Y = y;
  DrawPoints();
  Dragging = 1;
}

void Tfrm_effCircle::img_viewBefore_MouseMove(int x, int y, Qt::MouseButtons) {
  // Only while dragging does the pointer move point 2, so press and drag spans the line from point
  // 1.
  if (Dragging != 1) return;
  const Tfrm_main& m = *frm_main;
  scr_set[2]->setValue(static_cast<int>(int64_t{x} * m.ImageWidth / kavrin::AtLeast1(ThumbImage.Width())));
  scr_set[3]->setValue(static_cast<int>(int64_t{y} * m.ImageHeight / kavrin::AtLeast1(ThumbImage.Height())));
  Point2X = x;
  Point2Y = y;
  DrawPoints();
}

void Tfrm_effCircle::img_viewBefore_MouseUp(int x, int y, Qt::MouseButton) {
  // Dragging is forced to 1 for one move, so the release position always becomes point 2, even
  // with no move in between; then the drag ends.
  Dragging = 1;
  img_viewBefore_MouseMove(x, y, Qt::NoButton);
  Dragging = 0;
}

EffectJob Tfrm_effCircle::Job(bool preview) {
  const Tfrm_main& m = *frm_main;
  kavrin::RippleSliders s;
  s.x1 = scr_set[0]->value();
  s.y1 = scr_set[1]->value();
  s.x2 = scr_set[2]->value();
  s.y2 = scr_set[3]->value();
  s.strength = scr_set[4]->value();
  s.wavelength = scr_set[5]->value();
  s.phase = scr_set[6]->value();
  // Function: 1 cos, 2 sin, 3 tan. Weighting: 1 not considered, 2 点1 ＞ 点2, 3 点1 ＜ 点2. Each falls
  // back to its default when no other radio is checked.
  s.function = rdo_set1_02->isChecked() ? 2 : (rdo_set1_03->isChecked() ? 3 : 1);
  s.weighting = rdo_set2_01->isChecked() ? 1 : (rdo_set2_03->isChecked() ? 3 : 2);
  // A preview also passes the thumbnail size, so the document-unit sliders are scaled to the
  // thumbnail.
  const kavrin::RippleParams p =
      preview ? kavrin::RippleRunParams(s, m.ImageWidth, m.ImageHeight, ThumbImage.Width(), ThumbImage.Height())
              : kavrin::RippleRunParams(s, m.ImageWidth, m.ImageHeight);
  const std::array<int32_t, 3> alpha{scr_set[7]->value(), scr_set[8]->value(), scr_set[9]->value()};
  kavrin::PixelFinish f = FinishFromControls();
  const kavrin::Bitmap* src = preview ? &ThumbImage : &m.DocImage;
  const kavrin::Bitmap* mask = preview ? &ThumbMask : &m.DocMask;
  // Values are copied into the job while src and mask stay pointers, so ThumbImage or the document
  // must outlive the job. channel_alpha is set inside the job so it points at the job's own copy
  // of alpha.
  return [p, alpha, f, src, mask](kavrin::EffectState& st) mutable {
    f.channel_alpha = alpha.data();
    st.EffectImage = kavrin::Ripple(*src, *mask, p, f, kavrin::ControlOf(st));
  };
}

// Preview and apply share Job; the EffectState argument is not used here.
EffectJob Tfrm_effCircle::PreparePreview(kavrin::EffectState&) { return Job(true); }
EffectJob Tfrm_effCircle::PrepareApply(kavrin::EffectState&) { return Job(false); }
