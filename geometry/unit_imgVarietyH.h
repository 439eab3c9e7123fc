// The shear dialog "せん断的変形 縦方向" (the shared window is geometry/ui/shear_dialog.h).
#pragma once

#include "geometry/ui/shear_dialog.h"

class Tfrm_imgVarietyH : public kavrin::ui::ShearDialog {
  Q_OBJECT
 public:
  explicit Tfrm_imgVarietyH(Tfrm_main* owner);
  ~Tfrm_imgVarietyH() override;

  QScrollBar* scr_h = nullptr;
};

extern Tfrm_imgVarietyH* frm_imgVarietyH;
