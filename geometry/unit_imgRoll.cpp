/*
 * Implements the rotate-by-angle dialog. One edit and up-down holds whole degrees and another
 * holds hundredths; MakeWrapping makes both wrap, and they drive the label built by RotateLabel.
 * The colour swatch and quality box write to ColorImgRoll and ImgRollQuality on the main window.
 * 実行 copies the angle, quality and colour into RotateOptions and runs RotateDocument through
 * RunGeometryEdit. The mask is passed only when MaskState is not mdNoMask. The global frm_imgRoll
 * tracks the instance in the same way as frm_imgExpand.
 */
#include "geometry/unit_imgRoll.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/ui/dialog_controls.h"
#include "app/unit_color.h"
#include "app/unit_main.h"
#include "geometry/rotate.h"
#include "geometry/scale_model.h"

Tfrm_imgRoll* frm_imgRoll = nullptr;

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
QString U(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

Tfrm_imgRoll::Tfrm_imgRoll(Tfrm_main* owner) : GeometryDialog(owner, "frm_imgRoll", "指定角度", 180, 152, true) {
  frm_imgRoll = this;
  // The degree edit takes 3 characters and its up-down 0..359; the hundredths edit takes 2
  // characters and 0..99, so 12 and 5 mean 12 degrees and 5 hundredths.
  edit_int = Edit("edit_int", "0", 3, 8, 4, 72);
  updw_int = Spin("updw_int", edit_int, 0, 359);
  lbl_int = Label("lbl_int", ". ", 84, 8, 10);
  edit_dec = Edit("edit_dec", "0", 2, 94, 4, 70);
  updw_dec = Spin("updw_dec", edit_dec, 0, 99);
  lbl_dec = Label("lbl_dec", "°", 168, 8, 10);
  // Wrapping applies only to the arrows, from 359 up to 0 and 0 down to 359 (99 and 0 for
  // hundredths). Typed values instead go through FieldPosition with the same bounds.
  kavrin::ui::MakeWrapping(updw_int);
  kavrin::ui::MakeWrapping(updw_dec);
  lbl_res = Label("lbl_res", "時計回りに 0.00°回転する", 8, 32, 168);
  lbl_color = Label("lbl_color", "背景色", 8, 60, 50);
  shp_color = new kavrin::ui::ColorSwatch(this);
  shp_color->setObjectName(QStringLiteral("shp_color"));
  shp_color->setGeometry(54, 56, 64, 22);
  shp_color->installEventFilter(this);
  btn_color = Button("btn_color", "...", 124, 56, 28, 22);
  btn_color->setToolTip(U("色設定"));
  chk_quality = new QCheckBox(U("画質を高画質にする"), this);
  chk_quality->setObjectName(QStringLiteral("chk_quality"));
  chk_quality->setGeometry(8, 88, 168, 18);
  // This default is overwritten by frm_Show from ImgRollQuality on first show.
  chk_quality->setChecked(true);
  btn_ok = Button("btn_ok", "実行", 8, 120, 80);
  btn_ok->setDefault(true);
  btn_cancel = Button("btn_cancel", "キャンセル", 92, 120, 80);

  connect(edit_int, &QLineEdit::textChanged, this, [this] { edit_int_Change(); });
  connect(edit_dec, &QLineEdit::textChanged, this, [this] { edit_dec_Change(); });
  connect(btn_color, &QPushButton::clicked, this, [this] { btn_color_Click(); });
  connect(chk_quality, &QCheckBox::clicked, this, [this] { chk_quality_Click(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
}

Tfrm_imgRoll::~Tfrm_imgRoll() {
  if (frm_imgRoll == this) frm_imgRoll = nullptr;
}

void Tfrm_imgRoll::frm_Show() {
  // The angle is reset to zero on first show and the label is set explicitly; quality and colour
  // are taken from the main window.
  updw_int->SetPosition(0);
  updw_dec->SetPosition(0);
  lbl_res->setText(U(kavrin::RotateLabel(0, 0)));
  chk_quality->setChecked(main_->ImgRollQuality == 1);
  PaintColour();
}

void Tfrm_imgRoll::PaintColour() {
  const kavrin::TColorSlot& c = main_->ColorImgRoll;
  shp_color->SetColor(QColor(c.R & 0xFF, c.G & 0xFF, c.B & 0xFF));
}

void Tfrm_imgRoll::edit_int_Change() {
  // The up-down moves only when FieldPosition yields a value in 0..359; the label is rewritten
  // from both positions in either case.
  if (const auto v = kavrin::FieldPosition(edit_int->text().toStdString(), 0, 359)) updw_int->SetPosition(*v);
  updw_roll_Changing();
}

void Tfrm_imgRoll::edit_dec_Change() {
  if (const auto v = kavrin::FieldPosition(edit_dec->text().toStdString(), 0, 99)) updw_dec->SetPosition(*v);
  updw_roll_Changing();
}

void Tfrm_imgRoll::updw_roll_Changing() {
  lbl_res->setText(U(kavrin::RotateLabel(updw_int->Position(), updw_dec->Position())));
}

bool Tfrm_imgRoll::eventFilter(QObject* watched, QEvent* e) {
  if (watched == shp_color && e->type() == QEvent::MouseButtonRelease) {
    btn_color_Click();
    return true;
  }
  return GeometryDialog::eventFilter(watched, e);
}

void Tfrm_imgRoll::btn_color_Click() {
  main_->ColorTargetKey = "imgRoll";
  Tfrm_color chooser(this);  // its OK writes ColorImgRoll and repaints shp_color
  chooser.exec();
}

// The choice is written to the main window at once, so it stays after キャンセル.
void Tfrm_imgRoll::chk_quality_Click() { main_->ImgRollQuality = chk_quality->isChecked() ? 1 : 0; }

void Tfrm_imgRoll::btn_ok_Click() {
  kavrin::RotateOptions o;
  // The angle goes to the engine as separate degree and hundredth counts taken from the up-downs,
  // not from the edit text.
  o.degrees = updw_int->Position();
  o.hundredths = updw_dec->Position();
  o.quality = main_->ImgRollQuality == 1;
  o.colour = main_->ColorImgRoll;
  Tfrm_main& m = *main_;
  // Without a mask, nullptr is passed to RotateDocument.
  const bool hasMask = m.MaskState != kavrin::mdNoMask;
  if (RunGeometryEdit(btn_ok, btn_cancel, [&m, hasMask, o] {
        return kavrin::RotateDocument(m.DocImage, hasMask ? &m.DocMask : nullptr, o, m.ProgressOut());
      }))
    accept();
}

void Tfrm_imgRoll::btn_cancel_Click() { reject(); }
