// The art-effect dialog "芸術効果": 19 kinds, the 114 art filters of the catalogue with the
// catalogue's sliders, the pre-processing chain, and the median-and-mean step after the filter.
// Opened by menu_effectArt_Click (no key set), shown modally; it commits its own result.
#pragma once

#include "effects/ui/art_edge_dialog.h"

class Tfrm_effArt : public TArtEdgeDialog {
  Q_OBJECT
 public:
  explicit Tfrm_effArt(QWidget* owner);
  ~Tfrm_effArt() override;
};

extern Tfrm_effArt* frm_effArt;
