/*
 * Makes the Edge variant of the shared art/edge dialog and points frm_effEdgePr at it.
 */
#include "effects/unit_effEdgePr.h"

Tfrm_effEdgePr* frm_effEdgePr = nullptr;

Tfrm_effEdgePr::Tfrm_effEdgePr(QWidget* owner) : TArtEdgeDialog(owner, kavrin::ArtEdgeDialog::Edge) {
  frm_effEdgePr = this;
}

Tfrm_effEdgePr::~Tfrm_effEdgePr() {
  if (frm_effEdgePr == this) frm_effEdgePr = nullptr;
}
