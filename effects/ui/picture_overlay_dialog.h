// TPictureOverlayDialog: what the border, marks and shape dialogs share on top of the effect frame
// (effects/ui/effect_frame_dialog.h): the picture list of a resource folder with its preview, the
// fill choice with the colour swatch and the pattern controls, "反転", the transparency box, and
// the run rules these dialogs have in common.
//
//   class Tfrm_effEdgeCr : public TPictureOverlayDialog {
//     Tfrm_effEdgeCr(QWidget* owner)
//         : TPictureOverlayDialog(owner, "縁取り作成", kEdgeCrOverlay) { ...own controls... }
//     void OnPictureShow() override { ...size and offset ranges... }
//     EffectJob PreparePreview(EffectState&) override;  // ThumbImage, PreviewPattern()
//     EffectJob PrepareApply(EffectState&) override;    // DocImage, DocumentPattern()
//   };
//
// Picture: list_frame lists NumberedPictureList(DataDir()/bmp/<folder>, prefix); choosing an item
// reads it (LoadPicture) into Picture and shows it through ShowPicturePreview (fitted into the
// panel by default; the marks dialog shows it at its own size). An empty folder or an unreadable
// first picture leaves Picture empty: a message says so and プレビュー and 実行 stay disabled. An
// unreadable later choice warns "エラーが発生しました !" and keeps the picture loaded before.
//
// Fill: rdo_color / rdo_pattern (and the marks dialog's rdo_hold) run UpdateFillControls; the
// swatch and 色設定 set ColorTargetKey to the dialog's key and open Tfrm_color, which writes the
// slot and repaints shp_color.
//
// Pattern: the pattern controls are registered for LoadTexture under the dialog's key. A preview
// builds the pattern into the dialog's own picture (PatternImage keeps the document-sized pattern
// the pattern tools paint from) and scales it into the thumbnail keeping its proportions; an apply
// builds PatternImage and uses it unscaled. The pattern is built whatever the fill kind.
//
// Timing of a preview: "処理時間" shows the run's own time plus PatternMs (building and scaling
// the pattern); the estimate is run time × document width / after-view width × document height /
// after-view height × 108 / 100 + PatternMs (integers, in that order; the run's time counted in
// microseconds and the product brought to milliseconds before PatternMs is added).
//
// Runs: the engines neither stop on the cancel flag nor test it, so a job clears the flag at its
// end and every run is shown or committed (キャンセル during a run closes the dialog after it).
// キャンセル leaves EffectCancel as it is.
// Closing by 実行 or キャンセル sets EffectCallerKey to "".
#pragma once

#include <QSize>
#include <QString>
#include <atomic>
#include <memory>
#include <string>

#include "base/bitmap.h"
#include "app/main_state.h"
#include "effects/edge_create.h"
#include "effects/ui/effect_frame_dialog.h"
#include "effects/ui/pattern_controls.h"

class QLineEdit;
class QListWidget;
class QRadioButton;

namespace kavrin::ui {
class ColorSwatch;
class PatternControlsRegistration;
class UpDown;
}  // namespace kavrin::ui

struct OverlayLayout {
  const char* caller_key;          // "effEdgeCr", "effMark", "effModel"
  const char* folder;              // "edge", "mark", "model"
  const char* prefix;              // "edge", "mark", "modl"
  const char* frame_caption;       // lbl_frame
  const char* disp_caption;        // lbl_disp
  QRect frame_panel;               // pnl_frame
  QRect frame_list;                // list_frame
  int disp_top;                    // lbl_disp
  int fill_top;                    // the row of the fill radios, the swatch and 色設定
  kavrin::ui::PatternLayout pattern;
  QPoint turn;                     // chk_patternTurn
  QRect settings;                  // bvl_set ("各種設定")
  QPoint trans;                    // updw_setTrans (the edit and labels sit left and right of it)
};

class TPictureOverlayDialog : public TEffectFrameDialog {
  Q_OBJECT
 public:
  TPictureOverlayDialog(QWidget* owner, const char* caption, const OverlayLayout& layout);
  ~TPictureOverlayDialog() override;

  void list_frame_Click();
  void rdo_color_Click() { UpdateFillControls(); }
  void rdo_pattern_Click() { UpdateFillControls(); }
  void btn_color_Click();
  void shp_color_MouseUp() { btn_color_Click(); }
  void edit_setTrans_Change();
  virtual void UpdateFillControls();

  QLabel* lbl_frame = nullptr;
  QFrame* bvl_frame = nullptr;
  QWidget* pnl_frame = nullptr;
  QLabel* img_frame = nullptr;
  QListWidget* list_frame = nullptr;
  QLabel* lbl_disp = nullptr;
  QFrame* bvl_disp = nullptr;
  QWidget* pnl_fill = nullptr;  // holds the fill radios
  QRadioButton* rdo_color = nullptr;
  QRadioButton* rdo_pattern = nullptr;
  QLabel* lbl_color = nullptr;
  kavrin::ui::ColorSwatch* shp_color = nullptr;
  QPushButton* btn_color = nullptr;
  std::unique_ptr<kavrin::ui::PatternControls> pattern;
  QCheckBox* chk_patternTurn = nullptr;
  QLabel* lbl_setTrans1 = nullptr;
  QLineEdit* edit_setTrans = nullptr;
  kavrin::ui::UpDown* updw_setTrans = nullptr;
  QLabel* lbl_setTrans2 = nullptr;

  int32_t PatternMs = 0;    // building and scaling the pattern in the last preview
  kavrin::Bitmap Picture;   // FramePicture / ShapePicture: the picture chosen in list_frame
  std::string PicturePath;  // FramePath / ShapePath
  bool PictureUsable() const { return !Picture.Empty(); }

 protected:
  void OnShow() final;
  // The dialog's own part of frm_Show, after the lists are filled and the first picture loaded.
  virtual void OnPictureShow() {}
  // After a picture was loaded (the marks dialog resets its size controls).
  virtual void OnPictureLoaded() {}
  virtual void ShowPicturePreview();
  virtual kavrin::TColorSlot& ColorSlot() = 0;
  void AfterRun() override;
  void ShowTiming(std::chrono::microseconds engine) override;
  bool CancelStopsRun() const override { return false; }
  void done(int r) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

  // The fill as the controls stand (mode, transparency, colour, turn, mask).
  kavrin::PictureFill FillFromControls();
  // LoadTexture into the dialog's own picture, scaled into the thumbnail keeping its proportions.
  std::shared_ptr<const kavrin::Bitmap> PreviewPattern();
  // LoadTexture into PatternImage (document-sized).
  const kavrin::Bitmap& DocumentPattern();
  // Refuses a run without a picture (the base shows the error and keeps the document).
  void RequirePicture() const;
  void ShowSwatch();
  QPushButton* MakeButton(const char* name, const QString& caption, int x, int y, int w, int h);
  const OverlayLayout& Overlay() const { return overlay_; }

 private:
  void BuildOverlayControls();
  void SetRunButtons();

  OverlayLayout overlay_;
  std::unique_ptr<kavrin::ui::PatternControlsRegistration> patternReg_;
  kavrin::Bitmap previewPattern_;
  int loadedRow_ = -1;
  int changedRow_ = -1;
  bool warnedEmpty_ = false;
};

// Controls of the settings group: a caption, an edit with its up-down, a unit label.
struct SpinRow {
  QLabel* caption = nullptr;
  QLineEdit* edit = nullptr;
  kavrin::ui::UpDown* updw = nullptr;
  QLabel* unit = nullptr;
};
SpinRow MakeSpinRow(QWidget* parent, const char* name, const char* caption, const char* unit, QPoint updw, int min,
                    int max, int position);
// Enables or disables the four controls of the row together.
void SetRowEnabled(const SpinRow& r, bool on);
// The edit's text as a number, or `fallback` when it is not one.
int32_t EditValue(const QLineEdit* e, int32_t fallback);

// The size and offset group of the border creation and mark dialogs: "サイズの修正" enables the
// width and height rows, "オフセット" the X and Y rows (1 − document size .. document size − 1);
// all four start disabled. A dialog builds the group with BuildSizeOffsetRows where it stands in
// its window, and says through SizeReset what the size rows go back to when "サイズの修正" is
// unticked. An edit whose text is not a number puts its row back to the document's size (size
// rows) or to 0 (offset rows).
class TSizeOffsetOverlayDialog : public TPictureOverlayDialog {
 public:
  using TPictureOverlayDialog::TPictureOverlayDialog;

  void chk_setSize_Click();
  void chk_setOffset_Click();
  void edit_setSizeWidth_Change();
  void edit_setSizeHeight_Change();
  void edit_setOffsetX_Change();
  void edit_setOffsetY_Change();

  QCheckBox* chk_setSize = nullptr;
  SpinRow setSizeWidth, setSizeHeight;
  QCheckBox* chk_setOffset = nullptr;
  SpinRow setOffsetX, setOffsetY;

 protected:
  // The size rows run 1 .. sizeMax, at `size`.
  void BuildSizeOffsetRows(QSize sizeMax, QSize size);
  virtual QSize SizeReset() const = 0;
};
