/*
 * Builds the hue dialog from the cdHue row; frm_revHue points at the newest instance.
 */
#include "correction/unit_revHue.h"

Tfrm_revHue* frm_revHue = nullptr;

Tfrm_revHue::Tfrm_revHue(QWidget* owner) : CorrectionForm(owner, kavrin::cdHue) { frm_revHue = this; }

Tfrm_revHue::~Tfrm_revHue() {
  if (frm_revHue == this) frm_revHue = nullptr;
}
