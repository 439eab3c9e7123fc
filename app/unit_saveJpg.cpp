/*
 * Supplies the JPEG parts of the shared save-preview dialog: a quality scroll bar with its number
 * label, the encoder and decoder for the preview, and the loading and storing of the saved
 * choices. ReadOptions copies the stored options into the members, and ShowOptions moves the bar
 * to the loaded quality. The bar's change handler keeps Quality and the label in step and
 * re-encodes the preview when the automatic-preview box is ticked. StoreOptions copies the
 * controls back into the members and into the options file.
 */
#include "app/unit_saveJpg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>

#include "files/image_files.h"
#include "files/save_options.h"
#include "app/unit_main.h"

// The live instance: the constructor sets it, and the destructor clears it only while it still
// points here.
Tfrm_fileJpeg* frm_fileJpeg = nullptr;

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
}  // namespace

Tfrm_fileJpeg::Tfrm_fileJpeg(Tfrm_main* owner) : SavePreviewDialog(owner, "JPEG保存設定", 372) {
  frm_fileJpeg = this;
  setObjectName(QStringLiteral("frm_fileJpeg"));

  grp_percent = new QGroupBox(U("圧縮率"), this);
  grp_percent->setObjectName(QStringLiteral("grp_percent"));
  grp_percent->setGeometry(8, 248, 544, 36);
  scr_percent = new QScrollBar(Qt::Horizontal, grp_percent);
  scr_percent->setObjectName(QStringLiteral("scr_percent"));
  scr_percent->setGeometry(8, 16, 488, 12);
  scr_percent->setRange(1, 100);
  scr_percent->setPageStep(10);
  scr_percent->setValue(80);  // as designed
  // The label starts at 80 to match the bar, because the setValue above runs before the
  // valueChanged connection and so raises no handler.
  lbl_percent = new QLabel(QStringLiteral("80"), grp_percent);
  lbl_percent->setObjectName(QStringLiteral("lbl_percent"));
  lbl_percent->setGeometry(504, 15, 32, 14);
  lbl_percent->setAlignment(Qt::AlignCenter);
  // valueChanged fires on every move, including the setValue in ShowOptions; sliderReleased only
  // records Quality once the thumb is let go.
  connect(scr_percent, &QScrollBar::valueChanged, this, [this] { scr_percent_Change(); });
  connect(scr_percent, &QScrollBar::sliderReleased, this, [this] { scr_percent_Scroll(); });
}

Tfrm_fileJpeg::~Tfrm_fileJpeg() {
  frm_Destroy();
  if (frm_fileJpeg == this) frm_fileJpeg = nullptr;
}

void Tfrm_fileJpeg::ReadOptions() {
  const kavrin::JpegSaveOptions o = kavrin::LoadJpegSaveOptions();
  AutoPreview = o.AutoPreview;
  SpeedIndex = o.SpeedIndex;
  Quality = o.Quality;
}

void Tfrm_fileJpeg::ShowOptions() {
  // A changed position runs the change handler, which sets the label; the designed position
  // raises nothing.
  scr_percent->setValue(Quality);
}

void Tfrm_fileJpeg::scr_percent_Change() {
  lbl_percent->setText(QString::number(scr_percent->value()));
  Quality = scr_percent->value();
  // The preview is re-encoded only when the auto box is ticked, and cmb_speed_Change runs only if
  // EncodePreview returns true.
  if (chk_auto->isChecked() && EncodePreview()) cmb_speed_Change();
}

void Tfrm_fileJpeg::scr_percent_Scroll() { Quality = scr_percent->value(); }

kavrin::ui::SavePreviewDialog::EncodeJob Tfrm_fileJpeg::Encoder() {
  // Quality is captured by value, so a later move of the bar does not change a job already made;
  // the image is captured by reference, so the document must outlive the job.
  return [&image = main_->DocImage, quality = Quality] { return kavrin::EncodeJpeg(image, quality); };
}

kavrin::Bitmap Tfrm_fileJpeg::DecodePreview(const std::vector<uint8_t>& bytes) {
  return kavrin::DecodeJpeg(bytes.data(), bytes.size());
}

void Tfrm_fileJpeg::StoreOptions() {
  kavrin::JpegSaveOptions o;
  o.AutoPreview = chk_auto->isChecked() ? 1 : 0;
  o.SpeedIndex = SpeedItemIndex();
  // The stored quality comes from the bar, not the member, so it matches the position on screen.
  o.Quality = scr_percent->value();
  AutoPreview = o.AutoPreview;
  SpeedIndex = o.SpeedIndex;
  Quality = o.Quality;
  kavrin::StoreJpegSaveOptions(o);
}
