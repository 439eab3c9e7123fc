// The navigator "範囲移動": a small borderless window with a thumbnail of the whole picture that
// pops up under the mouse. Moving the mouse over it moves a rectangle that marks the visible part
// and scrolls the main view live; releasing a button closes it and redraws the view; losing the
// focus closes it without a redraw. Opened modally by the side bar's navigator chip.
#pragma once

#include <QDialog>
#include <cstdint>

#include "base/bitmap.h"

class QFrame;

namespace kavrin::ui {
class ClickImage;
}

class Tfrm_move : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_move(QWidget* owner);
  ~Tfrm_move() override;

  kavrin::Bitmap ThumbImage;  // the thumbnail, built when the window is shown
  int32_t PointerX = 0;       // last mouse position in thumbnail coordinates
  int32_t PointerY = 0;

  void frm_Show();
  void img_move_MouseMove(int x, int y);
  void pnl_move_MouseMove(int x, int y);
  void img_move_MouseUp();
  void pnl_move_MouseUp();
  void frm_Deactivate();
  // Draws the view rectangle over the thumbnail and scrolls the main view to it.
  void UpdateViewRect();

  QFrame* pnl_move = nullptr;
  kavrin::ui::ClickImage* img_move = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void frm_Create();
  void CloseUp(bool redraw);
  bool shown_ = false;
  bool closing_ = false;
};

extern Tfrm_move* frm_move;
