// The colour chooser "色設定": picks one RGB colour for the slot the opener names in the main
// window's ColorTargetKey ("paintF", "paintB", "new", "imgExpand", ...). The opener sets the key,
// creates the dialog with itself as owner and runs it modally; OK writes the slot and the swatch
// that shows it (the main window's paint swatch with its hint, or the owner's `shp_color`).
//
//   frm_main->ColorTargetKey = "new";
//   Tfrm_color d(this);
//   d.exec();
#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace kavrin::ui {
class ClickImage;
class ColorSwatch;
class UpDown;
}  // namespace kavrin::ui

class Tfrm_color : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_color(QWidget* owner);
  ~Tfrm_color() override;

  // 1 while a handler moves other controls: the handlers those moves run then only update the
  // colour (and its HLS form) and redraw.
  int32_t Updating = 0;
  int32_t Red = 0, Green = 0, Blue = 0;
  double Hue = 0.0, Lightness = 0.0, Saturation = 0.0;
  int32_t OriginalRed = 0, OriginalGreen = 0, OriginalBlue = 0;

  // Handlers (public so that tests can drive them as a user would).
  void frm_Show();
  void img_view1_MouseDown(int x, int y);
  void img_view2_MouseDown(int x);
  void trk_view_Change();
  void shp_original_MouseDown();
  void cmb_factor_Click();
  void img_mono_MouseDown(int x);
  void trk_mono_Change();
  void img_r_MouseDown(int x);
  void img_g_MouseDown(int x);
  void img_b_MouseDown(int x);
  void trk_r_Change();
  void trk_g_Change();
  void trk_b_Change();
  void edit_r_Change();
  void edit_g_Change();
  void edit_b_Change();
  void btn_ok_Click();
  void btn_cancel_Click();
  void DrawFactorViews();
  void DrawChannelBars();

  kavrin::ui::ClickImage* img_view1 = nullptr;
  kavrin::ui::ClickImage* img_view2 = nullptr;
  QSlider* trk_view = nullptr;
  QLabel* lbl_factor = nullptr;
  QComboBox* cmb_factor = nullptr;
  QLabel* lbl_view = nullptr;
  kavrin::ui::ColorSwatch* shp_view = nullptr;
  QLabel* lbl_original = nullptr;
  kavrin::ui::ColorSwatch* shp_original = nullptr;
  QLabel* lbl_hex = nullptr;
  QLineEdit* edit_hex = nullptr;
  QLabel* lbl_mono = nullptr;
  kavrin::ui::ClickImage* img_mono = nullptr;
  QSlider* trk_mono = nullptr;
  QLabel* lbl_r = nullptr;
  QLabel* lbl_g = nullptr;
  QLabel* lbl_b = nullptr;
  kavrin::ui::ClickImage* img_r = nullptr;
  kavrin::ui::ClickImage* img_g = nullptr;
  kavrin::ui::ClickImage* img_b = nullptr;
  QSlider* trk_r = nullptr;
  QSlider* trk_g = nullptr;
  QSlider* trk_b = nullptr;
  QLineEdit* edit_r = nullptr;
  QLineEdit* edit_g = nullptr;
  QLineEdit* edit_b = nullptr;
  kavrin::ui::UpDown* updw_r = nullptr;
  kavrin::ui::UpDown* updw_g = nullptr;
  kavrin::ui::UpDown* updw_b = nullptr;
  QLabel* lbl_h = nullptr;
  QLabel* lbl_l = nullptr;
  QLabel* lbl_s = nullptr;
  QLineEdit* edit_h = nullptr;
  QLineEdit* edit_l = nullptr;
  QLineEdit* edit_s = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void frm_Create();
  void RecomputeHls();
  void ShowHlsEdits();
  // Moves the three up-downs and track bars to the colour (under Updating).
  void MoveChannelControls();
  void ChannelTrackChange(int channel);
  void ChannelEditChange(int channel);
  void SetTrackAndRun(QSlider* trk, int position, void (Tfrm_color::*change)());
  bool shown_ = false;
};

extern Tfrm_color* frm_color;
