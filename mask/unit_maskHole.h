// The hole removal dialog "マスク内にある穴の削除": median of 4 or 8 neighbours (remembered in
// MaskHoleSort at once, also when cancelled) repeated 1..20 times; "実行" filters DocMask
// (mask/mask_hole.h) with one undo step and closes, "キャンセル" closes without change.
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kavrin::ui {
class UpDown;
}

class Tfrm_maskHole : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_maskHole(QWidget* owner);
  ~Tfrm_maskHole() override;

  void frm_Show();
  void rdo_sort_Click(QRadioButton* b);
  void edit_loop_Change();
  void btn_ok_Click();
  void btn_cancel_Click();

  std::array<QRadioButton*, 2> rdo_sort{};  // rdo_sort1, rdo_sort2
  QLabel* lbl_loop1 = nullptr;
  QLineEdit* edit_loop = nullptr;
  kavrin::ui::UpDown* updw_loop = nullptr;
  QLabel* lbl_loop2 = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void frm_Create();
  bool shown_ = false;
};

extern Tfrm_maskHole* frm_maskHole;
