// The PNG save options dialog "PNG保存設定": compression level, interlacing and whether the mask is
// written as the alpha channel (alpha = 255 − the mask's blue byte). OK writes the PNG file to
// SavePath. Choices are kept in the section "png" of the save-options file.
#pragma once

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class Tfrm_main;

class Tfrm_filePng : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_filePng(Tfrm_main* owner);
  ~Tfrm_filePng() override;

  int32_t Compress = 1;
  int32_t Interlace = 0;
  int32_t Alpha = 1;

  void frm_Show();
  void btn_ok_Click();
  void btn_cancel_Click();

  QCheckBox* chk_compress = nullptr;
  QCheckBox* chk_interlace = nullptr;
  QCheckBox* chk_alpha = nullptr;
  QGroupBox* grp_name = nullptr;
  QLabel* lbl_name = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  void frm_Destroy();
  Tfrm_main* main_;
  bool shown_ = false;
  bool destroyed_ = false;
};

extern Tfrm_filePng* frm_filePng;
