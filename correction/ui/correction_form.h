// The form every value correction dialog is built on (colour balance, image balance, channel mix,
// hue, posterization, threshold): two 140 × 120 previews of the document, the value scroll bars
// of the dialog's table (correction/correction_settings.h), the tone range list, the mask check
// box, the settings-file buttons and the apply.
//
// Behaviour:
// - Opening fits the document and its mask into 140 × 120 (FitThumbnail with
//   CorrectionPreviewBox; a 2000 × 10 document gives empty previews), sets the neutral values and
//   previews at once only where the neutral values change the picture (posterization, threshold).
// - A value scroll bar acts at the end of a scroll only: when the mouse lets go of it (a drag of
//   the thumb, or a click on its arrows or track), or after a wheel step. While the thumb is
//   dragged neither the label nor the preview changes.
// - The previews run synchronously on the thumbnail (RunCorrection, no message pumping).
// - 実行 disables both buttons and locks every control, runs RunCorrection over the document on
//   a worker thread (Tfrm_main::RunLongOperation) with the progress bar, with the tone range and
//   the mask box as they were at its start, then replaces DocImage and commits one undo step.
//   After an error the document stays, the controls come back and a warning is shown.
// - No close box; Esc is キャンセル while it is enabled; Enter is 実行.
// - Open and Save use "<caption> - 設定ファイル (*.ext)" starting in ConfigDir()/set; Save does
//   not ask before overwriting; Open takes a name that does not exist (every default). Values
//   are clamped on reading; the labels show the clamped values.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitmap.h"
#include "correction/correction.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace kavrin::ui {

class CorrectionForm : public QDialog {
  Q_OBJECT
 public:
  // A value dialog of the table in correction/correction_settings.h.
  CorrectionForm(QWidget* owner, TCorrectionDialog dialog);
  ~CorrectionForm() override;

  // ---- Handlers (public so that the openers and the tests can drive the dialog) -------------
  void frm_Create();
  void frm_Show();
  // Scroll bar k (1-based); only end_scroll acts.
  void scr_set_Scroll(int k, bool end_scroll);
  void cmb_range_Change();
  void chk_mask_Click();
  void btn_open_Click();
  void btn_save_Click();
  virtual void btn_reset_Click();
  void btn_ok_Click();
  void btn_cancel_Click();
  void UpdatePreview();

  // Open and Save without their file dialogs.
  virtual void OpenSettings(const std::string& path);
  virtual bool SaveSettings(const std::string& path);

  TCorrectionDialog Dialog() const { return dialog_; }
  const CorrectionDialogDef& Def() const { return def_; }

  // ---- Controls ----------------------------------------------------------------------------
  QLabel* lbl_viewBefore = nullptr;
  QLabel* lbl_viewAfter = nullptr;
  QFrame* bvl_viewBefore = nullptr;
  QFrame* bvl_viewAfter = nullptr;
  QLabel* img_viewBefore = nullptr;
  QLabel* img_viewAfter = nullptr;
  std::array<QFrame*, 4> bvl_line{};  // bvl_line1 .. bvl_line4
  QToolButton* btn_open = nullptr;
  QToolButton* btn_save = nullptr;
  QToolButton* btn_reset = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_cancel = nullptr;
  QCheckBox* chk_mask = nullptr;
  QLabel* lbl_range = nullptr;
  QComboBox* cmb_range = nullptr;
  std::array<QLabel*, 6> lbl_set1{};  // lbl_setN_1: captions
  std::array<QLabel*, 6> lbl_set2{};  // lbl_setN_2: values
  std::array<QScrollBar*, 6> scr_set{};

  // ---- Members -----------------------------------------------------------------------------
  Bitmap ThumbImage;
  Bitmap ThumbMask;
  Bitmap AfterImage;              // what img_viewAfter shows
  std::array<int32_t, 6> Values{};  // the value members, in the table's order
  int32_t ToneRange = 0;
  int32_t ConsiderMask = 1;

 protected:
  // A dialog with controls of its own (tone curve, tone balance): the frame without value
  // scroll bars and without cmb_range, which the dialog makes itself.
  CorrectionForm(QWidget* owner, std::string_view caption, std::string_view extension, int client_height);

  // The steps of one run over (image, mask) into out, with the values as they are now.
  using StepsRun = std::function<void(const Bitmap& image, const Bitmap& mask, Bitmap& out, ProgressSink* sink)>;
  virtual StepsRun MakeRun() const;
  // The second half of frm_Show, after the previews are placed: the values at opening.
  virtual void ShowValues();
  // Whether the frame's controls or the dialog's own are locked by an apply.
  bool Running() const { return running_; }

  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;  // Esc
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildFrame();
  void BuildValueControls();
  void ShowValue(size_t i);
  void SetControls();  // scroll bars, labels and the list from the members
  void Lock(bool locked);
  CorrectionValues CurrentValues() const;
  std::string AskFile(bool save);

  TCorrectionDialog dialog_;
  const CorrectionDialogDef& def_;  // an empty row list for the dialogs with their own controls
  std::string caption_;
  std::string extension_;
  int client_height_;
  std::vector<QWidget*> locked_;
  std::array<bool, 6> pressed_{};
  bool shown_ = false;
  bool running_ = false;
};

}  // namespace kavrin::ui
