// The correction dialog "色相調整": hue adjustment: six anchors map the hues 0°, 60°, ... 300°, hues between follow on straight lines.
// The frame (previews, scroll bars, tone range, mask box, settings files, apply) is
// kavrin::ui::CorrectionForm; the steps are in correction/correction.h.
//
// Opening (menu_reviseHue_Click): Tfrm_revHue d(&main); d.exec(); the dialog commits its own result.
#pragma once

#include "correction/ui/correction_form.h"

class Tfrm_revHue : public kavrin::ui::CorrectionForm {
 public:
  explicit Tfrm_revHue(QWidget* owner);
  ~Tfrm_revHue() override;
};

extern Tfrm_revHue* frm_revHue;
