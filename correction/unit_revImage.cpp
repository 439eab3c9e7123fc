/*
 * Builds the image balance dialog from the cdImage row; frm_revImage tracks the newest instance.
 */
#include "correction/unit_revImage.h"

Tfrm_revImage* frm_revImage = nullptr;

Tfrm_revImage::Tfrm_revImage(QWidget* owner) : CorrectionForm(owner, kavrin::cdImage) { frm_revImage = this; }

Tfrm_revImage::~Tfrm_revImage() {
  if (frm_revImage == this) frm_revImage = nullptr;
}
