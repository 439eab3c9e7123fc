/*
 * Builds the shape-deformation dialog on TPictureOverlayDialog. The constructor adds the shape's
 * turn, flip and direction controls to the shared layout. The two Prepare methods turn the current
 * control state into a job that calls ShapeDeform. A preview job works on the thumbnail image and
 * mask with the preview pattern; an apply job works on the document image and mask with the
 * document pattern. Both take their own copy of the chosen shape picture when the job is built.
 */
#include "effects/unit_effModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "app/unit_main.h"
#include "effects/shape_deform.h"

// Points at the live dialog; the constructor sets it, and the destructor clears it only while it
// still points at that instance.
Tfrm_effModel* frm_effModel = nullptr;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

const OverlayLayout kModelLayout{
    "effModel", "model", "modl", "型の指定", "背景の処理方法",
    QRect(216, 28, 288, 124),   // pnl_frame
    QRect(507, 28, 103, 124),   // list_frame: the room right of the panel, for "modl0000.bmp" at any scale
    164,                        // lbl_disp
    184,                        // fill row
    kavrin::ui::PatternLayout{
        220, 210, 160, 104,     // pnl_pattern
        400, 210, 100, 126,     // list_pattern
        248, 338,               // edit_patternRate
        291, 338,               // updw_patternRate
        364, 336,               // cmb_patternSpin
        506, 212, 506, 232,     // chk_patternFlipH, chk_patternFlipP
        1, 999, 100, 100, 0, "水平にフリップ", "垂直にフリップ"},
    QPoint(506, 252),           // chk_patternTurn
    QRect(212, 388, 400, 88),   // bvl_set
    QPoint(303, 450)};          // updw_setTrans

}  // namespace

Tfrm_effModel::Tfrm_effModel(QWidget* owner) : TPictureOverlayDialog(owner, "型変形", kModelLayout) {
  frm_effModel = this;
  lbl_setSpin = new QLabel(U("型を回転"), this);
  lbl_setSpin->setObjectName(QStringLiteral("lbl_setSpin"));
  lbl_setSpin->setGeometry(220, 399, 56, 14);
  cmb_setSpin = new QComboBox(this);
  cmb_setSpin->setObjectName(QStringLiteral("cmb_setSpin"));
  cmb_setSpin->setGeometry(280, 396, 72, 20);
  // The item index, 0 to 3, goes straight into ShapeSettings::spin, so the items must stay in this
  // order of quarter turns.
  cmb_setSpin->addItems({U("0度"), U("90度"), U("180度"), U("270度")});
  chk_setFlipH = new QCheckBox(U("型を水平にフリップ"), this);
  chk_setFlipH->setObjectName(QStringLiteral("chk_setFlipH"));
  chk_setFlipH->setGeometry(470, 398, 140, 16);
  chk_setFlipP = new QCheckBox(U("型を垂直にフリップ"), this);
  chk_setFlipP->setObjectName(QStringLiteral("chk_setFlipP"));
  chk_setFlipP->setGeometry(470, 422, 140, 16);
  pnl_setRadio = new QWidget(this);
  pnl_setRadio->setObjectName(QStringLiteral("pnl_setRadio"));
  pnl_setRadio->setGeometry(220, 424, 300, 16);
  rdo_setWidth = new QRadioButton(U("横方向に処理"), pnl_setRadio);
  rdo_setWidth->setObjectName(QStringLiteral("rdo_setWidth"));
  rdo_setWidth->setGeometry(0, 0, 110, 16);
  rdo_setHeight = new QRadioButton(U("縦方向に処理"), pnl_setRadio);
  rdo_setHeight->setObjectName(QStringLiteral("rdo_setHeight"));
  rdo_setHeight->setGeometry(120, 0, 110, 16);
  // Job reads only rdo_setWidth: checked means row-by-row processing, and unchecked means
  // column-by-column.
  rdo_setWidth->setChecked(true);
}

Tfrm_effModel::~Tfrm_effModel() {
  if (frm_effModel == this) frm_effModel = nullptr;
}

kavrin::TColorSlot& Tfrm_effModel::ColorSlot() { return frm_main->ColorEffModel; }

// Each showing of a picture resets the turn to 0度, while the flips and the direction keep their
// last state.
void Tfrm_effModel::OnPictureShow() { cmb_setSpin->setCurrentIndex(0); }

EffectJob Tfrm_effModel::Job(const kavrin::Bitmap* image, const kavrin::Bitmap* mask,
                             std::shared_ptr<const kavrin::Bitmap> pat) {
  kavrin::ShapeSettings s;
  s.spin = cmb_setSpin->currentIndex();
  s.flipH = chk_setFlipH->isChecked();
  s.flipV = chk_setFlipP->isChecked();
  s.rows = rdo_setWidth->isChecked();
  s.fill = FillFromControls();
  // A copy of Picture, so the job keeps its shape even if Picture changes while the job runs.
  auto shape = std::make_shared<const kavrin::Bitmap>(Picture);
  // The job copies the settings and the shared pointers, but image and mask are plain pointers, so
  // those bitmaps must outlive the run.
  return [=](kavrin::EffectState& st) {
    st.EffectImage = kavrin::ShapeDeform(*image, *mask, *shape, *pat, s, st.Sink());
    st.EffectCancel = 0;  // the run is not stopped early
  };
}

EffectJob Tfrm_effModel::PreparePreview(kavrin::EffectState&) {
  RequirePicture();
  return Job(&ThumbImage, &ThumbMask, PreviewPattern());
}

EffectJob Tfrm_effModel::PrepareApply(kavrin::EffectState&) {
  RequirePicture();
  Tfrm_main& m = *frm_main;
  const kavrin::Bitmap& docPattern = DocumentPattern();
  // The no-op deleter lets the document pattern be passed as the shared pointer Job expects,
  // without the job owning or freeing it; the pattern must stay alive until the job ends.
  return Job(&m.DocImage, &m.DocMask, std::shared_ptr<const kavrin::Bitmap>(&docPattern, [](const kavrin::Bitmap*) {}));
}
