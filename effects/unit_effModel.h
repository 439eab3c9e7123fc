// The shape deformation dialog "型変形": the document squeezed row by row ("横方向に処理") or column
// by column ("縦方向に処理") into the dark pixels of a shape of the model folder, turned and flipped,
// over a colour or pattern background (effects/shape_deform.h). The shared picture, fill and
// pattern controls are those of TPictureOverlayDialog (effects/ui/picture_overlay_dialog.h).
//
// Opening: menu_effectModel_Click (EffectCallerKey "effModel").
#pragma once

#include "effects/ui/picture_overlay_dialog.h"

class Tfrm_effModel : public TPictureOverlayDialog {
  Q_OBJECT
 public:
  explicit Tfrm_effModel(QWidget* owner);
  ~Tfrm_effModel() override;

  QLabel* lbl_setSpin = nullptr;
  QComboBox* cmb_setSpin = nullptr;
  QCheckBox* chk_setFlipH = nullptr;
  QCheckBox* chk_setFlipP = nullptr;
  QWidget* pnl_setRadio = nullptr;
  QRadioButton* rdo_setWidth = nullptr;
  QRadioButton* rdo_setHeight = nullptr;

 protected:
  void OnPictureShow() override;
  kavrin::TColorSlot& ColorSlot() override;
  EffectJob PreparePreview(kavrin::EffectState& work) override;
  EffectJob PrepareApply(kavrin::EffectState& work) override;

 private:
  EffectJob Job(const kavrin::Bitmap* image, const kavrin::Bitmap* mask, std::shared_ptr<const kavrin::Bitmap> pat);
};

extern Tfrm_effModel* frm_effModel;
