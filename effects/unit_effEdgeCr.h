// The border creation dialog "縁取り作成": a frame picture of the edge folder stretched over the
// document (or to a given size), shifted cyclically, and filled with a solid colour or the pattern
// where it is dark (effects/edge_create.h), previewed on the thumbnail and applied with one undo
// step. The shared picture, fill and pattern controls are those of TPictureOverlayDialog
// (effects/ui/picture_overlay_dialog.h).
//
// Opening: menu_effectEdgeCr_Click (the main window sets EffectCallerKey to "effEdgeCr") creates
// the dialog with the main window as owner and exec()s it.
// Size: "サイズの修正" enables the width and height (1 .. the document's size); unticking puts
// them back to the document's size. Offset: "オフセット" enables X and Y (1 − size .. size − 1);
// the positions stay when it is unticked. The preview scales both by thumbnail over document size.
#pragma once

#include "effects/ui/picture_overlay_dialog.h"

class Tfrm_effEdgeCr : public TSizeOffsetOverlayDialog {
  Q_OBJECT
 public:
  explicit Tfrm_effEdgeCr(QWidget* owner);
  ~Tfrm_effEdgeCr() override;

 protected:
  void OnPictureShow() override;
  QSize SizeReset() const override;
  kavrin::TColorSlot& ColorSlot() override;
  EffectJob PreparePreview(kavrin::EffectState& work) override;
  EffectJob PrepareApply(kavrin::EffectState& work) override;

 private:
  EffectJob Job(const kavrin::Bitmap* image, const kavrin::Bitmap* mask, std::shared_ptr<const kavrin::Bitmap> pat,
                kavrin::FrameGeometry g);
};

extern Tfrm_effEdgeCr* frm_effEdgeCr;
