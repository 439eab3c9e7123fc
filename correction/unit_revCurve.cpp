/*
 * Builds the tone curve dialog on the frame for dialogs with their own controls: a 256 × 256
 * graph, input and output strips, readouts, and the line-type and channel lists. Graph mouse
 * events go to Editor, which edits Curves for the current Channel. RebuildCurve then remakes that
 * channel's curve and graph picture. Previews run on mouse down and up, on list changes and on
 * resets, but not during a drag.
 */
#include "correction/unit_revCurve.h"

#include <QComboBox>
#include <QPixmap>
#include <algorithm>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

#include "app/ui/dialog_controls.h"
#include "app/ui/owner_message.h"
#include "app/unit_main.h"
#include "correction/channel_tables_run.h"
#include "correction/ui/tone_window_controls.h"

Tfrm_revCurve* frm_revCurve = nullptr;

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

using kavrin::ui::ToneLabel;
}  // namespace

// 534 is the client height; the reset button moves beside the graph, with reset-all placed under
// it.
Tfrm_revCurve::Tfrm_revCurve(QWidget* owner) : CorrectionForm(owner, "トーンカーブ", "k3rev_curve", 534) {
  frm_revCurve = this;
  btn_reset->move(296, 228);
  btn_reall = kavrin::ui::ResetAllButton(this, 252);

  bvl_graph = new QFrame(this);
  bvl_graph->setFrameShape(QFrame::Box);
  bvl_graph->setGeometry(23, 171, 258, 258);
  pit_graph = new kavrin::ui::ClickImage(this);
  pit_graph->setObjectName(QStringLiteral("pit_graph"));
  pit_graph->setGeometry(24, 172, 256, 256);
  img_out = ToneLabel(this, "img_out", QString(), 10, 172, 10, 256);
  img_in = ToneLabel(this, "img_in", QString(), 24, 432, 256, 10);
  img_out->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  img_in->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lbl_in1 = ToneLabel(this, "lbl_in1", U("入力:"), 296, 428, 32);
  lbl_in2 = ToneLabel(this, "lbl_in2", QString(), 300, 444, 24);
  lbl_out1 = ToneLabel(this, "lbl_out1", U("出力:"), 296, 460, 32);
  lbl_out2 = ToneLabel(this, "lbl_out2", QString(), 300, 476, 24);
  lbl_in2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbl_out2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbl_sort = ToneLabel(this, "lbl_sort", U("線の種類 :"), 8, 452, 120);
  cmb_sort = new QComboBox(this);
  cmb_sort->setObjectName(QStringLiteral("cmb_sort"));
  cmb_sort->setGeometry(8, 468, 188, 20);
  // Item index equals CurveKind; index 2 is set before the connect below, so no handler runs.
  for (const char* item : {"直線", "2次スプライン曲線", "Catmull-Romスプライン曲線"}) cmb_sort->addItem(U(item));
  cmb_sort->setCurrentIndex(2);
  lbl_range = ToneLabel(this, "lbl_range", U("色範囲 :"), 200, 452, 80);
  cmb_range = new QComboBox(this);
  cmb_range->setObjectName(QStringLiteral("cmb_range"));
  cmb_range->setGeometry(200, 468, 80, 20);
  for (const char* item : {"全体", "赤色", "緑色", "青色"}) cmb_range->addItem(U(item));
  cmb_range->setCurrentIndex(0);

  pit_graph->OnMouseMove = [this](int x, int y) { pit_graph_MouseMove(x, y); };
  pit_graph->OnMouseDown = [this](int, int x, int y) { pit_graph_MouseDown(x, y); };
  pit_graph->OnMouseUp = [this](int, int, int) { pit_graph_MouseUp(); };
  pit_graph->OnMouseLeave = [this] { pit_graph_MouseLeave(); };
  connect(cmb_sort, &QComboBox::currentIndexChanged, this, [this] { cmb_sort_Change(); });
  connect(cmb_range, &QComboBox::currentIndexChanged, this, [this] { cmb_range_Change(); });
  connect(btn_reall, &QToolButton::clicked, this, [this] { btn_reall_Click(); });
}

Tfrm_revCurve::~Tfrm_revCurve() {
  if (frm_revCurve == this) frm_revCurve = nullptr;
}

// The lists are set under signal blockers so their handlers don't rebuild and preview before the
// steps below.
void Tfrm_revCurve::ShowValues() {
  CurveKind = kavrin::ckCatmullRom;
  Channel = kavrin::ccAll;
  Editor = kavrin::CurveEditor{};
  Curves = kavrin::ToneCurves{};
  {
    const QSignalBlocker a(cmb_sort), b(cmb_range);
    cmb_sort->setCurrentIndex(CurveKind);
    cmb_range->setCurrentIndex(Channel);
  }
  DrawChannelBars();
  RebuildCurve();
  UpdatePreview();
}

// Tables come from Curves as they are at the call; the mask applies only when the box is ticked
// and the document has a mask.
kavrin::ui::CorrectionForm::StepsRun Tfrm_revCurve::MakeRun() const {
  return kavrin::ChannelTablesRun(kavrin::CurveTables(Curves), ConsiderMask != 0, frm_main->MaskState != kavrin::mdNoMask);
}

// Only the current channel is rebuilt, with the shared CurveKind.
void Tfrm_revCurve::RebuildCurve() {
  Curves.Rebuild(Channel, CurveKind);
  GraphBitmap = kavrin::DrawCurveGraph(Curves, Channel);
  pit_graph->SetBitmap(GraphBitmap);
}

void Tfrm_revCurve::DrawChannelBars() {
  InStrip.SetSize(255, 10);
  OutStrip.SetSize(10, 255);
  // Each pixel is grey v; for channel 1, 2 or 3 the byte 3 - Channel (R, G or B in B, G, R order)
  // takes a instead.
  auto tint = [this](int32_t v, int32_t a, uint8_t* p) {  // p: B, G, R
    p[0] = p[1] = p[2] = static_cast<uint8_t>(v);
    if (Channel >= 1) p[3 - Channel] = static_cast<uint8_t>(a);
  };
  for (int32_t j = 0; j < 255; ++j)
    for (int32_t y = 0; y < 10; ++y) tint(j, 128 + 127 * j / 255, InStrip.Pixel(j, y));
  for (int32_t i = 0; i < 255; ++i)
    for (int32_t x = 0; x < 10; ++x) tint(255 - i, 255 - 127 * i / 255, OutStrip.Pixel(x, i));
  img_in->setPixmap(QPixmap::fromImage(kavrin::ui::ToQImage(InStrip)));
  img_out->setPixmap(QPixmap::fromImage(kavrin::ui::ToQImage(OutStrip)));
}

void Tfrm_revCurve::pit_graph_MouseMove(int X, int Y) {
  if (Running()) return;
  // Read before MouseMove can change it; on a reported change a drag rebuilds the graph, otherwise
  // the cursor is swapped, and neither previews.
  const bool dragging = Editor.DragKind != 0;
  if (Editor.MouseMove(Curves, Channel, X, Y)) {
    if (dragging) {
      RebuildCurve();
    } else {
      static const Qt::CursorShape shapes[3] = {Qt::ArrowCursor, Qt::CrossCursor, Qt::SizeAllCursor};
      pit_graph->setCursor(shapes[Editor.HoverKind]);
    }
  }
  // Y is inverted and both readouts clamp: X 300, Y -5 shows input 255, output 255.
  lbl_in2->setText(QString::number(std::clamp(X, 0, 255)));
  lbl_out2->setText(QString::number(std::clamp(255 - Y, 0, 255)));
}

void Tfrm_revCurve::pit_graph_MouseDown(int X, int Y) {
  if (Running()) return;
  // Full means no point could be added; the graph is still rebuilt and previewed.
  if (Editor.MouseDown(Curves, Channel, X, Y) == kavrin::CurveDown::Full)
    kavrin::ui::ShowOwnerMessage(this, U("これ以上、制御点を追加することはできません"), U("警告"), QStringLiteral("mtWarning"));
  RebuildCurve();
  UpdatePreview();
}

void Tfrm_revCurve::pit_graph_MouseUp() {
  if (Running()) return;
  // The preview skipped during the drag's moves runs here.
  Editor.MouseUp();
  UpdatePreview();
}

void Tfrm_revCurve::pit_graph_MouseLeave() {
  // The pointer has left the graph, so the readouts are emptied.
  lbl_in2->clear();
  lbl_out2->clear();
}

void Tfrm_revCurve::cmb_sort_Change() {
  // Only the current channel is rebuilt now; the others take the new type when they are selected.
  CurveKind = std::clamp(cmb_sort->currentIndex(), 0, 2);
  RebuildCurve();
  UpdatePreview();
}

void Tfrm_revCurve::cmb_range_Change() {
  Channel = std::clamp(cmb_range->currentIndex(), 0, 3);
  DrawChannelBars();
  RebuildCurve();
  UpdatePreview();
}

void Tfrm_revCurve::btn_reset_Click() {
  // Current channel only; btn_reall_Click resets all four.
  Curves.SetNeutral(Channel);
  DrawChannelBars();
  RebuildCurve();
  UpdatePreview();
}

void Tfrm_revCurve::btn_reall_Click() {
  // ccAll comes last, so Channel ends on it and the list is matched without firing
  // cmb_range_Change.
  for (int32_t ch : {kavrin::ccRed, kavrin::ccGreen, kavrin::ccBlue, kavrin::ccAll}) {
    Curves.SetNeutral(ch);
    Channel = ch;
    RebuildCurve();
  }
  {
    const QSignalBlocker block(cmb_range);
    cmb_range->setCurrentIndex(Channel);
  }
  DrawChannelBars();
  UpdatePreview();
}

void Tfrm_revCurve::OpenSettings(const std::string& path) {
  const kavrin::CurveSettings s = kavrin::ReadCurveSettings(path);
  Curves.CurvePoints = s.points;
  // Every channel is rebuilt with the line type in force before the file's.
  for (int32_t ch : {kavrin::ccRed, kavrin::ccGreen, kavrin::ccBlue, kavrin::ccAll}) {
    Channel = ch;
    RebuildCurve();
  }
  // This happens only after the loop; the rebuild below redoes the file's channel with the file's
  // kind.
  CurveKind = s.kind;
  Channel = s.channel;
  {
    const QSignalBlocker a(cmb_sort), b(cmb_range);
    cmb_sort->setCurrentIndex(CurveKind);
    cmb_range->setCurrentIndex(Channel);
  }
  DrawChannelBars();
  RebuildCurve();
  UpdatePreview();
}

bool Tfrm_revCurve::SaveSettings(const std::string& path) {
  return kavrin::WriteCurveSettings(Curves, CurveKind, Channel, path);
}
