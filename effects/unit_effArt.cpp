/*
 * Art mode of the art/edge dialog, tracked through the global frm_effArt.
 */
#include "effects/unit_effArt.h"

Tfrm_effArt* frm_effArt = nullptr;

Tfrm_effArt::Tfrm_effArt(QWidget* owner) : TArtEdgeDialog(owner, kavrin::ArtEdgeDialog::Art) { frm_effArt = this; }

Tfrm_effArt::~Tfrm_effArt() {
  if (frm_effArt == this) frm_effArt = nullptr;
}
