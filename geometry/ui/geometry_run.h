// What the five geometry dialogs share: the run of an engine behind their "実行" button, and
// their placement and small controls.
//
// RunGeometryEdit(main, dialog, ok, cancel, job):
//   1. disables `ok` and `cancel` and marks the dialog busy (Esc and the close box do nothing);
//   2. runs `job` (an engine call returning the new image and mask) on the worker thread through
//      Tfrm_main::RunLongOperation, the dialog still taking input and the progress bar moving;
//   3. on success replaces DocImage and DocMask, then UpdateImageSize(1, 0, 0), RefreshMaskState,
//      RedrawKind 0, UndoRequest 2, CommitAndRedraw, ReportProgress(0, 0): one undo step;
//   4. when the run fails (a picture too large to allocate) or cannot start, the document is
//      untouched, a failure shows "エラーが発生しました !", and both buttons are enabled again.
//   Returns true when the document was changed; the dialog then closes itself.
#pragma once

#include <QDialog>
#include <functional>

#include "geometry/picture_pair.h"

class QLabel;
class QLineEdit;
class QPushButton;
class Tfrm_main;

namespace kavrin::ui {

class UpDown;

// A geometry dialog: modal, fixed client size, stays on top, centred on its owner when first
// shown, font height 12; while Busy() the Esc key and the close box are ignored.
class GeometryDialog : public QDialog {
  Q_OBJECT
 public:
  GeometryDialog(Tfrm_main* owner, const char* objectName, const char* caption, int width, int height,
                 bool closeBox);
  bool Busy() const { return busy_; }
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // Called once, when the dialog is first shown (its frm_Show).
  virtual void FirstShow() = 0;

  bool RunGeometryEdit(QPushButton* ok, QPushButton* cancel, const std::function<PicturePair()>& job);

  // Small builders: a label, an edit with an up-down laid over its right end, a button.
  QLabel* Label(const char* name, const char* text, int x, int y, int w, int h = 16);
  QLineEdit* Edit(const char* name, const char* text, int maxLength, int x, int y, int w);
  UpDown* Spin(const char* name, QLineEdit* buddy, int min, int max);
  QPushButton* Button(const char* name, const char* text, int x, int y, int w, int h = 24);

  Tfrm_main* main_;

 private:
  bool busy_ = false;
  bool shown_ = false;
};

// Up-down arrows that wrap around: past the maximum to the minimum and back.
void MakeWrapping(UpDown* updw);

}  // namespace kavrin::ui
