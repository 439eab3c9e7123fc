// The pattern dialog "模様の指定" (the option bar's "模様", offered for the pattern brush 1407 and
// the pattern fill 1703): which texture of DataDir()/bmp/texture (the numbered-picture rule with
// the prefix "tex"), its rate 1..1000 %, turn and flips. Show loads the current tool's record
// (for any other code nothing is loaded); the preview shows the picture as stored, with scroll
// bars when it is wider or higher than the 144-pixel panel. OK writes the record (1407 / 1703
// only) and rebuilds the pattern picture (LoadTexture) whatever the code; Cancel writes nothing.
// The stored texture is selected by its exact name; a name not in the list falls back to the
// number rule (n below 1000, n + L − 999 above, L the last number of the first block; beyond the
// list the last item). A texture that cannot be read shows the error and keeps the preview.
//
// InstallFillTools registers the five fills in the canvas engine table (run through
// RunLongOperation, rebuilding a pattern smaller than the document first), the five filter
// brushes (tools/filter_brush.h) and "btn_infoPattern_Click".
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QWidget;
class Tfrm_main;
namespace kavrin::ui {
class UpDown;
}

class Tfrm_pattern : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_pattern(Tfrm_main* owner);

  void frm_Show();
  void list_view_Click();
  void edit_rate_Change();
  void btn_ok_Click();
  void btn_cancel_Click();

  QWidget* pnl_view = nullptr;
  QLabel* img_view = nullptr;
  QScrollBar* scr_viewWidth = nullptr;
  QScrollBar* scr_viewHeight = nullptr;
  QLabel* lbl_file = nullptr;
  QListWidget* list_view = nullptr;
  QLineEdit* edit_rate = nullptr;
  kavrin::ui::UpDown* updw_rate = nullptr;
  QComboBox* cmb_spin = nullptr;
  QCheckBox* chk_flipH = nullptr;
  QCheckBox* chk_flipP = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

  std::string TextureName;

 private:
  Tfrm_main& m_;
  int lastFirstBlock_ = 0;  // L
};

namespace kavrin::ui {
void InstallFillTools();
}
