// The correction dialog "カラーバランス": colour balance: red, green and blue shifts, then hue, lightness and saturation in HLS.
// The frame (previews, scroll bars, tone range, mask box, settings files, apply) is
// kavrin::ui::CorrectionForm; the steps are in correction/correction.h.
//
// Opening (menu_reviseColor_Click): Tfrm_revColor d(&main); d.exec(); the dialog commits its own result.
#pragma once

#include "correction/ui/correction_form.h"

class Tfrm_revColor : public kavrin::ui::CorrectionForm {
 public:
  explicit Tfrm_revColor(QWidget* owner);
  ~Tfrm_revColor() override;
};

extern Tfrm_revColor* frm_revColor;
