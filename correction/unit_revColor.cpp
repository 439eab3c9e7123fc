/*
 * Builds the colour balance dialog from the cdColor row; frm_revColor points at the newest
 * instance.
 */
#include "correction/unit_revColor.h"

Tfrm_revColor* frm_revColor = nullptr;

Tfrm_revColor::Tfrm_revColor(QWidget* owner) : CorrectionForm(owner, kavrin::cdColor) { frm_revColor = this; }

Tfrm_revColor::~Tfrm_revColor() {
  if (frm_revColor == this) frm_revColor = nullptr;
}
