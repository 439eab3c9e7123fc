// The marks and stamps dialog "マーク・スタンプ": one mark of the mark folder stamped at a corner or
// the centre of the document, optionally resized (up to 4 × the mark) and shifted, its top-left
// colour left out ("左上の色を除去する") or the whole rectangle kept ("そのまま"), drawn in its own
// colours or filled with a colour or the pattern (effects/mark.h). The shared picture, fill and
// pattern controls are those of TPictureOverlayDialog (effects/ui/picture_overlay_dialog.h).
//
// Opening: menu_effectMark_Click (EffectCallerKey "effMark"). The mark is shown at its own size in
// a 278 × 64 panel with scroll bars for a larger one, its key colour see-through while
// "左上の色を除去する" is chosen. Choosing another mark resets the size boxes to the new mark's size
// and range (1 .. 4 × the side), even while "サイズの修正" is ticked; unticking puts them back to it.
#pragma once

#include "effects/ui/picture_overlay_dialog.h"

class Tfrm_effMark : public TSizeOffsetOverlayDialog {
  Q_OBJECT
 public:
  explicit Tfrm_effMark(QWidget* owner);
  ~Tfrm_effMark() override;

  void rdo_frame_Click();  // rdo_frame1_Click, rdo_frame2_Click
  void rdo_hold_Click() { UpdateFillControls(); }
  void scr_frameWidth_Change();
  void scr_frameHeight_Change();
  void UpdateFillControls() override;

  QWidget* pnl_radio1 = nullptr;
  QRadioButton* rdo_frame1 = nullptr;
  QRadioButton* rdo_frame2 = nullptr;
  QScrollBar* scr_frameWidth = nullptr;
  QScrollBar* scr_frameHeight = nullptr;
  QRadioButton* rdo_hold = nullptr;
  QLabel* lbl_setPosition = nullptr;
  QWidget* pnl_radio3 = nullptr;
  QRadioButton* rdo_setLT = nullptr;
  QRadioButton* rdo_setLB = nullptr;
  QRadioButton* rdo_setRT = nullptr;
  QRadioButton* rdo_setRB = nullptr;
  QRadioButton* rdo_setCT = nullptr;

  int32_t FrameWidth = 0;   // the size of the mark last loaded
  int32_t FrameHeight = 0;

 protected:
  void OnPictureShow() override;
  QSize SizeReset() const override;
  void OnPictureLoaded() override;
  void ShowPicturePreview() override;
  kavrin::TColorSlot& ColorSlot() override;
  EffectJob PreparePreview(kavrin::EffectState& work) override;
  EffectJob PrepareApply(kavrin::EffectState& work) override;

 private:
  EffectJob Job(const kavrin::Bitmap* image, const kavrin::Bitmap* mask,
                std::shared_ptr<const kavrin::Bitmap> pat, int32_t w, int32_t h, int32_t ox, int32_t oy);
};

extern Tfrm_effMark* frm_effMark;
