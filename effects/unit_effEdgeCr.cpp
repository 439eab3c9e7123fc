#include "effects/unit_effEdgeCr.h"

#include <QCheckBox>
#include <QLineEdit>

#include "app/color_dialog.h"
#include "app/ui/dialog_controls.h"
#include "app/unit_main.h"
#include "effects/edge_create.h"

Tfrm_effEdgeCr* frm_effEdgeCr = nullptr;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

const OverlayLayout kEdgeCrLayout{
    "effEdgeCr", "edge", "edge", "枠の指定", "枠の処理方法",
    QRect(216, 28, 296, 124),   // pnl_frame
    QRect(516, 28, 92, 124),    // list_frame
    164,                        // lbl_disp
    184,                        // fill row
    kavrin::ui::PatternLayout{
        220, 210, 160, 104,     // pnl_pattern
        400, 210, 88, 120,      // list_pattern
        248, 338,               // edit_patternRate
        291, 338,               // updw_patternRate
        364, 336,               // cmb_patternSpin
        494, 212, 494, 232,     // chk_patternFlipH, chk_patternFlipP
        1, 999, 100, 100, 0, "水平にフリップ", "垂直にフリップ"},
    QPoint(494, 252),           // chk_patternTurn
    QRect(212, 388, 400, 88),   // bvl_set
    QPoint(303, 402)};          // updw_setTrans

}  // namespace

Tfrm_effEdgeCr::Tfrm_effEdgeCr(QWidget* owner) : TPictureOverlayDialog(owner, "縁取り作成", kEdgeCrLayout) {
  frm_effEdgeCr = this;
  const Tfrm_main& m = *frm_main;
  const int w = m.ImageWidth, h = m.ImageHeight;
  chk_setSize = new QCheckBox(U("サイズの修正"), this);
  chk_setSize->setObjectName(QStringLiteral("chk_setSize"));
  chk_setSize->setGeometry(220, 428, 100, 16);
  setSizeWidth = MakeSpinRow(this, "setSizeWidth", "幅", "ピクセル", QPoint(387, 426), 1, w < 1 ? 1 : w, w);
  setSizeHeight = MakeSpinRow(this, "setSizeHeight", "高さ", "ピクセル", QPoint(539, 426), 1, h < 1 ? 1 : h, h);
  chk_setOffset = new QCheckBox(U("オフセット"), this);
  chk_setOffset->setObjectName(QStringLiteral("chk_setOffset"));
  chk_setOffset->setGeometry(220, 452, 100, 16);
  setOffsetX = MakeSpinRow(this, "setOffsetX", "X", "ピクセル", QPoint(387, 450), 1 - w, w - 1, 0);
  setOffsetY = MakeSpinRow(this, "setOffsetY", "Y", "ピクセル", QPoint(539, 450), 1 - h, h - 1, 0);
  for (const SpinRow* r : {&setSizeWidth, &setSizeHeight, &setOffsetX, &setOffsetY}) SetRowEnabled(*r, false);
  connect(chk_setSize, &QCheckBox::clicked, this, [this] { chk_setSize_Click(); });
  connect(chk_setOffset, &QCheckBox::clicked, this, [this] { chk_setOffset_Click(); });
  connect(setSizeWidth.edit, &QLineEdit::textChanged, this, [this] { edit_setSizeWidth_Change(); });
  connect(setSizeHeight.edit, &QLineEdit::textChanged, this, [this] { edit_setSizeHeight_Change(); });
  connect(setOffsetX.edit, &QLineEdit::textChanged, this, [this] { edit_setOffsetX_Change(); });
  connect(setOffsetY.edit, &QLineEdit::textChanged, this, [this] { edit_setOffsetY_Change(); });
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
  setOffsetX.updw->SetRange(1 - m.ImageWidth, m.ImageWidth - 1);
  setOffsetX.updw->SetPosition(0);
  setOffsetY.updw->SetRange(1 - m.ImageHeight, m.ImageHeight - 1);
  setOffsetY.updw->SetPosition(0);
}

void Tfrm_effEdgeCr::chk_setSize_Click() {
  const bool on = chk_setSize->isChecked();
  SetRowEnabled(setSizeWidth, on);
  SetRowEnabled(setSizeHeight, on);
  if (!on) {
    setSizeWidth.updw->SetPosition(frm_main->ImageWidth);
    setSizeHeight.updw->SetPosition(frm_main->ImageHeight);
  }
}

void Tfrm_effEdgeCr::chk_setOffset_Click() {
  const bool on = chk_setOffset->isChecked();
  SetRowEnabled(setOffsetX, on);
  SetRowEnabled(setOffsetY, on);
}

void Tfrm_effEdgeCr::edit_setSizeWidth_Change() {
  setSizeWidth.updw->SetPosition(EditValue(setSizeWidth.edit, frm_main->ImageWidth));
}
void Tfrm_effEdgeCr::edit_setSizeHeight_Change() {
  setSizeHeight.updw->SetPosition(EditValue(setSizeHeight.edit, frm_main->ImageHeight));
}
void Tfrm_effEdgeCr::edit_setOffsetX_Change() { setOffsetX.updw->SetPosition(EditValue(setOffsetX.edit, 0)); }
void Tfrm_effEdgeCr::edit_setOffsetY_Change() { setOffsetY.updw->SetPosition(EditValue(setOffsetY.edit, 0)); }

EffectJob Tfrm_effEdgeCr::Job(const kavrin::Bitmap* image, const kavrin::Bitmap* mask,
                              std::shared_ptr<const kavrin::Bitmap> pat, kavrin::FrameGeometry g) {
  const kavrin::PictureFill fill = FillFromControls();
  auto frame = std::make_shared<const kavrin::Bitmap>(Picture);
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
  kavrin::FrameGeometry g{tw, th, 0, 0};
  if (chk_setSize->isChecked()) {
    g.w = kavrin::PreviewLength(tw, setSizeWidth.updw->Position(), m.ImageWidth);
    g.h = kavrin::PreviewLength(th, setSizeHeight.updw->Position(), m.ImageHeight);
  }
  if (chk_setOffset->isChecked()) {
    g.ox = kavrin::PreviewLength(tw, setOffsetX.updw->Position(), m.ImageWidth);
    g.oy = kavrin::PreviewLength(th, setOffsetY.updw->Position(), m.ImageHeight);
  }
  return TimedPreview(Job(&ThumbImage, &ThumbMask, std::move(pat), g));
}

EffectJob Tfrm_effEdgeCr::PrepareApply(kavrin::EffectState&) {
  RequirePicture();
  Tfrm_main& m = *frm_main;
  const kavrin::Bitmap& docPattern = DocumentPattern();
  // The job reads the pattern by reference: the main window keeps it while the run holds it.
  std::shared_ptr<const kavrin::Bitmap> pat(&docPattern, [](const kavrin::Bitmap*) {});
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
