/*
 * Builds and runs the colour chooser dialog. frm_Create places every control at a fixed position
 * and wires its signals to the handlers. frm_Show, on the first show only, loads the main window's
 * target slot, keeps it as the original colour and sets every control from it. The colour is held
 * in Red, Green and Blue, with Hue, Lightness and Saturation as its HLS form; handlers change
 * these, move the other controls and redraw the bars and views. While Updating is 1, the handlers
 * fired by those moves only update the colour and redraw. OK writes the colour into the slot and
 * its swatch.
 */
#include "app/unit_color.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "app/color_dialog.h"
#include "base/numeric.h"
#include "base/pixel.h"
#include "app/ui/color_controls.h"
#include "app/ui/dialog_controls.h"
#include "app/unit_main.h"

// The dialog now open. The constructor sets it; the destructor clears it only while it still
// points at that dialog, so destroying an older dialog leaves a newer one's pointer in place.
Tfrm_color* frm_color = nullptr;

using kavrin::ui::ClickImage;
using kavrin::ui::ColorSwatch;
using kavrin::ui::UpDown;

namespace {

// The captions are UTF-8 literals; this turns them into QString.
QString U(const char* s) { return QString::fromUtf8(s); }

// Creates a label with an object name and a fixed geometry; the default 60 × 14 size suits the
// short captions.
QLabel* Label(QWidget* parent, const char* name, const char* caption, int x, int y, int w = 60, int h = 14) {
  auto* l = new QLabel(U(caption), parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(x, y, w, h);
  return l;
}

// A horizontal slider from 0 to `max` with no ticks, 20 px high. `page` is how far one click in
// the groove moves it.
QSlider* Track(QWidget* parent, const char* name, int max, int page, int x, int y, int w = 192) {
  auto* t = new QSlider(Qt::Horizontal, parent);
  t->setObjectName(QString::fromLatin1(name));
  t->setRange(0, max);
  t->setPageStep(page);
  t->setTickPosition(QSlider::NoTicks);
  t->setGeometry(x, y, w, 20);
  return t;
}

// A read-only field for values the dialog shows but the user does not type (the hex text and the
// H, L and S numbers).
QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name, int x, int y, int w) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setReadOnly(true);
  e->setGeometry(x, y, w, 18);
  return e;
}

// Keeps only the low 8 bits of each channel, so an out-of-range value wraps instead of being
// clamped: 256 gives 0 and -1 gives 255.
QColor Qc(int32_t r, int32_t g, int32_t b) { return QColor(r & 0xFF, g & 0xFF, b & 0xFF); }

}  // namespace

// Registers itself as frm_color before any control exists.
Tfrm_color::Tfrm_color(QWidget* owner) : QDialog(owner) {
  frm_color = this;
  frm_Create();
}

Tfrm_color::~Tfrm_color() {
  if (frm_color == this) frm_color = nullptr;
}

// With CustomizeWindowHint and only WindowTitleHint, the title bar has no close button, so the
// dialog ends through OK, Cancel or Escape. The size is fixed because every control below has an
// absolute position.
void Tfrm_color::frm_Create() {
  setWindowTitle(U("色設定"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  setFixedSize(308, 304);

  img_view1 = new ClickImage(this);
  img_view1->setObjectName(QStringLiteral("img_view1"));
  img_view1->setGeometry(8, 8, 180, 100);
  img_view2 = new ClickImage(this);
  img_view2->setObjectName(QStringLiteral("img_view2"));
  img_view2->setGeometry(8, 114, 180, 12);
  // Covers 0..359 with a page step of 10. What a position means depends on the chosen factor (see
  // FactorComponentFromTrack).
  trk_view = Track(this, "trk_view", 359, 10, 2, 128);

  lbl_factor = Label(this, "lbl_factor", "色の要素", 200, 8, 100);
  cmb_factor = new QComboBox(this);
  cmb_factor->setObjectName(QStringLiteral("cmb_factor"));
  cmb_factor->addItems({U("色相"), U("明度"), U("彩度")});
  cmb_factor->setGeometry(200, 24, 100, 22);
  lbl_view = Label(this, "lbl_view", "指定色", 200, 54, 100);
  shp_view = new ColorSwatch(this);
  shp_view->setObjectName(QStringLiteral("shp_view"));
  shp_view->setGeometry(200, 70, 100, 20);
  lbl_original = Label(this, "lbl_original", "オリジナル", 200, 96, 100);
  shp_original = new ColorSwatch(this);
  shp_original->setObjectName(QStringLiteral("shp_original"));
  shp_original->setGeometry(200, 112, 100, 20);
  lbl_hex = Label(this, "lbl_hex", "RGB HEX :", 200, 140, 100);
  edit_hex = ReadOnlyEdit(this, "edit_hex", 200, 156, 100);
  edit_hex->setText(QStringLiteral("#000000"));

  // The mono row: one grey level from 0 to 255, which trk_mono_Change writes into all three
  // channels.
  lbl_mono = Label(this, "lbl_mono", "M", 4, 169, 12);
  img_mono = new ClickImage(this);
  img_mono->setObjectName(QStringLiteral("img_mono"));
  img_mono->setGeometry(20, 160, 180, 4);
  trk_mono = Track(this, "trk_mono", 255, 16, 16, 166, 188);

  // For each row: label, bar, track and edit names, the channel letter, and the name of the
  // read-only HLS field beside it. Row i pairs channel i with H, L or S in that order.
  const char* names[3][6] = {{"lbl_r", "img_r", "trk_r", "edit_r", "R", "edit_h"},
                             {"lbl_g", "img_g", "trk_g", "edit_g", "G", "edit_l"},
                             {"lbl_b", "img_b", "trk_b", "edit_b", "B", "edit_s"}};
  const char* hlsNames[3][2] = {{"lbl_h", "H"}, {"lbl_l", "L"}, {"lbl_s", "S"}};
  QLabel* chanLabels[3];
  ClickImage* bars[3];
  QSlider* tracks[3];
  QLineEdit* edits[3];
  UpDown* updws[3];
  QLabel* hlsLabels[3];
  QLineEdit* hlsEdits[3];
  for (int i = 0; i < 3; ++i) {
    const int top = 194 + 24 * i;  // the row of the number field
    chanLabels[i] = Label(this, names[i][0], names[i][4], 4, top + 1, 12);
    bars[i] = new ClickImage(this);
    bars[i]->setObjectName(QString::fromLatin1(names[i][1]));
    // The bar sits 6 px above the number field and the track 2 px above it. For i = 1: field at
    // 218, bar at 212, track at 216.
    bars[i]->setGeometry(20, top - 6, 180, 4);
    tracks[i] = Track(this, names[i][2], 255, 16, 16, top - 2, 188);
    edits[i] = new QLineEdit(this);
    edits[i]->setObjectName(QString::fromLatin1(names[i][3]));
    edits[i]->setMaxLength(3);
    edits[i]->setGeometry(206, top, 44, 16);
    // Bound to its edit with the range 0..255. The object name comes from the letter, so "R" gives
    // "updw_r".
    updws[i] = new UpDown(edits[i], 0, 255, this);
    updws[i]->setObjectName(QStringLiteral("updw_") + QString::fromLatin1(names[i][4]).toLower());
    hlsLabels[i] = Label(this, hlsNames[i][0], hlsNames[i][1], 256, top + 1, 10);
    hlsEdits[i] = ReadOnlyEdit(this, names[i][5], 268, top - 1, 32);
  }
  lbl_r = chanLabels[0];
  lbl_g = chanLabels[1];
  lbl_b = chanLabels[2];
  img_r = bars[0];
  img_g = bars[1];
  img_b = bars[2];
  trk_r = tracks[0];
  trk_g = tracks[1];
  trk_b = tracks[2];
  edit_r = edits[0];
  edit_g = edits[1];
  edit_b = edits[2];
  updw_r = updws[0];
  updw_g = updws[1];
  updw_b = updws[2];
  lbl_h = hlsLabels[0];
  lbl_l = hlsLabels[1];
  lbl_s = hlsLabels[2];
  edit_h = hlsEdits[0];
  edit_l = hlsEdits[1];
  edit_s = hlsEdits[2];
  // Until the dialog is shown the number fields sit where the form designer put them.
  for (int i = 0; i < 3; ++i) updws[i]->setGeometry(250, 194 + 24 * i, 15, 16);

  btn_ok = new QPushButton(U("実行"), this);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  btn_ok->setDefault(true);
  btn_ok->setGeometry(140, 270, 76, 26);
  btn_cancel = new QPushButton(U("キャンセル"), this);
  btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
  btn_cancel->setGeometry(224, 270, 76, 26);

  // ClickImage passes (button, x, y). Every view here ignores the button, and the strips and bars
  // use only x.
  img_view1->OnMouseDown = [this](int, int x, int y) { img_view1_MouseDown(x, y); };
  img_view2->OnMouseDown = [this](int, int x, int) { img_view2_MouseDown(x); };
  img_mono->OnMouseDown = [this](int, int x, int) { img_mono_MouseDown(x); };
  img_r->OnMouseDown = [this](int, int x, int) { img_r_MouseDown(x); };
  img_g->OnMouseDown = [this](int, int x, int) { img_g_MouseDown(x); };
  img_b->OnMouseDown = [this](int, int x, int) { img_b_MouseDown(x); };
  shp_original->OnMouseDown = [this](int, int, int) { shp_original_MouseDown(); };
  // valueChanged fires for user drags and also for setValue from code when the value changes. This
  // is why the handlers check Updating.
  connect(trk_view, &QSlider::valueChanged, this, [this] { trk_view_Change(); });
  connect(trk_mono, &QSlider::valueChanged, this, [this] { trk_mono_Change(); });
  connect(trk_r, &QSlider::valueChanged, this, [this] { trk_r_Change(); });
  connect(trk_g, &QSlider::valueChanged, this, [this] { trk_g_Change(); });
  connect(trk_b, &QSlider::valueChanged, this, [this] { trk_b_Change(); });
  connect(edit_r, &QLineEdit::textChanged, this, [this] { edit_r_Change(); });
  connect(edit_g, &QLineEdit::textChanged, this, [this] { edit_g_Change(); });
  connect(edit_b, &QLineEdit::textChanged, this, [this] { edit_b_Change(); });
  // activated fires only on a user choice, not on setCurrentIndex in frm_Show, so loading the
  // dialog does not run cmb_factor_Click.
  connect(cmb_factor, &QComboBox::activated, this, [this] { cmb_factor_Click(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
}

// frm_Show runs only on the first show, so hiding and showing the same dialog again keeps the
// edited colour and the original.
void Tfrm_color::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shown_) {
    shown_ = true;
    frm_Show();
  }
}

void Tfrm_color::frm_Show() {
  // Without a main window the factor is 0 and the colour stays as it is (black at first).
  const uint8_t factor = frm_main ? frm_main->ColorFactor : 0;
  if (frm_main) {
    // When no slot matches the key, the colour is left unchanged.
    if (const kavrin::TColorSlot* slot = kavrin::ColorSlotFor(*frm_main, frm_main->ColorTargetKey)) {
      Red = slot->R;
      Green = slot->G;
      Blue = slot->B;
    }
  }
  // A stored factor above 2 selects the first item.
  cmb_factor->setCurrentIndex(factor <= 2 ? factor : 0);
  // HLS is computed before the controls move, so that the HLS fields and factor views below use
  // this colour.
  RecomputeHls();
  OriginalRed = Red;
  OriginalGreen = Green;
  OriginalBlue = Blue;
  shp_original->SetColor(Qc(Red, Green, Blue));
  // The number fields' up-downs sit in the right end of their edits.
  for (int i = 0; i < 3; ++i) (i == 0 ? updw_r : i == 1 ? updw_g : updw_b)->setGeometry(235, 194 + 24 * i, 15, 16);
  // Setting the tracks runs ChannelTrackChange for each value that changes; with the same colour,
  // that only recomputes HLS and redraws.
  const int32_t r = Red, g = Green, b = Blue;
  updw_r->SetPosition(r);
  updw_g->SetPosition(g);
  updw_b->SetPosition(b);
  trk_r->setValue(r);
  trk_g->setValue(g);
  trk_b->setValue(b);
  ShowHlsEdits();
  DrawChannelBars();
  // Moving trk_view runs trk_view_Change, which takes the factor's component back from the track
  // position.
  trk_view->setValue(kavrin::FactorTrackPosition(factor, {Hue, Lightness, Saturation}));
  img_mono->SetBitmap(kavrin::GreyRamp(12));
  // Drawn last, once HLS and the view track have settled.
  DrawFactorViews();
}

void Tfrm_color::RecomputeHls() { kavrin::RgbToHls(Red, Green, Blue, Hue, Lightness, Saturation); }

void Tfrm_color::ShowHlsEdits() {
  // The HLS values are doubles and are shown as whole numbers through ToInt.
  edit_h->setText(QString::number(kavrin::ToInt(Hue)));
  edit_l->setText(QString::number(kavrin::ToInt(Lightness)));
  edit_s->setText(QString::number(kavrin::ToInt(Saturation)));
}

void Tfrm_color::MoveChannelControls() {
  // The colour is copied first, so handlers run by these moves cannot change what the later
  // controls receive.
  const int32_t r = Red, g = Green, b = Blue;
  updw_r->SetPosition(r);
  updw_g->SetPosition(g);
  updw_b->SetPosition(b);
  trk_r->setValue(r);
  trk_g->setValue(g);
  trk_b->setValue(b);
}

void Tfrm_color::DrawFactorViews() {
  const uint8_t factor = frm_main ? frm_main->ColorFactor : 0;
  // The field is drawn from the factor and the whole HLS value; the strip depends on the factor
  // only.
  img_view1->SetBitmap(kavrin::FactorField(factor, {Hue, Lightness, Saturation}));
  img_view2->SetBitmap(kavrin::FactorStrip(factor));
}

void Tfrm_color::DrawChannelBars() {
  // Each bar is drawn from all three channels, so all three are redrawn whenever any channel
  // changes.
  img_r->SetBitmap(kavrin::ChannelBar(0, Red, Green, Blue));
  img_g->SetBitmap(kavrin::ChannelBar(1, Red, Green, Blue));
  img_b->SetBitmap(kavrin::ChannelBar(2, Red, Green, Blue));
  shp_view->SetColor(Qc(Red, Green, Blue));
  edit_hex->setText(QString::fromStdString(kavrin::ColorHexText(Red, Green, Blue)));
}

// ---- The factor field, strip and list ---------------------------------------------------------

void Tfrm_color::img_view1_MouseDown(int x, int y) {
  const uint8_t factor = frm_main ? frm_main->ColorFactor : 0;
  const kavrin::HlsValue before{Hue, Lightness, Saturation};
  // FactorFieldClick turns the click point into a new HLS value. RGB is then derived from it,
  // rather than HLS from RGB.
  const kavrin::HlsValue v = kavrin::FactorFieldClick(factor, x, y, before);
  Hue = v.Hue;
  Lightness = v.Lightness;
  Saturation = v.Saturation;
  int32_t r, g, b;
  kavrin::HlsToRgb(Hue, Lightness, Saturation, r, g, b);
  // Under Updating, the moved tracks and up-downs only update the colour and redraw, and do not
  // push values back.
  if (Updating != 1) {
    Updating = 1;
    Red = r;
    Green = g;
    Blue = b;
    MoveChannelControls();
    // After HLS is recomputed from the whole-number RGB, the chosen factor's component is put back
    // to its value before the click, so the click changes only the field's two axes.
    RecomputeHls();
    if (factor == kavrin::cfHue)
      Hue = before.Hue;
    else if (factor == kavrin::cfLightness)
      Lightness = before.Lightness;
    else
      Saturation = before.Saturation;
    ShowHlsEdits();
    Updating = 0;
  }
  // Redrawn even while another handler holds Updating, because HLS has changed either way.
  DrawFactorViews();
}

// Goes through the track, so trk_view_Change does the work. A click at the track's present
// position changes nothing.
void Tfrm_color::img_view2_MouseDown(int x) { trk_view->setValue(kavrin::FactorStripPosition(x)); }

void Tfrm_color::trk_view_Change() {
  if (Updating != 1) {
    const uint8_t factor = frm_main ? frm_main->ColorFactor : 0;
    // Converts the track position into the factor's component. Only that HLS component and its
    // field change; RGB stays until the field is clicked.
    const int32_t c = kavrin::FactorComponentFromTrack(factor, trk_view->value());
    if (factor == kavrin::cfHue) {
      Hue = c;
      edit_h->setText(QString::number(c));
    } else if (factor == kavrin::cfLightness) {
      Lightness = c;
      edit_l->setText(QString::number(c));
    } else {
      Saturation = c;
      edit_s->setText(QString::number(c));
    }
  }
  DrawFactorViews();
}

void Tfrm_color::cmb_factor_Click() {
  // Maps the item text to a factor. A negative result leaves the main window's factor unchanged.
  const int32_t f = kavrin::FactorFromText(cmb_factor->currentText().toStdString());
  if (f >= 0 && frm_main) frm_main->ColorFactor = static_cast<uint8_t>(f);
  if (Updating != 1) {
    const uint8_t factor = frm_main ? frm_main->ColorFactor : 0;
    // Moves the view track to the present colour's component for the new factor.
    trk_view->setValue(kavrin::FactorTrackPosition(factor, {Hue, Lightness, Saturation}));
  }
  DrawFactorViews();
}

// ---- Channels ---------------------------------------------------------------------------------

void Tfrm_color::SetTrackAndRun(QSlider* trk, int position, void (Tfrm_color::*change)()) {
  {
    // The blocker stops valueChanged while the track moves and lifts when the block ends. The
    // change handler then runs exactly once, even when the position is the same and Qt would emit
    // nothing.
    const QSignalBlocker block(trk);
    trk->setValue(position);
  }
  (this->*change)();
}

// RampLevel converts the x of the click into a channel level for the track.
void Tfrm_color::img_r_MouseDown(int x) { SetTrackAndRun(trk_r, kavrin::RampLevel(x), &Tfrm_color::trk_r_Change); }
void Tfrm_color::img_g_MouseDown(int x) { SetTrackAndRun(trk_g, kavrin::RampLevel(x), &Tfrm_color::trk_g_Change); }
void Tfrm_color::img_b_MouseDown(int x) { SetTrackAndRun(trk_b, kavrin::RampLevel(x), &Tfrm_color::trk_b_Change); }
void Tfrm_color::img_mono_MouseDown(int x) {
  SetTrackAndRun(trk_mono, kavrin::RampLevel(x), &Tfrm_color::trk_mono_Change);
}

void Tfrm_color::trk_r_Change() { ChannelTrackChange(0); }
void Tfrm_color::trk_g_Change() { ChannelTrackChange(1); }
void Tfrm_color::trk_b_Change() { ChannelTrackChange(2); }
void Tfrm_color::edit_r_Change() { ChannelEditChange(0); }
void Tfrm_color::edit_g_Change() { ChannelEditChange(1); }
void Tfrm_color::edit_b_Change() { ChannelEditChange(2); }

// The colour comes from the track position. The up-down and HLS fields move only when no other
// handler is moving controls.
void Tfrm_color::ChannelTrackChange(int channel) {
  int32_t* value[3] = {&Red, &Green, &Blue};
  QSlider* trk[3] = {trk_r, trk_g, trk_b};
  UpDown* updw[3] = {updw_r, updw_g, updw_b};
  *value[channel] = trk[channel]->value();
  RecomputeHls();
  if (Updating != 1) {
    Updating = 1;
    updw[channel]->SetPosition(*value[channel]);
    ShowHlsEdits();
    Updating = 0;
  }
  DrawChannelBars();
}

// Reads the typed number through the up-down and takes the up-down's position back as the channel
// value, not the raw text.
void Tfrm_color::ChannelEditChange(int channel) {
  int32_t* value[3] = {&Red, &Green, &Blue};
  QSlider* trk[3] = {trk_r, trk_g, trk_b};
  UpDown* updw[3] = {updw_r, updw_g, updw_b};
  QLineEdit* edit[3] = {edit_r, edit_g, edit_b};
  const QString text = edit[channel]->text();
  // An empty field is left alone, so the channel keeps its value while the number is retyped.
  if (text.isEmpty()) return;
  updw[channel]->SetPosition(kavrin::EditNumber(text.toStdString()));
  *value[channel] = updw[channel]->Position();
  RecomputeHls();
  if (Updating != 1) {
    ShowHlsEdits();
    // Setting the track runs ChannelTrackChange if the value differs; that only redraws the same
    // colour.
    trk[channel]->setValue(*value[channel]);
  }
  DrawChannelBars();
}

void Tfrm_color::trk_mono_Change() {
  // One grey level for all three channels; the HLS of a grey follows from RgbToHls.
  Red = Green = Blue = trk_mono->value();
  RecomputeHls();
  if (Updating != 1) {
    Updating = 1;
    MoveChannelControls();
    ShowHlsEdits();
    Updating = 0;
  }
  DrawChannelBars();
}

void Tfrm_color::shp_original_MouseDown() {
  // Clicking the original swatch brings back the colour frm_Show loaded.
  Red = OriginalRed;
  Green = OriginalGreen;
  Blue = OriginalBlue;
  RecomputeHls();
  if (Updating != 1) {
    Updating = 1;
    MoveChannelControls();
    ShowHlsEdits();
    Updating = 0;
  }
  DrawChannelBars();
}

// ---- OK and Cancel ----------------------------------------------------------------------------

void Tfrm_color::btn_ok_Click() {
  // accept() ends the modal loop, but the rest of this handler still runs before exec returns to
  // the opener.
  accept();
  if (!frm_main) return;
  const std::string& key = frm_main->ColorTargetKey;
  kavrin::TColorSlot* slot = kavrin::ColorSlotFor(*frm_main, key);
  // An unknown key writes nothing.
  if (!slot) return;
  *slot = kavrin::TColorSlot{static_cast<int16_t>(Red), static_cast<int16_t>(Green), static_cast<int16_t>(Blue)};
  if (key == "paintF") {
    // The two paint keys update the main window's swatches. Any other key updates the opener's
    // `shp_color`.
    kavrin::ui::ShowPaintSwatch(frm_main->set_colorPaintF, *slot);
  } else if (key == "paintB") {
    kavrin::ui::ShowPaintSwatch(frm_main->set_colorPaintB, *slot);
  } else if (QWidget* owner = parentWidget()) {
    // The opening dialog's swatch.
    if (auto* swatch = owner->findChild<ColorSwatch*>(QStringLiteral("shp_color"))) {
      // findChild searches the opener's whole subtree, not just its direct children.
      swatch->SetColor(Qc(Red, Green, Blue));
    } else if (auto* w = owner->findChild<QWidget*>(QStringLiteral("shp_color"))) {
      // A plain widget named `shp_color` is recoloured through its palette. Auto-fill is needed
      // for the Window colour to be painted.
      QPalette pal = w->palette();
      pal.setColor(QPalette::Window, Qc(Red, Green, Blue));
      w->setPalette(pal);
      w->setAutoFillBackground(true);
    }
  }
}

// Only rejects: the slot and the swatches keep their colour.
void Tfrm_color::btn_cancel_Click() { reject(); }
