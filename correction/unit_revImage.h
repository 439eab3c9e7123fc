// The correction dialog "イメージバランス": image balance: gamma, contrast about 128 and brightness.
// The frame (previews, scroll bars, tone range, mask box, settings files, apply) is
// kavrin::ui::CorrectionForm; the steps are in correction/correction.h.
//
// Opening (menu_reviseImage_Click): Tfrm_revImage d(&main); d.exec(); the dialog commits its own result.
#pragma once

#include "correction/ui/correction_form.h"

class Tfrm_revImage : public kavrin::ui::CorrectionForm {
 public:
  explicit Tfrm_revImage(QWidget* owner);
  ~Tfrm_revImage() override;
};

extern Tfrm_revImage* frm_revImage;
