/*
 * Runs the grey-level picker for the mask swatches. frm_Create lays out the fixed-size window and
 * wires the slider, the number edit, the original swatch and both buttons. On the first show,
 * frm_Show loads Mono from ColorMaskF or ColorMaskB, as ColorTargetKey selects. The slider and the
 * edit each push a new level to the other controls and to the preview, and a click on the original
 * swatch restores the level held at opening. Only btn_ok_Click writes Mono back to the main
 * window.
 */
#include "mask/unit_mono.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "app/color_dialog.h"
#include "app/ui/color_controls.h"
#include "app/ui/dialog_controls.h"
#include "app/unit_main.h"

// Set by the constructor. The destructor clears it only while it still points at that same
// instance, so destroying an older dialog never unregisters a newer one.
Tfrm_mono* frm_mono = nullptr;

using kavrin::ui::ClickImage;
using kavrin::ui::ColorSwatch;
using kavrin::ui::UpDown;

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
// The low byte is used, so an out-of-range level wraps instead of failing: 300 gives grey 44.
QColor Grey(int32_t g) { return QColor(g & 0xFF, g & 0xFF, g & 0xFF); }
QLabel* Label(QWidget* parent, const char* name, const char* caption, int x, int y, int w) {
  auto* l = new QLabel(U(caption), parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(x, y, w, 14);
  return l;
}
}  // namespace

Tfrm_mono::Tfrm_mono(QWidget* owner) : QDialog(owner) {
  frm_mono = this;
  frm_Create();
}

Tfrm_mono::~Tfrm_mono() {
  if (frm_mono == this) frm_mono = nullptr;
}

void Tfrm_mono::frm_Create() {
  setWindowTitle(U("色設定"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  setFixedSize(256, 116);

  lbl_view = Label(this, "lbl_view", "指定色", 8, 6, 80);
  shp_view = new ColorSwatch(this);
  shp_view->setObjectName(QStringLiteral("shp_view"));
  shp_view->setGeometry(8, 22, 80, 20);
  lbl_original = Label(this, "lbl_original", "オリジナル", 96, 6, 80);
  shp_original = new ColorSwatch(this);
  shp_original->setObjectName(QStringLiteral("shp_original"));
  shp_original->setGeometry(96, 22, 80, 20);
  lbl_hex = Label(this, "lbl_hex", "RGB HEX :", 184, 6, 68);
  edit_hex = new QLineEdit(QStringLiteral("#000000"), this);
  edit_hex->setObjectName(QStringLiteral("edit_hex"));
  edit_hex->setReadOnly(true);
  edit_hex->setGeometry(184, 22, 64, 20);

  img_mono = new ClickImage(this);
  img_mono->setObjectName(QStringLiteral("img_mono"));
  img_mono->setGeometry(20, 52, 180, 4);
  lbl_mono = Label(this, "lbl_mono", "M", 4, 60, 12);
  trk_mono = new QSlider(Qt::Horizontal, this);
  trk_mono->setObjectName(QStringLiteral("trk_mono"));
  trk_mono->setRange(0, 255);
  trk_mono->setPageStep(16);
  trk_mono->setTickPosition(QSlider::NoTicks);
  trk_mono->setGeometry(16, 57, 188, 20);
  edit_mono = new QLineEdit(QStringLiteral("0"), this);
  edit_mono->setObjectName(QStringLiteral("edit_mono"));
  edit_mono->setMaxLength(3);
  edit_mono->setGeometry(206, 58, 44, 16);
  updw_mono = new UpDown(edit_mono, 0, 255, this);
  updw_mono->setObjectName(QStringLiteral("updw_mono"));
  updw_mono->setGeometry(250, 58, 15, 16);

  btn_ok = new QPushButton(U("実行"), this);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  btn_ok->setDefault(true);
  btn_ok->setGeometry(92, 84, 76, 26);
  btn_cancel = new QPushButton(U("キャンセル"), this);
  btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
  btn_cancel->setGeometry(174, 84, 76, 26);

  shp_original->OnMouseDown = [this](int, int, int) { shp_original_MouseDown(); };
  // QSlider emits valueChanged only when the value really changes, so the slider and edit handlers
  // calling into each other stop after one round.
  connect(trk_mono, &QSlider::valueChanged, this, [this] { trk_mono_Change(); });
  connect(edit_mono, &QLineEdit::textChanged, this, [this] { edit_mono_Change(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
}

void Tfrm_mono::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // frm_Show runs on the first show only, so showing the same dialog again keeps the level being
  // edited.
  if (!shown_) {
    shown_ = true;
    frm_Show();
  }
}

void Tfrm_mono::frm_Show() {
  updw_mono->setGeometry(235, 58, 15, 16);
  if (frm_main) {
    // Any other key leaves Mono at its current value, which is 0 for a new dialog.
    if (frm_main->ColorTargetKey == "maskF")
      Mono = frm_main->ColorMaskF;
    else if (frm_main->ColorTargetKey == "maskB")
      Mono = frm_main->ColorMaskB;
  }
  // Kept for the original swatch and for the restore on click; nothing else changes it.
  OriginalMono = Mono;
  shp_original->SetColor(Grey(OriginalMono));
  // Copied first because setting the slider runs trk_mono_Change, which rewrites Mono from the
  // slider.
  const int32_t m = Mono;
  updw_mono->SetPosition(m);
  trk_mono->setValue(m);
  ShowMono();
  img_mono->SetBitmap(kavrin::GreyRamp(12));
}

void Tfrm_mono::ShowMono() {
  shp_view->SetColor(Grey(Mono));
  edit_hex->setText(QString::fromStdString(kavrin::GreyHexText(Mono)));
}

void Tfrm_mono::trk_mono_Change() {
  Mono = trk_mono->value();
  updw_mono->SetPosition(Mono);
  ShowMono();
}

void Tfrm_mono::edit_mono_Change() {
  const QString text = edit_mono->text();
  // An empty edit is ignored, so clearing the field before typing does not move the slider to 0.
  if (text.isEmpty()) return;
  updw_mono->SetPosition(kavrin::EditNumber(text.toStdString()));
  // Mono is read back from the UpDown rather than taken from the parsed number, so it follows
  // whatever position the UpDown took.
  Mono = updw_mono->Position();
  trk_mono->setValue(Mono);
  ShowMono();
}

void Tfrm_mono::shp_original_MouseDown() {
  Mono = OriginalMono;
  updw_mono->SetPosition(Mono);
  trk_mono->setValue(Mono);
  ShowMono();
}

// An unmatched ColorTargetKey writes nothing, yet the dialog is still accepted.
void Tfrm_mono::btn_ok_Click() {
  if (frm_main) {
    if (frm_main->ColorTargetKey == "maskF") {
      frm_main->ColorMaskF = static_cast<int16_t>(Mono);
      kavrin::ui::ShowMaskSwatch(frm_main->set_colorMaskF, Mono);
    } else if (frm_main->ColorTargetKey == "maskB") {
      frm_main->ColorMaskB = static_cast<int16_t>(Mono);
      kavrin::ui::ShowMaskSwatch(frm_main->set_colorMaskB, Mono);
    }
  }
  accept();
}

// Mono never reaches the main window on this path, so cancelling needs no undo.
void Tfrm_mono::btn_cancel_Click() { reject(); }
