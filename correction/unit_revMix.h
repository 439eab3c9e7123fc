// The correction dialog "チャンネルミックス": channel mix: a rate per channel, then an overall rate.
// The frame (previews, scroll bars, tone range, mask box, settings files, apply) is
// kavrin::ui::CorrectionForm; the steps are in correction/correction.h.
//
// Opening (menu_reviseMix_Click): Tfrm_revMix d(&main); d.exec(); the dialog commits its own result.
#pragma once

#include "correction/ui/correction_form.h"

class Tfrm_revMix : public kavrin::ui::CorrectionForm {
 public:
  explicit Tfrm_revMix(QWidget* owner);
  ~Tfrm_revMix() override;
};

extern Tfrm_revMix* frm_revMix;
