/*
 * Builds the resize dialog's widgets at fixed positions and routes each widget signal to a handler
 * method. A ScaleLock, created anew by each frm_Show from the main form's image size, holds the
 * four size fields. Every text change in an edit goes through FieldChanged into the lock, and
 * ShowFields then writes all four texts, spin positions and the size estimate back. The showing_
 * flag stops those writes from calling FieldChanged again. A clicked method is stored in the main
 * form's ImgScaleChoice at once, and OK hands the lock's pixel sizes and that method to
 * ResampleDocument through RunGeometryEdit.
 */
#include "geometry/unit_imgScale.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/ui/dialog_controls.h"
#include "app/unit_main.h"
#include "geometry/resample.h"

// Set by the constructor; the destructor clears it only while it still points at that dialog.
Tfrm_imgScale* frm_imgScale = nullptr;

using kavrin::ScaleLock;

namespace {
// Converts UTF-8 literals so that the Japanese captions reach Qt intact.
QString U(const char* s) { return QString::fromUtf8(s); }
QString U(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

Tfrm_imgScale::Tfrm_imgScale(Tfrm_main* owner)
    : GeometryDialog(owner, "frm_imgScale", "サイズ変更", 180, 324, /*closeBox=*/false) {
  // The most recently built dialog becomes the one the global pointer names.
  frm_imgScale = this;
  // Draws a sunken horizontal rule across the dialog at height y, 168 px wide from x = 6, to
  // separate the groups.
  auto bevel = [this](const char* name, int y) {
    auto* f = new QFrame(this);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    f->setGeometry(6, y, 168, 2);
  };
  lbl_width1 = Label("lbl_width1", "変更前の幅", 8, 10, 76);
  lbl_width2 = Label("lbl_width2", "0", 84, 10, 44);
  lbl_width2->setAlignment(Qt::AlignCenter);
  lbl_width3 = Label("lbl_width3", "ピクセル", 128, 10, 44);
  lbl_height1 = Label("lbl_height1", "変更前の高さ", 8, 30, 76);
  lbl_height2 = Label("lbl_height2", "0", 84, 30, 44);
  lbl_height2->setAlignment(Qt::AlignCenter);
  lbl_height3 = Label("lbl_height3", "ピクセル", 128, 30, 44);
  bevel("bvl_line1", 52);
  chk_propotion = new QCheckBox(U("比率を固定する"), this);
  chk_propotion->setObjectName(QStringLiteral("chk_propotion"));
  chk_propotion->setGeometry(8, 58, 160, 18);

  lbl_perWidth1 = Label("lbl_perWidth1", "倍率", 8, 84, 40);
  edit_perWidth = Edit("edit_perWidth", "100", 4, 50, 80, 70);
  // Percent spins allow 1..9999, while the pixel spins below allow 1..32000.
  updw_perWidth = Spin("updw_perWidth", edit_perWidth, 1, 9999);
  lbl_perWidth2 = Label("lbl_perWidth2", "% (幅)", 124, 84, 56);
  lbl_perHeight1 = Label("lbl_perHeight1", "倍率", 8, 108, 40);
  edit_perHeight = Edit("edit_perHeight", "100", 4, 50, 104, 70);
  updw_perHeight = Spin("updw_perHeight", edit_perHeight, 1, 9999);
  lbl_perHeight2 = Label("lbl_perHeight2", "% (高さ)", 124, 108, 56);
  lbl_intWidth1 = Label("lbl_intWidth1", "幅", 8, 136, 40);
  edit_intWidth = Edit("edit_intWidth", "1", 5, 50, 132, 70);
  updw_intWidth = Spin("updw_intWidth", edit_intWidth, 1, 32000);
  lbl_intWidth2 = Label("lbl_intWidth2", "ピクセル", 124, 136, 56);
  lbl_intHeight1 = Label("lbl_intHeight1", "高さ", 8, 160, 40);
  edit_intHeight = Edit("edit_intHeight", "1", 5, 50, 156, 70);
  updw_intHeight = Spin("updw_intHeight", edit_intHeight, 1, 32000);
  lbl_intHeight2 = Label("lbl_intHeight2", "ピクセル", 124, 160, 56);
  // These run before the signals are connected at the end of the constructor, so no handler sees
  // them; frm_Show later replaces the values from the lock.
  updw_perWidth->SetPosition(100);
  updw_perHeight->SetPosition(100);
  updw_intWidth->SetPosition(1);
  updw_intHeight->SetPosition(1);
  bevel("bvl_line2", 182);

  pnl_choice = new QWidget(this);
  pnl_choice->setObjectName(QStringLiteral("pnl_choice"));
  pnl_choice->setGeometry(8, 186, 164, 80);
  auto* group = new QButtonGroup(this);
  // One radio per slot of rdo_choice, captioned from kScaleMethods[i] and stacked 19 px apart (y =
  // 2, 21, 40, 59). Its group id is i, so idClicked passes the method index.
  for (size_t i = 0; i < rdo_choice.size(); ++i) {
    auto* r = new QRadioButton(U(kavrin::kScaleMethods[i].caption), pnl_choice);
    r->setObjectName(QStringLiteral("rdo_choice%1").arg(i + 1));
    r->setGeometry(4, 2 + 19 * static_cast<int>(i), 156, 18);
    group->addButton(r, static_cast<int>(i));
    rdo_choice[i] = r;
  }
  // Only a default; frm_Show checks the stored choice instead.
  rdo_choice[0]->setChecked(true);
  bevel("bvl_line3", 268);
  lbl_size1 = Label("lbl_size1", "サイズ", 8, 274, 40);
  lbl_size2 = Label("lbl_size2", "? KByte", 56, 274, 120);
  bevel("bvl_line4", 292);
  btn_ok = Button("btn_ok", "実行", 8, 296, 80);
  btn_ok->setDefault(true);
  btn_cancel = Button("btn_cancel", "キャンセル", 92, 296, 80);

  // clicked fires on user clicks, not on setChecked, so only a click changes the lock's state.
  connect(chk_propotion, &QCheckBox::clicked, this, [this] { chk_propotion_Click(); });
  connect(edit_perWidth, &QLineEdit::textChanged, this, [this] { edit_perWidth_Change(); });
  connect(edit_perHeight, &QLineEdit::textChanged, this, [this] { edit_perHeight_Change(); });
  connect(edit_intWidth, &QLineEdit::textChanged, this, [this] { edit_intWidth_Change(); });
  connect(edit_intHeight, &QLineEdit::textChanged, this, [this] { edit_intHeight_Change(); });
  connect(group, &QButtonGroup::idClicked, this, [this](int id) { rdo_choice_Click(id); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
}

// Leaves the pointer alone if another dialog has already replaced it.
Tfrm_imgScale::~Tfrm_imgScale() {
  if (frm_imgScale == this) frm_imgScale = nullptr;
}

// Runs on first show, so the fields always start from the image's current width and height.
void Tfrm_imgScale::frm_Show() {
  lock_ = std::make_unique<ScaleLock>(main_->ImageWidth, main_->ImageHeight);
  lbl_width2->setText(QString::number(main_->ImageWidth));
  lbl_height2->setText(QString::number(main_->ImageHeight));
  // A stored choice above 3 falls back to 2; for example, 7 shows method 2.
  const uint8_t choice = main_->ImgScaleChoice <= 3 ? main_->ImgScaleChoice : 2;
  rdo_choice[choice]->setChecked(true);
  // setChecked emits no idClicked, so the handler is called directly; this also writes a
  // fallen-back choice, such as 7 → 2, into ImgScaleChoice.
  rdo_choice_Click(choice);
  ShowFields();
}

// The default branch covers IntHeight and any other value.
QLineEdit* Tfrm_imgScale::EditOf(ScaleLock::Field f) const {
  switch (f) {
    case ScaleLock::PerWidth: return edit_perWidth;
    case ScaleLock::PerHeight: return edit_perHeight;
    case ScaleLock::IntWidth: return edit_intWidth;
    default: return edit_intHeight;
  }
}

kavrin::ui::UpDown* Tfrm_imgScale::SpinOf(ScaleLock::Field f) const {
  switch (f) {
    case ScaleLock::PerWidth: return updw_perWidth;
    case ScaleLock::PerHeight: return updw_perHeight;
    case ScaleLock::IntWidth: return updw_intWidth;
    default: return updw_intHeight;
  }
}

void Tfrm_imgScale::ShowFields() {
  // Nothing to show before frm_Show has created the lock.
  if (!lock_) return;
  // Keeps the textChanged signals raised by the writes below from reaching FieldChanged.
  showing_ = true;
  for (ScaleLock::Field f : {ScaleLock::PerWidth, ScaleLock::PerHeight, ScaleLock::IntWidth, ScaleLock::IntHeight}) {
    QLineEdit* e = EditOf(f);
    SpinOf(f)->SetPosition(lock_->Position(f));  // the spin's own position (it rewrites the text)
    const QString text = U(lock_->Text(f));
    // The spin has already rewritten the text. The model's text replaces it only when the two
    // differ, so equal text causes no further change.
    if (e->text() != text) e->setText(text);
  }
  lbl_size2->setText(U(lock_->Estimate()));
  showing_ = false;
}

void Tfrm_imgScale::FieldChanged(ScaleLock::Field f) {
  // Ignores the echoes of ShowFields and any change made before a lock exists.
  if (showing_ || !lock_) return;
  lock_->TextChanged(f, EditOf(f)->text().toStdString());
  // Redisplays every field, so the values the lock derived from this edit appear in the other
  // edits.
  ShowFields();
}

void Tfrm_imgScale::chk_propotion_Click() {
  const bool on = chk_propotion->isChecked();
  // While locked, the height-percent controls are disabled and both unit labels show a bare "%".
  if (lock_) lock_->SetLocked(on);
  for (QWidget* w : {static_cast<QWidget*>(lbl_perHeight1), static_cast<QWidget*>(lbl_perHeight2),
                     static_cast<QWidget*>(edit_perHeight), static_cast<QWidget*>(updw_perHeight)})
    w->setEnabled(!on);
  lbl_perWidth2->setText(on ? U("%") : U("% (幅)"));
  lbl_perHeight2->setText(on ? U("%") : U("% (高さ)"));
}

void Tfrm_imgScale::edit_perWidth_Change() { FieldChanged(ScaleLock::PerWidth); }
void Tfrm_imgScale::edit_perHeight_Change() { FieldChanged(ScaleLock::PerHeight); }
void Tfrm_imgScale::edit_intWidth_Change() { FieldChanged(ScaleLock::IntWidth); }
void Tfrm_imgScale::edit_intHeight_Change() { FieldChanged(ScaleLock::IntHeight); }

void Tfrm_imgScale::rdo_choice_Click(int tag) {
  // Ids outside 0..3 are ignored, leaving the stored choice as it was.
  if (tag >= 0 && tag <= 3) main_->ImgScaleChoice = static_cast<uint8_t>(tag);
}

void Tfrm_imgScale::btn_ok_Click() {
  if (!lock_) return;
  // The resample uses the lock's pixel sizes, not the percent fields.
  const int32_t w = lock_->Position(ScaleLock::IntWidth), h = lock_->Position(ScaleLock::IntHeight);
  // Clamped the same way as in frm_Show, so a stored value above 3 means method 2.
  const auto method = static_cast<kavrin::TScaleMethod>(main_->ImgScaleChoice <= 3 ? main_->ImgScaleChoice : 2);
  Tfrm_main& m = *main_;
  // The mask is resampled along with the image only when one exists; otherwise nullptr is passed.
  const bool hasMask = m.MaskState != kavrin::mdNoMask;
  // The lambda holds the main form by reference and the sizes and method by value. The dialog is
  // accepted only when RunGeometryEdit returns true; otherwise it stays open.
  if (RunGeometryEdit(btn_ok, btn_cancel, [&m, hasMask, w, h, method] {
        return kavrin::ResampleDocument(m.DocImage, hasMask ? &m.DocMask : nullptr, w, h, method, m.ProgressOut());
      }))
    accept();
}

// The method chosen by a click has already been stored in ImgScaleChoice and stays after cancel.
void Tfrm_imgScale::btn_cancel_Click() { reject(); }
