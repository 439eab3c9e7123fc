// The GIF save options dialog "GIF保存設定": the preview frame with the dithering method of the
// colour reduction and a transparent colour taken from one pixel. OK writes the GIF file to
// SavePath. Choices are kept in the section "gif" of the save-options file.
#pragma once

#include <array>

#include "app/ui/save_preview.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

class Tfrm_fileGif : public kavrin::ui::SavePreviewDialog {
  Q_OBJECT
 public:
  explicit Tfrm_fileGif(Tfrm_main* owner);
  ~Tfrm_fileGif() override;

  int32_t DitherIndex = 2;
  int32_t UseTransparent = 0;

  void rdo_dither_Click(int index);
  void chk_trans_Click();
  // The writer's options from the members and the two point edits.
  kavrin::GifWriteOptions WriteOptions() const;

  QGroupBox* grp_dither = nullptr;
  std::array<QRadioButton*, 7> rdo_dither{};  // rdo_dither1 .. rdo_dither7
  QGroupBox* grp_trans = nullptr;
  QCheckBox* chk_trans = nullptr;
  QLabel* lbl_trans1 = nullptr;
  QSpinBox* edit_transX = nullptr;  // the edit and its up-down
  QLabel* lbl_trans2 = nullptr;
  QSpinBox* edit_transY = nullptr;

 protected:
  const char* PreviewFileName() const override { return kavrin::kPreviewGifName; }
  EncodeJob Encoder() override;
  kavrin::Bitmap DecodePreview(const std::vector<uint8_t>& bytes) override;
  void ReadOptions() override;
  void StoreOptions() override;
  void ShowOptions() override;

 private:
  void EnableTransEdits(bool on);
  int SelectedDither() const;
  QButtonGroup* dither_ = nullptr;
};

extern Tfrm_fileGif* frm_fileGif;
