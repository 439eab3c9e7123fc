/*
 * Builds the mark-and-stamp dialog on the shared size/offset overlay dialog. It adds key-colour
 * radios, scroll bars for the mark preview, a "そのまま" fill choice and five base-position radios. On
 * each loaded mark, OnPictureLoaded sets the scroll ranges from how far the mark exceeds the 278 ×
 * 64 panel and resets the size boxes to the mark. ShowPicturePreview draws the mark, with its key
 * colour see-through when chosen. PreparePreview and PrepareApply pick a size (the boxes, or the
 * mark's own) and an offset, scaled for the thumbnail in the preview. Job closes over these
 * values; the closure resamples the mark, places it at the chosen base and stamps it on a copy of
 * the image.
 */
#include "effects/unit_effMark.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollBar>

#include "app/color_dialog.h"
#include "app/ui/dialog_controls.h"
#include "app/unit_main.h"
#include "effects/mark.h"

Tfrm_effMark* frm_effMark = nullptr;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// One panel size drives the panel rectangle, the scroll bar positions and the overflow computed in
// OnPictureLoaded.
constexpr int kPanelW = 278;
constexpr int kPanelH = 64;

const OverlayLayout kMarkLayout{
    "effMark", "mark", "mark", "マークの指定", "マークの処理方法",
    QRect(220, 44, kPanelW, kPanelH),  // pnl_frame
    QRect(515, 24, 95, 100),           // list_frame: the room right of the panel, for "mark0000.bmp"
    132,                               // lbl_disp
    150,                               // fill row
    kavrin::ui::PatternLayout{
        220, 176, 160, 112,            // pnl_pattern
        400, 176, 100, 126,            // list_pattern
        248, 314,                      // edit_patternRate
        291, 314,                      // updw_patternRate
        364, 312,                      // cmb_patternSpin
        506, 178, 506, 198,            // chk_patternFlipH, chk_patternFlipP
        1, 999, 100, 100, 0, "水平にフリップ", "垂直にフリップ",
        0},                            // the rate edit takes any length
    QPoint(506, 218),                  // chk_patternTurn
    QRect(212, 356, 400, 120),         // bvl_set
    QPoint(303, 402)};                 // updw_setTrans

// Each radio sits on its panel's top edge, 16 pixels high; only x and width vary.
QRadioButton* Radio(QWidget* parent, const char* name, const char* caption, int x, int w) {
  auto* r = new QRadioButton(U(caption), parent);
  r->setObjectName(QString::fromLatin1(name));
  r->setGeometry(x, 0, w, 16);
  return r;
}

}  // namespace

Tfrm_effMark::Tfrm_effMark(QWidget* owner) : TSizeOffsetOverlayDialog(owner, "マーク・スタンプ", kMarkLayout) {
  frm_effMark = this;
  pnl_radio1 = new QWidget(this);
  pnl_radio1->setObjectName(QStringLiteral("pnl_radio1"));
  pnl_radio1->setGeometry(220, 24, 296, 16);
  rdo_frame1 = Radio(pnl_radio1, "rdo_frame1", "左上の色を除去する", 0, 150);
  rdo_frame2 = Radio(pnl_radio1, "rdo_frame2", "そのまま", 160, 90);
  rdo_frame1->setChecked(true);
  scr_frameWidth = new QScrollBar(Qt::Horizontal, this);
  scr_frameWidth->setObjectName(QStringLiteral("scr_frameWidth"));
  scr_frameWidth->setGeometry(220, 44 + kPanelH, kPanelW, 16);
  scr_frameHeight = new QScrollBar(Qt::Vertical, this);
  scr_frameHeight->setObjectName(QStringLiteral("scr_frameHeight"));
  scr_frameHeight->setGeometry(220 + kPanelW, 44, 16, kPanelH);
  // Both bars start disabled with an empty range until a mark is loaded.
  for (QScrollBar* s : {scr_frameWidth, scr_frameHeight}) {
    s->setRange(0, 0);
    s->setEnabled(false);
  }
  // The fill radios: "そのまま" first, then the two of the shared row.
  rdo_hold = Radio(pnl_fill, "rdo_hold", "そのまま", 0, 76);
  // The shared colour and pattern radios are pushed right to make room for rdo_hold at x 0.
  rdo_color->move(80, 2);
  rdo_pattern->move(160, 2);
  rdo_hold->move(0, 2);
  rdo_hold->setChecked(true);

  lbl_setPosition = new QLabel(U("基本となる位置"), this);
  lbl_setPosition->setObjectName(QStringLiteral("lbl_setPosition"));
  lbl_setPosition->setGeometry(220, 370, 90, 14);
  pnl_radio3 = new QWidget(this);
  pnl_radio3->setObjectName(QStringLiteral("pnl_radio3"));
  pnl_radio3->setGeometry(312, 369, 296, 16);
  rdo_setLT = Radio(pnl_radio3, "rdo_setLT", "左上", 0, 54);
  rdo_setLB = Radio(pnl_radio3, "rdo_setLB", "左下", 58, 54);
  rdo_setRT = Radio(pnl_radio3, "rdo_setRT", "右上", 116, 54);
  rdo_setRB = Radio(pnl_radio3, "rdo_setRB", "右下", 174, 54);
  rdo_setCT = Radio(pnl_radio3, "rdo_setCT", "中心", 232, 54);
  rdo_setLT->setChecked(true);

  // 1 × 1 placeholders; OnPictureLoaded sets the real size range once a mark is known.
  BuildSizeOffsetRows(QSize(1, 1), QSize(1, 1));

  // Both key-colour radios redraw the preview, since the see-through colour depends on the choice.
  connect(rdo_frame1, &QRadioButton::clicked, this, [this] { rdo_frame_Click(); });
  connect(rdo_frame2, &QRadioButton::clicked, this, [this] { rdo_frame_Click(); });
  connect(rdo_hold, &QRadioButton::clicked, this, [this] { rdo_hold_Click(); });
  connect(scr_frameWidth, &QScrollBar::valueChanged, this, [this] { scr_frameWidth_Change(); });
  connect(scr_frameHeight, &QScrollBar::valueChanged, this, [this] { scr_frameHeight_Change(); });
}

Tfrm_effMark::~Tfrm_effMark() {
  if (frm_effMark == this) frm_effMark = nullptr;
}

kavrin::TColorSlot& Tfrm_effMark::ColorSlot() { return frm_main->ColorEffMark; }

void Tfrm_effMark::OnPictureShow() {
  const Tfrm_main& m = *frm_main;
  // Only the offsets follow the document here; the size boxes follow the mark in OnPictureLoaded.
  setOffsetX.updw->SetRange(1 - m.ImageWidth, m.ImageWidth - 1);
  setOffsetX.updw->SetPosition(0);
  setOffsetY.updw->SetRange(1 - m.ImageHeight, m.ImageHeight - 1);
  setOffsetY.updw->SetPosition(0);
}

void Tfrm_effMark::OnPictureLoaded() {
  const int32_t w = Picture.Width(), h = Picture.Height();
  // Overflow past the panel sets each bar: a 400 × 50 mark gives width 122 (enabled, 0 .. 122) and
  // height −14 (disabled, 0 .. 0). The blocker keeps setValue(0) from running the Change handlers.
  for (auto [bar, over] : {std::pair{scr_frameWidth, w - kPanelW}, std::pair{scr_frameHeight, h - kPanelH}}) {
    const QSignalBlocker block(bar);
    bar->setEnabled(over > 0);
    bar->setRange(0, over > 0 ? over : 0);
    bar->setValue(0);
  }
  // Range 1 .. 4 × the side: a 50-wide mark gives 1 .. 200, starting at 50.
  setSizeWidth.updw->SetRange(1, 4 * w);
  setSizeWidth.updw->SetPosition(w);
  setSizeHeight.updw->SetRange(1, 4 * h);
  setSizeHeight.updw->SetPosition(h);
  // Remembered for SizeReset, so unticking "サイズの修正" returns to this mark's size.
  FrameWidth = w;
  FrameHeight = h;
}

void Tfrm_effMark::ShowPicturePreview() {
  // With no mark, the label is emptied and shrunk to nothing.
  if (Picture.Empty()) {
    img_frame->clear();
    img_frame->resize(0, 0);
    return;
  }
  QImage img = kavrin::ui::ToQImage(Picture);
  // The key is the pixel at (0, 0); every pixel exactly equal to it becomes 0, fully transparent.
  // The ARGB32 conversion gives each pixel four bytes, so a scan line can be read as QRgb.
  if (rdo_frame1->isChecked()) {
    // The key colour drawn see-through.
    img = img.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x)
        if (row[x] == key) row[x] = 0;
    }
  }
  // Placed at the negative scroll values, the same rule the two Change handlers use, so a redraw
  // keeps the scrolled position.
  img_frame->setGeometry(-scr_frameWidth->value(), -scr_frameHeight->value(), img.width(), img.height());
  img_frame->setPixmap(QPixmap::fromImage(img));
}

void Tfrm_effMark::rdo_frame_Click() { ShowPicturePreview(); }

void Tfrm_effMark::scr_frameWidth_Change() { img_frame->move(-scr_frameWidth->value(), img_frame->y()); }
void Tfrm_effMark::scr_frameHeight_Change() { img_frame->move(img_frame->x(), -scr_frameHeight->value()); }

void Tfrm_effMark::UpdateFillControls() {
  TPictureOverlayDialog::UpdateFillControls();
  // The base class sets the fill controls first; Hold draws the mark in its own colours, so the
  // colour controls are switched off after that.
  if (rdo_hold->isChecked()) {
    for (QWidget* w : {static_cast<QWidget*>(lbl_color), static_cast<QWidget*>(shp_color),
                       static_cast<QWidget*>(btn_color)})
      w->setEnabled(false);
  }
}

QSize Tfrm_effMark::SizeReset() const { return QSize(FrameWidth, FrameHeight); }

EffectJob Tfrm_effMark::Job(const kavrin::Bitmap* image, const kavrin::Bitmap* mask,
                            std::shared_ptr<const kavrin::Bitmap> pat, int32_t w, int32_t h, int32_t ox, int32_t oy) {
  kavrin::MarkSettings s;
  s.key = rdo_frame1->isChecked();
  s.kind = rdo_hold->isChecked() ? kavrin::MarkFillKind::Hold
                                 : (rdo_pattern->isChecked() ? kavrin::MarkFillKind::Pattern : kavrin::MarkFillKind::Colour);
  s.fill = FillFromControls();
  // LeftTop is the fallback when none of the other four is checked.
  const kavrin::MarkBase base = rdo_setLB->isChecked()   ? kavrin::MarkBase::LeftBottom
                                : rdo_setRT->isChecked() ? kavrin::MarkBase::RightTop
                                : rdo_setRB->isChecked() ? kavrin::MarkBase::RightBottom
                                : rdo_setCT->isChecked() ? kavrin::MarkBase::Centre
                                                         : kavrin::MarkBase::LeftTop;
  // The job gets its own copy of the mark.
  auto mark = std::make_shared<const kavrin::Bitmap>(Picture);
  return [=](kavrin::EffectState& st) {
    kavrin::ProgressSink& sink = st.Sink();
    // Inside the run, the mark is resampled to w × h with the key flag. It is placed against the
    // size of the image being processed, thumbnail or document, and then shifted by the offset.
    const kavrin::Bitmap stamp = kavrin::ResampleMark(*mark, w, h, s.key, &sink);
    kavrin::MarkOrigin at = kavrin::MarkPosition(base, image->Width(), image->Height(), w, h);
    at.left += ox;
    at.top += oy;
    // Stamps onto a copy, so the source image is left as it is.
    kavrin::Bitmap out = *image;
    kavrin::StampMark(out, *mask, stamp, *pat, at, s, sink);
    st.EffectImage = std::move(out);
    st.EffectCancel = 0;  // the run is not stopped early
  };
}

EffectJob Tfrm_effMark::PreparePreview(kavrin::EffectState&) {
  RequirePicture();
  const Tfrm_main& m = *frm_main;
  auto pat = PreviewPattern();
  const int32_t tw = ThumbImage.Width(), th = ThumbImage.Height();
  const bool sized = chk_setSize->isChecked();
  // Without "サイズの修正", the mark's own size is scaled like a box value, so the preview shows the
  // mark at its share of the document.
  const int32_t w = kavrin::PreviewLength(tw, sized ? setSizeWidth.updw->Position() : Picture.Width(), m.ImageWidth);
  const int32_t h = kavrin::PreviewLength(th, sized ? setSizeHeight.updw->Position() : Picture.Height(), m.ImageHeight);
  int32_t ox = 0, oy = 0;
  if (chk_setOffset->isChecked()) {
    ox = kavrin::PreviewLength(tw, setOffsetX.updw->Position(), m.ImageWidth);
    oy = kavrin::PreviewLength(th, setOffsetY.updw->Position(), m.ImageHeight);
  }
  return Job(&ThumbImage, &ThumbMask, std::move(pat), w, h, ox, oy);
}

EffectJob Tfrm_effMark::PrepareApply(kavrin::EffectState&) {
  RequirePicture();
  Tfrm_main& m = *frm_main;
  const kavrin::Bitmap& docPattern = DocumentPattern();
  // No-op deleter: the shared pointer only lends the main window's pattern to the job.
  std::shared_ptr<const kavrin::Bitmap> pat(&docPattern, [](const kavrin::Bitmap*) {});
  const bool sized = chk_setSize->isChecked();
  // Unticked size stamps the mark at its own size, unscaled.
  const int32_t w = sized ? setSizeWidth.updw->Position() : Picture.Width();
  const int32_t h = sized ? setSizeHeight.updw->Position() : Picture.Height();
  int32_t ox = 0, oy = 0;
  if (chk_setOffset->isChecked()) {
    ox = setOffsetX.updw->Position();
    oy = setOffsetY.updw->Position();
  }
  return Job(&m.DocImage, &m.DocMask, std::move(pat), w, h, ox, oy);
}
