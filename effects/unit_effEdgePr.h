// The edge-effect dialog "エッジ効果": 8 kinds, 41 edge and metallic filters with the dialog's own
// seven-row slider table, and the pre-processing chain before the filter (nothing after it).
// Opened by menu_effectEdgePr_Click (no key set), shown modally; it commits its own result.
#pragma once

#include "effects/ui/art_edge_dialog.h"

class Tfrm_effEdgePr : public TArtEdgeDialog {
  Q_OBJECT
 public:
  explicit Tfrm_effEdgePr(QWidget* owner);
  ~Tfrm_effEdgePr() override;
};

extern Tfrm_effEdgePr* frm_effEdgePr;
