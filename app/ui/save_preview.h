// The frame the GIF and JPEG save dialogs share: the document before and after encoding, each in
// a 188 × 188 window that pans by dragging and by its scroll bars, the sizes of the two files,
// the download-time estimate at a chosen line speed, the automatic preview, the name of the file
// to be written and the OK and Cancel buttons.
//
// The preview files ("fileBmp.bmp" and the encoded preview) live in a private temporary folder
// that is removed with everything in it when the dialog goes, after OK, after Cancel and when
// anything fails. A dialog reads its section of the save-options file when it is shown and writes
// it whenever it closes.
//
// Speed on large documents: everything that touches the whole picture runs on the worker thread
// while the bar moves: the encoding, the preview file, reading it back and decoding it for the
// after-preview, and at opening the bitmap file, written at the same time as the first encoding.
// Preview files are scratch files (written plainly, never flushed to disk). The two pictures are
// never converted for the screen: each pane paints the part of the picture it shows, straight
// from the document (which cannot change while the modal dialog is open) or the decoded preview.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "app/file_commands.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class Tfrm_main;

namespace kavrin::ui {

// One preview: its group box, the viewport, the picture and the two bars.
struct PreviewPane {
  QGroupBox* group = nullptr;
  QWidget* panel = nullptr;
  QLabel* image = nullptr;
  QScrollBar* height = nullptr;  // vertical bar
  QScrollBar* width = nullptr;   // horizontal bar
};

class SavePreviewDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kPanelSize = 188;

  SavePreviewDialog(Tfrm_main* owner, const char* caption, int clientHeight);
  ~SavePreviewDialog() override;

  // ---- Members of the frame (32-bit signed, as the dialogs keep them) -------------------------
  int32_t AutoPreview = 0;
  int32_t SpeedIndex = 0;
  int32_t SizeBefore = 0;
  int32_t SizeAfter = 0;
  int32_t BeforeDragX = 0, AfterDragX = 0, BeforeDragY = 0, AfterDragY = 0;
  int32_t BeforeDragging = 0, AfterDragging = 0;

  // ---- Handlers ------------------------------------------------------------------------------
  // Encodes the document into the preview file and shows the result with its size. Returns false
  // (after showing the error) when encoding fails.
  bool EncodePreview();
  void cmb_speed_Change();
  void btn_change_Click();
  void chk_auto_Click();
  void btn_ok_Click();
  void btn_cancel_Click();
  // The line-speed item of cmb_speed: the item whose text the box shows, −1 when none.
  int32_t SpeedItemIndex() const;
  // Where the preview files are (the private folder).
  const kavrin::PreviewFolder& Folder() const { return folder_; }

  PreviewPane before, after;
  QGroupBox*& grp_before = before.group;
  QWidget*& pnl_before = before.panel;
  QLabel*& img_before = before.image;
  QScrollBar*& scr_beforeHeight = before.height;
  QScrollBar*& scr_beforeWidth = before.width;
  QGroupBox*& grp_after = after.group;
  QWidget*& pnl_after = after.panel;
  QLabel*& img_after = after.image;
  QScrollBar*& scr_afterHeight = after.height;
  QScrollBar*& scr_afterWidth = after.width;
  QPushButton* btn_change = nullptr;
  QCheckBox* chk_auto = nullptr;
  QLabel* lbl_speed1 = nullptr;
  QComboBox* cmb_speed = nullptr;
  QLabel* lbl_speed2 = nullptr;
  QLabel* lbl_speed3 = nullptr;
  QGroupBox* grp_name = nullptr;
  QLabel* lbl_name = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

 protected:
  // The format's own parts. Encoder reads the controls on the ui thread and returns the encoding
  // with its choices, which runs on the worker thread (it throws on failure); DecodePreview also
  // runs there. Neither touches a widget.
  using EncodeJob = std::function<std::vector<uint8_t>()>;
  virtual const char* PreviewFileName() const = 0;
  virtual EncodeJob Encoder() = 0;
  virtual kavrin::Bitmap DecodePreview(const std::vector<uint8_t>& bytes) = 0;  // throws on failure
  virtual void ReadOptions() = 0;
  virtual void StoreOptions() = 0;
  virtual void ShowOptions() = 0;  // the format's own controls from its members

  // Steps of frm_Show the formats share: the before-preview (the bitmap file and its size come
  // with the first encoding).
  void ShowBefore();
  // The frame's last steps: speed item, file name, drag members, automatic preview, a first
  // encoding and the estimate.
  void ShowFrameRest();
  // Closing: deletes both preview files and stores the options (once).
  void frm_Destroy();
  void done(int r) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  // The format's frm_Show; by default the shared steps around ShowOptions.
  virtual void frm_Show();

  Tfrm_main* main_;
  kavrin::PreviewFolder folder_;

 private:
  void SetupScroll(PreviewPane& p);
  // Shows `picture` (kept alive by the caller while shown) in a pane, or nothing for null.
  void ShowPicture(PreviewPane& p, const kavrin::Bitmap* picture);
  void MovePicture(PreviewPane& p);
  // The bitmap file's size in SizeBefore and the caption, when the file is there.
  void ShowBeforeSize();
  bool shown_ = false;
  bool destroyed_ = false;
  bool bitmapPending_ = false;  // the bitmap file goes with the next encoding
  kavrin::Bitmap afterPicture_;  // the decoded preview the after pane shows
};

}  // namespace kavrin::ui
