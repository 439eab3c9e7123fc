// The filter mix dialog "フィルタ - ミックス".
//
// Two versions of the document, the base (下地) and the top (上地), each start as a copy of the
// document; "加工" replaces one with the document processed by a filter of the catalogue
// (Tfrm_effLook opened with the key "effMix0" or "effMix1"; its apply writes MixBaseImage or
// MixTopImage and has this dialog rebuild the thumbnail, also after a cancelled run), "そのまま"
// sets it back to the document. The two are mixed by a percentage ("単純な割合合成") or by a
// proportion read from a texture ("模様を利用した合成", the pattern controls and LoadTexture),
// then laid over the document through the mask (MixPictures, effects/mix.h).
//
// Opening: menu_effectMix_Click sets EffectCallerKey to "effMix0", creates the dialog with the
// main window as owner and exec()s it. The dialog registers its pattern controls for LoadTexture
// under "effMix0" and "effMix1" while it exists.
//
// Runs: 実行 and プレビュー run MixPictures on the worker thread (Tfrm_main::RunLongOperation)
// with the progress bar; they cannot be cancelled, and the dialog's buttons wait meanwhile. The
// preview shows the full-size result in a box panned by its scroll bars or by dragging; it uses a
// pattern of its own, so PatternImage (which the pattern tools paint from) changes only on 実行.
// 実行 replaces the document with one undo step; 実行 and キャンセル set EffectCallerKey to "".
// An empty texture folder leaves the texture mix unavailable (a message says so) while the
// percentage mix still works.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

#include "base/bitmap.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;

namespace kavrin::ui {
class ClickImage;
class PatternControls;
class PatternControlsRegistration;
class UpDown;
}  // namespace kavrin::ui

class Tfrm_effMix : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_effMix(QWidget* owner);
  ~Tfrm_effMix() override;

  // ---- Handlers (public so that the opener and the tests can drive the dialog) --------------
  void frm_Create();
  void frm_Show();
  void frm_Destroy();
  void btn_viewAssign0_Click() { ShowBaseOriginal(); }
  void btn_viewEffect0_Click() { ProcessBase(); }
  void btn_viewAssign1_Click() { ShowTopOriginal(); }
  void btn_viewEffect1_Click() { ProcessTop(); }
  void rdo_select0_Click();
  void rdo_select1_Click();
  void edit_percent_Change();
  void chk_patternGray_Click();
  void img_preview_MouseDown(int x, int y);
  void img_preview_MouseMove(int x, int y);
  void img_preview_MouseUp();
  void scr_previewWidth_Change();
  void scr_previewHeight_Change();
  void btn_preview_Click();
  void btn_ok_Click();
  void btn_cancel_Click();

  void ShowBaseOriginal();
  void ProcessBase();
  void ShowTopOriginal();
  void ProcessTop();
  // The mix thumbnail of the base (0) or top (1) picture rebuilt from MixBaseImage or
  // MixTopImage and placed in its bevel (the catalogue's apply calls it on the mix roads).
  void RebuildThumbnail(int which);
  // Runs the mix of the current settings on the worker thread; false when it could not run.
  bool MixPictures(kavrin::Bitmap& result, kavrin::Bitmap& pattern);
  bool Running() const { return running_; }

  // ---- Controls ----------------------------------------------------------------------------
  QLabel* lbl_view0 = nullptr;
  QFrame* bvl_view0 = nullptr;
  QLabel* img_view0 = nullptr;
  QPushButton* btn_viewAssign0 = nullptr;
  QPushButton* btn_viewEffect0 = nullptr;
  QLabel* lbl_view1 = nullptr;
  QFrame* bvl_view1 = nullptr;
  QLabel* img_view1 = nullptr;
  QPushButton* btn_viewAssign1 = nullptr;
  QPushButton* btn_viewEffect1 = nullptr;
  QFrame* bvl_line1 = nullptr;
  QFrame* bvl_line2 = nullptr;
  QWidget* pnl_radio = nullptr;
  QRadioButton* rdo_select0 = nullptr;
  QRadioButton* rdo_select1 = nullptr;
  QWidget* pnl_select = nullptr;
  QWidget* pnl_select0 = nullptr;
  QLabel* lbl_percent1 = nullptr;
  QLineEdit* edit_percent = nullptr;
  kavrin::ui::UpDown* updw_percent = nullptr;
  QLabel* lbl_percent2 = nullptr;
  QWidget* pnl_select1 = nullptr;
  std::unique_ptr<kavrin::ui::PatternControls> pattern;  // list_pattern, img_pattern, ... (Part of the texture panel)
  QFrame* bvl_pattern = nullptr;
  QCheckBox* chk_patternTurn = nullptr;
  QCheckBox* chk_patternGray = nullptr;
  QRadioButton* rdo_patternMuchR = nullptr;
  QRadioButton* rdo_patternMuchG = nullptr;
  QRadioButton* rdo_patternMuchB = nullptr;
  QLabel* lbl_preview = nullptr;
  QFrame* bvl_preview = nullptr;
  QWidget* pnl_preview = nullptr;
  kavrin::ui::ClickImage* img_preview = nullptr;
  QScrollBar* scr_previewWidth = nullptr;
  QScrollBar* scr_previewHeight = nullptr;
  QPushButton* btn_preview = nullptr;
  QCheckBox* chk_mask = nullptr;
  QLabel* lbl_mixup = nullptr;
  QComboBox* cmb_mixup = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;

  // ---- Members -----------------------------------------------------------------------------
  kavrin::Bitmap ThumbBase;  // MixBaseImage fitted into the 180 × 180 box (img_view0)
  kavrin::Bitmap ThumbTop;   // MixTopImage fitted (img_view1)
  int32_t GrabX = 0;
  int32_t GrabY = 0;
  int32_t Grabbing = 0;

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override;  // Esc: the cancel button

 private:
  void BuildControls();
  void PlaceThumbnail(QLabel* box, QFrame* bevel, const kavrin::Bitmap& thumb);
  void SetRunning(bool running);

  std::unique_ptr<kavrin::ui::PatternControlsRegistration> patternReg_;
  kavrin::Bitmap previewPattern_;  // the previews' own pattern picture
  bool shown_ = false;
  bool running_ = false;
};

extern Tfrm_effMix* frm_effMix;
