/*
 * Builds the channel mix dialog from the cdMix row; frm_revMix tracks the newest instance.
 */
#include "correction/unit_revMix.h"

Tfrm_revMix* frm_revMix = nullptr;

Tfrm_revMix::Tfrm_revMix(QWidget* owner) : CorrectionForm(owner, kavrin::cdMix) { frm_revMix = this; }

Tfrm_revMix::~Tfrm_revMix() {
  if (frm_revMix == this) frm_revMix = nullptr;
}
