// The text dialog "文字設定" (opened modally by the option bar's "文字設定") and the installer of
// the shape, text and picking engines.
//
// Tfrm_string edits the text tool's record: text, face (an editable list of the installed fonts,
// sorted), height 1..600, spacing −250..250, angle 0..359 and 0..99 hundredths (both arrows wrap),
// weight, italic, underline, strike-out, two levels, smoothing, outline, inversion, density and
// gamma 1..200. Show loads the record when the tool is 1801. "テスト" renders the tip on a worker
// (RenderTextTip, progress per row, then (0, 0)) with the buttons locked, shows the picture in the
// draggable test area with its size, and warns when it is wider or higher than 800 px, when the
// text is empty (no render) and when the render is refused as too large. "実行" writes the record
// when the tool is 1801 (the face's list index, or the old one when the typed face is not listed)
// and rebuilds the tip on a worker (progress 20 / 99, then (0, 0)); "キャンセル" writes nothing.
//
// InstallShapeTools registers, in the canvas engine table, the shape operations, the text stamp
// and the three pickers (each ends as the tools do: RedrawKind 2, UndoRequest 2 and the window's
// CommitAndRedraw; a picker shows the swatches it changed), the BuildFontTip hook (renders
// ToolFontBrush with the installed fonts; warns when the face is not listed or the render is too
// large, keeping the previous tip) and "btn_infoString_Click".
#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "tools/text_tip.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QWidget;
class Tfrm_main;
namespace kavrin::ui {
class ClickImage;
class UpDown;
}  // namespace kavrin::ui

class Tfrm_string : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_string(Tfrm_main* owner);

  void frm_Show();
  void btn_test_Click();
  void btn_ok_Click();
  void btn_cancel_Click();
  // The controls' values as the pipeline's input.
  kavrin::TextTipInput Input() const;
  // Shows the angle read-out from the two up-downs.
  void ShowAngle();

  QPlainTextEdit* memo_text = nullptr;
  QComboBox* cmb_name = nullptr;
  QLineEdit* edit_height = nullptr;
  QLineEdit* edit_lines = nullptr;
  QLineEdit* edit_angleInt = nullptr;
  QLineEdit* edit_angleDec = nullptr;
  kavrin::ui::UpDown* updw_height = nullptr;
  kavrin::ui::UpDown* updw_lines = nullptr;
  kavrin::ui::UpDown* updw_angleInt = nullptr;
  kavrin::ui::UpDown* updw_angleDec = nullptr;
  QLabel* lbl_angleRes = nullptr;
  QCheckBox* chk_weight = nullptr;
  QCheckBox* chk_italic = nullptr;
  QCheckBox* chk_underline = nullptr;
  QCheckBox* chk_strikeOut = nullptr;
  QCheckBox* chk_thresh = nullptr;
  QCheckBox* chk_smooth = nullptr;
  QCheckBox* chk_edge = nullptr;
  QCheckBox* chk_turn = nullptr;
  QScrollBar* scr_thick = nullptr;
  QScrollBar* scr_gamma = nullptr;
  QLabel* lbl_thick = nullptr;
  QLabel* lbl_gamma = nullptr;
  QPushButton* btn_test = nullptr;
  QWidget* pnl_test = nullptr;
  kavrin::ui::ClickImage* img_test = nullptr;
  QScrollBar* scr_testWidth = nullptr;
  QScrollBar* scr_testHeight = nullptr;
  QLabel* lbl_result = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

  int DragX = 0, DragY = 0, Dragging = 0;
  kavrin::Bitmap TestImage;  // the last test picture

 private:
  void Warn(const char* text);
  Tfrm_main& m_;
  std::vector<std::string> fonts_;
};

namespace kavrin::ui {
void InstallShapeTools();
}
