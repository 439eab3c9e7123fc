/*
 * Builds the shear dialog's controls and routes their signals. Scroll-bar changes rewrite the
 * label through ShearLabel and, when a scroll ends, rebuild the preview with MakeShearPreview. The
 * colour and quality controls write straight into the main window's per-axis slots, reached
 * through Colour() and Quality(). btn_ok_Click snapshots those choices and hands ShearDocument to
 * RunGeometryEdit; on success the dialog accepts. The axis given to the constructor picks the
 * object names, caption and main-window slots, and stays fixed for the dialog's life.
 */
#include "geometry/ui/shear_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "app/ui/dialog_controls.h"
#include "app/unit_color.h"
#include "app/unit_main.h"

namespace kavrin::ui {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
QString U(const std::string& s) { return QString::fromStdString(s); }
bool Vertical(ShearAxis a) { return a == ShearAxis::Vertical; }
}  // namespace

ShearDialog::ShearDialog(Tfrm_main* owner, ShearAxis axis)
    : GeometryDialog(owner, Vertical(axis) ? "frm_imgVarietyH" : "frm_imgVarietyW",
                     Vertical(axis) ? "せん断的変形 縦方向" : "せん断的変形 横方向", 200, 312, true),
      axis_(axis) {
  lbl_view = Label("lbl_view", "プレビュー :", 8, 6, 120);
  bvl_view = new QFrame(this);
  bvl_view->setObjectName(QStringLiteral("bvl_view"));
  bvl_view->setFrameShape(QFrame::Box);
  bvl_view->setFrameShadow(QFrame::Sunken);
  bvl_view->setGeometry(16, 24, 168, 128);
  pnl_view = new QWidget(this);
  pnl_view->setObjectName(QStringLiteral("pnl_view"));
  pnl_view->setGeometry(20, 28, 160, 120);  // its children are clipped to it
  // img_view is moved and resized for every preview; as a child of pnl_view, a picture larger than
  // 160 × 120 shows only its centred part.
  img_view = new QLabel(pnl_view);
  img_view->setObjectName(QStringLiteral("img_view"));
  img_view->setGeometry(0, 0, 160, 120);

  scr = new QScrollBar(Qt::Horizontal, this);
  scr->setObjectName(Vertical(axis) ? QStringLiteral("scr_h") : QStringLiteral("scr_w"));
  scr->setRange(-kShearMax, kShearMax);
  scr->setSingleStep(1);
  scr->setPageStep(10);
  scr->setValue(0);
  scr->setGeometry(8, 162, 184, 18);
  lbl_res = Label("lbl_res", "変形しない", 8, 186, 184);
  lbl_color = Label("lbl_color", "背景色", 8, 214, 50);
  shp_color = new ColorSwatch(this);
  shp_color->setObjectName(QStringLiteral("shp_color"));
  shp_color->setGeometry(54, 210, 64, 22);
  shp_color->installEventFilter(this);
  btn_color = new QToolButton(this);
  btn_color->setObjectName(QStringLiteral("btn_color"));
  btn_color->setText(QStringLiteral("..."));
  btn_color->setToolTip(U("色設定"));
  btn_color->setGeometry(124, 210, 28, 22);
  chk_quality = new QCheckBox(U("画質を高画質にする"), this);
  chk_quality->setObjectName(QStringLiteral("chk_quality"));
  chk_quality->setGeometry(8, 244, 184, 18);
  btn_ok = Button("btn_ok", "実行", 16, 278, 80);
  btn_ok->setDefault(true);
  btn_cancel = Button("btn_cancel", "キャンセル", 104, 278, 80);

  // While the thumb is dragged, isSliderDown() is true, so only the label follows and the preview
  // waits for sliderReleased.
  connect(scr, &QScrollBar::valueChanged, this, [this] {
    scr_Change();
    if (!scr->isSliderDown()) scr_EndScroll();  // an arrow, a page click or a key ends at once
  });
  connect(scr, &QScrollBar::sliderReleased, this, [this] { scr_EndScroll(); });
  connect(btn_color, &QToolButton::clicked, this, [this] { btn_color_Click(); });
  connect(chk_quality, &QCheckBox::clicked, this, [this] { chk_quality_Click(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
}

// Both accessors return references into the main window, so writes through them persist after
// キャンセル and outlast the dialog.
TColorSlot& ShearDialog::Colour() const { return Vertical(axis_) ? main_->ColorImgVarietyH : main_->ColorImgVarietyW; }
uint8_t& ShearDialog::Quality() const { return Vertical(axis_) ? main_->ImgVarietyHQuality : main_->ImgVarietyWQuality; }

void ShearDialog::frm_Show() {
  {
    // The blocker stops the reset from calling scr_Change and UpdatePreview; the label and preview
    // are set explicitly below, so the preview is built once.
    const QSignalBlocker block(scr);
    scr->setValue(0);
  }
  chk_quality->setChecked(Quality() == 1);
  lbl_res->setText(U(ShearLabel(axis_, 0)));
  PaintColour();
  UpdatePreview();
}

void ShearDialog::PaintColour() {
  const TColorSlot& c = Colour();
  // Only the low byte of each channel is used for the swatch.
  shp_color->SetColor(QColor(c.R & 0xFF, c.G & 0xFF, c.B & 0xFF));
}

void ShearDialog::scr_Change() { lbl_res->setText(U(ShearLabel(axis_, scr->value()))); }

void ShearDialog::scr_EndScroll() { UpdatePreview(); }

void ShearDialog::UpdatePreview() {
  // The options are rebuilt from the current value, quality and colour each time. A 100 × 80
  // document fits and, at amount 50, the vertical shear gives 100 × 130, placed at left 30 and top
  // (120 − 130) / 2 = −5.
  const ShearPreview pv = MakeShearPreview(main_->DocImage, {axis_, scr->value(), Quality() == 1, Colour()});
  ThumbImage = pv.picture;
  img_view->setGeometry(pv.left, pv.top, ThumbImage.Width(), ThumbImage.Height());
  img_view->setPixmap(QPixmap::fromImage(ToQImage(ThumbImage)));
}

bool ShearDialog::eventFilter(QObject* watched, QEvent* e) {
  // A mouse release on the swatch opens the chooser like the button does, and the event is
  // consumed.
  if (watched == shp_color && e->type() == QEvent::MouseButtonRelease) {
    btn_color_Click();
    return true;
  }
  return GeometryDialog::eventFilter(watched, e);
}

void ShearDialog::btn_color_Click() {
  // ColorTargetKey tells the chooser which per-axis slot to write; it is set before the modal
  // exec.
  main_->ColorTargetKey = Vertical(axis_) ? "imgVarietyH" : "imgVarietyW";
  Tfrm_color chooser(this);  // its OK writes the slot and repaints shp_color; the preview stays
  chooser.exec();
}

void ShearDialog::chk_quality_Click() { Quality() = chk_quality->isChecked() ? 1 : 0; }

void ShearDialog::btn_ok_Click() {
  // The options are copied before the run, so the job uses them exactly as they were at the click.
  const ShearOptions o{axis_, scr->value(), Quality() == 1, Colour()};
  Tfrm_main& m = *main_;
  // Without a mask the engine receives nullptr and fills the result mask with 255.
  const bool hasMask = m.MaskState != mdNoMask;
  if (RunGeometryEdit(btn_ok, btn_cancel, [&m, hasMask, o] {
        return ShearDocument(m.DocImage, hasMask ? &m.DocMask : nullptr, o, m.ProgressOut());
      }))
    accept();
}

// This reject() is the overridden one, so it does nothing while a run is busy.
void ShearDialog::btn_cancel_Click() { reject(); }

}  // namespace kavrin::ui
