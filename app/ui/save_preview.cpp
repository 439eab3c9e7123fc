/*
 * Runs the save preview dialog. Two panes show the document picture before encoding and the
 * encoded file decoded again after it, each in a fixed panel with scroll bars and mouse dragging.
 * An encoding writes a preview file into a temporary folder on the worker; the first one also
 * writes a bitmap file, whose size fills the before caption. The preview file's size sets the
 * after caption and the download estimate. OK encodes again straight to the save path, and every
 * close removes the preview files and stores the options.
 */
#include "app/ui/save_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <climits>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>

#include "files/image_files.h"
#include "files/save_options.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/file_menu.h"
#include "app/unit_main.h"

namespace kavrin::ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QString U(const std::string& s) { return QString::fromStdString(s); }

// Keeps file sizes in int32 range: a 5,000,000,000-byte size becomes INT32_MAX (2147483647).
int32_t ClampToInt32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// A pane's picture: sized to the picture, it paints only the part that shows, from the picture's
// own rows (no copy of the whole picture is ever made for the screen).
class PreviewPicture final : public QLabel {
 public:
  explicit PreviewPicture(QWidget* parent) : QLabel(parent) {}
  void SetPicture(const kavrin::Bitmap* picture) {
    // An empty bitmap counts as none, so the label shrinks to 0x0 and paints nothing.
    picture_ = picture && !picture->Empty() ? picture : nullptr;
    resize(picture_ ? QSize(picture_->Width(), picture_->Height()) : QSize(0, 0));
    update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!picture_) return;
    // The dirty rect is cut to the picture, so the view below never reaches past the picture's
    // rows.
    const QRect r = e->rect() & QRect(0, 0, picture_->Width(), picture_->Height());
    if (r.isEmpty()) return;
    // Wraps the picture's own rows at the rect's top-left with no copy, 3 bytes a pixel and the
    // picture's stride. For r at (10, 5), the view starts 30 bytes into row 5.
    const QImage part(picture_->ScanLine(r.y()) + static_cast<size_t>(r.x()) * 3, r.width(), r.height(),
                      static_cast<qsizetype>(picture_->Stride()), QImage::Format_BGR888);
    QPainter(this).drawImage(r.topLeft(), part);
  }

 private:
  const kavrin::Bitmap* picture_ = nullptr;
};

// A preview file: written plainly (it lives only while the dialog is open); throws on failure.
// Writes the pieces that write(put) hands to put, in order, into a fresh file at path.
void WriteScratchPieces(const std::string& path,
                        const std::function<void(const std::function<void(const uint8_t*, size_t)>&)>& write) {
  QFile f(QString::fromStdString(path));
  auto fail = [&path] { throw kavrin::ImageFileError(kavrin::ImageFileErrorKind::Write, "cannot write " + path, path); };
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail();
  write([&](const uint8_t* data, size_t size) {
    // A short write throws from inside put, which unwinds out through the caller's writer.
    if (f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size)) fail();
  });
  // A failed flush is reported like a failed write.
  if (!f.flush()) fail();
}

void WriteScratchFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteScratchPieces(path, [&bytes](const auto& put) { put(bytes.data(), bytes.size()); });
}

void MakePane(QDialog* dlg, PreviewPane& p, const char* suffix, int x, const char* caption) {
  const QString s = QString::fromLatin1(suffix);
  p.group = new QGroupBox(U(caption), dlg);
  p.group->setObjectName(QStringLiteral("grp_") + s);
  p.group->setGeometry(x, 8, 220, 228);
  p.panel = new QWidget(p.group);
  p.panel->setObjectName(QStringLiteral("pnl_") + s);
  p.panel->setGeometry(8, 16, SavePreviewDialog::kPanelSize, SavePreviewDialog::kPanelSize);
  p.image = new PreviewPicture(p.panel);
  p.image->setObjectName(QStringLiteral("img_") + s);
  p.image->setCursor(Qt::SizeAllCursor);
  // Stays 0x0 until SetPicture sizes it to its picture.
  p.image->setGeometry(0, 0, 0, 0);
  p.height = new QScrollBar(Qt::Vertical, p.group);
  p.height->setObjectName(QStringLiteral("scr_") + s + QStringLiteral("Height"));
  p.height->setGeometry(8 + SavePreviewDialog::kPanelSize, 16, 16, SavePreviewDialog::kPanelSize);
  p.width = new QScrollBar(Qt::Horizontal, p.group);
  p.width->setObjectName(QStringLiteral("scr_") + s + QStringLiteral("Width"));
  p.width->setGeometry(8, 16 + SavePreviewDialog::kPanelSize, SavePreviewDialog::kPanelSize, 16);
  for (QScrollBar* b : {p.height, p.width}) {
    // The bars stay empty and disabled until SetupScroll finds a picture larger than the panel.
    b->setPageStep(0);
    b->setRange(0, 0);
    b->setEnabled(false);
  }
}

}  // namespace

SavePreviewDialog::SavePreviewDialog(Tfrm_main* owner, const char* caption, int clientHeight)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      main_(owner) {
  setWindowTitle(U(caption));
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  // Only the file-name group and the OK and Cancel buttons follow clientHeight; every other
  // control has a fixed position.
  setFixedSize(560, clientHeight);

  MakePane(this, before, "before", 8, "圧縮処理前 [サイズ : 0byte]");
  MakePane(this, after, "after", 332, "圧縮処理後 [サイズ : 0byte]");
  for (PreviewPane* p : {&before, &after}) {
    // The dialog filters both picture labels' mouse events to drag them.
    p->image->installEventFilter(this);
    // Moving either bar repositions the picture. SetupScroll blocks these signals and moves the
    // picture itself.
    connect(p->width, &QScrollBar::valueChanged, this, [this, p] { MovePicture(*p); });
    connect(p->height, &QScrollBar::valueChanged, this, [this, p] { MovePicture(*p); });
  }

  btn_change = new QPushButton(U("変換 ->"), this);
  btn_change->setObjectName(QStringLiteral("btn_change"));
  btn_change->setGeometry(240, 20, 80, 24);
  chk_auto = new QCheckBox(U("自動プレビュー"), this);
  chk_auto->setObjectName(QStringLiteral("chk_auto"));
  chk_auto->setGeometry(232, 52, 100, 20);
  lbl_speed1 = new QLabel(U("DL速度 :"), this);
  lbl_speed1->setObjectName(QStringLiteral("lbl_speed1"));
  lbl_speed1->setGeometry(232, 100, 96, 14);
  lbl_speed1->setAlignment(Qt::AlignCenter);
  cmb_speed = new QComboBox(this);
  cmb_speed->setObjectName(QStringLiteral("cmb_speed"));
  cmb_speed->setEditable(true);
  cmb_speed->setInsertPolicy(QComboBox::NoInsert);
  for (const char* item : kavrin::kLineSpeedItems) cmb_speed->addItem(U(item));
  cmb_speed->setGeometry(232, 116, 96, 22);
  lbl_speed2 = new QLabel(U("予想時間"), this);
  lbl_speed2->setObjectName(QStringLiteral("lbl_speed2"));
  lbl_speed2->setGeometry(232, 140, 96, 14);
  lbl_speed2->setAlignment(Qt::AlignCenter);
  lbl_speed3 = new QLabel(U("0000分 00秒"), this);
  lbl_speed3->setObjectName(QStringLiteral("lbl_speed3"));
  lbl_speed3->setGeometry(232, 156, 96, 14);
  lbl_speed3->setAlignment(Qt::AlignCenter);

  const int nameTop = clientHeight - 80;
  grp_name = new QGroupBox(U("保存する場合のファイル名"), this);
  grp_name->setObjectName(QStringLiteral("grp_name"));
  grp_name->setGeometry(8, nameTop, 544, 36);
  lbl_name = new QLabel(grp_name);
  lbl_name->setObjectName(QStringLiteral("lbl_name"));
  lbl_name->setGeometry(8, 16, 528, 14);
  btn_ok = new QPushButton(U("実行"), this);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  btn_ok->setGeometry(198, clientHeight - 36, 80, 24);
  btn_ok->setDefault(true);
  btn_cancel = new QPushButton(U("キャンセル"), this);
  btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
  btn_cancel->setGeometry(282, clientHeight - 36, 80, 24);

  connect(btn_change, &QPushButton::clicked, this, [this] { btn_change_Click(); });
  connect(chk_auto, &QCheckBox::clicked, this, [this] { chk_auto_Click(); });
  // Both picking an item and typing refresh the estimate, since the index is looked up from the
  // text.
  connect(cmb_speed, &QComboBox::currentIndexChanged, this, [this] { cmb_speed_Change(); });
  connect(cmb_speed, &QComboBox::editTextChanged, this, [this] { cmb_speed_Change(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
}

SavePreviewDialog::~SavePreviewDialog() = default;  // the folder goes with its files

void SavePreviewDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Only the first show centres and fills the dialog; any later show does nothing more.
  if (shown_) return;
  shown_ = true;
  if (QWidget* owner = parentWidget()) {  // centred on the main window
    const QRect r = owner->frameGeometry();
    move(r.left() + (r.width() - frameGeometry().width()) / 2, r.top() + (r.height() - frameGeometry().height()) / 2);
  }
  frm_Show();
}

void SavePreviewDialog::frm_Show() {
  ReadOptions();
  // Marks the bitmap file as pending, so the first encoding, run from ShowFrameRest, writes it.
  ShowBefore();
  ShowOptions();
  ShowFrameRest();
}

void SavePreviewDialog::ShowBefore() {
  // The flag is taken by the next EncodePreview, which then also writes the bitmap file for the
  // before size.
  bitmapPending_ = true;
  ShowPicture(before, &main_->DocImage);
}

void SavePreviewDialog::ShowBeforeSize() {
  const int64_t size = kavrin::FileSizeOf(folder_.File(kavrin::kPreviewBmpName));
  // A negative result leaves SizeBefore and the caption as they were.
  if (size >= 0) {
    SizeBefore = ClampToInt32(size);
    grp_before->setTitle(U(kavrin::BeforeSizeCaption(size)));
  }
}

void SavePreviewDialog::ShowFrameRest() {
  // An index outside the list clears the selection (-1).
  cmb_speed->setCurrentIndex(SpeedIndex >= 0 && SpeedIndex < cmb_speed->count() ? SpeedIndex : -1);
  lbl_name->setText(QString::fromStdString(main_->SavePath));
  BeforeDragX = AfterDragX = BeforeDragY = AfterDragY = 0;
  BeforeDragging = AfterDragging = 0;
  chk_auto->setChecked(AutoPreview == 1);
  // The after preview is encoded on every opening, whether or not the auto box is checked; the
  // estimate is refreshed only after a successful encoding.
  if (EncodePreview()) cmb_speed_Change();
}

// ---- Previews ---------------------------------------------------------------------------------

void SavePreviewDialog::ShowPicture(PreviewPane& p, const kavrin::Bitmap* picture) {
  // The cast holds because MakePane creates every pane's image as a PreviewPicture.
  static_cast<PreviewPicture*>(p.image)->SetPicture(picture);
  SetupScroll(p);
}

void SavePreviewDialog::SetupScroll(PreviewPane& p) {
  const QSize s = p.image->size();
  auto set = [](QScrollBar* bar, int picture, int offset) {
    // A bar is used only when the picture is larger than the panel. A picture 100 pixels wider
    // than the panel gets the range 0..100, and a label at x -30 becomes value 30, clamped into
    // that range.
    if (picture > kPanelSize) {
      // Signals are blocked so no move happens while only one bar is set; MovePicture runs once at
      // the end.
      const QSignalBlocker block(bar);
      bar->setEnabled(true);
      bar->setRange(0, picture - kPanelSize);
      bar->setValue(-offset);
    } else {
      bar->setEnabled(false);
    }
  };
  set(p.width, s.width(), p.image->x());
  set(p.height, s.height(), p.image->y());
  MovePicture(p);
}

void SavePreviewDialog::MovePicture(PreviewPane& p) {
  // A disabled bar pins that axis at 0, so a small picture sits at the panel's top-left.
  const int x = p.width->isEnabled() ? -p.width->value() : 0;
  const int y = p.height->isEnabled() ? -p.height->value() : 0;
  p.image->move(x, y);
}

bool SavePreviewDialog::EncodePreview() {
  const char* name = PreviewFileName();
  const std::string target = folder_.File(name);
  // Any earlier preview file is removed before the new one is written.
  folder_.Remove(name);
  // At opening the bitmap file is written beside the first encoding; only its size is wanted.
  const bool bitmap = bitmapPending_;
  // Cleared before the encoding starts, so the bitmap file is attempted at most once, even when
  // this encoding fails.
  bitmapPending_ = false;
  const std::string bmp = bitmap ? folder_.File(kavrin::kPreviewBmpName) : std::string();
  if (bitmap) folder_.Remove(kavrin::kPreviewBmpName);
  kavrin::Bitmap decoded;
  bool ran = false;
  try {
    // An empty target path is reported like a write error.
    if (target.empty()) throw kavrin::ImageFileError(kavrin::ImageFileErrorKind::Write, "no temporary folder");
    // The encoding job is made here on the dialog's thread; only running it happens on the worker.
    const EncodeJob encode = Encoder();
    ran = WriteOnWorker(*main_, this, [&] {
      auto writeBitmap = [&] {
        // Failures are caught inside, so the extra thread never ends on an uncaught exception.
        try {
          // Straight from the picture's rows: only the file's size is wanted.
          WriteScratchPieces(bmp, [this](const auto& put) { kavrin::StreamBmp(main_->DocImage, put); });
        } catch (const std::exception&) {
          QFile::remove(QString::fromStdString(bmp));  // without the file the caption keeps its value
        }
      };
      // The bitmap file is written on its own thread, beside the encoding.
      std::thread bitmapFile;
      if (!bmp.empty()) {
        try {
          bitmapFile = std::thread(writeBitmap);
        } catch (const std::system_error&) {
          writeBitmap();  // no thread to spare: one after the other
        }
      }
      // Joins the bitmap thread on every way out, a throwing encoding included, because destroying
      // a joinable std::thread calls std::terminate.
      struct Join {
        std::thread& t;
        ~Join() {
          if (t.joinable()) t.join();
        }
      } join{bitmapFile};
      WriteScratchFile(target, encode());
      // The after-preview is what the file holds.
      try {
        // Decoding reads back the file just written; a failure only leaves an empty after picture.
        decoded = DecodePreview(kavrin::ReadFileBytes(target));
      } catch (const std::exception&) {
        decoded = kavrin::Bitmap();
      }
    });
  } catch (const std::exception& e) {  // no handler of its own: reported like an escaped error
    // The before caption is refreshed on failure too, since the bitmap file may already be
    // complete.
    if (bitmap) ShowBeforeSize();
    ShowErrorBox(this, e.what());
    return false;
  }
  if (bitmap) ShowBeforeSize();
  // When WriteOnWorker returns false, the after size, caption and picture are left unchanged.
  if (!ran) return false;
  const int64_t size = kavrin::FileSizeOf(target);
  if (size >= 0) {
    SizeAfter = ClampToInt32(size);
    grp_after->setTitle(U(kavrin::AfterSizeCaption(size)));
    // The decoded picture is kept in a member because the pane's label paints from it through a
    // pointer.
    afterPicture_ = std::move(decoded);
    ShowPicture(after, &afterPicture_);
  }
  SetupScroll(after);
  return true;
}

void SavePreviewDialog::cmb_speed_Change() {
  // The index comes from the current text, so a typed text that matches no item gives -1.
  SpeedIndex = SpeedItemIndex();
  lbl_speed3->setText(U(kavrin::DownloadEstimateText(SizeAfter, SpeedIndex)));
}

int32_t SavePreviewDialog::SpeedItemIndex() const {
  const int i = cmb_speed->findText(cmb_speed->currentText(), Qt::MatchExactly);
  return i;
}

void SavePreviewDialog::btn_change_Click() {
  if (EncodePreview()) cmb_speed_Change();
}

void SavePreviewDialog::chk_auto_Click() {
  // Unchecking does nothing; checking encodes at once.
  if (chk_auto->isChecked() && EncodePreview()) cmb_speed_Change();
}

// ---- Dragging -----------------------------------------------------------------------------------

bool SavePreviewDialog::eventFilter(QObject* watched, QEvent* e) {
  PreviewPane* p = watched == before.image ? &before : watched == after.image ? &after : nullptr;
  // Events of any other object go to the base filter.
  if (!p) return QDialog::eventFilter(watched, e);
  // These references pick the dragged pane's own state, so both panes share one code path.
  int32_t& dragX = p == &before ? BeforeDragX : AfterDragX;
  int32_t& dragY = p == &before ? BeforeDragY : AfterDragY;
  int32_t& dragging = p == &before ? BeforeDragging : AfterDragging;
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
      // The grab point is kept in label coordinates, which move along with the picture.
      dragX = at.x();
      dragY = at.y();
      dragging = 1;
      return true;
    }
    case QEvent::MouseMove: {
      // Moves with no press held pass through unhandled.
      if (dragging != 1) return false;
      const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
      // The bars move the picture, so the grabbed point stays under the pointer.
      if (p->width->isEnabled()) p->width->setValue(dragX + p->width->value() - at.x());
      if (p->height->isEnabled()) p->height->setValue(dragY + p->height->value() - at.y());
      return true;
    }
    case QEvent::MouseButtonRelease:
      // A release of any button ends the drag.
      dragging = 0;
      return true;
    default:
      return QDialog::eventFilter(watched, e);
  }
}

// ---- OK, Cancel and closing -----------------------------------------------------------------------

void SavePreviewDialog::btn_ok_Click() {
  try {
    const EncodeJob encode = Encoder();
    // The file is encoded again on the worker and written to SavePath with WriteFileAtomic. A
    // false result keeps the dialog open with no message.
    if (!WriteOnWorker(*main_, this, [&] { kavrin::WriteFileAtomic(main_->SavePath, encode()); })) return;
  } catch (const std::exception& e) {  // the dialog stays open: try again or cancel
    ShowSaveFailure(this, main_->SavePath, e);
    return;
  }
  // The dialog is accepted only after the write has succeeded.
  accept();
}

void SavePreviewDialog::btn_cancel_Click() { reject(); }

void SavePreviewDialog::done(int r) {
  // OK, Cancel and any other close go through done, so the cleanup runs before the dialog closes,
  // whatever the result.
  frm_Destroy();
  QDialog::done(r);
}

void SavePreviewDialog::frm_Destroy() {
  // Guarded so the files are removed and the options stored only once, even if done is called
  // again.
  if (destroyed_) return;
  destroyed_ = true;
  folder_.Remove(kavrin::kPreviewBmpName);
  folder_.Remove(PreviewFileName());
  // The options are stored on every close, whether or not the picture was saved.
  StoreOptions();
}

}  // namespace kavrin::ui
