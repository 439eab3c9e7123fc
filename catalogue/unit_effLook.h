// The filter catalogue dialog "フィルタ - 一覧".
//
// The user picks a category (list_part), a kind (list_sort) and a filter (list_one), sets the
// filter's sliders, previews it on a 180 × 180 window of the document (or on the thumbnail for
// the whole-image filters) and applies it to the document with a mix method and, optionally,
// the selection mask. The dialog reads and writes the main window's state through frm_main
// (DocImage, DocMask, EffectName, EffectParams, EffectCancel, EffectCallerKey, ...).
//
// Opening: set frm_main->EffectCallerKey ("effLook" from the Effect menu, "effMix0"/"effMix1"
// from the filter mix), create the dialog with the opener as owner and exec() it. On "effLook"
// the apply ends with one undo step; on the mix keys the result goes to MixBaseImage or
// MixTopImage and the opener rebuilds its thumbnail (FitMixThumbnail, catalogue/effect_apply.h).
//
// Runs: the filter runs on a worker thread (Tfrm_main::RunLongOperation) on its own copy of the
// effect state, so the lists and sliders stay live and can change EffectName and EffectParams
// meanwhile; only btn_view and btn_ok are disabled. Cancel sets EffectCancel and the run's cancel
// request (EffectState::RequestCancel), so it stops the run at whatever stage it has reached:
// the worker's copies of the document, the dispatcher's clearing of the flag or the filter. A
// Cancel pressed during a run closes the dialog once the run has stopped. After every run
// P1..P18 are read back from the sliders, so the next run uses what the sliders show.
#pragma once

#include <QDialog>
#include <chrono>
#include <array>
#include <cstdint>
#include <functional>

#include "base/bitmap.h"
#include "catalogue/dispatcher.h"
#include "base/work_memory.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class QWidget;

namespace kavrin {
struct EffectState;
}

class Tfrm_effLook : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_effLook(QWidget* owner);
  ~Tfrm_effLook() override;

  // ---- Handlers (public so that the openers and the tests can drive the dialog) -------------
  void frm_Create();
  void frm_Show();
  void frm_MouseWheel(int wheelDelta);
  void list_part_Click();
  void list_sort_Click();
  void list_one_Click();
  void scr_set_Change(int k);  // scr_set01_Change .. scr_set18_Change, k = 1 .. 18
  void scr_setH_Change();
  void pnl_set1_MouseDown();
  void img_viewBefore_MouseDown(int x, int y);
  void btn_view_Click();
  void btn_ok_Click();
  void btn_cancel_Click();

  // Lays out and presets the sliders of the filter that EffectName names.
  void SetupFilterSliders();
  // The before view: ThumbImage with the inverted frame of the preview window.
  void DrawPreviewFrame();
  // Runs EffectName on EffectImage / EffectSource / EffectMask off the ui thread (PreviewRun
  // decides whether a whole-image filter runs on the thumbnail). Afterwards the three pictures
  // hold the run's result, EffectCancel is 1 when it was cancelled, and P1..P18 are the
  // sliders' positions again.
  // With whole_document the worker itself copies the document into the run's pictures first and
  // blends the result over it afterwards (with `mode` and `use_mask`), so a large picture's copies
  // and blend do not hold up the window; a Cancel during the copies stops them (EffectCancel
  // 1, status Ran: the callers take their cancelled road), and a cancelled result is not blended.
  struct WholeDocumentRun {
    int mode = 0;
    bool use_mask = false;
  };
  kavrin::FilterRunStatus RunFilter(const WholeDocumentRun* whole_document = nullptr);
  // True while a filter runs.
  bool Running() const { return running_ != nullptr; }

  // ---- Controls ----------------------------------------------------------------------------
  QLabel* lbl_viewBefore = nullptr;
  QFrame* bvl_viewBefore = nullptr;
  QLabel* img_viewBefore = nullptr;
  QLabel* lbl_viewAfter = nullptr;
  QFrame* bvl_viewAfter = nullptr;
  QLabel* img_viewAfter = nullptr;
  QPushButton* btn_view = nullptr;
  QLabel* lbl_viewGet1 = nullptr;
  QLabel* lbl_viewGet2 = nullptr;
  QFrame* bvl_line1 = nullptr;
  QFrame* bvl_line2 = nullptr;
  QCheckBox* chk_mask = nullptr;
  QLabel* lbl_part = nullptr;
  QListWidget* list_part = nullptr;
  QLabel* img_arrow1 = nullptr;
  QLabel* lbl_sort = nullptr;
  QListWidget* list_sort = nullptr;
  QLabel* img_arrow2 = nullptr;
  QLabel* lbl_one = nullptr;
  QListWidget* list_one = nullptr;
  QLabel* img_arrow3 = nullptr;
  QLabel* lbl_set = nullptr;
  QFrame* bvl_set = nullptr;
  QWidget* pnl_set0 = nullptr;
  QWidget* pnl_set1 = nullptr;
  QFrame* shp_setName = nullptr;
  QLabel* lbl_setName = nullptr;
  std::array<QLabel*, 18> lbl_set1{};     // lbl_set1_01 .. lbl_set1_18 (captions)
  std::array<QLabel*, 18> lbl_set2{};     // lbl_set2_01 .. lbl_set2_18 (values)
  std::array<QScrollBar*, 18> scr_set{};  // scr_set01 .. scr_set18
  QScrollBar* scr_setH = nullptr;
  QLabel* lbl_mixup = nullptr;
  QComboBox* cmb_mixup = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

  // ---- Members -----------------------------------------------------------------------------
  kavrin::Bitmap ThumbImage;  // the document fitted into the 180 × 180 before view
  kavrin::Bitmap ThumbMask;   // its mask, same size
  int32_t PreviewPointX = 0;  // centre of the preview window, thumbnail pixels
  int32_t PreviewPointY = 0;
  int32_t ElapsedMs = 0;   // preview time, then the whole-image estimate
  // The last run's filter on the worker thread (with the preview's blend, the time the preview
  // shows and scales): the crop and the dialog's own drawing are not counted.
  std::chrono::microseconds EngineTime{0};
  int32_t PreviewRun = 0;  // 1 while the preview runs a filter, 0 for the apply

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void reject() override;  // Esc: the cancel button

 private:
  void BuildControls();
  void ShowAfterPicture(const kavrin::Bitmap& picture);
  void ClearAfterView();
  void WarnError();
  void FinishPending();
  bool UseMask() const;

  kavrin::EffectState* running_ = nullptr;  // the state of the run under way
  int pendingResult_ = 0;                   // a close asked for during a run (2 = Cancel)
  bool shown_ = false;
  int changedRow_[3] = {-2, -2, -2};  // rows just made current by a press (lists 0..2)
  kavrin::ScopedWorkMemory keepWorkMemory_;  // work buffers reused by the runs while it is open
};

extern Tfrm_effLook* frm_effLook;

// The filter mix's thumbnails: the open mix dialog installs a rebuild that the apply calls after
// the "effMix0" (0, base) and "effMix1" (1, top) roads, also when the run was cancelled; an
// empty function removes it.
void SetMixThumbnailRebuild(std::function<void(int which)> rebuild);
