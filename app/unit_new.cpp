/*
 * Offers the new-image dialog's width, height and background colour. NewSizeEdit spin boxes parse
 * typed text through NewSizeFromEdit and emit Stepped only for arrow steps, which refreshes the
 * size estimate. On its first show the dialog loads the sizes and colour from the main window and
 * centres itself on it. The colour chooser is told through ColorTargetKey to write ColorNew, which
 * is then repainted. OK commits any half-typed sizes, closes the dialog, and then asks the main
 * window for the new image.
 */
#include "app/unit_new.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/file_commands.h"
#include "app/ui/dialog_controls.h"
#include "app/unit_color.h"
#include "app/unit_main.h"

// Cleared by the destructor only while it still points at this dialog.
Tfrm_new* frm_new = nullptr;

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
QString U(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// ---- The size edit ----------------------------------------------------------------------------

NewSizeEdit::NewSizeEdit(QWidget* parent) : QSpinBox(parent) {
  setRange(kavrin::kNewSizeMin, kavrin::kNewSizeMax);
  setGroupSeparatorShown(false);
  setAccelerated(true);
  // Five characters matches validate's limit, so longer text is refused as it is typed.
  lineEdit()->setMaxLength(5);
}

void NewSizeEdit::stepBy(int steps) {
  QSpinBox::stepBy(steps);
  // Typing never reaches this, so typed numbers leave the estimate as it was.
  emit Stepped();
}

QValidator::State NewSizeEdit::validate(QString& text, int&) const {
  // Any text up to five characters may be typed; an empty one is ignored.
  if (text.size() > 5) return QValidator::Invalid;
  // Intermediate keeps an empty text from being committed; fixup later puts the current value
  // back.
  return text.isEmpty() ? QValidator::Intermediate : QValidator::Acceptable;
}

int NewSizeEdit::valueFromText(const QString& text) const {
  // When NewSizeFromEdit yields no value, the spin box keeps its current value.
  return kavrin::NewSizeFromEdit(text.toStdString()).value_or(value());
}

// Whatever text is left is replaced by the current value, e.g. an emptied box showing 100 before
// reads "100" again.
void NewSizeEdit::fixup(QString& input) const { input = QString::number(value()); }

// ---- The dialog -------------------------------------------------------------------------------

Tfrm_new::Tfrm_new(Tfrm_main* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      main_(owner) {
  frm_new = this;
  setObjectName(QStringLiteral("frm_new"));
  setWindowTitle(U("新規作成"));
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  setFixedSize(180, 152);

  // Every label is 16 px high; only position and width vary.
  auto label = [this](const char* name, const char* text, int x, int y, int w) {
    auto* l = new QLabel(U(text), this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, w, 16);
    return l;
  };
  lbl_width1 = label("lbl_width1", "幅", 8, 8, 36);
  edit_width = new NewSizeEdit(this);
  edit_width->setObjectName(QStringLiteral("edit_width"));
  edit_width->setGeometry(48, 6, 70, 20);
  lbl_width2 = label("lbl_width2", "ピクセル", 124, 8, 52);
  lbl_height1 = label("lbl_height1", "高さ", 8, 32, 36);
  edit_height = new NewSizeEdit(this);
  edit_height->setObjectName(QStringLiteral("edit_height"));
  edit_height->setGeometry(48, 30, 70, 20);
  lbl_height2 = label("lbl_height2", "ピクセル", 124, 32, 52);

  lbl_color = label("lbl_color", "背景色", 8, 62, 40);
  shp_color = new kavrin::ui::ColorSwatch(this);
  shp_color->setObjectName(QStringLiteral("shp_color"));
  shp_color->setGeometry(48, 58, 70, 22);
  // Lets a click on the swatch act like the button, through eventFilter.
  shp_color->installEventFilter(this);
  btn_color = new QPushButton(QStringLiteral("..."), this);
  btn_color->setObjectName(QStringLiteral("btn_color"));
  btn_color->setToolTip(U("色設定"));
  btn_color->setGeometry(124, 58, 28, 22);

  lbl_size1 = label("lbl_size1", "サイズ", 8, 92, 40);
  lbl_size2 = label("lbl_size2", "", 48, 92, 128);

  btn_ok = new QPushButton(U("実行"), this);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  btn_ok->setGeometry(8, 120, 80, 24);
  // Enter triggers OK.
  btn_ok->setDefault(true);
  btn_cancel = new QPushButton(U("キャンセル"), this);
  btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
  btn_cancel->setGeometry(92, 120, 80, 24);

  connect(edit_width, &NewSizeEdit::Stepped, this, [this] { updw_size_Changing(); });
  connect(edit_height, &NewSizeEdit::Stepped, this, [this] { updw_size_Changing(); });
  connect(btn_color, &QPushButton::clicked, this, [this] { btn_color_Click(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
}

Tfrm_new::~Tfrm_new() {
  if (frm_new == this) frm_new = nullptr;
}

void Tfrm_new::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Fills the fields before centring, on the first show only.
  if (shown_) return;
  shown_ = true;
  frm_Show();
  if (QWidget* owner = parentWidget()) {  // centred on the main window
    const QRect r = owner->frameGeometry();
    // Centres frame on frame: an owner frame 800 wide at left 100 and a dialog frame 190 wide give
    // left = 100 + (800 − 190) / 2 = 405.
    move(r.left() + (r.width() - frameGeometry().width()) / 2, r.top() + (r.height() - frameGeometry().height()) / 2);
  }
}

void Tfrm_new::frm_Show() {
  // A width of 0 means no image yet, so 100 is offered.
  edit_width->setValue(main_->ImageWidth != 0 ? main_->ImageWidth : 100);
  edit_height->setValue(main_->ImageHeight != 0 ? main_->ImageHeight : 100);
  PaintColour();
  ShowSizeEstimate();
}

void Tfrm_new::ShowSizeEstimate() { lbl_size2->setText(U(kavrin::NewSizeText(edit_width->value(), edit_height->value()))); }

void Tfrm_new::updw_size_Changing() { ShowSizeEstimate(); }

void Tfrm_new::PaintColour() { shp_color->SetColor(QColor(main_->ColorNew.R, main_->ColorNew.G, main_->ColorNew.B)); }

bool Tfrm_new::eventFilter(QObject* watched, QEvent* e) {
  if (watched == shp_color && e->type() == QEvent::MouseButtonRelease) {
    btn_color_Click();  // a click on the colour does what the button does
    // The release is consumed so the swatch does nothing more with it.
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

void Tfrm_new::btn_color_Click() {
  // Must be set before the chooser opens so that it writes ColorNew.
  main_->ColorTargetKey = "new";
  {
    Tfrm_color chooser(this);  // writes ColorNew
    chooser.exec();
  }
  // Runs after the chooser's scope ends and whichever way it closed, so it shows whatever ColorNew
  // now holds.
  PaintColour();
}

void Tfrm_new::btn_ok_Click() {
  // A size still being typed counts as it stands.
  edit_width->interpretText();
  edit_height->interpretText();
  // Read before accept(), and NewImage runs only after the dialog has closed.
  const int32_t w = edit_width->value(), h = edit_height->value();
  accept();
  main_->NewImage(w, h);
}

void Tfrm_new::btn_cancel_Click() { reject(); }
