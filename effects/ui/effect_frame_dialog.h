// TEffectFrameDialog: the Qt base of every 180-box effect dialog (art, edge, ripple, motion blur,
// radial blur, JPEG noise, border, marks, shape, and the parts the filter mix shares).
//
// It owns the common window (before and after views in their bevels, "プレビュー" with the two
// timing labels, "マスクを考慮する", "混合方法 :" with the 37 mix methods, "実行", "キャンセル", the
// settings frame with a scrolled slider panel and its wheel) and the protocol of a run:
//
//   preview  btn_view and btn_ok disabled, EffectCancel := 0; PreparePreview fills a private
//            EffectState and returns the job; the job runs on the worker thread
//            (Tfrm_main::RunLongOperation, the progress bar moves, Cancel stays live); when the
//            run was not cancelled the after view shows work.EffectImage, centred in its bevel;
//            ShowTiming ("処理時間 …m/s", "全体で約 …m/s"; no estimate while the after view is
//            empty); ReportProgress(0, 0); buttons enabled; AfterRun().
//            The time is the job's own (EngineTime), its row bands' work counted as shared by
//            the threads the apply will use (catalogue/thumbnail.h, TimePreview): 180 rows gain
//            little from more threads, a photograph's rows share them well. The set-up in
//            PreparePreview (a crop, a texture built at the document's size) is not timed, so
//            the estimate does not scale it up.
//   apply    buttons disabled, EffectCancel := 0; PrepareApply + job on the worker thread as
//            above; CommitDialogResult: when not cancelled work.EffectImage replaces DocImage;
//            in every case UpdateImageSize(1, 0, 0), RefreshMaskState, RedrawKind 0,
//            UndoRequest 2, CommitAndRedraw (one undo step, also after a cancel),
//            ReportProgress(0, 0); the dialog closes with result 1.
//   cancel   EffectCancel := 1 (also in the running job's state, as its cancel request, which a
//            dispatcher in the job cannot clear: EffectState::RequestCancel; not in the dialogs
//            whose runs cannot be stopped, CancelStopsRun); idle: close with result 2 and commit nothing;
//            during a run: close once the job has stopped. A close request from the window
//            system (the title bar, Alt+F4) is a Cancel, also during a run.
//   error    an exception from Prepare or the job: buttons enabled again, the document kept,
//            "エラーが発生しました !" shown; the dialog stays open.
// Whether a run was cancelled is the job state's EffectCancel after the job. A job may clear it
// (the art, edge and painting dispatchers do, through EffectState::ClearCancel), but never a
// Cancel the user gave: that run stops, whichever step it had reached.
//
// The job runs off the ui thread: it must not touch a widget or the main window. Read every
// control in Prepare and capture the values; the job may read DocImage / DocMask by reference
// (the document does not change while a run holds the runner).
//
// How a dialog derives from it (effects/unit_effRadial.cpp is a complete one):
//
//   class Tfrm_effRadial : public TEffectFrameDialog {
//    public:
//     explicit Tfrm_effRadial(QWidget* owner)
//         : TEffectFrameDialog(owner, "放射ぼかし", EffectFrameLayout{PreviewStyle::Thumbnail,
//                              QRect(212, 24, 400, 404), 9, "scr_set"}) {
//       AddToneRange(332);                          // lbl_range / cmb_range, if the dialog has one
//       SetPanelHeight(400);                        // pnl_set1; the bar scrolls when it is taller
//     }
//    protected:
//     void OnShow() override {                      // after the common part of frm_Show
//       SetRow(3, "放射線の精度 :", 1, 500, 100, 76); // caption, min, max, position, row top
//       ...
//     }
//     EffectJob PreparePreview(kavrin::EffectState& work) override {
//       RadialParams p = ...read the sliders...;
//       kavrin::PixelFinish f = FinishFromControls();   // mix mode, mask, tone range
//       const kavrin::Bitmap* src = &ThumbImage;  const kavrin::Bitmap* mask = &ThumbMask;
//       return [p, f, src, mask](kavrin::EffectState& st) {
//         st.EffectImage = RadialBlur(*src, *mask, p, f, kavrin::ControlOf(st));
//       };
//     }
//     EffectJob PrepareApply(kavrin::EffectState& work) override { ...the same on DocImage... }
//   };
//
// A dialog that runs catalogue filters puts its input into `work` (CropInput, or copies) and
// lets the job work on st.EffectImage in place (effects/ui/art_edge_dialog.cpp).
//
// Crop-style dialogs (PreviewStyle::Crop) get PreviewPointX/Y, the inverted frame on the before
// view (DrawPreviewFrame) and CropInput(work) (the 180 × 180 window of the document); point
// dialogs override img_viewBefore_MouseDown / MouseMove / MouseUp and draw their own marks with
// ShowBeforePicture. Slider rows: scr_set_Change(k) writes the value label ("%i"); override it to
// write a parameter too (call the base first).
#pragma once

#include <QDialog>
#include <QRect>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/effect_state.h"
#include "catalogue/slider_layout.h"
#include "effects/effect_frame.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

enum class PreviewStyle {
  Crop,       // the preview runs on a 180 × 180 window of the document around PreviewPointX/Y
  Thumbnail,  // the preview runs on ThumbImage / ThumbMask
};

struct EffectFrameLayout {
  PreviewStyle style = PreviewStyle::Crop;
  QRect settings{212, 24, 400, 456};  // bvl_set; lbl_set sits 16 above it, pnl_set0 2 inside
  int rows = 0;                        // slider rows scr_set01 ..
  const char* panel_bar = "scr_set";   // object name of the panel's vertical scroll bar
};

using EffectJob = std::function<void(kavrin::EffectState&)>;

class TEffectFrameDialog : public QDialog {
  Q_OBJECT
 public:
  TEffectFrameDialog(QWidget* owner, const char* caption, const EffectFrameLayout& layout);
  ~TEffectFrameDialog() override;

  // ---- Handlers (public so that the openers and the tests can drive the dialog) -------------
  void frm_Create();
  void frm_Show();
  void frm_MouseWheel(int wheelDelta);
  void pnl_set1_MouseDown();
  void scr_setH_Change();
  virtual void scr_set_Change(int k);  // scr_set01_Change .. ; k = 1 .. rows
  virtual void img_viewBefore_MouseDown(int x, int y, Qt::MouseButton button);
  virtual void img_viewBefore_MouseMove(int x, int y, Qt::MouseButtons buttons);
  virtual void img_viewBefore_MouseUp(int x, int y, Qt::MouseButton button);
  void btn_view_Click();
  void btn_ok_Click();
  void btn_cancel_Click();

  // Crop style: ThumbImage with the inverted frame of the preview window.
  void DrawPreviewFrame();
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
  QLabel* lbl_mixup = nullptr;
  QComboBox* cmb_mixup = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;
  QLabel* lbl_set = nullptr;
  QFrame* bvl_set = nullptr;
  QWidget* pnl_set0 = nullptr;
  QWidget* pnl_set1 = nullptr;
  QScrollBar* scr_setH = nullptr;       // the panel's vertical bar ("scr_set" in most dialogs)
  std::vector<QLabel*> lbl_set1;        // lbl_set1_01 .. (captions)
  std::vector<QLabel*> lbl_set2;        // lbl_set2_01 .. (values, right-aligned)
  std::vector<QScrollBar*> scr_set;     // scr_set01 ..

  // ---- Members -----------------------------------------------------------------------------
  kavrin::Bitmap ThumbImage;  // the document fitted into the 180 × 180 box
  kavrin::Bitmap ThumbMask;   // its mask, same size
  int32_t PreviewPointX = 0;  // crop style: centre of the preview window, thumbnail pixels
  int32_t PreviewPointY = 0;
  int32_t ElapsedMs = 0;      // preview time, then the whole-image estimate
  std::chrono::microseconds EngineTime{0};  // the last preview's job, as the apply's threads take it
  QLabel* lbl_range = nullptr;     // dialogs with a tone range (AddToneRange)
  QComboBox* cmb_range = nullptr;
  std::atomic<int32_t> ToneRange{0};
  void cmb_range_Change();
  // The tail of a pixel as the controls stand: mix mode, mask, tone range; `alpha` (R, G, B
  // shares) is set by the job from its own copy.
  kavrin::PixelFinish FinishFromControls();

 protected:
  // The dialog's own part of frm_Show (sliders, lists, points); ThumbImage is ready.
  virtual void OnShow() {}
  // Fill `work` (images, parameters) on the ui thread and return the job for the worker thread.
  // The job leaves the finished picture (blended) in EffectImage.
  virtual EffectJob PreparePreview(kavrin::EffectState& work) = 0;
  virtual EffectJob PrepareApply(kavrin::EffectState& work) = 0;
  // After every preview or apply run, on the ui thread (the art and edge dialogs re-read P1..P7
  // from their sliders here).
  virtual void AfterRun() {}
  // The timing labels after a preview whose job took `engine`: its milliseconds and the
  // whole-image estimate (none while the after view is empty).
  virtual void ShowTiming(std::chrono::microseconds engine);
  // Whether キャンセル (and Esc, and a close request) sets EffectCancel and so stops a run. The
  // picture-overlay dialogs' runs cannot be stopped: their Cancel only closes, after the run.
  virtual bool CancelStopsRun() const { return true; }

  // Slider rows: row k's caption, range, position and top (labels at top, bar at top + 16). The
  // change handler runs when the position changes (as a scroll bar does); the value label keeps
  // its text ("0") otherwise.
  void SetRow(int k, const QString& caption, int min, int max, int position, int top);
  // lbl_range "色調範囲 :" and cmb_range ("全体", "ハイライト", "中間色", "陰影") in the panel at
  // `top`; cmb_range_Change keeps ToneRange, which a running job re-reads before every row.
  void AddToneRange(int top);
  // The panel's height; the bar scrolls it when it is taller than pnl_set0.
  void SetPanelHeight(int height);
  // Lays out every row from a table entry (rows it does not name go to top -200, range 0..1,
  // position 0), the panel height and the bar; the change handlers run for every row.
  void ApplySliderLayout(const kavrin::SliderPanelLayout& panel);

  // The crop of the document the preview runs on (crop style), with EffectSource a copy.
  void CropInput(kavrin::EffectState& work);
  int MixMode() const;   // the index of the item cmb_mixup shows (-1 for typed text)
  bool UseMask() const;  // chk_mask ticked and the document has a mask
  void ShowBeforePicture(const kavrin::Bitmap& picture);
  void ClearAfterView();
  const EffectFrameLayout& Layout() const { return layout_; }

  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void reject() override;  // Esc: the cancel button

 private:
  void BuildControls();
  void BuildSliderRows();
  // Runs the job off the ui thread; afterwards EffectCancel holds the job's flag, and after a
  // preview EngineTime its time as the apply's threads would take it.
  void RunJob(kavrin::EffectState& work, const EffectJob& job, bool preview);
  void ShowAfterPicture(const kavrin::Bitmap& picture);

  void WarnError();
  void FinishPending();

  EffectFrameLayout layout_;
  kavrin::EffectState* running_ = nullptr;
  int pendingResult_ = 0;
  bool shown_ = false;
};
