// The tone curve dialog "トーンカーブ": four curves (全体, 赤色, 緑色, 青色) bent with the mouse on a
// 256 × 256 graph, one line type for all. The model, the graph picture and the mouse rules are
// core (correction/tone_curve.h); this form passes the graph's mouse events to them, shows the
// graph, the strips and the readouts, and previews at mouse down and up (not during a drag).
// The frame (previews, mask box, settings files, apply) is kavrin::ui::CorrectionForm.
//
// Opening (menu_reviseCurve_Click): Tfrm_revCurve d(&main); d.exec().
#pragma once

#include "correction/tone_curve.h"
#include "correction/ui/correction_form.h"

namespace kavrin::ui {
class ClickImage;
}

class Tfrm_revCurve : public kavrin::ui::CorrectionForm {
  Q_OBJECT
 public:
  explicit Tfrm_revCurve(QWidget* owner);
  ~Tfrm_revCurve() override;

  void pit_graph_MouseMove(int X, int Y);
  void pit_graph_MouseDown(int X, int Y);
  void pit_graph_MouseUp();
  void pit_graph_MouseLeave();
  void cmb_sort_Change();
  void cmb_range_Change();
  void btn_reset_Click() override;
  void btn_reall_Click();
  void DrawChannelBars();
  void RebuildCurve();

  void OpenSettings(const std::string& path) override;
  bool SaveSettings(const std::string& path) override;

  QFrame* bvl_graph = nullptr;
  kavrin::ui::ClickImage* pit_graph = nullptr;
  QLabel* img_out = nullptr;
  QLabel* img_in = nullptr;
  QLabel* lbl_in1 = nullptr;
  QLabel* lbl_in2 = nullptr;
  QLabel* lbl_out1 = nullptr;
  QLabel* lbl_out2 = nullptr;
  QLabel* lbl_sort = nullptr;
  QComboBox* cmb_sort = nullptr;
  QToolButton* btn_reall = nullptr;

  kavrin::ToneCurves Curves;
  kavrin::CurveEditor Editor;
  kavrin::Bitmap GraphBitmap;
  kavrin::Bitmap InStrip;
  kavrin::Bitmap OutStrip;
  int32_t CurveKind = kavrin::ckCatmullRom;
  int32_t Channel = kavrin::ccAll;

 protected:
  StepsRun MakeRun() const override;
  void ShowValues() override;
};

extern Tfrm_revCurve* frm_revCurve;
