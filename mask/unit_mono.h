// The mask grey picker "色設定": edits one grey level 0..255 of the mask swatches. The opener sets
// the main window's ColorTargetKey to "maskF" (ColorMaskF) or "maskB" (ColorMaskB), creates the
// dialog with the main window as owner and runs it modally; "実行" writes the level, the swatch's
// grey and its hint, "キャンセル" changes nothing.
#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace kavrin::ui {
class ClickImage;
class ColorSwatch;
class UpDown;
}  // namespace kavrin::ui

class Tfrm_mono : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_mono(QWidget* owner);
  ~Tfrm_mono() override;

  int32_t Mono = 0;          // the grey being chosen
  int32_t OriginalMono = 0;  // the grey at opening

  void frm_Show();
  void trk_mono_Change();
  void edit_mono_Change();
  void shp_original_MouseDown();
  void btn_ok_Click();
  void btn_cancel_Click();

  QLabel* lbl_view = nullptr;
  kavrin::ui::ColorSwatch* shp_view = nullptr;
  QLabel* lbl_original = nullptr;
  kavrin::ui::ColorSwatch* shp_original = nullptr;
  QLabel* lbl_hex = nullptr;
  QLineEdit* edit_hex = nullptr;
  kavrin::ui::ClickImage* img_mono = nullptr;
  QLabel* lbl_mono = nullptr;
  QSlider* trk_mono = nullptr;
  QLineEdit* edit_mono = nullptr;
  kavrin::ui::UpDown* updw_mono = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void frm_Create();
  // shp_view and edit_hex show Mono.
  void ShowMono();
  bool shown_ = false;
};

extern Tfrm_mono* frm_mono;
