// The correction dialog "ポスタリゼーション": posterization: 1..64 levels per channel (5 at opening).
// The frame (previews, scroll bars, tone range, mask box, settings files, apply) is
// kavrin::ui::CorrectionForm; the steps are in correction/correction.h.
//
// Opening (menu_revisePost_Click): Tfrm_revPost d(&main); d.exec(); the dialog commits its own result.
#pragma once

#include "correction/ui/correction_form.h"

class Tfrm_revPost : public kavrin::ui::CorrectionForm {
 public:
  explicit Tfrm_revPost(QWidget* owner);
  ~Tfrm_revPost() override;
};

extern Tfrm_revPost* frm_revPost;
