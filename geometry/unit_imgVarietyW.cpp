/*
 * Wraps ShearDialog on the horizontal axis, exposing its scroll bar as scr_w and setting the
 * global pointer.
 */
#include "geometry/unit_imgVarietyW.h"

Tfrm_imgVarietyW* frm_imgVarietyW = nullptr;

Tfrm_imgVarietyW::Tfrm_imgVarietyW(Tfrm_main* owner) : ShearDialog(owner, kavrin::ShearAxis::Horizontal), scr_w(scr) {
  frm_imgVarietyW = this;
}

Tfrm_imgVarietyW::~Tfrm_imgVarietyW() {
  if (frm_imgVarietyW == this) frm_imgVarietyW = nullptr;
}
