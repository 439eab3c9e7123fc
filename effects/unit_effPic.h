// The painting-effect dialog "絵画効果": an outline drawn by one of six kinds ("輪郭部分"), the
// picture cleaned and painted by one of the 114 art filters ("平坦部分"), the outline mixed over
// it (cmb_mix1) and a texture laid over both ("画材", cmb_mix2 at 75..99 %); the result is blended
// into the document by the frame's mix method and mask. Preview on a 180 × 180 crop, apply on the
// whole document (effects/painting.h holds the sequence).
//
// Opened by menu_effectPic_Click with EffectCallerKey "effPic", under which the dialog's pattern
// controls are registered for LoadTexture; the key is "" again when the dialog closes (OK or
// Cancel). A run works on a private copy of the effect state on the worker thread; the texture is
// built on the ui thread before the run. With no readable texture the texture mix is skipped and
// the dialog says so once.
#pragma once

#include <memory>
#include <string>

#include "base/bitmap.h"
#include "effects/painting.h"
#include "effects/ui/effect_frame_dialog.h"

class QListWidget;
class QLineEdit;

namespace kavrin::ui {
class PatternControls;
class PatternControlsRegistration;
class UpDown;
}  // namespace kavrin::ui

class Tfrm_effPic : public TEffectFrameDialog {
  Q_OBJECT
 public:
  explicit Tfrm_effPic(QWidget* owner);
  ~Tfrm_effPic() override;

  void list_line_Click();
  void scr_line_Change(int k);  // scr_line01_Change .. scr_line03_Change
  void SetupLineSliders();
  void list_sort_Click();
  void list_one_Click();
  void scr_set_Change(int k) override;
  void SetupFilterSliders();
  // The sequence's settings as the controls stand (apply: with the median-and-mean step).
  kavrin::PaintingSettings Settings(bool apply) const;
  void done(int r) override;  // clears EffectCallerKey on OK and Cancel

  std::string OutlineKind;

  QLabel* lbl_line = nullptr;
  QFrame* pnl_line = nullptr;
  QListWidget* list_line = nullptr;
  QFrame* shp_lineName = nullptr;
  QLabel* lbl_lineName = nullptr;
  QLabel* lbl_line1[3] = {};  // lbl_line1_01 .. 03
  QScrollBar* scr_line[3] = {};  // scr_line01 .. 03
  QLabel* lbl_line2[3] = {};  // lbl_line2_01 .. 03
  QLabel* lbl_sort2 = nullptr;
  QComboBox* cmb_mix1 = nullptr;
  QLabel* lbl_sort1 = nullptr;
  QFrame* bvl_flat = nullptr;
  QWidget* pnl_pre = nullptr;
  QCheckBox* chk_preNoise = nullptr;
  QCheckBox* chk_preSmooth = nullptr;
  QCheckBox* chk_preSharp = nullptr;
  QListWidget* list_sort = nullptr;
  QListWidget* list_one = nullptr;
  QFrame* shp_setName = nullptr;
  QLabel* lbl_setName = nullptr;
  QLabel* lbl_draw1 = nullptr;
  QFrame* bvl_draw = nullptr;
  QWidget* pnl_draw = nullptr;
  std::unique_ptr<kavrin::ui::PatternControls> pattern;
  QCheckBox* chk_patternTurn = nullptr;  // kept for the layout; no step reads it
  QCheckBox* chk_patternGray = nullptr;
  QLabel* lbl_draw2 = nullptr;
  QComboBox* cmb_mix2 = nullptr;
  QLabel* lbl_draw3 = nullptr;
  QLineEdit* edt_mix2 = nullptr;
  kavrin::ui::UpDown* updw_mix2 = nullptr;

 protected:
  void OnShow() override;
  EffectJob PreparePreview(kavrin::EffectState& work) override;
  EffectJob PrepareApply(kavrin::EffectState& work) override;
  void AfterRun() override;

 private:
  // Builds the texture into `target` through LoadTexture; nullptr (and a note, once) when there
  // is no readable texture.
  const kavrin::Bitmap* PrepareTexture(kavrin::Bitmap& target, int texture_mix);

  std::unique_ptr<kavrin::ui::PatternControlsRegistration> patternReg_;
  kavrin::Bitmap previewPattern_;
  bool textureNoteShown_ = false;
  int changedRow_[3] = {-2, -2, -2};  // rows just made current by a press (line, sort, one)
};

extern Tfrm_effPic* frm_effPic;
