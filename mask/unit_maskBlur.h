// The mask blur dialog "マスクをぼかす": weighting (remembered in MaskBlurSort at once, also when
// cancelled), reach r 2..20 and kept share t 0..100 %; "実行" blurs DocMask (mask/mask_blur.h)
// with one undo step and closes, "キャンセル" closes without change.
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

class Tfrm_maskBlur : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_maskBlur(QWidget* owner);
  ~Tfrm_maskBlur() override;

  void frm_Show();
  void rdo_sort_Click(QRadioButton* b);
  void edit_level_Change();
  void edit_trans_Change();
  void btn_ok_Click();
  void btn_cancel_Click();

  std::array<QRadioButton*, 4> rdo_sort{};  // rdo_sort1 .. rdo_sort4
  QLabel* lbl_level1 = nullptr;
  QLineEdit* edit_level = nullptr;
  kavrin::ui::UpDown* updw_level = nullptr;
  QLabel* lbl_level2 = nullptr;
  QLabel* lbl_trans1 = nullptr;
  QLineEdit* edit_trans = nullptr;
  kavrin::ui::UpDown* updw_trans = nullptr;
  QLabel* lbl_trans2 = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void frm_Create();
  bool shown_ = false;
};

extern Tfrm_maskBlur* frm_maskBlur;
