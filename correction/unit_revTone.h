// The tone balance dialog "トーンバランス": per channel (全体, 赤色, 緑色, 青色) an input range
// stretched onto an output range, set with four edits or by dragging two markers along the
// document's histogram. The level function, the histogram and its picture are core
// (correction/tone_levels.h, correction/histogram.h); the frame is kavrin::ui::CorrectionForm.
//
// The edits: a typed or stepped value is taken at once (non-numbers count as 0, the up-downs
// keep 0..255, the input minimum stays below the input maximum of the shown channel) and the
// preview follows. A marker drag inverts the two marker columns on the histogram while it moves
// and hands its value to the edit at mouse up. A channel switch, Open and the resets set the
// edits from the stored levels with the bounds widened to 0..255 first, so no stored level is
// changed by the previous channel's bounds.
//
// Opening (menu_reviseTone_Click): Tfrm_revTone d(&main); d.exec().
#pragma once

#include <array>

#include "correction/histogram.h"
#include "correction/tone_levels.h"
#include "correction/ui/correction_form.h"

class QLineEdit;
namespace kavrin::ui {
class ClickImage;
class UpDown;
}  // namespace kavrin::ui

class Tfrm_revTone : public kavrin::ui::CorrectionForm {
  Q_OBJECT
 public:
  explicit Tfrm_revTone(QWidget* owner);
  ~Tfrm_revTone() override;

  // Edits 0 inMin, 1 inMax, 2 outMin, 3 outMax.
  void edit_Change(int which);
  void cmb_range_Change();
  void scr_set_Scroll();
  void pit_histo_MouseDown(int X);
  void pit_histo_MouseMove(int X);
  void pit_histo_MouseUp();
  void img_set_MouseDown(int marker, int x);  // marker 1 or 2, x inside the picture
  void img_set_MouseMove(int marker, int x);
  void img_set_MouseUp(int marker);
  void btn_reset_Click() override;
  void btn_reall_Click();
  void DrawHistogram();
  void PaintHistogram();

  void OpenSettings(const std::string& path) override;
  bool SaveSettings(const std::string& path) override;

  QLabel* lbl_histo = nullptr;
  QFrame* bvl_histo = nullptr;
  kavrin::ui::ClickImage* pit_histo = nullptr;
  QScrollBar* scr_set_histo = nullptr;  // scr_set of the dialog
  kavrin::ui::ClickImage* img_set1 = nullptr;
  kavrin::ui::ClickImage* img_set2 = nullptr;
  std::array<QLabel*, 4> lbl_edit{};           // lbl_inMin, lbl_inMax, lbl_outMin, lbl_outMax
  std::array<QLineEdit*, 4> edit{};            // edit_inMin, edit_inMax, edit_outMin, edit_outMax
  std::array<kavrin::ui::UpDown*, 4> updw{};   // updw_inMin ..
  QToolButton* btn_reall = nullptr;

  kavrin::ToneLevels Levels;
  kavrin::HistogramCounts Histograms{};
  kavrin::Bitmap HistoBitmap;
  kavrin::Bitmap ShownHisto;  // what pit_histo shows (with the marker lines)
  int32_t HistoScale = 1;
  int32_t Channel = 0;
  int32_t ControlsLocked = 0;
  int32_t DragOffset = 0;
  int32_t HistoDrag = 0;
  int32_t MarkerDrag = 0;
  int32_t InMinUpper = 255;  // the input edits' bounds against each other
  int32_t InMaxLower = 0;

 protected:
  StepsRun MakeRun() const override;
  void ShowValues() override;

 private:
  void SetEditsFromLevels();
  void MoveMarkers();
  int32_t& Value(int which);
  void MoveMarker(int marker, int32_t left);  // with the column inversions of a drag
};

extern Tfrm_revTone* frm_revTone;
