/*
 * Builds the PNG save options dialog by hand: three check boxes, the target path and OK and Cancel
 * buttons. On the first show the dialog centres itself over its owner and loads the stored options
 * into the members and boxes. OK writes the document image to SavePath on a worker, with the mask
 * as alpha when allowed, and closes only on success. Both ways of closing pass through
 * frm_Destroy, which stores the boxes' state; destroyed_ makes this happen once, whether it is
 * reached from done or from the destructor.
 */
#include "app/unit_savePng.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <exception>

#include "files/image_files.h"
#include "files/save_options.h"
#include "app/ui/file_menu.h"
#include "app/unit_main.h"

// The live instance: the constructor sets it, and the destructor clears it only while it still
// points here.
Tfrm_filePng* frm_filePng = nullptr;

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
}  // namespace

Tfrm_filePng::Tfrm_filePng(Tfrm_main* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      main_(owner) {
  frm_filePng = this;
  setObjectName(QStringLiteral("frm_filePng"));
  setWindowTitle(U("PNG保存設定"));
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  setFixedSize(560, 154);

  // Every box starts ticked; frm_Show replaces these ticks with the stored values before the
  // dialog is seen.
  auto check = [this](const char* name, const char* caption, int y, int w) {
    auto* c = new QCheckBox(U(caption), this);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(16, y, w, 20);
    c->setChecked(true);  // as designed
    return c;
  };
  chk_compress = check("chk_compress", "圧縮率を高くする (使用すると、ファイルサイズが小さくなります)", 8, 500);
  chk_interlace = check("chk_interlace", "インターレースを使用する", 28, 240);
  chk_alpha = check("chk_alpha", "マスク画像を、アルファチャンネルとして保存する", 48, 340);
  grp_name = new QGroupBox(U("保存する場合のファイル名"), this);
  grp_name->setObjectName(QStringLiteral("grp_name"));
  grp_name->setGeometry(8, 76, 544, 36);
  lbl_name = new QLabel(grp_name);
  lbl_name->setObjectName(QStringLiteral("lbl_name"));
  lbl_name->setGeometry(8, 16, 528, 14);
  btn_ok = new QPushButton(U("実行"), this);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  btn_ok->setGeometry(198, 120, 80, 24);
  btn_ok->setDefault(true);
  btn_cancel = new QPushButton(U("キャンセル"), this);
  btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
  btn_cancel->setGeometry(282, 120, 80, 24);
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
}

Tfrm_filePng::~Tfrm_filePng() {
  frm_Destroy();
  if (frm_filePng == this) frm_filePng = nullptr;
}

void Tfrm_filePng::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // showEvent runs on every show; shown_ limits the centring and loading to the first one, so a
  // dialog shown again keeps what the user set.
  if (shown_) return;
  shown_ = true;
  if (QWidget* owner = parentWidget()) {
    const QRect r = owner->frameGeometry();
    // Centres on the owner's frame: an owner at left 100 and width 800 with a dialog frame 560
    // wide gives left 100 + (800 − 560) / 2 = 220.
    move(r.left() + (r.width() - frameGeometry().width()) / 2, r.top() + (r.height() - frameGeometry().height()) / 2);
  }
  frm_Show();
}

void Tfrm_filePng::frm_Show() {
  const kavrin::PngSaveOptions o = kavrin::LoadPngSaveOptions();
  Compress = o.Compress;
  Interlace = o.Interlace;
  Alpha = o.Alpha;
  // Any stored value other than 1 shows as unticked.
  chk_compress->setChecked(Compress == 1);
  chk_interlace->setChecked(Interlace == 1);
  chk_alpha->setChecked(Alpha == 1);
  lbl_name->setText(QString::fromStdString(main_->SavePath));
  // Only a document with a mask can write it; a disabled box keeps the tick read from the file.
  chk_alpha->setEnabled(main_->MaskState != kavrin::mdNoMask);
}

void Tfrm_filePng::btn_ok_Click() {
  kavrin::PngWriteOptions opt;
  // A ticked box asks for level 9, an unticked one for level 5.
  opt.level = chk_compress->isChecked() ? 9 : 5;
  opt.interlace = chk_interlace->isChecked();
  // A disabled box can still carry a tick, so its enabled state is tested as well; without a mask
  // the image is written with no alpha.
  const bool alpha = chk_alpha->isEnabled() && chk_alpha->isChecked();
  try {
    const bool written = kavrin::ui::WriteOnWorker(*main_, this, [&] {
      kavrin::WritePngFile(main_->SavePath, main_->DocImage, alpha ? &main_->DocMask : nullptr, opt,
                           &main_->ProgressOut());
    });
    // A false result returns without closing and without a message; an exception also keeps the
    // dialog open, after showing the failure.
    if (!written) return;
  } catch (const std::exception& e) {  // the dialog stays open: try again or cancel
    kavrin::ui::ShowSaveFailure(this, main_->SavePath, e);
    return;
  }
  accept();
}

void Tfrm_filePng::btn_cancel_Click() { reject(); }

// accept and reject both end here, so the options are stored whichever way the dialog closes; the
// guarded frm_Destroy then makes the destructor's call do nothing.
void Tfrm_filePng::done(int r) {
  frm_Destroy();
  QDialog::done(r);
}

void Tfrm_filePng::frm_Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  Compress = chk_compress->isChecked() ? 1 : 0;
  Interlace = chk_interlace->isChecked() ? 1 : 0;
  // The alpha tick is stored even from a disabled box, so it outlasts saving a document without a
  // mask.
  Alpha = chk_alpha->isChecked() ? 1 : 0;
  kavrin::StorePngSaveOptions(kavrin::PngSaveOptions{Compress, Interlace, Alpha});
}
