/*
 * Runs the histogram view dialog. It builds its widgets by hand, and on first show it copies the
 * document's histogram and the main form's two tone boundaries into its own fields. Every change
 * of channel, scale, range drag or marker drag then ends in PaintHistogram, and the marker moves
 * also refresh the shares. A marker's left edge is always its boundary plus 6. Only
 * btn_cancel_Click, which reject also reaches, writes the boundaries back to the main form and
 * rebuilds its weights.
 */
#include "correction/unit_viewHisto.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "base/tone_range.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/dialog_show.h"
#include "app/unit_main.h"

Tfrm_viewHisto* frm_viewHisto = nullptr;

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
QString U(const std::string& s) { return QString::fromStdString(s); }

QLabel* Label(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h = 14) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setGeometry(x, y, w, h);
  return l;
}

// Draws a 12 × 14 up-pointing triangle with its tip at column 6. With the picture at x 12 and a
// marker's left at boundary + 6, the tip sits over the boundary's own column. For example,
// SplitLow 85 gives left 91, tip 97 = 12 + 85.
QPixmap MarkerPicture() {
  QPixmap pm(12, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.setBrush(QColor(64, 64, 64));
  const QPoint tri[3] = {QPoint(6, 1), QPoint(11, 12), QPoint(1, 12)};
  p.drawPolygon(tri, 3);
  return pm;
}
}  // namespace

Tfrm_viewHisto::Tfrm_viewHisto(QWidget* owner) : QDialog(owner) {
  frm_viewHisto = this;
  setWindowTitle(U("ヒストグラム"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  setFixedSize(304, 320);
  frm_Create();

  lbl_range = Label(this, "lbl_range", U("色範囲 :"), 12, 8, 56);
  cmb_range = new QComboBox(this);
  cmb_range->setObjectName(QStringLiteral("cmb_range"));
  cmb_range->setGeometry(68, 4, 200, 20);
  // cmb_range_Change takes the index directly as HistoChannel, so this item order is the channel
  // order.
  for (const char* item : {"全体", "全色", "赤", "緑", "青"}) cmb_range->addItem(U(item));
  cmb_range->setCurrentIndex(0);
  bvl_pic = new QFrame(this);
  bvl_pic->setFrameShape(QFrame::Box);
  bvl_pic->setGeometry(11, 37, 258, 130);
  pit_pic = new kavrin::ui::ClickImage(this);
  pit_pic->setObjectName(QStringLiteral("pit_pic"));
  // Is 256 wide, one column per level 0..255, so a pointer x inside it is read as a level after
  // clamping.
  pit_pic->setGeometry(12, 38, 256, 128);
  scr_set = new QScrollBar(Qt::Vertical, this);
  scr_set->setObjectName(QStringLiteral("scr_set"));
  scr_set->setGeometry(272, 38, 16, 128);
  scr_set->setFocusPolicy(Qt::NoFocus);
  img_set1 = new kavrin::ui::ClickImage(this);
  img_set1->setObjectName(QStringLiteral("img_set1"));
  img_set2 = new kavrin::ui::ClickImage(this);
  img_set2->setObjectName(QStringLiteral("img_set2"));
  for (kavrin::ui::ClickImage* m : {img_set1, img_set2}) {
    m->setPixmap(MarkerPicture());
    // Sits just under the picture, which ends at y 166. frm_Show gives the markers their real x.
    m->setGeometry(0, 168, 12, 14);
  }
  const char* tones[3] = {"陰影", "中間色", "ハイライト"};
  const int lefts[3] = {16, 104, 192};
  for (size_t i = 0; i < 3; ++i) {
    const QString n = QString::number(i + 1);
    lbl_tone1[i] = Label(this, "lbl_tone" + n + "_1", U(tones[i]), lefts[i], 192, 72);
    lbl_tone2[i] = Label(this, "lbl_tone" + n + "_2", U("00.00%"), lefts[i], 212, 72);
    lbl_tone1[i]->setAlignment(Qt::AlignCenter);
    lbl_tone2[i]->setAlignment(Qt::AlignCenter);
  }
  btn_reset = new QToolButton(this);
  btn_reset->setObjectName(QStringLiteral("btn_reset"));
  btn_reset->setToolTip(U("リセット"));
  btn_reset->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  btn_reset->setAutoRaise(true);
  btn_reset->setFocusPolicy(Qt::NoFocus);
  btn_reset->setGeometry(266, 194, 28, 24);
  const char* pics[3] = {"総ピクセル数 :", "階調レベル :", "ピクセル数 :"};
  const char* values[3] = {"? 個", "?", "? 個"};
  for (size_t i = 0; i < 3; ++i) {
    const QString n = QString::number(i + 1);
    const int y = 236 + 16 * static_cast<int>(i);
    lbl_pic1[i] = Label(this, "lbl_pic" + n + "_1", U(pics[i]), 12, y, 80);
    lbl_pic2[i] = Label(this, "lbl_pic" + n + "_2", U(values[i]), 92, y, 200);
  }
  for (int y : {30, 186, 230, 284}) {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, y, 288, 2);
  }
  btn_cancel = new QPushButton(U("閉じる"), this);
  btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
  btn_cancel->setGeometry(116, 292, 80, 24);
  btn_cancel->setDefault(true);

  // The slider's value is taken only on release. Arrow and page steps still repaint at once
  // through valueChanged.
  connect(cmb_range, &QComboBox::currentIndexChanged, this, [this] { cmb_range_Change(); });
  connect(scr_set, &QScrollBar::sliderReleased, this, [this] { scr_set_Scroll(); });
  connect(scr_set, &QScrollBar::valueChanged, this, [this] {
    if (!scr_set->isSliderDown()) scr_set_Scroll();
  });
  connect(btn_reset, &QToolButton::clicked, this, [this] { btn_reset_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
  pit_pic->OnMouseDown = [this](int, int x, int) { pit_pic_MouseDown(x); };
  pit_pic->OnMouseMove = [this](int x, int) { pit_pic_MouseMove(x); };
  pit_pic->OnMouseUp = [this](int, int, int) { pit_pic_MouseUp(); };
  img_set1->OnMouseDown = [this](int, int x, int) { img_set_MouseDown(1, x); };
  img_set1->OnMouseMove = [this](int x, int) { img_set_MouseMove(1, x); };
  img_set1->OnMouseUp = [this](int, int, int) { img_set_MouseUp(); };
  img_set2->OnMouseDown = [this](int, int x, int) { img_set_MouseDown(2, x); };
  img_set2->OnMouseMove = [this](int x, int) { img_set_MouseMove(2, x); };
  img_set2->OnMouseUp = [this](int, int, int) { img_set_MouseUp(); };
}

// Clears the global only while it still points here, so a newer dialog's pointer is kept.
Tfrm_viewHisto::~Tfrm_viewHisto() {
  if (frm_viewHisto == this) frm_viewHisto = nullptr;
}

void Tfrm_viewHisto::frm_Create() {
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
}

void Tfrm_viewHisto::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // frm_Show runs only when CentreOnFirstShow returns true, with shown_ passed as its flag.
  if (kavrin::ui::CentreOnFirstShow(this, shown_)) frm_Show();
}

void Tfrm_viewHisto::frm_Show() {
  Tfrm_main& m = *frm_main;
  HistoChannel = kavrin::hcLightness;
  SplitLow = m.ToneSplitLow;
  SplitHigh = m.ToneSplitHigh;
  Histograms = kavrin::CountHistograms(m.DocImage);
  // The int64_t operand makes the product 64-bit, so a large width × height does not overflow int.
  const int64_t pixels = int64_t{m.DocImage.Width()} * m.DocImage.Height();
  HistoScale = kavrin::InitialHistoScale(Histograms, pixels);
  {
    // Blocks signals so that setRange and setValue do not run scr_set_Scroll before the scale is
    // settled.
    const QSignalBlocker b(scr_set);
    // Puts the starting scale in the middle of 1..2 × scale. For example, scale 500 gives range
    // 1..1000 and page step 6.
    scr_set->setRange(1, 2 * HistoScale);
    scr_set->setSingleStep(1);
    scr_set->setPageStep(HistoScale / 100 + 1);
    scr_set->setValue(HistoScale);
  }
  img_set1->move(SplitLow + 6, 168);
  img_set2->move(SplitHigh + 6, 168);
  lbl_pic2[0]->setText(QString::number(pixels));
  // Ensures no range outline is drawn by the first paint.
  RangeDrag = 0;
  ShowToneShares();
  PaintHistogram();
}

void Tfrm_viewHisto::leaveEvent(QEvent* e) {
  QDialog::leaveEvent(e);
  frm_MouseLeave();
}

// Runs when the pointer leaves the dialog, so stale level and count texts are not left showing.
void Tfrm_viewHisto::frm_MouseLeave() {
  lbl_pic2[1]->setText(U("?"));
  lbl_pic2[2]->setText(U("? 個"));
}

// Esc ends like 閉じる: the boundaries are stored and the dialog is accepted.
void Tfrm_viewHisto::reject() { btn_cancel_Click(); }

void Tfrm_viewHisto::cmb_range_Change() {
  HistoChannel = std::clamp(cmb_range->currentIndex(), 0, 4);
  ShowToneShares();
  PaintHistogram();
}

void Tfrm_viewHisto::PaintHistogram() {
  Picture = kavrin::DrawHistoView(
      Histograms, kavrin::HistoView{HistoChannel, HistoScale, RangeDrag == 1, RangeStart, RangeEnd, SplitLow, SplitHigh});
  pit_pic->SetBitmap(Picture);
}

void Tfrm_viewHisto::ShowToneShares() {
  const kavrin::ToneShareTexts t = kavrin::ToneShares(Histograms, HistoChannel, SplitLow, SplitHigh);
  lbl_tone2[0]->setText(U(t.shadow));
  lbl_tone2[1]->setText(U(t.midtone));
  lbl_tone2[2]->setText(U(t.highlight));
}

void Tfrm_viewHisto::ShowLevelInfo(int level) {
  lbl_pic2[1]->setText(QString::number(level));
  lbl_pic2[2]->setText(U(kavrin::HistoLevelCount(Histograms, HistoChannel, level)));
}

void Tfrm_viewHisto::pit_pic_MouseDown(int x) {
  RangeDrag = 1;
  // Pressing marks a one-level range at the pointer.
  RangeStart = RangeEnd = std::clamp(x, 0, 255);
}

void Tfrm_viewHisto::pit_pic_MouseMove(int x) {
  if (RangeDrag != 1) {
    // Without a drag, shows the single level under the pointer.
    ShowLevelInfo(std::clamp(x, 0, 255));
    return;
  }
  RangeEnd = std::clamp(x, 0, 255);
  // Orders the ends so that a leftward drag works. For example, start 200 and pointer 150 give a =
  // 150, b = 200.
  const int a = std::min(RangeStart, RangeEnd), b = std::max(RangeStart, RangeEnd);
  lbl_pic2[1]->setText(U(kavrin::HistoRangeLevels(a, b)));
  lbl_pic2[2]->setText(U(kavrin::HistoRangeCount(Histograms, HistoChannel, a, b)));
  PaintHistogram();
}

void Tfrm_viewHisto::pit_pic_MouseUp() {
  RangeDrag = 0;
  PaintHistogram();
}

void Tfrm_viewHisto::scr_set_Scroll() {
  HistoScale = scr_set->value();
  PaintHistogram();
}

void Tfrm_viewHisto::img_set_MouseDown(int marker, int x) {
  // Keeps the grab point inside the marker, so the marker does not jump under the pointer.
  DragOffset = x;
  MarkerDrag = 1;
  if (marker == 1) {
    // Re-reads the boundary from the marker's left, the inverse of the + 6 placement.
    SplitLow = img_set1->x() - 6;
    ShowLevelInfo(SplitLow);
  } else {
    SplitHigh = img_set2->x() - 6;
    ShowLevelInfo(SplitHigh);
  }
}

void Tfrm_viewHisto::img_set_MouseMove(int marker, int x) {
  // Both markers share the one MarkerDrag flag, which is set at press and cleared at release.
  if (MarkerDrag != 1) return;
  kavrin::ui::ClickImage* img = marker == 1 ? img_set1 : img_set2;
  // Computes the wanted left edge as the current left plus the pointer's shift from the grab
  // point. For example, left 91, grabbed at 5, pointer now at 9 gives 95. LowMarkerLeft and
  // HighMarkerLeft then bound it against the other marker.
  const int w = img->x() + x - DragOffset;
  if (marker == 1) {
    img_set1->move(kavrin::LowMarkerLeft(w, img_set2->x()), img_set1->y());
    SplitLow = img_set1->x() - 6;
    ShowLevelInfo(SplitLow);
  } else {
    img_set2->move(kavrin::HighMarkerLeft(w, img_set1->x()), img_set2->y());
    SplitHigh = img_set2->x() - 6;
    ShowLevelInfo(SplitHigh);
  }
  ShowToneShares();
  PaintHistogram();
}

void Tfrm_viewHisto::img_set_MouseUp() { MarkerDrag = 0; }

void Tfrm_viewHisto::btn_reset_Click() {
  // The defaults match the fields' initial values. Each marker's left is its boundary + 6: 91 and
  // 176.
  SplitLow = 85;
  SplitHigh = 170;
  img_set1->move(91, img_set1->y());
  img_set2->move(176, img_set2->y());
  ShowToneShares();
  PaintHistogram();
}

void Tfrm_viewHisto::btn_cancel_Click() {
  Tfrm_main& m = *frm_main;
  m.ToneSplitLow = SplitLow;
  m.ToneSplitHigh = SplitHigh;
  // Rebuilds the main form's weights from the new boundaries, then accepts. Closing is always an
  // accept.
  kavrin::BuildToneRangeWeights(m.ToneSplitLow, m.ToneSplitHigh, m.ToneRangeWeights);
  done(QDialog::Accepted);
}
