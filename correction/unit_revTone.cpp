/*
 * Builds the tone balance dialog on the frame for dialogs with their own controls. It shows a
 * histogram of the current Channel with markers for input min and max, a scale bar, four edits
 * with up-down buttons and a channel list. Levels holds four values per channel, and the edits,
 * markers and inverted histogram columns all mirror the shown channel. Marker drags change only
 * the picture and Levels; mouse up commits them through the up-down position, which runs
 * edit_Change and the preview.
 */
#include "correction/unit_revTone.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "base/numeric.h"
#include "app/ui/dialog_controls.h"
#include "app/unit_main.h"
#include "correction/channel_tables_run.h"
#include "correction/ui/tone_window_controls.h"

Tfrm_revTone* frm_revTone = nullptr;

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

using kavrin::ui::ToneLabel;

// A marker: a small upward triangle, 12 × 14.
QPixmap MarkerPicture(bool filled) {
  QPixmap pm(12, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  // Filled marks input minimum, hollow marks input maximum.
  p.setBrush(filled ? QColor(0, 0, 0) : QColor(255, 255, 255));
  const QPoint tri[3] = {QPoint(6, 1), QPoint(11, 12), QPoint(1, 12)};
  p.drawPolygon(tri, 3);
  return pm;
}

// Whole number of an edit's text, 0 when it is not one.
int32_t TextNumber(const QString& text) {
  // Non-numbers and empty text give 0; surrounding spaces are ignored, so " 40 " is 40.
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : 0;
}
}  // namespace

Tfrm_revTone::Tfrm_revTone(QWidget* owner) : CorrectionForm(owner, "トーンバランス", "k3rev_tone", 470) {
  frm_revTone = this;
  btn_reall = kavrin::ui::ResetAllButton(this, 248);

  lbl_histo = ToneLabel(this, "lbl_histo", U("ヒストグラム :"), 8, 172, 120);
  bvl_histo = new QFrame(this);
  bvl_histo->setFrameShape(QFrame::Box);
  bvl_histo->setGeometry(7, 189, 258, 130);
  pit_histo = new kavrin::ui::ClickImage(this);
  pit_histo->setObjectName(QStringLiteral("pit_histo"));
  pit_histo->setGeometry(8, 190, 256, 128);
  scr_set_histo = new QScrollBar(Qt::Vertical, this);
  scr_set_histo->setObjectName(QStringLiteral("scr_set"));
  scr_set_histo->setGeometry(268, 190, 16, 128);
  scr_set_histo->setFocusPolicy(Qt::NoFocus);
  img_set1 = new kavrin::ui::ClickImage(this);
  img_set1->setObjectName(QStringLiteral("img_set1"));
  img_set1->setPixmap(MarkerPicture(true));
  // A marker's x is its level + 2: level 0 sits at x 2 and level 255 at x 257, the starting places
  // of the two markers.
  img_set1->setGeometry(2, 320, 12, 14);
  img_set2 = new kavrin::ui::ClickImage(this);
  img_set2->setObjectName(QStringLiteral("img_set2"));
  img_set2->setPixmap(MarkerPicture(false));
  img_set2->setGeometry(257, 320, 12, 14);

  const char* labels[4] = {"入力最小値 :", "入力最大値 :", "出力最小値 :", "出力最大値 :"};
  const char* names[4] = {"inMin", "inMax", "outMin", "outMax"};
  for (int i = 0; i < 4; ++i) {
    // Even i go in the left column and odd i in the right; inputs sit on the row at 340, outputs
    // at 364.
    const int x = i % 2 == 0 ? 8 : 152, y = i < 2 ? 340 : 364;
    lbl_edit[static_cast<size_t>(i)] =
        ToneLabel(this, (std::string("lbl_") + names[i]).c_str(), U(labels[i]), x, y, 72);
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1((std::string("edit_") + names[i]).c_str()));
    e->setMaxLength(5);
    e->setGeometry(x + 72, y - 4, 60, 20);
    edit[static_cast<size_t>(i)] = e;
    auto* u = new kavrin::ui::UpDown(e, 0, 255, this);
    u->setObjectName(QString::fromLatin1((std::string("updw_") + names[i]).c_str()));
    u->setGeometry(x + 115, y - 2, 15, 16);
    updw[static_cast<size_t>(i)] = u;
    // This is set before the connect, so the starting 0 and 255 don't reach edit_Change.
    u->SetPosition(i % 2 == 0 ? 0 : 255);
    connect(e, &QLineEdit::textChanged, this, [this, i] { edit_Change(i); });
  }
  lbl_range = ToneLabel(this, "lbl_range", U("色範囲 :"), 8, 388, 80);
  cmb_range = new QComboBox(this);
  cmb_range->setObjectName(QStringLiteral("cmb_range"));
  cmb_range->setGeometry(8, 404, 120, 20);
  for (const char* item : {"全体", "赤色", "緑色", "青色"}) cmb_range->addItem(U(item));

  pit_histo->OnMouseDown = [this](int, int x, int) { pit_histo_MouseDown(x); };
  pit_histo->OnMouseMove = [this](int x, int) { pit_histo_MouseMove(x); };
  pit_histo->OnMouseUp = [this](int, int, int) { pit_histo_MouseUp(); };
  img_set1->OnMouseDown = [this](int, int x, int) { img_set_MouseDown(1, x); };
  img_set1->OnMouseMove = [this](int x, int) { img_set_MouseMove(1, x); };
  img_set1->OnMouseUp = [this](int, int, int) { img_set_MouseUp(1); };
  img_set2->OnMouseDown = [this](int, int x, int) { img_set_MouseDown(2, x); };
  img_set2->OnMouseMove = [this](int x, int) { img_set_MouseMove(2, x); };
  img_set2->OnMouseUp = [this](int, int, int) { img_set_MouseUp(2); };
  connect(cmb_range, &QComboBox::currentIndexChanged, this, [this] { cmb_range_Change(); });
  connect(btn_reall, &QToolButton::clicked, this, [this] { btn_reall_Click(); });
  // Like the frame's bars, it acts on release, or on a change not made by dragging the thumb.
  connect(scr_set_histo, &QScrollBar::sliderReleased, this, [this] { scr_set_Scroll(); });
  connect(scr_set_histo, &QScrollBar::valueChanged, this, [this] {
    if (!scr_set_histo->isSliderDown()) scr_set_Scroll();
  });
}

Tfrm_revTone::~Tfrm_revTone() {
  if (frm_revTone == this) frm_revTone = nullptr;
}

// Returns a reference into Levels for the current channel: 0 is in min, 1 in max, 2 out min, and
// anything else out max.
int32_t& Tfrm_revTone::Value(int which) {
  const size_t c = static_cast<size_t>(Channel);
  switch (which) {
    case 0: return Levels.InMin[c];
    case 1: return Levels.InMax[c];
    case 2: return Levels.OutMin[c];
    default: return Levels.OutMax[c];
  }
}

void Tfrm_revTone::ShowValues() {
  Tfrm_main& m = *frm_main;
  Levels = kavrin::ToneLevels{};
  Channel = 0;
  {
    const QSignalBlocker b(cmb_range);
    cmb_range->setCurrentIndex(0);
  }
  // Counted over the whole document, not the thumbnail.
  Histograms = kavrin::CountHistograms(m.DocImage);
  HistoScale = kavrin::InitialHistoScale(Histograms, int64_t{m.DocImage.Width()} * m.DocImage.Height());
  {
    const QSignalBlocker b(scr_set_histo);
    // The range is 1 to twice the starting scale: a scale of 500 gives 1..1000, page step 6 and
    // value 500. The bar is blocked so scr_set_Scroll doesn't run.
    scr_set_histo->setRange(1, 2 * HistoScale);
    scr_set_histo->setSingleStep(1);
    scr_set_histo->setPageStep(HistoScale / 100 + 1);
    scr_set_histo->setValue(HistoScale);
  }
  SetEditsFromLevels();
  DrawHistogram();
  PaintHistogram();
  MoveMarkers();
  UpdatePreview();
}

kavrin::ui::CorrectionForm::StepsRun Tfrm_revTone::MakeRun() const {
  return kavrin::ChannelTablesRun(kavrin::LevelTables(Levels), ConsiderMask != 0, frm_main->MaskState != kavrin::mdNoMask);
}

void Tfrm_revTone::SetEditsFromLevels() {
  // The bounds of the previous channel must not change the new channel's levels.
  InMinUpper = 255;
  InMaxLower = 0;
  // While this is 1, edit_Change only copies each position back into Levels, with no bounds,
  // markers or preview.
  ControlsLocked = 1;
  const size_t c = static_cast<size_t>(Channel);
  updw[0]->SetPosition(Levels.InMin[c]);
  updw[1]->SetPosition(Levels.InMax[c]);
  updw[2]->SetPosition(Levels.OutMin[c]);
  updw[3]->SetPosition(Levels.OutMax[c]);
  ControlsLocked = 0;
}

void Tfrm_revTone::edit_Change(int which) {
  kavrin::ui::UpDown* u = updw[static_cast<size_t>(which)];
  if (ControlsLocked == 1) {
    Value(which) = u->Position();
    return;
  }
  static bool inside = false;  // SetPosition rewrites the text, which comes back here
  if (inside) return;
  inside = true;
  const QString text = edit[static_cast<size_t>(which)]->text();
  // Empty text leaves the position as it was. A number is bounded so input min stays below input
  // max: with max 100, typing 150 in min gives 99.
  if (!text.isEmpty()) {
    int32_t v = TextNumber(text);
    if (which == 0) v = std::min(v, InMinUpper);
    if (which == 1) v = std::max(v, InMaxLower);
    u->SetPosition(v);
  }
  inside = false;
  Value(which) = u->Position();
  // Moving one input bound updates the other's limit and its marker: min 40 gives max a lower
  // limit of 41 and places marker 1 at x 42.
  if (which == 0) {
    InMaxLower = std::min(255, u->Position() + 1);
    img_set1->move(u->Position() + 2, img_set1->y());
  } else if (which == 1) {
    InMinUpper = std::max(0, u->Position() - 1);
    img_set2->move(u->Position() + 2, img_set2->y());
  }
  if (which < 2) PaintHistogram();
  UpdatePreview();
}

void Tfrm_revTone::cmb_range_Change() {
  // Changing channel reloads the edits with cleared bounds and redraws the histogram and markers
  // for it.
  Channel = std::clamp(cmb_range->currentIndex(), 0, 3);
  SetEditsFromLevels();
  DrawHistogram();
  PaintHistogram();
  MoveMarkers();
  UpdatePreview();
}

void Tfrm_revTone::scr_set_Scroll() {
  HistoScale = scr_set_histo->value();
  DrawHistogram();
  PaintHistogram();
  UpdatePreview();
}

void Tfrm_revTone::DrawHistogram() { HistoBitmap = kavrin::DrawLevelHistogram(Histograms, Channel, HistoScale); }

void Tfrm_revTone::PaintHistogram() {
  // Takes a fresh copy of the clean histogram with the min and max columns inverted; MoveMarker
  // relies on a second inversion restoring a column.
  ShownHisto = HistoBitmap;
  kavrin::InvertColumn(ShownHisto, Levels.InMin[static_cast<size_t>(Channel)]);
  kavrin::InvertColumn(ShownHisto, Levels.InMax[static_cast<size_t>(Channel)]);
  pit_histo->SetBitmap(ShownHisto);
}

void Tfrm_revTone::MoveMarkers() {
  img_set1->move(Levels.InMin[static_cast<size_t>(Channel)] + 2, img_set1->y());
  img_set2->move(Levels.InMax[static_cast<size_t>(Channel)] + 2, img_set2->y());
}

// Moves a marker and its level together while dragging; the edits follow only on mouse up. Both
// markers share one y, so img_set1's is used.
void Tfrm_revTone::MoveMarker(int marker, int32_t left) {
  int32_t& value = marker == 1 ? Levels.InMin[static_cast<size_t>(Channel)] : Levels.InMax[static_cast<size_t>(Channel)];
  kavrin::InvertColumn(ShownHisto, value);  // erases the old line
  (marker == 1 ? img_set1 : img_set2)->move(left, img_set1->y());
  value = left - 2;
  kavrin::InvertColumn(ShownHisto, value);
  pit_histo->SetBitmap(ShownHisto);
}

void Tfrm_revTone::pit_histo_MouseDown(int X) {
  if (Running()) return;
  const int32_t lo = Levels.InMin[static_cast<size_t>(Channel)], hi = Levels.InMax[static_cast<size_t>(Channel)];
  // Picks the nearer marker, with ties going to min: with min 50 and max 150, X 100 drags min and
  // X 101 drags max. X at or left of min always drags min.
  if (X <= lo || (X < hi && X - lo <= hi - X)) {
    HistoDrag = 1;
    // The offset keeps the grip distance between pointer and marker through the drag.
    DragOffset = X - lo;
  } else {
    HistoDrag = 2;
    DragOffset = X - hi;
  }
}

void Tfrm_revTone::pit_histo_MouseMove(int X) {
  if (HistoDrag == 0) return;
  // Min stays from 2 up to one left of the max marker; max stays from one right of the min marker
  // up to 257.
  int32_t left = X + 2 - DragOffset;
  if (HistoDrag == 1) {
    left = std::max(left, 2);
    if (left >= img_set2->x()) left = img_set2->x() - 1;
  } else {
    left = std::min(left, 257);
    if (left <= img_set1->x()) left = img_set1->x() + 1;
  }
  MoveMarker(HistoDrag, left);
}

void Tfrm_revTone::pit_histo_MouseUp() {
  const int drag = HistoDrag;
  HistoDrag = 0;
  // SetPosition rewrites the edit, whose edit_Change sets the bounds, repaints and previews.
  if (drag == 1) updw[0]->SetPosition(img_set1->x() - 2);
  if (drag == 2) updw[1]->SetPosition(img_set2->x() - 2);
}

void Tfrm_revTone::img_set_MouseDown(int, int x) {
  if (Running()) return;
  // x is the pointer's place within the marker, kept as the grip offset.
  DragOffset = x;
  MarkerDrag = 1;
}

void Tfrm_revTone::img_set_MouseMove(int marker, int x) {
  if (MarkerDrag != 1) return;
  kavrin::ui::ClickImage* img = marker == 1 ? img_set1 : img_set2;
  // The pointer's position in the form, less the grip, gives the marker's new left.
  int32_t left = x + img->x() - DragOffset;
  if (marker == 1) {
    // Same limits as the histogram drag: min is 2 or more and left of the max marker, max is 257
    // or less and right of the min marker.
    if (left <= 1)
      left = 2;
    else if (left >= img_set2->x())
      left = img_set2->x() - 1;
  } else {
    if (left >= 257)
      left = 257;
    else if (left <= img_set1->x())
      left = img_set1->x() + 1;
  }
  MoveMarker(marker, left);
}

void Tfrm_revTone::img_set_MouseUp(int marker) {
  if (Running()) return;
  MarkerDrag = 0;
  // Commits the dragged level through the up-down, as pit_histo_MouseUp does.
  if (marker == 1)
    updw[0]->SetPosition(img_set1->x() - 2);
  else
    updw[1]->SetPosition(img_set2->x() - 2);
}

void Tfrm_revTone::btn_reset_Click() {
  // Current channel only; btn_reall_Click resets every channel.
  Levels.SetNeutral(Channel);
  SetEditsFromLevels();
  DrawHistogram();
  PaintHistogram();
  MoveMarkers();
  UpdatePreview();
}

void Tfrm_revTone::btn_reall_Click() {
  Levels = kavrin::ToneLevels{};
  Channel = 0;
  {
    const QSignalBlocker b(cmb_range);
    cmb_range->setCurrentIndex(0);
  }
  SetEditsFromLevels();
  DrawHistogram();
  PaintHistogram();
  MoveMarkers();
  UpdatePreview();
}

void Tfrm_revTone::OpenSettings(const std::string& path) {
  // Levels and channel come from the file; the steps below redraw everything for it.
  const kavrin::ToneSettings s = kavrin::ReadToneSettings(path);
  Levels = s.levels;
  Channel = s.channel;
  {
    const QSignalBlocker b(cmb_range);
    cmb_range->setCurrentIndex(Channel);
  }
  SetEditsFromLevels();
  DrawHistogram();
  PaintHistogram();
  MoveMarkers();
  UpdatePreview();
}

bool Tfrm_revTone::SaveSettings(const std::string& path) { return kavrin::WriteToneSettings(Levels, Channel, path); }
