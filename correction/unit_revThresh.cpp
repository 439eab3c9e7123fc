/*
 * Builds the threshold dialog from the cdThresh row; frm_revThresh points at the newest instance.
 */
#include "correction/unit_revThresh.h"

Tfrm_revThresh* frm_revThresh = nullptr;

Tfrm_revThresh::Tfrm_revThresh(QWidget* owner) : CorrectionForm(owner, kavrin::cdThresh) { frm_revThresh = this; }

Tfrm_revThresh::~Tfrm_revThresh() {
  if (frm_revThresh == this) frm_revThresh = nullptr;
}
