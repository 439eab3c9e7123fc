// The shear dialog "せん断的変形 横方向" (the shared window is geometry/ui/shear_dialog.h).
#pragma once

#include "geometry/ui/shear_dialog.h"

class Tfrm_imgVarietyW : public kavrin::ui::ShearDialog {
  Q_OBJECT
 public:
  explicit Tfrm_imgVarietyW(Tfrm_main* owner);
  ~Tfrm_imgVarietyW() override;

  QScrollBar* scr_w = nullptr;
};

extern Tfrm_imgVarietyW* frm_imgVarietyW;
