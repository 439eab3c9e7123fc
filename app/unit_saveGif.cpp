/*
 * Provides the GIF save dialog, a SavePreviewDialog extended with a dither choice and a
 * transparent-colour position. The constructor adds seven radio buttons to a QButtonGroup whose
 * ids 0–6 equal DitherIndex, plus the transparency check box and its two coordinate spin boxes.
 * ReadOptions copies the stored GIF options into members, and ShowOptions pushes them into the
 * controls and sizes the coordinate ranges to the document. Changing the dither or the
 * transparency updates the members and re-encodes the preview when auto-preview is on. Encoder
 * builds the encode job from the document and WriteOptions, and StoreOptions writes the chosen
 * settings back.
 */
#include "app/unit_saveGif.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "files/image_files.h"
#include "files/save_options.h"
#include "app/unit_main.h"

Tfrm_fileGif* frm_fileGif = nullptr;

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
// Indexed by button id, which is also DitherIndex.
const char* const kDitherCaptions[7] = {"Nearest ", "FloydSteinberg", "Stucki ", "Sierra ",
                                        "JaJuNI ", "SteveArche ", "Burkes "};
}  // namespace

Tfrm_fileGif::Tfrm_fileGif(Tfrm_main* owner) : SavePreviewDialog(owner, "GIF保存設定", 428) {
  frm_fileGif = this;
  setObjectName(QStringLiteral("frm_fileGif"));

  grp_dither = new QGroupBox(U("ディザリングアルゴリズム"), this);
  grp_dither->setObjectName(QStringLiteral("grp_dither"));
  grp_dither->setGeometry(8, 248, 264, 88);
  dither_ = new QButtonGroup(this);
  for (int i = 0; i < 7; ++i) {
    auto* r = new QRadioButton(U(kDitherCaptions[i]), grp_dither);
    r->setObjectName(QStringLiteral("rdo_dither%1").arg(i + 1));
    // i / 4 picks the column and i % 4 the row; e.g. i = 5 gives x 132, y 31.
    r->setGeometry(8 + (i / 4) * 124, 14 + (i % 4) * 17, 124, 17);  // two columns of four
    dither_->addButton(r, i);
    rdo_dither[static_cast<size_t>(i)] = r;
  }
  rdo_dither[2]->setChecked(true);  // "Stucki " as designed
  // idClicked reports user clicks only, so the programmatic checks in ShowOptions do not
  // re-encode.
  connect(dither_, &QButtonGroup::idClicked, this, [this](int id) { rdo_dither_Click(id); });

  grp_trans = new QGroupBox(U("透明色"), this);
  grp_trans->setObjectName(QStringLiteral("grp_trans"));
  grp_trans->setGeometry(288, 248, 264, 88);
  chk_trans = new QCheckBox(U("透明色を使用する"), grp_trans);
  chk_trans->setObjectName(QStringLiteral("chk_trans"));
  chk_trans->setGeometry(8, 16, 200, 20);
  lbl_trans1 = new QLabel(QStringLiteral("Left :"), grp_trans);
  lbl_trans1->setObjectName(QStringLiteral("lbl_trans1"));
  // Both labels 2 px wider on the left, their texts indented back to where they were: room for
  // the overhang of the "T" at 150 %.
  lbl_trans1->setGeometry(6, 40, 42, 14);
  lbl_trans1->setIndent(2);
  edit_transX = new QSpinBox(grp_trans);
  edit_transX->setObjectName(QStringLiteral("edit_transX"));
  edit_transX->setGeometry(52, 36, 80, 20);
  lbl_trans2 = new QLabel(QStringLiteral("Top :"), grp_trans);
  lbl_trans2->setObjectName(QStringLiteral("lbl_trans2"));
  lbl_trans2->setGeometry(6, 64, 42, 14);
  lbl_trans2->setIndent(2);
  edit_transY = new QSpinBox(grp_trans);
  edit_transY->setObjectName(QStringLiteral("edit_transY"));
  edit_transY->setGeometry(52, 60, 80, 20);
  for (QSpinBox* s : {edit_transX, edit_transY}) {
    s->setWrapping(true);
    s->setGroupSeparatorShown(false);
    // Range 0 to 0 until ShowOptions sizes it to the document.
    s->setRange(0, 0);
  }
  connect(chk_trans, &QCheckBox::clicked, this, [this] { chk_trans_Click(); });
}

Tfrm_fileGif::~Tfrm_fileGif() {
  frm_Destroy();
  if (frm_fileGif == this) frm_fileGif = nullptr;
}

void Tfrm_fileGif::ReadOptions() {
  const kavrin::GifSaveOptions o = kavrin::LoadGifSaveOptions();
  AutoPreview = o.AutoPreview;
  SpeedIndex = o.SpeedIndex;
  DitherIndex = o.DitherIndex;
  UseTransparent = o.UseTransparent;
}

void Tfrm_fileGif::ShowOptions() {
  // The radio button of the method; none for a value outside 0 to 6.
  dither_->setExclusive(false);
  for (QRadioButton* r : rdo_dither) r->setChecked(false);
  dither_->setExclusive(true);
  if (DitherIndex >= 0 && DitherIndex < 7) rdo_dither[static_cast<size_t>(DitherIndex)]->setChecked(true);
  chk_trans->setChecked(UseTransparent == 1);
  EnableTransEdits(UseTransparent == 1);
  // E.g. a 640-wide image allows 0 to 639; an empty image still allows 0.
  edit_transX->setRange(0, std::max(main_->DocImage.Width() - 1, 0));
  edit_transY->setRange(0, std::max(main_->DocImage.Height() - 1, 0));
  edit_transX->setValue(0);
  edit_transY->setValue(0);
}

void Tfrm_fileGif::EnableTransEdits(bool on) {
  edit_transX->setEnabled(on);
  edit_transY->setEnabled(on);
}

int Tfrm_fileGif::SelectedDither() const { return dither_->checkedId(); }

void Tfrm_fileGif::rdo_dither_Click(int index) {
  DitherIndex = index;
  // cmb_speed_Change runs only when auto-preview is on and EncodePreview reports success.
  if (chk_auto->isChecked() && EncodePreview()) cmb_speed_Change();
}

void Tfrm_fileGif::chk_trans_Click() {
  UseTransparent = chk_trans->isChecked() ? 1 : 0;
  EnableTransEdits(UseTransparent == 1);
  if (chk_auto->isChecked() && EncodePreview()) cmb_speed_Change();
}

kavrin::GifWriteOptions Tfrm_fileGif::WriteOptions() const {
  // The coordinates go as the spin boxes' text, not their values.
  return kavrin::GifOptionsFor(DitherIndex, UseTransparent, edit_transX->text().toStdString(),
                               edit_transY->text().toStdString());
}

kavrin::ui::SavePreviewDialog::EncodeJob Tfrm_fileGif::Encoder() {
  // The options are copied when the job is built, so later control changes do not affect it; the
  // document image is captured by reference and must outlive the job.
  return [&image = main_->DocImage, options = WriteOptions()] { return kavrin::EncodeGif(image, options); };
}

kavrin::Bitmap Tfrm_fileGif::DecodePreview(const std::vector<uint8_t>& bytes) {
  return kavrin::DecodeGif(bytes.data(), bytes.size());
}

void Tfrm_fileGif::StoreOptions() {
  kavrin::GifSaveOptions o;
  o.AutoPreview = chk_auto->isChecked() ? 1 : 0;
  o.SpeedIndex = SpeedItemIndex();
  const int selected = SelectedDither();
  // checkedId gives −1 when no button is checked.
  o.DitherIndex = selected >= 0 ? selected : DitherIndex;  // unchanged when none is selected
  o.UseTransparent = chk_trans->isChecked() ? 1 : 0;
  // The members are kept equal to what is stored.
  AutoPreview = o.AutoPreview;
  SpeedIndex = o.SpeedIndex;
  DitherIndex = o.DitherIndex;
  UseTransparent = o.UseTransparent;
  kavrin::StoreGifSaveOptions(o);
}
