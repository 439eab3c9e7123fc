// The histogram view "ヒストグラム": the document's histogram (lightness, all colours or one
// channel) with the shadow, midtone and highlight shares, the count under the pointer or over a
// dragged level range, and two markers that move the tone boundaries ToneSplitLow and
// ToneSplitHigh. Counting, scale, pictures, shares and marker limits are core
// (correction/histogram.h). The view works on copies of the boundaries; 閉じる (also Enter and
// Esc) stores them and rebuilds ToneRangeWeights. It changes no pixel.
//
// Opening (menu_viewHisto_Click): Tfrm_viewHisto d(&main); d.exec().
#pragma once

#include <QDialog>
#include <array>

#include "correction/histogram.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QToolButton;
namespace kavrin::ui {
class ClickImage;
}

class Tfrm_viewHisto : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_viewHisto(QWidget* owner);
  ~Tfrm_viewHisto() override;

  void frm_Create();
  void frm_Show();
  void frm_MouseLeave();
  void cmb_range_Change();
  void pit_pic_MouseDown(int x);
  void pit_pic_MouseMove(int x);
  void pit_pic_MouseUp();
  void scr_set_Scroll();
  void img_set_MouseDown(int marker, int x);  // marker 1 (low) or 2 (high), x inside the picture
  void img_set_MouseMove(int marker, int x);
  void img_set_MouseUp();
  void btn_reset_Click();
  void btn_cancel_Click();
  void ShowLevelInfo(int level);
  void ShowToneShares();
  void PaintHistogram();

  QLabel* lbl_range = nullptr;
  QComboBox* cmb_range = nullptr;
  QFrame* bvl_pic = nullptr;
  kavrin::ui::ClickImage* pit_pic = nullptr;
  QScrollBar* scr_set = nullptr;
  kavrin::ui::ClickImage* img_set1 = nullptr;
  kavrin::ui::ClickImage* img_set2 = nullptr;
  std::array<QLabel*, 3> lbl_tone1{};  // captions: shadow, midtone, highlight
  std::array<QLabel*, 3> lbl_tone2{};  // shares
  QToolButton* btn_reset = nullptr;
  std::array<QLabel*, 3> lbl_pic1{};  // captions: pixel count, level, count
  std::array<QLabel*, 3> lbl_pic2{};  // values
  QPushButton* btn_cancel = nullptr;

  int32_t HistoChannel = kavrin::hcLightness;
  int32_t SplitLow = 85;
  int32_t SplitHigh = 170;
  int32_t HistoScale = 1;
  kavrin::HistogramCounts Histograms{};
  int32_t RangeDrag = 0;
  int32_t RangeStart = 0;
  int32_t RangeEnd = 0;
  int32_t MarkerDrag = 0;
  int32_t DragOffset = 0;
  kavrin::Bitmap Picture;  // what pit_pic shows

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override;
  void leaveEvent(QEvent* e) override;

 private:
  bool shown_ = false;
};

extern Tfrm_viewHisto* frm_viewHisto;
