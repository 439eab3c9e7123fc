/*
 * Wraps ShearDialog on the vertical axis, exposing its scroll bar as scr_h and setting the global
 * pointer.
 */
#include "geometry/unit_imgVarietyH.h"

Tfrm_imgVarietyH* frm_imgVarietyH = nullptr;

Tfrm_imgVarietyH::Tfrm_imgVarietyH(Tfrm_main* owner) : ShearDialog(owner, kavrin::ShearAxis::Vertical), scr_h(scr) {
  frm_imgVarietyH = this;
}

Tfrm_imgVarietyH::~Tfrm_imgVarietyH() {
  if (frm_imgVarietyH == this) frm_imgVarietyH = nullptr;
}
