// The options dialog "オプション": shows the options file kav3opt.dat as it stands (not the values
// the running program read at start) and writes nine of its keys back on OK, for the next start.
// Only "saveWindow" also takes effect at once.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;

namespace kavrin::ui {
class UpDown;
}

class Tfrm_option : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_option(QWidget* owner);
  ~Tfrm_option() override;

  void frm_Show();
  void chk_susie_Click();
  void btn_susie_Click();
  void chk_autoSpace_Click();
  void scr_tabMax_Change();
  void btn_ok_Click();
  void btn_cancel_Click();

  QGroupBox* grp_pos = nullptr;
  QRadioButton* rdo_pos0 = nullptr;
  QRadioButton* rdo_pos1 = nullptr;
  QGroupBox* grp_undoMax = nullptr;
  QLineEdit* edit_undoMax = nullptr;
  kavrin::ui::UpDown* updw_undoMax = nullptr;
  QLabel* lbl_undoMax = nullptr;
  QGroupBox* grp_susie = nullptr;
  QCheckBox* chk_susie = nullptr;
  QLineEdit* edit_susie = nullptr;
  QPushButton* btn_susie = nullptr;
  QGroupBox* grp_autoSpace = nullptr;
  QCheckBox* chk_autoSpace = nullptr;
  QSlider* trk_autoSpace = nullptr;
  QLabel* lbl_autoSpace0 = nullptr;
  QLabel* lbl_autoSpace1 = nullptr;
  QGroupBox* grp_tabMax = nullptr;
  QScrollBar* scr_tabMax = nullptr;
  QLabel* lbl_tabMax = nullptr;
  QCheckBox* chk_save = nullptr;
  QCheckBox* chk_task = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void frm_Create();
  bool shown_ = false;
};

extern Tfrm_option* frm_option;
