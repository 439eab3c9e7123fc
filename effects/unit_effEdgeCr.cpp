/*
 * Builds the border-creation dialog on the shared size/offset overlay dialog and turns its
 * controls into effect jobs. The constructor lays out the shared controls from kEdgeCrLayout and
 * builds the size and offset rows from the document's size. OnPictureShow puts the size boxes back
 * to the whole document and the offsets to zero. PreparePreview and PrepareApply each read the
 * ticked size and offset boxes into a FrameGeometry, scaled to the thumbnail for the preview. Job
 * then closes over the fill, a copy of the frame picture and the pattern, and the closure runs
 * EdgeCreateFramed.
 */
#include "effects/unit_effEdgeCr.h"

#include <QCheckBox>
#include <QLineEdit>

#include "app/color_dialog.h"
#include "app/ui/dialog_controls.h"
#include "app/unit_main.h"
#include "effects/edge_create.h"

// Set by the constructor; the destructor clears it only while it still points at that instance.
Tfrm_effEdgeCr* frm_effEdgeCr = nullptr;

namespace {

// Widget positions in dialog pixels; the pattern rate runs 1 .. 999 with 100 as its default and
// fallback.
const OverlayLayout kEdgeCrLayout{
    "effEdgeCr", "edge", "edge", "枠の指定", "枠の処理方法",
    QRect(216, 28, 296, 124),   // pnl_frame
    QRect(515, 28, 95, 124),    // list_frame: the room right of the panel, for "edge0000.bmp"
    164,                        // lbl_disp
    184,                        // fill row
    kavrin::ui::PatternLayout{
        220, 210, 160, 104,     // pnl_pattern
        400, 210, 100, 126,     // list_pattern
        248, 338,               // edit_patternRate
        291, 338,               // updw_patternRate
        364, 336,               // cmb_patternSpin
        506, 212, 506, 232,     // chk_patternFlipH, chk_patternFlipP
        1, 999, 100, 100, 0, "水平にフリップ", "垂直にフリップ",
        0},                            // the rate edit takes any length
    QPoint(506, 252),           // chk_patternTurn
    QRect(212, 388, 400, 88),   // bvl_set
    QPoint(303, 402)};          // updw_setTrans

}  // namespace

Tfrm_effEdgeCr::Tfrm_effEdgeCr(QWidget* owner) : TSizeOffsetOverlayDialog(owner, "縁取り作成", kEdgeCrLayout) {
  frm_effEdgeCr = this;
  const Tfrm_main& m = *frm_main;
  const int w = m.ImageWidth, h = m.ImageHeight;
  // The first size is raised to at least 1 per side, so a document of zero width or height still
  // gives a positive size; the second gets the raw document size.
  BuildSizeOffsetRows(QSize(w < 1 ? 1 : w, h < 1 ? 1 : h), QSize(w, h));
}

Tfrm_effEdgeCr::~Tfrm_effEdgeCr() {
  if (frm_effEdgeCr == this) frm_effEdgeCr = nullptr;
}

kavrin::TColorSlot& Tfrm_effEdgeCr::ColorSlot() { return frm_main->ColorEffEdgeCr; }

void Tfrm_effEdgeCr::OnPictureShow() {
  const Tfrm_main& m = *frm_main;
  setSizeWidth.updw->SetRange(1, m.ImageWidth);
  setSizeWidth.updw->SetPosition(m.ImageWidth);
  setSizeHeight.updw->SetRange(1, m.ImageHeight);
  setSizeHeight.updw->SetPosition(m.ImageHeight);
  // Offsets run from 1 − size to size − 1; a 640-wide document gives −639 .. 639.
  setOffsetX.updw->SetRange(1 - m.ImageWidth, m.ImageWidth - 1);
  setOffsetX.updw->SetPosition(0);
  setOffsetY.updw->SetRange(1 - m.ImageHeight, m.ImageHeight - 1);
  setOffsetY.updw->SetPosition(0);
}

QSize Tfrm_effEdgeCr::SizeReset() const { return QSize(frm_main->ImageWidth, frm_main->ImageHeight); }

EffectJob Tfrm_effEdgeCr::Job(const kavrin::Bitmap* image, const kavrin::Bitmap* mask,
                              std::shared_ptr<const kavrin::Bitmap> pat, kavrin::FrameGeometry g) {
  const kavrin::PictureFill fill = FillFromControls();
  // Copying the frame picture lets the job keep its own copy, which later changes to Picture
  // cannot reach.
  auto frame = std::make_shared<const kavrin::Bitmap>(Picture);
  // Captures by value; image and mask are raw pointers, so the thumbnail or document they point at
  // must outlive the run.
  return [=](kavrin::EffectState& st) {
    st.EffectImage = kavrin::EdgeCreateFramed(*image, *mask, *frame, g, *pat, fill, st.Sink());
    st.EffectCancel = 0;  // the run is not stopped early
  };
}

EffectJob Tfrm_effEdgeCr::PreparePreview(kavrin::EffectState&) {
  RequirePicture();
  const Tfrm_main& m = *frm_main;
  auto pat = PreviewPattern();
  const int32_t tw = ThumbImage.Width(), th = ThumbImage.Height();
  // Unticked boxes leave the whole thumbnail and no shift.
  kavrin::FrameGeometry g{tw, th, 0, 0};
  if (chk_setSize->isChecked()) {
    // Box values are in document pixels, so they are scaled to the thumbnail here; the apply path
    // uses them as they are.
    g.w = kavrin::PreviewLength(tw, setSizeWidth.updw->Position(), m.ImageWidth);
    g.h = kavrin::PreviewLength(th, setSizeHeight.updw->Position(), m.ImageHeight);
  }
  if (chk_setOffset->isChecked()) {
    g.ox = kavrin::PreviewLength(tw, setOffsetX.updw->Position(), m.ImageWidth);
    g.oy = kavrin::PreviewLength(th, setOffsetY.updw->Position(), m.ImageHeight);
  }
  return Job(&ThumbImage, &ThumbMask, std::move(pat), g);
}

EffectJob Tfrm_effEdgeCr::PrepareApply(kavrin::EffectState&) {
  RequirePicture();
  Tfrm_main& m = *frm_main;
  const kavrin::Bitmap& docPattern = DocumentPattern();
  // The job reads the pattern by reference: the main window keeps it while the run holds it.
  std::shared_ptr<const kavrin::Bitmap> pat(&docPattern, [](const kavrin::Bitmap*) {});
  // Unticked size means the whole document.
  kavrin::FrameGeometry g{m.ImageWidth, m.ImageHeight, 0, 0};
  if (chk_setSize->isChecked()) {
    g.w = setSizeWidth.updw->Position();
    g.h = setSizeHeight.updw->Position();
  }
  if (chk_setOffset->isChecked()) {
    g.ox = setOffsetX.updw->Position();
    g.oy = setOffsetY.updw->Position();
  }
  return Job(&m.DocImage, &m.DocMask, std::move(pat), g);
}
