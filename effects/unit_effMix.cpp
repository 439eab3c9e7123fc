/*
 * Builds and runs the mix dialog, which combines a base picture and a top picture with one of the
 * mix methods in cmb_mixup. They are combined either by a percentage or through a texture. Both
 * pictures start as copies of the document in the main window's MixBaseImage and MixTopImage. The
 * "加工" buttons open the look dialog with EffectCallerKey "effMix0" or "effMix1", and the
 * registered rebuild callback refreshes the matching thumbnail. Preview and OK both go through
 * MixPictures, which builds MixSettings from the controls and runs the mix as a long operation
 * with the buttons disabled. The preview is shown in a pannable panel, while OK writes the result
 * into the document as one undo step and closes.
 */
#include "effects/unit_effMix.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <exception>

#include "app/color_dialog.h"
#include "base/pixel.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/dialog_show.h"
#include "app/ui/owner_message.h"
#include "app/unit_main.h"
#include "catalogue/effect_apply.h"
#include "catalogue/thumbnail.h"
#include "catalogue/unit_effLook.h"
#include "effects/mix.h"
#include "effects/ui/load_texture.h"
#include "effects/ui/pattern_controls.h"

// Set by the constructor; cleared by the destructor only while it still points at that instance.
Tfrm_effMix* frm_effMix = nullptr;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

constexpr int kFormWidth = 620;
constexpr int kFormHeight = 480;
// kBevelInset is how far each thumbnail label sits inside its bevel: bevel at (8, 24), image at
// (12, 28).
constexpr int kBox = kavrin::ThumbnailBox;
constexpr int kBevelInset = 4;

// The texture panel's copy of the pattern controls.
constexpr kavrin::ui::PatternLayout kMixPatternLayout{
    2, 2, 194, 106,    // pnl_pattern
    216, 0, 99, 127,   // list_pattern
    36, 132,           // edit_patternRate
    79, 134,           // updw_patternRate
    36, 160,           // cmb_patternSpin
    116, 132, 116, 150,  // chk_patternFlipH, chk_patternFlipP
    1, 999, 100, 100,  // rate range, default, fallback
    0,                 // item selected when shown
    "水平にフリップ", "垂直にフリップ"};

// Sets the object name and geometry and returns the same pointer with its own type, so creation,
// naming and placing fit in one expression.
template <typename W>
W* Named(W* w, const char* name, int x, int y, int width, int height) {
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(x, y, width, height);
  return w;
}

QFrame* Bevel(QWidget* parent, const char* name, int x, int y, int w, int h, QFrame::Shape shape) {
  auto* f = Named(new QFrame(parent), name, x, y, w, h);
  f->setFrameShape(shape);
  f->setFrameShadow(QFrame::Sunken);
  return f;
}

// autoDefault is off so a focused button does not take Enter; only btn_ok is the default.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, int x, int y) {
  auto* b = Named(new QPushButton(U(caption), parent), name, x, y, 80, 24);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// =============================================================================================
// Construction

Tfrm_effMix::Tfrm_effMix(QWidget* owner) : QDialog(owner) {
  frm_effMix = this;
  setWindowTitle(U("フィルタ - ミックス"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  setFixedSize(kFormWidth, kFormHeight);
  frm_Create();
  BuildControls();
  // Registers the texture panel's settings under both keys that ProcessBase and ProcessTop set as
  // EffectCallerKey.
  patternReg_ = std::make_unique<kavrin::ui::PatternControlsRegistration>(
      std::initializer_list<std::string>{"effMix0", "effMix1"}, [this] { return pattern->Settings(); });
  // The destructor sets this back to nullptr, so no rebuild reaches a destroyed dialog.
  SetMixThumbnailRebuild([this](int which) { RebuildThumbnail(which); });
}

Tfrm_effMix::~Tfrm_effMix() {
  // Frees the two thumbnails before the callback is cleared and the global reset.
  frm_Destroy();
  SetMixThumbnailRebuild(nullptr);
  if (frm_effMix == this) frm_effMix = nullptr;
}

void Tfrm_effMix::frm_Create() {
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
}

void Tfrm_effMix::frm_Destroy() {
  ThumbBase.Clear();
  ThumbTop.Clear();
}

void Tfrm_effMix::BuildControls() {
  lbl_view0 = Named(new QLabel(U("下地になる画像"), this), "lbl_view0", 8, 8, 120, 14);
  bvl_view0 = Bevel(this, "bvl_view0", 8, 24, 188, 188, QFrame::Panel);
  // The label is placed inside its bevel now; PlaceThumbnail later centres it on the thumbnail's
  // real size.
  img_view0 = Named(new QLabel(this), "img_view0", 12, 28, kBox, kBox);
  btn_viewAssign0 = Button(this, "btn_viewAssign0", "そのまま", 200, 24);
  btn_viewEffect0 = Button(this, "btn_viewEffect0", "加工", 200, 52);
  lbl_view1 = Named(new QLabel(U("上地になる画像"), this), "lbl_view1", 8, 224, 120, 14);
  bvl_view1 = Bevel(this, "bvl_view1", 8, 240, 188, 188, QFrame::Panel);
  img_view1 = Named(new QLabel(this), "img_view1", 12, 244, kBox, kBox);
  btn_viewAssign1 = Button(this, "btn_viewAssign1", "そのまま", 200, 240);
  btn_viewEffect1 = Button(this, "btn_viewEffect1", "加工", 200, 268);
  for (QLabel* box : {img_view0, img_view1}) box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  bvl_line1 = Bevel(this, "bvl_line1", 8, 440, 604, 2, QFrame::HLine);
  bvl_line2 = Bevel(this, "bvl_line2", 288, 8, 2, 432, QFrame::VLine);

  pnl_radio = Named(new QWidget(this), "pnl_radio", 296, 8, 316, 16);
  rdo_select0 = Named(new QRadioButton(U("単純な割合合成"), pnl_radio), "rdo_select0", 0, 0, 120, 16);
  rdo_select1 = Named(new QRadioButton(U("模様を利用した合成"), pnl_radio), "rdo_select1", 152, 0, 148, 16);
  rdo_select0->setChecked(true);

  // Both option panels live in pnl_select at (0, 0); the inactive one is moved right by the
  // panel's width, out of view, and disabled.
  pnl_select = Named(new QWidget(this), "pnl_select", 296, 24, 316, 188);
  pnl_select0 = Named(new QWidget(pnl_select), "pnl_select0", 0, 0, 316, 40);
  lbl_percent1 = Named(new QLabel(U("合成の割合"), pnl_select0), "lbl_percent1", 8, 12, 66, 14);
  edit_percent = Named(new QLineEdit(pnl_select0), "edit_percent", 76, 8, 60, 20);
  // The percentage runs 0 .. 100 and starts at 50.
  updw_percent = new kavrin::ui::UpDown(edit_percent, 0, 100, pnl_select0);
  Named(updw_percent, "updw_percent", 119, 10, 15, 16);
  updw_percent->SetPosition(50);
  lbl_percent2 = Named(new QLabel(U("%"), pnl_select0), "lbl_percent2", 140, 12, 14, 14);

  pnl_select1 = Named(new QWidget(pnl_select), "pnl_select1", 0, 0, 316, 188);
  // The texture panel stays disabled until rdo_select1 is chosen with a texture present.
  pnl_select1->setEnabled(false);
  pattern = std::make_unique<kavrin::ui::PatternControls>(pnl_select1, kMixPatternLayout);
  bvl_pattern = Bevel(pnl_select1, "bvl_pattern", 0, 126, 316, 2, QFrame::HLine);
  chk_patternTurn = Named(new QCheckBox(U("反転"), pnl_select1), "chk_patternTurn", 116, 168, 48, 16);
  chk_patternGray = Named(new QCheckBox(U("グレー"), pnl_select1), "chk_patternGray", 168, 168, 56, 16);
  // Grey starts on, so the channel radios start disabled, as chk_patternGray_Click would set them.
  chk_patternGray->setChecked(true);
  rdo_patternMuchR = Named(new QRadioButton(U("赤色を利用"), pnl_select1), "rdo_patternMuchR", 228, 132, 80, 16);
  rdo_patternMuchG = Named(new QRadioButton(U("緑色を利用"), pnl_select1), "rdo_patternMuchG", 228, 150, 80, 16);
  rdo_patternMuchB = Named(new QRadioButton(U("青色を利用"), pnl_select1), "rdo_patternMuchB", 228, 168, 80, 16);
  rdo_patternMuchR->setChecked(true);
  for (QRadioButton* r : {rdo_patternMuchR, rdo_patternMuchG, rdo_patternMuchB}) r->setEnabled(false);

  lbl_preview = Named(new QLabel(U("プレビュー"), this), "lbl_preview", 296, 224, 80, 14);
  bvl_preview = Bevel(this, "bvl_preview", 296, 240, 232, 188, QFrame::Box);
  pnl_preview = Named(new QWidget(this), "pnl_preview", 297, 241, 214, 170);
  // Zero-sized until the first preview gives it the result's size.
  img_preview = Named(new kavrin::ui::ClickImage(pnl_preview), "img_preview", 0, 0, 0, 0);
  img_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  img_preview->setCursor(Qt::SizeAllCursor);
  scr_previewWidth = Named(new QScrollBar(Qt::Horizontal, this), "scr_previewWidth", 297, 411, 214, 16);
  scr_previewHeight = Named(new QScrollBar(Qt::Vertical, this), "scr_previewHeight", 511, 241, 16, 170);
  // A 1 .. 1 placeholder; btn_preview_Click sets the real maximum.
  for (QScrollBar* s : {scr_previewWidth, scr_previewHeight}) {
    s->setRange(1, 1);
    s->setValue(1);
  }
  btn_preview = Button(this, "btn_preview", "プレビュー", 532, 240);

  chk_mask = Named(new QCheckBox(U("マスク内のみ処理する"), this), "chk_mask", 8, 452, 140, 16);
  chk_mask->setChecked(true);
  lbl_mixup = Named(new QLabel(U("混合方法 :"), this), "lbl_mixup", 280, 454, 58, 14);
  cmb_mixup = Named(new QComboBox(this), "cmb_mixup", 340, 450, 100, 20);
  // Editable combo; MixPictures reads only its current index.
  cmb_mixup->setEditable(true);
  btn_ok = Button(this, "btn_ok", "実行", 448, 448);
  btn_ok->setDefault(true);
  btn_ok->setAutoDefault(true);
  btn_cancel = Button(this, "btn_cancel", "キャンセル", 532, 448);

  connect(btn_viewAssign0, &QPushButton::clicked, this, [this] { btn_viewAssign0_Click(); });
  connect(btn_viewEffect0, &QPushButton::clicked, this, [this] { btn_viewEffect0_Click(); });
  connect(btn_viewAssign1, &QPushButton::clicked, this, [this] { btn_viewAssign1_Click(); });
  connect(btn_viewEffect1, &QPushButton::clicked, this, [this] { btn_viewEffect1_Click(); });
  connect(rdo_select0, &QRadioButton::clicked, this, [this] { rdo_select0_Click(); });
  connect(rdo_select1, &QRadioButton::clicked, this, [this] { rdo_select1_Click(); });
  connect(edit_percent, &QLineEdit::textChanged, this, [this] { edit_percent_Change(); });
  connect(chk_patternGray, &QCheckBox::clicked, this, [this] { chk_patternGray_Click(); });
  // The first argument of the press and all of the release arguments are ignored; only the press
  // and move positions are used.
  img_preview->OnMouseDown = [this](int, int x, int y) { img_preview_MouseDown(x, y); };
  img_preview->OnMouseMove = [this](int x, int y) { img_preview_MouseMove(x, y); };
  img_preview->OnMouseUp = [this](int, int, int) { img_preview_MouseUp(); };
  connect(scr_previewWidth, &QScrollBar::valueChanged, this, [this] { scr_previewWidth_Change(); });
  connect(scr_previewHeight, &QScrollBar::valueChanged, this, [this] { scr_previewHeight_Change(); });
  connect(btn_preview, &QPushButton::clicked, this, [this] { btn_preview_Click(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
}

// =============================================================================================
// Show and the two pictures

void Tfrm_effMix::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // frm_Show runs only when CentreOnFirstShow returns true for the shown_ flag, so later shows
  // keep the current state.
  if (kavrin::ui::CentreOnFirstShow(this, shown_)) frm_Show();
}

void Tfrm_effMix::frm_Show() {
  // 1. The 37 mix methods, "標準" chosen.
  kavrin::ui::FillMixupCombo(cmb_mixup);
  // 2. ThumbBase and ThumbTop are made by ShowBaseOriginal / ShowTopOriginal below.
  // 3. The textures, item 0 chosen and shown.
  pattern->Fill();
  // 4. The up-downs inside their edits.
  updw_percent->setGeometry(119, 10, 15, 16);
  pattern->updw_patternRate->setGeometry(79, 134, 15, 16);
  // 5.
  pattern->cmb_patternSpin->setCurrentIndex(0);
  // 6-8.
  ShowBaseOriginal();
  ShowTopOriginal();
  // Clears any pan left over from an earlier showing.
  GrabX = GrabY = Grabbing = 0;
  // Starts on the percentage panel.
  rdo_select0_Click();
}

void Tfrm_effMix::PlaceThumbnail(QLabel* box, QFrame* bevel, const kavrin::Bitmap& thumb) {
  const int w = thumb.Width(), h = thumb.Height();
  // Centres the thumbnail in the box: one 40 pixels narrower than kBox sits 4 + 20 pixels right of
  // the bevel's left edge.
  box->setGeometry(bevel->x() + kBevelInset + (kBox - w) / 2, bevel->y() + kBevelInset + (kBox - h) / 2, w, h);
  // An empty thumbnail clears the label instead of drawing.
  if (thumb.Empty())
    box->clear();
  else
    box->setPixmap(QPixmap::fromImage(kavrin::ui::ToQImage(thumb)));
}

void Tfrm_effMix::ShowBaseOriginal() {
  Tfrm_main& m = *frm_main;
  img_view0->resize(kBox, kBox);
  // Resets the base to a fresh copy of the document, dropping any earlier processing of it.
  m.MixBaseImage = m.DocImage;
  // Only a document larger than the box on either side is scaled. The mask argument is empty and
  // the mask output is thrown away. A smaller document is shown at full size.
  if (m.ImageWidth > kBox || m.ImageHeight > kBox) {
    kavrin::Bitmap unusedMask;
    kavrin::FitThumbnail(m.MixBaseImage, kavrin::Bitmap(), ThumbBase, unusedMask);
  } else {
    ThumbBase = m.MixBaseImage;
  }
  PlaceThumbnail(img_view0, bvl_view0, ThumbBase);
}

void Tfrm_effMix::ShowTopOriginal() {
  Tfrm_main& m = *frm_main;
  img_view1->resize(kBox, kBox);
  m.MixTopImage = m.DocImage;
  if (m.ImageWidth > kBox || m.ImageHeight > kBox) {
    kavrin::Bitmap unusedMask;
    kavrin::FitThumbnail(m.MixTopImage, kavrin::Bitmap(), ThumbTop, unusedMask);
  } else {
    ThumbTop = m.MixTopImage;
  }
  PlaceThumbnail(img_view1, bvl_view1, ThumbTop);
}

void Tfrm_effMix::RebuildThumbnail(int which) {
  Tfrm_main& m = *frm_main;
  const bool top = which == 1;
  kavrin::Bitmap& thumb = top ? ThumbTop : ThumbBase;
  // The rebuild works from the current Mix image, processed or not, with the document size and the
  // top flag.
  kavrin::FitMixThumbnail(top ? m.MixTopImage : m.MixBaseImage, m.ImageWidth, m.ImageHeight, top, thumb);
  PlaceThumbnail(top ? img_view1 : img_view0, top ? bvl_view1 : bvl_view0, thumb);
}

void Tfrm_effMix::ProcessBase() {
  // Ignored during a run, as are the other actions that could change the pictures mid-mix.
  if (running_) return;
  img_view0->resize(kBox, kBox);
  frm_main->EffectCallerKey = "effMix0";
  // A stack-local modal look dialog; EffectCallerKey tells it which picture it works for.
  Tfrm_effLook dlg(this);
  dlg.exec();
}

void Tfrm_effMix::ProcessTop() {
  if (running_) return;
  img_view1->resize(kBox, kBox);
  frm_main->EffectCallerKey = "effMix1";
  Tfrm_effLook dlg(this);
  dlg.exec();
}

// =============================================================================================
// Options

void Tfrm_effMix::rdo_select0_Click() {
  // The percentage panel fills pnl_select, and the texture panel is moved to x = width, outside
  // it.
  const int w = pnl_select->width(), h = pnl_select->height();
  pnl_select0->setGeometry(0, 0, w, h);
  pnl_select1->move(w, pnl_select1->y());
  pnl_select0->setEnabled(true);
  pnl_select1->setEnabled(false);
  rdo_select0->setChecked(true);
}

void Tfrm_effMix::rdo_select1_Click() {
  // With no texture to mix by, the choice falls back to the percentage panel instead of switching.
  if (pattern->Empty()) {
    // No texture to mix by: say so and stay with the percentage.
    kavrin::ui::ShowOwnerMessage(this, U("模様の画像がありません。"), U("メッセージ"), QStringLiteral("mtWarning"));
    rdo_select0_Click();
    return;
  }
  const int w = pnl_select->width(), h = pnl_select->height();
  pnl_select0->move(w, pnl_select0->y());
  pnl_select1->setGeometry(0, 0, w, h);
  pnl_select0->setEnabled(false);
  pnl_select1->setEnabled(true);
  rdo_select1->setChecked(true);
}

void Tfrm_effMix::edit_percent_Change() {
  const QString text = edit_percent->text();
  // Empty text is skipped, so the field can be cleared while typing; unparsable text sets position
  // 1, so "abc" gives 1.
  if (text.isEmpty()) return;
  int32_t v = 0;
  if (!kavrin::ParseEditNumber(text.toStdString(), v)) v = 1;
  updw_percent->SetPosition(v);
}

void Tfrm_effMix::chk_patternGray_Click() {
  // The red, green and blue choice applies only when grey is off.
  const bool channels = !chk_patternGray->isChecked();
  for (QRadioButton* r : {rdo_patternMuchR, rdo_patternMuchG, rdo_patternMuchB}) r->setEnabled(channels);
}

// =============================================================================================
// Preview panning

void Tfrm_effMix::img_preview_MouseDown(int x, int y) {
  GrabX = x;
  GrabY = y;
  Grabbing = 1;
}

void Tfrm_effMix::img_preview_MouseMove(int x, int y) {
  if (Grabbing != 1) return;
  // The new value is grab + current − pointer: grabbed at x 50 with the value at 10, a pointer at
  // 30 gives 30, so dragging left by 20 scrolls right by 20. A disabled bar is left alone.
  if (scr_previewWidth->isEnabled()) scr_previewWidth->setValue(GrabX + scr_previewWidth->value() - x);
  if (scr_previewHeight->isEnabled()) scr_previewHeight->setValue(GrabY + scr_previewHeight->value() - y);
}

void Tfrm_effMix::img_preview_MouseUp() { Grabbing = 0; }

void Tfrm_effMix::scr_previewWidth_Change() { img_preview->move(-scr_previewWidth->value(), img_preview->y()); }

void Tfrm_effMix::scr_previewHeight_Change() { img_preview->move(img_preview->x(), -scr_previewHeight->value()); }

// =============================================================================================
// Runs

void Tfrm_effMix::SetRunning(bool running) {
  // Every button, Cancel included, is disabled during a run, and running_ makes the handlers
  // return early.
  running_ = running;
  for (QPushButton* b : {btn_preview, btn_ok, btn_cancel, btn_viewAssign0, btn_viewEffect0, btn_viewAssign1,
                         btn_viewEffect1})
    b->setEnabled(!running);
}

bool Tfrm_effMix::MixPictures(kavrin::Bitmap& result, kavrin::Bitmap& patternImage) {
  Tfrm_main& m = *frm_main;
  // Clears any earlier cancel request before a new run.
  m.EffectCancel = 0;
  kavrin::MixSettings s;
  s.texture = rdo_select1->isChecked();
  s.mode = cmb_mixup->currentIndex();
  s.percent = updw_percent->Position();
  // The mask is used only when it is ticked and the document has a mask.
  s.use_mask = chk_mask->isChecked() && m.MaskState != kavrin::mdNoMask;
  if (s.texture) {
    // Fails before loading or running when the texture list is empty.
    if (pattern->Empty()) return false;
    kavrin::ui::LoadTexture(patternImage);
    s.gray = chk_patternGray->isChecked();
    // Channel 0 is red, 1 green and 2 blue; red is the fallback.
    s.channel = rdo_patternMuchG->isChecked() ? 1 : (rdo_patternMuchB->isChecked() ? 2 : 0);
    s.turn = chk_patternTurn->isChecked();
  }
  // No pattern is passed for a percentage mix.
  const kavrin::Bitmap* pat = s.texture ? &patternImage : nullptr;
  kavrin::ProgressSink& sink = m.ProgressOut();
  SetRunning(true);
  bool ok = false;
  // An exception from the mix clears the result and shows a warning; the dialog then carries on
  // with ok false.
  try {
    ok = m.RunLongOperation(
        [&] { result = kavrin::MixPictures(m.MixBaseImage, m.MixTopImage, pat, m.DocImage, m.DocMask, s, sink); },
        this);
  } catch (const std::exception&) {
    ok = false;
    result.Clear();
    kavrin::ui::ShowOwnerMessage(this, U("エラーが発生しました !"), U("メッセージ"), QStringLiteral("mtWarning"));
  }
  // Buttons are re-enabled and progress reset whether the run succeeded or not.
  SetRunning(false);
  m.ReportProgress(0, 0);
  // Success needs both a finished run and a non-empty result.
  return ok && !result.Empty();
}

void Tfrm_effMix::btn_preview_Click() {
  if (running_) return;
  kavrin::Bitmap result;
  // The preview loads its texture into previewPattern_, leaving the main window's PatternImage to
  // OK.
  if (!MixPictures(result, previewPattern_)) return;
  img_preview->SetBitmap(result);
  img_preview->resize(result.Width(), result.Height());
  // over is the image size minus the panel size: a 400-wide result in the 214-wide panel gives a
  // maximum of 186. The bar keeps the current pan position and is disabled when the image fits.
  auto fit = [](QScrollBar* bar, int over, int pos) {
    if (over > 0) {
      bar->setEnabled(true);
      bar->setMaximum(over);
      bar->setValue(pos);
    } else {
      bar->setEnabled(false);
    }
  };
  fit(scr_previewWidth, img_preview->width() - pnl_preview->width(), -img_preview->x());
  fit(scr_previewHeight, img_preview->height() - pnl_preview->height(), -img_preview->y());
}

void Tfrm_effMix::btn_ok_Click() {
  if (running_) return;
  Tfrm_main& m = *frm_main;
  kavrin::Bitmap result;
  if (!MixPictures(result, m.PatternImage)) return;
  // The result replaces the document; the redraw kind and undo request are set before
  // CommitAndRedraw, making one undo step.
  m.DocImage = std::move(result);
  m.UpdateImageSize(1, 0, 0);
  m.RefreshMaskState();
  m.RedrawKind = kavrin::rkLayout;
  m.UndoRequest = kavrin::urPush;
  m.CommitAndRedraw();
  m.ReportProgress(0, 0);
  // The key is cleared before closing with 1, as Cancel does before closing with 2.
  m.EffectCallerKey = "";
  done(1);
}

void Tfrm_effMix::btn_cancel_Click() {
  if (running_) return;
  frm_main->EffectCallerKey = "";
  done(2);
}

// Escape and the close button go through Cancel, so they are ignored during a run.
void Tfrm_effMix::reject() { btn_cancel_Click(); }
