/*
 * Builds the posterization dialog from the cdPost row; frm_revPost tracks the newest instance.
 */
#include "correction/unit_revPost.h"

Tfrm_revPost* frm_revPost = nullptr;

Tfrm_revPost::Tfrm_revPost(QWidget* owner) : CorrectionForm(owner, kavrin::cdPost) { frm_revPost = this; }

Tfrm_revPost::~Tfrm_revPost() {
  if (frm_revPost == this) frm_revPost = nullptr;
}
