// The correction dialog "しきい値": threshold: each channel 0 or 255 against one level (128 at opening).
// The frame (previews, scroll bars, tone range, mask box, settings files, apply) is
// kavrin::ui::CorrectionForm; the steps are in correction/correction.h.
//
// Opening (menu_reviseThresh_Click): Tfrm_revThresh d(&main); d.exec(); the dialog commits its own result.
#pragma once

#include "correction/ui/correction_form.h"

class Tfrm_revThresh : public kavrin::ui::CorrectionForm {
 public:
  explicit Tfrm_revThresh(QWidget* owner);
  ~Tfrm_revThresh() override;
};

extern Tfrm_revThresh* frm_revThresh;
