// The pen-tip dialog "ペン先の設定" (opened by the option bar's "ペン先"): which tip (the five
// shapes, then the pictures of DataDir()/bmp/pen by the numbered-picture rule), its turn, flips,
// density, gamma, width, height and the two tablet options of the current pen tool's record.
// Show loads the record (for a code without a pen record nothing is loaded; the shape tools'
// tablet boxes are disabled); OK writes the record and rebuilds the tip through the BuildPenTip
// hook whatever the code; Cancel writes nothing. The stored tip is selected by its exact name;
// a name not in the list falls back to the number rule (n + 5 below 1000, n + L − 994 above;
// beyond the list the last item).
//
// InstallPenTools registers the painting engines (tools/stroke.h), the BuildPenTip hook (the tip
// and the option bar's preview, name and tablet markers) and "btn_infoPen_Click".
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QSlider;
class QWidget;
class Tfrm_main;
namespace kavrin::ui {
class UpDown;
}

class Tfrm_pen : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_pen(Tfrm_main* owner);

  void frm_Show();
  void list_view_Click();
  void btn_ok_Click();
  void btn_cancel_Click();
  // k: 0 density, 1 gamma, 2 width, 3 height.
  void trk_Change(int k);
  void edit_Change(int k);

  QWidget* pnl_view = nullptr;
  QLabel* img_view = nullptr;
  QScrollBar* scr_viewWidth = nullptr;
  QScrollBar* scr_viewHeight = nullptr;
  QLabel* lbl_file = nullptr;
  QListWidget* list_view = nullptr;
  QComboBox* cmb_spin = nullptr;
  QCheckBox* chk_flipH = nullptr;
  QCheckBox* chk_flipP = nullptr;
  std::array<QSlider*, 4> trk{};          // trk_thick, trk_gamma, trk_width, trk_height
  std::array<QLineEdit*, 4> edit{};       // edit_thick, ...
  std::array<kavrin::ui::UpDown*, 4> updw{};  // updw_thick, ...
  QCheckBox* chk_tabSize = nullptr;
  QCheckBox* chk_tabLevel = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

  std::string TipName;
  int PictureWidth = 0, PictureHeight = 0;

 private:
  Tfrm_main& m_;
  int lastFirstBlock_ = 0;  // L: the last number of the first block that had a file
};

namespace kavrin::ui {
void InstallPenTools();
}
