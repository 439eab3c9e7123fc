/*
 * Provides the base dialog for effect filters: before and after previews, timing labels, mask and
 * mix-mode controls, Execute and Cancel buttons, and a clipped, scrollable panel of slider rows.
 * Construction builds every control at fixed pixel positions. The first show fits a thumbnail,
 * places the before view and hands over to the subclass's OnShow. Preview and Execute share one
 * path: StartWork copies the main window's state into an EffectState, the subclass prepares a job,
 * and RunJob runs it as the main window's long operation while running_ points at that state. A
 * Cancel or close during a run only sets a pending result, which FinishPending applies once the
 * click handler regains control.
 */
#include "effects/ui/effect_frame_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>

#include "base/pixel.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/dialog_show.h"
#include "app/ui/owner_message.h"
#include "app/unit_main.h"
#include "effects/effect_frame.h"

namespace {

QString U(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The form has a fixed size and all layout is absolute pixel geometry.
constexpr int kFormWidth = 620;
constexpr int kFormHeight = 520;
// Offset from a bevel's corner to its picture area, used when centring the before and after views.
constexpr int kBevelInset = 4;
constexpr int kBox = kavrin::ThumbnailBox;
constexpr int kSliderLabelHeight = 14;  // a 12-pixel Japanese face needs 14 pixels of line

// An empty bitmap gives a null QImage. Otherwise each row's bytes are copied as they stand into a
// BGR888 image of the same size.
QImage ToQImage(const kavrin::Bitmap& b) {
  if (b.Empty()) return {};
  QImage img(b.Width(), b.Height(), QImage::Format_BGR888);
  for (int32_t y = 0; y < b.Height(); ++y) std::memcpy(img.scanLine(y), b.ScanLine(y), b.Stride());
  return img;
}

// A negative width sizes the label to its text with the current font.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w = -1, int h = 14) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  if (w < 0) w = l->sizeHint().width();
  l->setGeometry(x, y, w, h);
  return l;
}

QFrame* MakeBevel(QWidget* parent, const char* name, int x, int y, int w, int h, QFrame::Shape shape) {
  auto* f = new QFrame(parent);
  f->setObjectName(QString::fromLatin1(name));
  f->setFrameShape(shape);
  f->setFrameShadow(QFrame::Sunken);
  f->setGeometry(x, y, w, h);
  return f;
}

// The view is a kBox square aligned top-left; frm_Show and ShowAfterPicture later resize it to the
// picture.
QLabel* MakeView(QWidget* parent, const char* name, int x, int y) {
  auto* v = new QLabel(parent);
  v->setObjectName(QString::fromLatin1(name));
  v->setGeometry(x, y, kBox, kBox);
  v->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return v;
}

}  // namespace

// =============================================================================================
// Construction

TEffectFrameDialog::TEffectFrameDialog(QWidget* owner, const char* caption, const EffectFrameLayout& layout)
    : QDialog(owner), layout_(layout) {
  setWindowTitle(QString::fromUtf8(caption));
  // A caption bar without a close box; stays on top of the program.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  // Fixed size, because no layout manager is used.
  setFixedSize(kFormWidth, kFormHeight);
  // The font is set before the controls are built, so MakeLabel's size hints measure text in the
  // 12-pixel face.
  frm_Create();
  BuildControls();
}

TEffectFrameDialog::~TEffectFrameDialog() = default;

void TEffectFrameDialog::frm_Create() {
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
}

void TEffectFrameDialog::BuildControls() {
  lbl_viewBefore = MakeLabel(this, "lbl_viewBefore", U("プレビュー : 処理前"), 8, 8, 120);
  bvl_viewBefore = MakeBevel(this, "bvl_viewBefore", 8, 24, 188, 188, QFrame::Panel);
  img_viewBefore = MakeView(this, "img_viewBefore", 12, 28);
  img_viewBefore->setMouseTracking(true);
  lbl_viewAfter = MakeLabel(this, "lbl_viewAfter", U("プレビュー : 処理後"), 8, 224, 120);
  bvl_viewAfter = MakeBevel(this, "bvl_viewAfter", 8, 240, 188, 188, QFrame::Panel);
  img_viewAfter = MakeView(this, "img_viewAfter", 12, 244);

  // With autoDefault off, Enter triggers btn_ok, the default button, rather than the preview.
  btn_view = new QPushButton(U("プレビュー"), this);
  btn_view->setObjectName(QStringLiteral("btn_view"));
  btn_view->setGeometry(8, 440, 80, 24);
  btn_view->setAutoDefault(false);
  // The timing labels reach the rule right of the previews; a long number takes a smaller size.
  lbl_viewGet1 = MakeLabel(this, "lbl_viewGet1", QString(), 92, 438, 112);
  lbl_viewGet2 = MakeLabel(this, "lbl_viewGet2", QString(), 92, 454, 112);
  bvl_line1 = MakeBevel(this, "bvl_line1", 8, 480, 604, 2, QFrame::HLine);
  bvl_line2 = MakeBevel(this, "bvl_line2", 204, 8, 2, 472, QFrame::VLine);
  chk_mask = new QCheckBox(U("マスクを考慮する"), this);
  chk_mask->setObjectName(QStringLiteral("chk_mask"));
  chk_mask->setGeometry(8, 492, 120, 16);
  chk_mask->setChecked(true);
  lbl_mixup = MakeLabel(this, "lbl_mixup", U("混合方法 :"), 280, 494, 58);
  cmb_mixup = new QComboBox(this);
  cmb_mixup->setObjectName(QStringLiteral("cmb_mixup"));
  cmb_mixup->setGeometry(340, 490, 100, 20);
  // An editable box with NoInsert: typed text never becomes an item, so MixMode yields −1 for text
  // that names none.
  cmb_mixup->setEditable(true);
  cmb_mixup->setInsertPolicy(QComboBox::NoInsert);
  btn_ok = new QPushButton(U("実行"), this);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  btn_ok->setGeometry(448, 488, 80, 24);
  btn_ok->setDefault(true);
  btn_cancel = new QPushButton(U("キャンセル"), this);
  btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
  btn_cancel->setGeometry(532, 488, 80, 24);
  btn_cancel->setAutoDefault(false);

  // The settings caption sits 16 pixels above the bevel given by the layout.
  const QRect& s = layout_.settings;
  lbl_set = MakeLabel(this, "lbl_set", U("設定"), s.x(), s.y() - 16);
  bvl_set = MakeBevel(this, "bvl_set", s.x(), s.y(), s.width(), s.height(), QFrame::Panel);
  // The slider panel: a fixed window (pnl_set0) that clips the scrolled rows (pnl_set1).
  pnl_set0 = new QWidget(this);
  pnl_set0->setObjectName(QStringLiteral("pnl_set0"));
  // The clipping window sits 2 pixels inside the bevel on every side.
  pnl_set0->setGeometry(s.x() + 2, s.y() + 2, s.width() - 4, s.height() - 4);
  pnl_set1 = new QWidget(pnl_set0);
  pnl_set1->setObjectName(QStringLiteral("pnl_set1"));
  // 380 wide leaves a 16-pixel strip at x 380 for the vertical bar. The height starts at the
  // empty-panel value until SetPanelHeight sets it.
  pnl_set1->setGeometry(0, 0, 380, kavrin::SliderEmptyPanelHeight);
  // The range stays 0 and the bar disabled until SetPanelHeight finds overflow. ClickFocus lets a
  // click give it the focus that wheel scrolling requires.
  scr_setH = new QScrollBar(Qt::Vertical, pnl_set0);
  scr_setH->setObjectName(QString::fromLatin1(layout_.panel_bar));
  scr_setH->setGeometry(380, 0, 16, pnl_set0->height());
  scr_setH->setSingleStep(1);
  scr_setH->setPageStep(1);
  scr_setH->setRange(0, 0);
  scr_setH->setEnabled(false);
  scr_setH->setFocusPolicy(Qt::ClickFocus);
  connect(scr_setH, &QScrollBar::valueChanged, this, [this] { scr_setH_Change(); });
  // Rows are created before the event filters are installed below, so they receive them too.
  BuildSliderRows();

  connect(btn_view, &QPushButton::clicked, this, [this] { btn_view_Click(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
  // Every child reports wheel turns and the presses the frame handles (before view, panel).
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Object names use two digits, e.g. k = 0 gives "lbl_set1_01" and "scr_set01". All rows start
// stacked at SliderSpareTop with range 0..0 until SetRow places them.
void TEffectFrameDialog::BuildSliderRows() {
  for (int k = 0; k < layout_.rows; ++k) {
    const QString nn = QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0'));
    auto* cap = new QLabel(pnl_set1);
    cap->setObjectName(QStringLiteral("lbl_set1_") + nn);
    cap->setGeometry(kavrin::SliderCaptionLeft, kavrin::SliderSpareTop, kavrin::SliderLabelWidth, kSliderLabelHeight);
    auto* val = new QLabel(pnl_set1);
    val->setObjectName(QStringLiteral("lbl_set2_") + nn);
    val->setGeometry(kavrin::SliderValueLeft, kavrin::SliderSpareTop, kavrin::SliderLabelWidth, kSliderLabelHeight);
    val->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    val->setText(QStringLiteral("0"));
    auto* bar = new QScrollBar(Qt::Horizontal, pnl_set1);
    bar->setObjectName(QStringLiteral("scr_set") + nn);
    bar->setGeometry(kavrin::SliderCaptionLeft, kavrin::SliderSpareTop + kavrin::SliderBarOffset,
                     kavrin::SliderBarWidth, kavrin::SliderControlHeight);
    bar->setRange(0, 0);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setFocusPolicy(Qt::NoFocus);
    lbl_set1.push_back(cap);
    lbl_set2.push_back(val);
    scr_set.push_back(bar);
    // Maps the 0-based loop index to the 1-based row number the handlers use.
    connect(bar, &QScrollBar::valueChanged, this, [this, k] { scr_set_Change(k + 1); });
  }
}

// =============================================================================================
// Show, close, events

void TEffectFrameDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (kavrin::ui::CentreOnFirstShow(this, shown_)) frm_Show();
}

// Runs on the first show. It fills the mix list, fits the thumbnail from the document and mask,
// centres the before view on it and resets the preview point to the corner.
void TEffectFrameDialog::frm_Show() {
  Tfrm_main& m = *frm_main;
  kavrin::ui::FillMixupCombo(cmb_mixup);
  kavrin::FitEffectThumbnail(m.DocImage, m.DocMask, ThumbImage, ThumbMask);
  const kavrin::ViewSpan h = kavrin::EffectViewSpan(bvl_viewBefore->x() + kBevelInset, ThumbImage.Width());
  const kavrin::ViewSpan v = kavrin::EffectViewSpan(bvl_viewBefore->y() + kBevelInset, ThumbImage.Height());
  img_viewBefore->setGeometry(h.start, v.start, ThumbImage.Width(), ThumbImage.Height());
  PreviewPointX = 0;
  PreviewPointY = 0;
  // In crop style the thumbnail is shown with the inverted frame of the preview window; otherwise
  // it is shown alone.
  if (layout_.style == PreviewStyle::Crop)
    DrawPreviewFrame();
  else
    ShowBeforePicture(ThumbImage);
  // The subclass hook runs last, after the thumbnail and view geometry exist.
  OnShow();
}

void TEffectFrameDialog::closeEvent(QCloseEvent* e) {
  // Closing by the window system is a Cancel; during a run it waits for the end.
  if (running_) {
    btn_cancel_Click();
    e->ignore();
    return;
  }
  // A result of 0 means the dialog was not ended through done(). A close of that kind raises the
  // cancel flag when CancelStopsRun allows.
  if (result() == 0 && frm_main && CancelStopsRun()) frm_main->EffectCancel = 1;
  QDialog::closeEvent(e);
}

// Escape and other rejections take the run-aware Cancel path instead of closing at once.
void TEffectFrameDialog::reject() { btn_cancel_Click(); }

// A wheel turn goes to the panel bar only while it has focus. Otherwise any scroll bar swallows it
// and other widgets handle it normally. Mouse events on the before view are handled and consumed.
bool TEffectFrameDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Wheel) {
    if (scr_setH->hasFocus()) {
      frm_MouseWheel(static_cast<QWheelEvent*>(e)->angleDelta().y());
      return true;
    }
    // A slider or the panel's bar without the focus ignores the wheel.
    if (qobject_cast<QScrollBar*>(watched)) return true;
    return false;
  }
  if (watched == img_viewBefore) {
    const auto* me = static_cast<QMouseEvent*>(e);
    switch (e->type()) {
      case QEvent::MouseButtonPress:
        img_viewBefore_MouseDown(static_cast<int>(me->position().x()), static_cast<int>(me->position().y()),
                                 me->button());
        return true;
      case QEvent::MouseMove:
        img_viewBefore_MouseMove(static_cast<int>(me->position().x()), static_cast<int>(me->position().y()),
                                 me->buttons());
        return true;
      case QEvent::MouseButtonRelease:
        img_viewBefore_MouseUp(static_cast<int>(me->position().x()), static_cast<int>(me->position().y()),
                               me->button());
        return true;
      default:
        break;
    }
  }
  // Only a press on pnl_set1 itself counts; presses on its row widgets arrive with those widgets
  // as `watched`. The event is not consumed.
  if (e->type() == QEvent::MouseButtonPress && watched == pnl_set1) pnl_set1_MouseDown();
  return QDialog::eventFilter(watched, e);
}

// WheelPosition turns the current value, the delta and the maximum into the new position.
void TEffectFrameDialog::frm_MouseWheel(int wheelDelta) {
  if (!scr_setH->hasFocus()) return;
  scr_setH->setValue(kavrin::WheelPosition(scr_setH->value(), wheelDelta, scr_setH->maximum()));
}

void TEffectFrameDialog::pnl_set1_MouseDown() {
  // Focus only goes to a bar that can scroll, so the wheel never drives a disabled bar.
  if (scr_setH->isEnabled() && scr_setH->isVisible()) scr_setH->setFocus(Qt::MouseFocusReason);
}

void TEffectFrameDialog::scr_setH_Change() {
  // Rows move up by the bar's value. For example, a 300-pixel panel in a 206-pixel window gives
  // range 0..94, and value 40 puts the rows at y −40.
  if (pnl_set1->height() > pnl_set0->height()) pnl_set1->move(0, -scr_setH->value());
}

void TEffectFrameDialog::scr_set_Change(int k) {
  if (k < 1 || k > static_cast<int>(scr_set.size())) return;
  const size_t i = static_cast<size_t>(k - 1);
  lbl_set2[i]->setText(QString::number(scr_set[i]->value()));
}

// Only crop style reacts. The click point, in view coordinates and with any button, becomes the
// preview point, and the frame is redrawn.
void TEffectFrameDialog::img_viewBefore_MouseDown(int x, int y, Qt::MouseButton) {
  if (layout_.style != PreviewStyle::Crop) return;
  PreviewPointX = x;
  PreviewPointY = y;
  DrawPreviewFrame();
}

void TEffectFrameDialog::img_viewBefore_MouseMove(int, int, Qt::MouseButtons) {}

// The release repeats the press, so the frame ends where the button was released; moves redraw
// nothing.
void TEffectFrameDialog::img_viewBefore_MouseUp(int x, int y, Qt::MouseButton button) {
  img_viewBefore_MouseDown(x, y, button);
}

// The frame is drawn on a copy, so ThumbImage stays clean for the next redraw. Its spans come from
// the click point, the document size and the thumbnail size.
void TEffectFrameDialog::DrawPreviewFrame() {
  if (ThumbImage.Empty()) {
    img_viewBefore->clear();
    return;
  }
  const Tfrm_main& m = *frm_main;
  kavrin::Bitmap view = ThumbImage;
  const kavrin::Span h = kavrin::PreviewFrameSpan(PreviewPointX, m.ImageWidth, view.Width());
  const kavrin::Span v = kavrin::PreviewFrameSpan(PreviewPointY, m.ImageHeight, view.Height());
  kavrin::InvertFrame(view, h.first, v.first, h.second, v.second);
  ShowBeforePicture(view);
}

void TEffectFrameDialog::ShowBeforePicture(const kavrin::Bitmap& picture) {
  if (picture.Empty())
    img_viewBefore->clear();
  else
    img_viewBefore->setPixmap(QPixmap::fromImage(ToQImage(picture)));
}

// =============================================================================================
// Slider rows

void TEffectFrameDialog::SetRow(int k, const QString& caption, int min, int max, int position, int top) {
  // Caption, value label and bar all move to `top`, with the bar SliderBarOffset below. The value
  // is set after the range, so Qt clamps it into the new range.
  if (k < 1 || k > static_cast<int>(scr_set.size())) return;
  const size_t i = static_cast<size_t>(k - 1);
  lbl_set1[i]->move(kavrin::SliderCaptionLeft, top);
  lbl_set2[i]->move(kavrin::SliderValueLeft, top);
  scr_set[i]->move(kavrin::SliderCaptionLeft, top + kavrin::SliderBarOffset);
  lbl_set1[i]->setText(caption);
  // The bar never holds a minimum above its maximum.
  if (kavrin::SetMinBeforeMax(scr_set[i]->maximum(), min)) {
    scr_set[i]->setMinimum(min);
    scr_set[i]->setMaximum(max);
  } else {
    scr_set[i]->setMaximum(max);
    scr_set[i]->setMinimum(min);
  }
  scr_set[i]->setValue(position);
}

// Adds the tone-range combo below `top` with index 0 (the whole range) and resets ToneRange to
// match. It is created after BuildControls, so it needs its own event-filter installs.
void TEffectFrameDialog::AddToneRange(int top) {
  lbl_range = MakeLabel(pnl_set1, "lbl_range", U("色調範囲 :"), 4, top, 120);
  cmb_range = new QComboBox(pnl_set1);
  cmb_range->setObjectName(QStringLiteral("cmb_range"));
  cmb_range->setGeometry(4, top + 16, 156, 20);
  for (const char* item : {"全体", "ハイライト", "中間色", "陰影"}) cmb_range->addItem(QString::fromUtf8(item));
  cmb_range->setCurrentIndex(0);
  ToneRange = 0;
  connect(cmb_range, &QComboBox::currentIndexChanged, this, [this] { cmb_range_Change(); });
  lbl_range->installEventFilter(this);
  cmb_range->installEventFilter(this);
}

// With no tone combo, ToneRange keeps its value.
void TEffectFrameDialog::cmb_range_Change() {
  if (cmb_range) ToneRange = cmb_range->currentIndex();
}

// Mode and mask always come from the controls. With a tone combo the finish also gets the weights,
// a snapshot of the range and a pointer to the atomic itself, whose value can change after the
// snapshot.
kavrin::PixelFinish TEffectFrameDialog::FinishFromControls() {
  kavrin::PixelFinish f;
  f.mode = MixMode();
  f.use_mask = UseMask();
  if (cmb_range) {
    f.tone = &frm_main->ToneRangeWeights;
    f.tone_range = ToneRange.load();
    f.live_tone_range = &ToneRange;
  }
  return f;
}

// The scroll is reset to 0 and the range set to the overflow. For example, a height of 300 in a
// 206-pixel window enables range 0..94; a height that fits disables the bar.
void TEffectFrameDialog::SetPanelHeight(int height) {
  pnl_set1->setGeometry(0, 0, 380, height);
  const int over = height - pnl_set0->height();
  scr_setH->setValue(0);
  if (over > 0) {
    scr_setH->setRange(0, over);
    scr_setH->setEnabled(true);
  } else {
    scr_setH->setRange(0, 0);
    scr_setH->setEnabled(false);
  }
}

// Rows beyond the layout's list get a default row layout. scr_set_Change is virtual, so a subclass
// override also sees every row's new value.
void TEffectFrameDialog::ApplySliderLayout(const kavrin::SliderPanelLayout& panel) {
  for (size_t i = 0; i < scr_set.size(); ++i) {
    const kavrin::SliderRowLayout row = i < panel.rows.size() ? panel.rows[i] : kavrin::SliderRowLayout{};
    SetRow(static_cast<int>(i + 1), U(row.caption), row.min, row.max, row.position, row.top);
    scr_set_Change(static_cast<int>(i + 1));
  }
  SetPanelHeight(panel.panel_height);
}

// =============================================================================================
// Runs

int TEffectFrameDialog::MixMode() const {
  // The list is editable: the mode is the item whose text the box shows, -1 for typed text
  // that names none.
  return cmb_mixup->findText(cmb_mixup->currentText(), Qt::MatchExactly);
}

// Needs both the check box and a document whose mask state is not mdNoMask.
bool TEffectFrameDialog::UseMask() const {
  return chk_mask->isChecked() && frm_main->MaskState != kavrin::mdNoMask;
}

// The preview window is derived from the click point, the document size and the thumbnail size,
// and that region of the document and mask is copied into `work`.
void TEffectFrameDialog::CropInput(kavrin::EffectState& work) {
  const Tfrm_main& m = *frm_main;
  const kavrin::PreviewWindow win = kavrin::PreviewWindowFor(PreviewPointX, PreviewPointY, m.ImageWidth,
                                                             m.ImageHeight, ThumbImage.Width(), ThumbImage.Height());
  kavrin::CropPreviewInput(m.DocImage, m.DocMask, win, work);
}

// Clears the after picture and both timing lines, so a stale result is never shown with new
// settings.
void TEffectFrameDialog::ClearAfterView() {
  img_viewAfter->clear();
  lbl_viewGet1->setText(QString());
  lbl_viewGet2->setText(QString());
}

// The view rectangle is placed and sized from the picture's width and height; an empty picture
// clears the view.
void TEffectFrameDialog::ShowAfterPicture(const kavrin::Bitmap& picture) {
  const kavrin::ViewSpan h = kavrin::EffectViewSpan(bvl_viewAfter->x() + kBevelInset, picture.Width());
  const kavrin::ViewSpan v = kavrin::EffectViewSpan(bvl_viewAfter->y() + kBevelInset, picture.Height());
  img_viewAfter->setGeometry(h.start, v.start, h.extent, v.extent);
  if (picture.Empty())
    img_viewAfter->clear();
  else
    img_viewAfter->setPixmap(QPixmap::fromImage(ToQImage(picture)));
}

// ElapsedMs first holds the preview time. When an estimate exists, it is replaced by the estimate
// clamped to 0..INT32_MAX.
void TEffectFrameDialog::ShowTiming(std::chrono::microseconds engine) {
  const Tfrm_main& m = *frm_main;
  ElapsedMs = kavrin::PreviewMilliseconds(engine);
  // The estimate scales from the after view; a dialog whose first preview was cancelled has
  // none, and then shows no estimate.
  std::optional<int64_t> est;
  if (!img_viewAfter->pixmap().isNull())
    est = kavrin::EffectEstimateMs(engine, m.ImageWidth, m.ImageHeight, img_viewAfter->width(),
                                   img_viewAfter->height());
  const auto texts = kavrin::TimingTexts(ElapsedMs, est);
  kavrin::ui::SetFittedText(lbl_viewGet1, U(texts.first));
  kavrin::ui::SetFittedText(lbl_viewGet2, U(texts.second));
  if (est) ElapsedMs = static_cast<int32_t>(std::clamp<int64_t>(*est, 0, std::numeric_limits<int32_t>::max()));
}

void TEffectFrameDialog::WarnError() {
  kavrin::ui::ShowOwnerMessage(this, U("エラーが発生しました !"), U("メッセージ"), QStringLiteral("mtWarning"));
}

// A result of 0 means nothing is pending. It is cleared before done(), so the result is applied
// only once.
void TEffectFrameDialog::FinishPending() {
  if (pendingResult_ == 0) return;
  const int r = pendingResult_;
  pendingResult_ = 0;
  done(r);
}

// The guard clears running_ on every exit, including the throw below, so Cancel never reaches a
// dead state.
void TEffectFrameDialog::RunJob(kavrin::EffectState& work, const EffectJob& job, bool preview) {
  Tfrm_main& m = *frm_main;
  struct Clear {
    TEffectFrameDialog& d;
    ~Clear() { d.running_ = nullptr; }
  } clear{*this};
  // Set before the job starts, so a Cancel during the run can reach this state.
  running_ = &work;
  // A Cancel that came before the job started counts; as a request it outlives a dispatcher's
  // clearing in the job.
  if (m.EffectCancel.load() == 1) work.RequestCancel();
  // A preview is timed as the apply will run it: its row bands' work shared by the apply's threads
  // (catalogue/thumbnail.h, TimePreview).
  std::chrono::microseconds took{0};
  // A refused long operation becomes an exception, which both callers turn into the error message.
  if (!m.RunLongOperation(
          [&work, &job, &took, preview] {
            if (preview)
              took = kavrin::TimePreview(work, job);
            else
              job(work);
          },
          this))
    throw std::runtime_error("another operation is under way");
  // Only a preview records engine time; ShowTiming reads it.
  if (preview) EngineTime = took;
  // Copied back so the caller can see whether the job ended cancelled.
  m.EffectCancel = work.EffectCancel.load();
}

namespace {

// What every run's state starts from: the main window's parameters, name, sink and tone weights.
void StartWork(const Tfrm_main& m, kavrin::EffectState& work) {
  // Parameters and name are copied, so slider or list changes during a run affect only the next
  // run.
  work.EffectParams = m.EffectParams;
  work.EffectName = m.EffectName;
  work.Progress = m.Progress;
  work.ToneWeights = &m.ToneRangeWeights;
}

}  // namespace

// The re-entry guard and the disabled buttons keep one run at a time. The cancel flag is cleared
// before the job. The after view changes only when not cancelled, but timing is shown either way.
// The cleanup always runs, and FinishPending closes the dialog if Cancel came during the run.
void TEffectFrameDialog::btn_view_Click() {
  if (running_) return;
  Tfrm_main& m = *frm_main;
  btn_view->setEnabled(false);
  btn_ok->setEnabled(false);
  m.EffectCancel = 0;
  try {
    kavrin::EffectState work;
    StartWork(m, work);
    const EffectJob job = PreparePreview(work);
    RunJob(work, job, true);
    if (m.EffectCancel == 0) ShowAfterPicture(work.EffectImage);
    ShowTiming(EngineTime);
  } catch (const std::exception&) {
    WarnError();
  }
  m.ReportProgress(0, 0);
  btn_view->setEnabled(true);
  btn_ok->setEnabled(true);
  AfterRun();
  FinishPending();
}

// An empty document throws before any job is prepared, so the document is left unchanged.
void TEffectFrameDialog::btn_ok_Click() {
  if (running_) return;
  Tfrm_main& m = *frm_main;
  btn_view->setEnabled(false);
  btn_ok->setEnabled(false);
  m.EffectCancel = 0;
  try {
    if (m.DocImage.Empty()) throw std::runtime_error("no document");
    kavrin::EffectState work;
    StartWork(m, work);
    const EffectJob job = PrepareApply(work);
    RunJob(work, job, false);
    // CommitDialogResult: the document only when not cancelled, the undo step in every case.
    if (m.EffectCancel == 0) m.DocImage = std::move(work.EffectImage);
  } catch (const std::exception&) {
    // Nothing changed: the document stays and the dialog stays open.
    WarnError();
    // The failure path does the same cleanup as a preview and leaves the dialog open unless a
    // Cancel is pending.
    m.ReportProgress(0, 0);
    btn_view->setEnabled(true);
    btn_ok->setEnabled(true);
    AfterRun();
    FinishPending();
    return;
  }
  AfterRun();
  // After a run that did not throw, the main window's size, mask state, redraw kind and undo
  // request are updated before the commit, even when the run was cancelled.
  m.UpdateImageSize(1, 0, 0);
  m.RefreshMaskState();
  m.RedrawKind = kavrin::rkLayout;
  m.UndoRequest = kavrin::urPush;
  m.CommitAndRedraw();
  m.ReportProgress(0, 0);
  // Any Cancel that came during the run is dropped; the dialog ends with result 1.
  pendingResult_ = 0;
  done(1);
}

// CancelStopsRun decides whether Cancel also raises the cancel flags. During a run it only
// requests the stop and defers the close with result 2; otherwise it closes at once with 2.
void TEffectFrameDialog::btn_cancel_Click() {
  const bool stop = CancelStopsRun();
  if (frm_main && stop) frm_main->EffectCancel = 1;
  if (running_) {
    if (stop) running_->RequestCancel();  // outlives a dispatcher's clearing in the job
    pendingResult_ = 2;  // the running handler closes once the job has stopped
    return;
  }
  done(2);
}
