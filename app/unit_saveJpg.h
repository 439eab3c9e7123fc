// The JPEG save options dialog "JPEG保存設定": the preview frame with the JPEG quality (1 to 100)
// in place of the GIF choices. OK writes a sequential JPEG at that quality to SavePath. Choices are
// kept in the section "jpg" of the save-options file.
#pragma once

#include "app/ui/save_preview.h"

class QGroupBox;
class QLabel;
class QScrollBar;

class Tfrm_fileJpeg : public kavrin::ui::SavePreviewDialog {
  Q_OBJECT
 public:
  explicit Tfrm_fileJpeg(Tfrm_main* owner);
  ~Tfrm_fileJpeg() override;

  int32_t Quality = 90;

  void scr_percent_Change();
  void scr_percent_Scroll();

  QGroupBox* grp_percent = nullptr;
  QScrollBar* scr_percent = nullptr;
  QLabel* lbl_percent = nullptr;

 protected:
  const char* PreviewFileName() const override { return kavrin::kPreviewJpgName; }
  EncodeJob Encoder() override;
  kavrin::Bitmap DecodePreview(const std::vector<uint8_t>& bytes) override;
  void ReadOptions() override;
  void StoreOptions() override;
  void ShowOptions() override;
};

extern Tfrm_fileJpeg* frm_fileJpeg;
