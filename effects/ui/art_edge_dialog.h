// TArtEdgeDialog: the art-effect and edge-effect dialogs on the 180-box frame. Both pick a filter
// in two lists (kind, then filter), preset its sliders from the dialog's table, run the
// pre-processing chain ("下準備") before it and preview on a 180 × 180 window of the document
// (crop style). Tfrm_effArt (effects/unit_effArt.h) and Tfrm_effEdgePr (effects/unit_effEdgePr.h)
// only choose the dialog; everything else is here and in effects/art_edge.h.
//
// State: the main window's EffectName and EffectParams P1..P6 (art) or P1..P7 (edge) follow the
// lists and sliders at once; a run works on its own copy (so sliders moved during a run affect
// the next run only) and afterwards P1..P7 are read back from the sliders. Until a list is
// clicked the initial filter runs with the design positions of the bars.
#pragma once

#include "effects/art_edge.h"
#include "effects/ui/effect_frame_dialog.h"

class QListWidget;

class TArtEdgeDialog : public TEffectFrameDialog {
  Q_OBJECT
 public:
  TArtEdgeDialog(QWidget* owner, kavrin::ArtEdgeDialog which);

  void list_sort_Click();
  void list_one_Click();
  void scr_set_Change(int k) override;
  void scr_preGamma_Change();
  void scr_preBright_Change();
  void scr_preContrast_Change();
  // Lays out and presets the slider rows for EffectName.
  void SetupFilterSliders();
  kavrin::PreprocessSettings PreSettings() const;

  QLabel* lbl_pre = nullptr;
  QWidget* pnl_pre = nullptr;
  QCheckBox* chk_preNoise = nullptr;
  QCheckBox* chk_preSmooth = nullptr;
  QCheckBox* chk_preSharp = nullptr;
  QLabel* lbl_preGamma1 = nullptr;
  QScrollBar* scr_preGamma = nullptr;
  QLabel* lbl_preGamma2 = nullptr;
  QLabel* lbl_preBright1 = nullptr;
  QScrollBar* scr_preBright = nullptr;
  QLabel* lbl_preBright2 = nullptr;
  QLabel* lbl_preContrast1 = nullptr;
  QScrollBar* scr_preContrast = nullptr;
  QLabel* lbl_preContrast2 = nullptr;
  QLabel* lbl_sort = nullptr;
  QListWidget* list_sort = nullptr;
  QLabel* lbl_one = nullptr;
  QListWidget* list_one = nullptr;
  QFrame* shp_setName = nullptr;
  QLabel* lbl_setName = nullptr;

 protected:
  void OnShow() override;
  EffectJob PreparePreview(kavrin::EffectState& work) override;
  EffectJob PrepareApply(kavrin::EffectState& work) override;
  void AfterRun() override;

 private:
  kavrin::ArtEdgeDialog which_;
  int changedRow_[2] = {-2, -2};  // rows just made current by a press (list_sort, list_one)
};
