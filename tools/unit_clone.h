// The clone-offset dialog "クローン作成" (the option bar's "クローン作成"): the clone offset
// (ToolPaintClone.Left, .Top) by numbers within ±the picture's size or by dragging a line on the
// 160-pixel preview of the shifted picture (tools/clone.h). "プレビュー" redraws the preview
// for the typed offset; OK stores the offset and rebuilds the clone source; Cancel stores nothing.
// A typed text is the offset when it is a number (kept within the range) and 0 when it is not.
//
// InstallCloneTools registers "btn_infoClone_Click".
#pragma once

#include <QDialog>
#include <QImage>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class Tfrm_main;
namespace kavrin::ui {
class ClickImage;
class UpDown;
}

class Tfrm_clone : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_clone(Tfrm_main* owner);

  void frm_Show();
  void btn_preview_Click();
  void img_view_MouseDown(int x, int y);
  void img_view_MouseMove(int x, int y);
  void img_view_MouseUp(int x, int y);
  void edit_width_Change();
  void edit_height_Change();
  void btn_ok_Click();
  void btn_cancel_Click();

  kavrin::ui::ClickImage* img_view = nullptr;
  QLineEdit* edit_width = nullptr;
  kavrin::ui::UpDown* updw_width = nullptr;
  QLineEdit* edit_height = nullptr;
  kavrin::ui::UpDown* updw_height = nullptr;
  QPushButton* btn_preview = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

 private:
  void XorLine(int x0, int y0, int x1, int y1);
  Tfrm_main& m_;
  QImage preview_;
  int32_t DragStartX = 0, DragEndX = 0, DragStartY = 0, DragEndY = 0, Dragging = 0;
};

namespace kavrin::ui {
void InstallCloneTools();
}
