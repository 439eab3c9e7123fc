/*
 * Builds and runs the shared dialog of one image correction: before and after thumbnails, one
 * slider row per entry of the dialog's definition, a tone range list, a mask check box, open, save
 * and reset buttons, and 実行 and キャンセル. Values, ToneRange and ConsiderMask hold the settings; a
 * control change writes them and calls UpdatePreview, which runs MakeRun's closure on the
 * thumbnail and its mask. 実行 runs the same closure on the document through frm_main's
 * long-operation runner with the controls locked, then commits the result and closes. The second
 * constructor builds only the frame, without slider rows or tone range list.
 */
#include "correction/ui/correction_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <exception>

#include "files/ini_file.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/dialog_show.h"
#include "app/ui/file_dialog.h"
#include "app/ui/owner_message.h"
#include "app/unit_main.h"

namespace kavrin::ui {
namespace {

// Passes the view's length, so the bytes need no terminating null.
QString U(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

constexpr int kFormWidth = 332;
constexpr int kBoxWidth = 140;
constexpr int kBoxHeight = 120;
constexpr int kBeforeLeft = 12, kAfterLeft = 180, kViewTop = 28;

// The tone ranges of the list, in TToneRange order.
constexpr std::array<std::string_view, 4> kRangeItems{"全体", "ハイライト", "中間色", "陰影"};

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h = 14) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setGeometry(x, y, w, h);
  return l;
}

QFrame* MakeBevel(QWidget* parent, const QString& name, int x, int y, int w, int h, QFrame::Shape shape) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  f->setFrameShape(shape);
  f->setFrameShadow(QFrame::Sunken);
  f->setGeometry(x, y, w, h);
  return f;
}

// A flat icon button without focus in the right-hand column at x 296, its hint as tooltip.
QToolButton* MakeSpeedButton(QWidget* parent, const char* name, const char* hint, QStyle::StandardPixmap icon,
                             int y) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setToolTip(QString::fromUtf8(hint));
  b->setIcon(parent->style()->standardIcon(icon));
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  b->setGeometry(296, y, 28, 24);
  return b;
}

}  // namespace

namespace {
const CorrectionDialogDef& NoRows() {
  // No slider rows, so every loop over def_.sliders does nothing for forms made by the second
  // constructor.
  static const CorrectionDialogDef d{cdColor, "", "", "", 0, false, {}};
  return d;
}
}  // namespace

CorrectionForm::CorrectionForm(QWidget* owner, TCorrectionDialog dialog)
    : QDialog(owner),
      dialog_(dialog),
      def_(CorrectionDialog(dialog)),
      caption_(def_.caption),
      extension_(def_.extension),
      client_height_(def_.client_height) {
  BuildFrame();
  BuildValueControls();
}

CorrectionForm::CorrectionForm(QWidget* owner, std::string_view caption, std::string_view extension,
                               int client_height)
    : QDialog(owner),
      dialog_(cdColor),
      def_(NoRows()),
      caption_(caption),
      extension_(extension),
      client_height_(client_height) {
  BuildFrame();
}

CorrectionForm::~CorrectionForm() = default;

void CorrectionForm::frm_Create() {
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
}

void CorrectionForm::BuildFrame() {
  setWindowTitle(U(caption_));
  // A dialog border without a system menu (no close box) that stays on top.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  setFixedSize(kFormWidth, client_height_);
  frm_Create();
  const int h = client_height_;
  lbl_viewBefore = MakeLabel(this, "lbl_viewBefore", U("プレビュー : 処理前"), 8, 8, 148);
  lbl_viewAfter = MakeLabel(this, "lbl_viewAfter", U("プレビュー : 処理後"), 176, 8, 148);
  bvl_viewBefore = MakeBevel(this, "bvl_viewBefore", 8, 24, 148, 128, QFrame::Panel);
  bvl_viewAfter = MakeBevel(this, "bvl_viewAfter", 176, 24, 148, 128, QFrame::Panel);
  img_viewBefore = MakeLabel(this, "img_viewBefore", QString(), kBeforeLeft, kViewTop, kBoxWidth, kBoxHeight);
  img_viewAfter = MakeLabel(this, "img_viewAfter", QString(), kAfterLeft, kViewTop, kBoxWidth, kBoxHeight);
  for (QLabel* v : {img_viewBefore, img_viewAfter}) v->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  bvl_line[0] = MakeBevel(this, "bvl_line1", 165, 8, 2, 144, QFrame::VLine);
  bvl_line[1] = MakeBevel(this, "bvl_line2", 8, 160, 316, 2, QFrame::HLine);
  // Runs from y 168 to 4 pixels above the lower divider at h − 38.
  bvl_line[2] = MakeBevel(this, "bvl_line3", 288, 168, 2, h - 38 - 172, QFrame::VLine);
  bvl_line[3] = MakeBevel(this, "bvl_line4", 8, h - 38, 316, 2, QFrame::HLine);

  btn_open = MakeSpeedButton(this, "btn_open", "開く", QStyle::SP_DialogOpenButton, 172);
  btn_save = MakeSpeedButton(this, "btn_save", "保存", QStyle::SP_DialogSaveButton, 196);
  btn_reset = MakeSpeedButton(this, "btn_reset", "リセット", QStyle::SP_BrowserReload, 224);

  chk_mask = new QCheckBox(U("マスクを考慮する"), this);
  chk_mask->setObjectName(QStringLiteral("chk_mask"));
  chk_mask->setGeometry(8, h - 26, 120, 16);
  chk_mask->setChecked(true);
  btn_ok = new QPushButton(U("実行"), this);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  btn_ok->setGeometry(160, h - 30, 80, 24);
  btn_ok->setDefault(true);
  btn_cancel = new QPushButton(U("キャンセル"), this);
  btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
  btn_cancel->setGeometry(244, h - 30, 80, 24);
  btn_cancel->setAutoDefault(false);

  connect(chk_mask, &QCheckBox::clicked, this, [this] { chk_mask_Click(); });
  connect(btn_open, &QToolButton::clicked, this, [this] { btn_open_Click(); });
  connect(btn_save, &QToolButton::clicked, this, [this] { btn_save_Click(); });
  connect(btn_reset, &QToolButton::clicked, this, [this] { btn_reset_Click(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
}

void CorrectionForm::BuildValueControls() {
  const int h = client_height_;
  for (size_t i = 0; i < def_.sliders.size(); ++i) {
    const CorrectionSlider& s = def_.sliders[i];
    const QString n = QString::number(i + 1);
    lbl_set1[i] = MakeLabel(this, "lbl_set" + n + "_1", U(s.caption), 8, s.top, 200);
    lbl_set2[i] = MakeLabel(this, "lbl_set" + n + "_2", QString(), 200, s.top, 80);
    lbl_set2[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* bar = new QScrollBar(Qt::Horizontal, this);
    bar->setObjectName("scr_set" + n);
    bar->setGeometry(8, s.top + 16, 272, 12);
    bar->setRange(s.min, s.max);
    bar->setSingleStep(1);
    bar->setPageStep(s.large_step);
    bar->setFocusPolicy(Qt::NoFocus);
    // The form watches each bar's mouse press and release to find where a drag ends.
    bar->installEventFilter(this);
    scr_set[i] = bar;
    const int k = static_cast<int>(i) + 1;
    // Changes that come without the mouse (the wheel) end their scroll at once; while the mouse
    // holds the bar nothing happens until it lets go (eventFilter).
    connect(bar, &QScrollBar::valueChanged, this, [this, k, i] {
      // pressed_ is indexed by row i, while scr_set_Scroll takes the 1-based k.
      if (!pressed_[i]) scr_set_Scroll(k, true);
    });
  }
  const int sep = h - 38;
  lbl_range = MakeLabel(this, "lbl_range", U("色調範囲 :"), 8, sep - 44, 120);
  cmb_range = new QComboBox(this);
  cmb_range->setObjectName(QStringLiteral("cmb_range"));
  cmb_range->setGeometry(8, sep - 28, 120, 20);
  for (std::string_view item : kRangeItems) cmb_range->addItem(U(item));
  cmb_range->setCurrentIndex(0);
  connect(cmb_range, &QComboBox::currentIndexChanged, this, [this] { cmb_range_Change(); });
}

// =============================================================================================
// Show, close, events

void CorrectionForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // frm_Show runs only when CentreOnFirstShow returns true.
  if (kavrin::ui::CentreOnFirstShow(this, shown_)) frm_Show();
}

void CorrectionForm::frm_Show() {
  Tfrm_main& m = *frm_main;
  FitThumbnail(m.DocImage, m.DocMask, ThumbImage, ThumbMask, CorrectionPreviewBox);
  const ThumbnailSize size = FittedThumbnailSize(m.DocImage.Width(), m.DocImage.Height(), CorrectionPreviewBox);
  // An empty thumbnail gets a zero-size picture.
  const int w = ThumbImage.Empty() ? 0 : size.width, h = ThumbImage.Empty() ? 0 : size.height;
  // Centres the picture in its 140 × 120 box: a 140 × 90 thumbnail gets top 28 + (120 − 90) / 2 =
  // 43.
  const int top = kViewTop + (kBoxHeight - h) / 2;
  img_viewBefore->setGeometry(kBeforeLeft + (kBoxWidth - w) / 2, top, w, h);
  img_viewAfter->setGeometry(kAfterLeft + (kBoxWidth - w) / 2, top, w, h);
  const QPixmap picture = QPixmap::fromImage(ToQImage(ThumbImage));
  img_viewBefore->setPixmap(picture);
  img_viewAfter->setPixmap(picture);
  // Until the first preview the after picture is the unchanged thumbnail.
  AfterImage = ThumbImage;
  ConsiderMask = 1;
  ShowValues();
}

void CorrectionForm::ShowValues() {
  // Every show starts from the dialog's neutral values and tone range 0.
  Values = NeutralCorrectionValues(dialog_).set;
  ToneRange = 0;
  ConsiderMask = 1;
  SetControls();
  // Without preview_at_open the after picture stays unchanged until a control changes.
  if (def_.preview_at_open) UpdatePreview();
}

void CorrectionForm::closeEvent(QCloseEvent* e) {
  // Closing by the window manager counts as キャンセル, and only while キャンセル could be pressed.
  if (running_ || !btn_cancel->isEnabled()) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void CorrectionForm::reject() {
  // Esc goes through キャンセル under the same conditions as closing.
  if (!running_ && btn_cancel->isEnabled()) btn_cancel_Click();
}

bool CorrectionForm::eventFilter(QObject* watched, QEvent* e) {
  for (size_t i = 0; i < def_.sliders.size(); ++i) {
    if (watched != scr_set[i]) continue;
    if (e->type() == QEvent::MouseButtonPress) {
      pressed_[i] = true;
    } else if (e->type() == QEvent::MouseButtonRelease) {
      // The end of the scroll, once the bar has taken the release (the thumb's last position).
      const int k = static_cast<int>(i) + 1;
      // Queued, so it runs after the bar has handled the release and holds its final value;
      // valueChanged during the press was held back by pressed_.
      QMetaObject::invokeMethod(
          this,
          [this, i, k] {
            pressed_[i] = false;
            scr_set_Scroll(k, true);
          },
          Qt::QueuedConnection);
    }
  }
  // Nothing is consumed; the bars still get their events.
  return QDialog::eventFilter(watched, e);
}

// =============================================================================================
// Values and controls

void CorrectionForm::ShowValue(size_t i) {
  lbl_set2[i]->setText(U(FormatCorrectionValue(def_.sliders[i].format, Values[i])));
}

CorrectionForm::StepsRun CorrectionForm::MakeRun() const {
  const TCorrectionDialog id = dialog_;
  const CorrectionValues values = CurrentValues();
  const Tfrm_main& m = *frm_main;
  // ToneRangeWeights goes in as a pointer to frm_main's table.
  const CorrectionRun run{ToneRange, ConsiderMask != 0, m.MaskState != mdNoMask, &m.ToneRangeWeights};
  // Captures the settings by value, so a run already under way does not see later control changes.
  return [id, values, run](const Bitmap& image, const Bitmap& mask, Bitmap& out, ProgressSink* sink) {
    RunCorrection(id, values, run, image, mask, out, sink);
  };
}

void CorrectionForm::SetControls() {
  for (size_t i = 0; i < def_.sliders.size(); ++i) {
    // Blocks valueChanged so setting a bar starts no preview; the callers preview once afterwards.
    const QSignalBlocker block(scr_set[i]);
    scr_set[i]->setValue(Values[i]);
    ShowValue(i);
  }
  // Forms without value controls have no list.
  if (!cmb_range) return;
  const QSignalBlocker block(cmb_range);
  cmb_range->setCurrentIndex(ToneRange);
}

CorrectionValues CorrectionForm::CurrentValues() const {
  CorrectionValues v;
  v.set = Values;
  v.tone_range = ToneRange;
  return v;
}

void CorrectionForm::scr_set_Scroll(int k, bool end_scroll) {
  // Only the end of a scroll counts, and only for k in 1..slider count.
  if (!end_scroll || k < 1 || k > static_cast<int>(def_.sliders.size())) return;
  const size_t i = static_cast<size_t>(k - 1);
  Values[i] = scr_set[i]->value();
  ShowValue(i);
  UpdatePreview();
}

void CorrectionForm::cmb_range_Change() {
  // currentIndex is −1 with no selection; that reads as range 0.
  ToneRange = cmb_range->currentIndex() < 0 ? 0 : cmb_range->currentIndex();
  UpdatePreview();
}

void CorrectionForm::chk_mask_Click() {
  ConsiderMask = chk_mask->isChecked() ? 1 : 0;
  UpdatePreview();
}

void CorrectionForm::UpdatePreview() {
  Tfrm_main& m = *frm_main;
  Bitmap work;
  // Runs synchronously on the thumbnail, reporting to the main form's progress output.
  MakeRun()(ThumbImage, ThumbMask, work, &m.ProgressOut());
  AfterImage = std::move(work);
  img_viewAfter->setPixmap(QPixmap::fromImage(ToQImage(AfterImage)));
}

// =============================================================================================
// Settings files

std::string CorrectionForm::AskFile(bool save) {
  const QString folder = QString::fromStdString(CorrectionSettingsFolder());
  if (save) QDir().mkpath(folder);  // the configuration folder's "set", made by the first save
  const std::string filter = SettingsFileFilter(caption_, extension_);
  // Only the part of the filter before the first '|' goes to Qt as the name filter.
  QFileDialog dlg(this, QString(), folder, U(filter.substr(0, filter.find('|'))));
  dlg.setObjectName(save ? QStringLiteral("save_set") : QStringLiteral("open_set"));
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::AnyFile);  // Open takes a name that does not exist
  dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
  dlg.setDefaultSuffix(U(extension_));
  kavrin::ui::FitFileDialog(dlg);
  // An empty string for a cancelled dialog or no selection; both callers then do nothing.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return dlg.selectedFiles().front().toStdString();
}

void CorrectionForm::OpenSettings(const std::string& path) {
  const CorrectionValues v = ReadCorrectionSettings(dialog_, path);
  Values = v.set;
  ToneRange = v.tone_range;
  SetControls();
  UpdatePreview();
}

bool CorrectionForm::SaveSettings(const std::string& path) {
  CorrectionValues v;
  // Takes the bars' positions rather than Values, so a bar still held is saved at its current
  // position.
  for (size_t i = 0; i < def_.sliders.size(); ++i) v.set[i] = scr_set[i]->value();
  v.tone_range = ToneRange;
  return WriteCorrectionSettings(dialog_, v, path);
}

void CorrectionForm::btn_open_Click() {
  const std::string path = AskFile(false);
  if (!path.empty()) OpenSettings(path);
}

void CorrectionForm::btn_save_Click() {
  const std::string path = AskFile(true);
  if (path.empty()) return;
  if (!SaveSettings(path))
    ShowOwnerMessage(this, U("設定ファイルを保存できませんでした。"), U("メッセージ"), QStringLiteral("mtWarning"));
}

void CorrectionForm::btn_reset_Click() {
  // ConsiderMask and the mask box are left as they are.
  Values = NeutralCorrectionValues(dialog_).set;
  ToneRange = 0;
  SetControls();
  UpdatePreview();
}

// =============================================================================================
// Apply and cancel

void CorrectionForm::Lock(bool locked) {
  // Every input control of the dialog (its own ones included) that is enabled now.
  if (locked) {
    locked_.clear();
    // Only controls enabled now are disabled and remembered, so Lock(false) re-enables just those
    // and controls disabled before stay disabled.
    for (QWidget* w : findChildren<QWidget*>()) {
      const bool input = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                         qobject_cast<QAbstractSlider*>(w) || qobject_cast<QLineEdit*>(w);
      if (input && w->isEnabled()) {
        w->setEnabled(false);
        locked_.push_back(w);
      }
    }
    return;
  }
  for (QWidget* w : locked_) w->setEnabled(true);
  locked_.clear();
}

void CorrectionForm::btn_ok_Click() {
  // running_ also makes closeEvent and reject refuse during the run.
  if (running_) return;
  Tfrm_main& m = *frm_main;
  Lock(true);
  running_ = true;
  // The values, the tone range and the mask box are taken once, at the start.
  const StepsRun steps = MakeRun();
  Bitmap work;
  bool ok = false;
  try {
    // False when another operation holds the runner.
    ok = m.RunLongOperation([&] { steps(m.DocImage, m.DocMask, work, &m.ProgressOut()); }, this);
  } catch (const std::exception&) {
    // After an exception the document is left as it was: the work bitmap is dropped, progress
    // cleared, controls unlocked, then a warning shown.
    ok = false;
    running_ = false;
    m.ReportProgress(0, 0);
    Lock(false);
    ShowOwnerMessage(this, U("エラーが発生しました !"), U("メッセージ"), QStringLiteral("mtWarning"));
    return;
  }
  running_ = false;
  if (!ok) {  // another operation holds the runner: nothing happened
    Lock(false);
    return;
  }
  // The result replaces the document image, then the size, mask state and redraw are updated, an
  // undo push is requested and the change committed before the dialog closes as accepted.
  m.DocImage = std::move(work);
  m.UpdateImageSize(1, 0, 0);
  m.RefreshMaskState();
  m.RedrawKind = rkLayout;
  m.UndoRequest = urPush;
  m.CommitAndRedraw();
  m.ReportProgress(0, 0);
  done(QDialog::Accepted);
}

void CorrectionForm::btn_cancel_Click() { done(QDialog::Rejected); }

}  // namespace kavrin::ui
