/*
 * Shows the mask load dialog: it reads the picture at MaskLoadPath when first shown, lets the user
 * choose how it is placed, then merges it into DocMask through LoadMaskPicture. frm_Create builds
 * two radio panels, the rectangle edits and the delete check, and starts with the rectangle
 * disabled. frm_Show restores the stored choices and fills width and height from the file. Every
 * click stores its choice in the main state at once. btn_ok_Click refuses to run without both a
 * document mask and a file picture; otherwise it hands the placement to RunMaskEdit.
 */
#include "mask/unit_maskLoad.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <exception>
#include <filesystem>

#include "files/image_files.h"
#include "app/ui/dialog_controls.h"
#include "app/unit_main.h"
#include "mask/mask_place.h"
#include "mask/ui/mask_dialog_parts.h"

Tfrm_maskLoad* frm_maskLoad = nullptr;

using namespace kavrin::ui;

Tfrm_maskLoad::Tfrm_maskLoad(QWidget* owner) : QDialog(owner) {
  frm_maskLoad = this;
  frm_Create();
}

Tfrm_maskLoad::~Tfrm_maskLoad() {
  if (frm_maskLoad == this) frm_maskLoad = nullptr;
}

void Tfrm_maskLoad::frm_Create() {
  SetUpMaskDialog(this, "マスクの読み込み", 180, 264);
  // X and Y may range up to the last column and row of the picture; a missing main window or an
  // empty picture gives a range of 0..0.
  const int iw = frm_main ? std::max(frm_main->ImageWidth - 1, 0) : 0;
  const int ih = frm_main ? std::max(frm_main->ImageHeight - 1, 0) : 0;
  // The two radio pairs sit on separate panels because auto-exclusive radio buttons group by
  // parent; picking a placement therefore does not uncheck the interpolation choice.
  pnl_sort = new QWidget(this);
  pnl_sort->setObjectName(QStringLiteral("pnl_sort"));
  pnl_sort->setGeometry(0, 0, 180, 44);
  rdo_sort[0] = MaskRadio(pnl_sort, "rdo_sort1", "イメージのサイズに合わせる", 0, 2, 4, 178);
  rdo_sort[1] = MaskRadio(pnl_sort, "rdo_sort2", "自分で設定する", 1, 2, 22, 178);
  rdo_sort[0]->setChecked(true);
  lbl_left1 = MaskLabel(this, "lbl_left1", "X", 8, 50);
  edit_left = MaskEdit(this, "edit_left", "0", 60, 50);
  updw_left = MaskUpDown(edit_left, "updw_left", 0, iw, 0);
  lbl_left2 = MaskLabel(this, "lbl_left2", "ピクセル", 122, 50);
  lbl_top1 = MaskLabel(this, "lbl_top1", "Y", 8, 74);
  edit_top = MaskEdit(this, "edit_top", "0", 60, 74);
  updw_top = MaskUpDown(edit_top, "updw_top", 0, ih, 0);
  lbl_top2 = MaskLabel(this, "lbl_top2", "ピクセル", 122, 74);
  lbl_width1 = MaskLabel(this, "lbl_width1", "幅", 8, 106);
  edit_width = MaskEdit(this, "edit_width", "1", 60, 106);
  updw_width = MaskUpDown(edit_width, "updw_width", 1, 32000, 1);
  lbl_width2 = MaskLabel(this, "lbl_width2", "ピクセル", 122, 106);
  lbl_height1 = MaskLabel(this, "lbl_height1", "高さ", 8, 130);
  edit_height = MaskEdit(this, "edit_height", "1", 60, 130);
  updw_height = MaskUpDown(edit_height, "updw_height", 1, 32000, 1);
  lbl_height2 = MaskLabel(this, "lbl_height2", "ピクセル", 122, 130);
  pnl_choise = new QWidget(this);
  pnl_choise->setObjectName(QStringLiteral("pnl_choise"));
  pnl_choise->setGeometry(0, 154, 180, 44);
  rdo_choice[0] = MaskRadio(pnl_choise, "rdo_choice1", "最近傍法", 0, 8, 4);
  rdo_choice[1] = MaskRadio(pnl_choise, "rdo_choice2", "線形補間法", 1, 8, 22);
  rdo_choice[1]->setChecked(true);
  chk_delete = MaskCheck(this, "chk_delete", "既にあるマスクを削除する", 8, 202);
  MaskButtons(this, btn_ok, btn_cancel, 230);
  // Matches the initial check on rdo_sort[0], which stretches the picture over the image and needs
  // no rectangle.
  EnableRectangle(false);

  for (QRadioButton* b : rdo_sort) connect(b, &QRadioButton::clicked, this, [this, b] { rdo_sort_Click(b); });
  for (QRadioButton* b : rdo_choice) connect(b, &QRadioButton::clicked, this, [this, b] { rdo_choice_Click(b); });
  connect(chk_delete, &QCheckBox::clicked, this, [this] { chk_delete_Click(); });
  connect(edit_left, &QLineEdit::textChanged, this, [this] { edit_left_Change(); });
  connect(edit_top, &QLineEdit::textChanged, this, [this] { edit_top_Change(); });
  connect(edit_width, &QLineEdit::textChanged, this, [this] { edit_width_Change(); });
  connect(edit_height, &QLineEdit::textChanged, this, [this] { edit_height_Change(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
}

void Tfrm_maskLoad::EnableRectangle(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{lbl_left1, lbl_left2, lbl_top1, lbl_top2, lbl_width1, lbl_width2,
                                                    lbl_height1, lbl_height2, edit_left, edit_top, edit_width, edit_height,
                                                    updw_left, updw_top, updw_width, updw_height})
    w->setEnabled(on);
}

void Tfrm_maskLoad::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (shown_) return;
  shown_ = true;
  if (!frm_Show()) {
    if (frm_main) WarnOver(*frm_main, this);
    // The warning comes first, then the dialog closes as Rejected with the mask unchanged.
    QTimer::singleShot(0, this, [this] { reject(); });  // once the dialog's own loop runs
  }
}

bool Tfrm_maskLoad::frm_Show() {
  updw_left->setGeometry(103, 50, 15, 16);
  updw_top->setGeometry(103, 74, 15, 16);
  updw_width->setGeometry(103, 106, 15, 16);
  updw_height->setGeometry(103, 130, 15, 16);
  if (!frm_main) return false;
  Tfrm_main& m = *frm_main;
  std::error_code ec;
  // The error_code form makes a bad path count as absent instead of throwing. A missing file
  // leaves FilePicture empty while frm_Show still returns true, so the failure only shows when 実行
  // warns and rejects.
  if (std::filesystem::exists(m.MaskLoadPath, ec)) {
    try {
      FilePicture = kavrin::ReadMaskFile(m.MaskLoadPath);
    } catch (const std::exception&) {
      FilePicture = kavrin::Bitmap();
      return false;
    }
    // The size fields start at the file picture's own size, e.g. a 640×480 file gives 640 and 480.
    updw_width->SetPosition(FilePicture.Width());
    updw_height->SetPosition(FilePicture.Height());
  }
  rdo_sort[m.MaskLoadSort == 1 ? 1 : 0]->setChecked(true);
  // setChecked does not emit clicked, so the handler is called by hand to enable or disable the
  // rectangle controls for the restored choice.
  rdo_sort_Click(rdo_sort[m.MaskLoadSort == 1 ? 1 : 0]);
  // Only 0 selects nearest neighbour; any other stored value checks bilinear.
  rdo_choice[m.MaskLoadChoice == 0 ? 0 : 1]->setChecked(true);
  chk_delete->setChecked(m.MaskLoadDelete == 1);
  return true;
}

void Tfrm_maskLoad::rdo_sort_Click(QRadioButton* b) {
  const int tag = TagOf(b);
  EnableRectangle(tag == 1);
  if (frm_main) frm_main->MaskLoadSort = static_cast<uint8_t>(tag);
}

void Tfrm_maskLoad::rdo_choice_Click(QRadioButton* b) {
  if (frm_main) frm_main->MaskLoadChoice = static_cast<uint8_t>(TagOf(b));
}

void Tfrm_maskLoad::chk_delete_Click() {
  if (frm_main) frm_main->MaskLoadDelete = chk_delete->isChecked() ? 1 : 0;
}

void Tfrm_maskLoad::edit_left_Change() { FollowEdit(edit_left, updw_left, 0); }
void Tfrm_maskLoad::edit_top_Change() { FollowEdit(edit_top, updw_top, 0); }
void Tfrm_maskLoad::edit_width_Change() { FollowEdit(edit_width, updw_width, 1); }
void Tfrm_maskLoad::edit_height_Change() { FollowEdit(edit_height, updw_height, 1); }

void Tfrm_maskLoad::btn_ok_Click() {
  // Each failing case warns and then closes as Rejected, whereas the blur, hole and resize dialogs
  // close silently when the mask is missing.
  if (!frm_main || frm_main->DocMask.Empty() || FilePicture.Empty()) {
    if (frm_main) WarnOver(*frm_main, this);
    reject();
    return;
  }
  Tfrm_main& m = *frm_main;
  const kavrin::PlaceRect r{updw_left->Position(), updw_top->Position(), updw_width->Position(), updw_height->Position()};
  const int32_t sort = m.MaskLoadSort, choice = m.MaskLoadChoice;
  const bool clear = m.MaskLoadDelete == 1;
  RunMaskEdit(m, this, btn_ok, btn_cancel, [this, &m, r, sort, choice, clear] {
    // A progress sink is passed only for the rectangle placement (sort 1); stretching runs with
    // nullptr. The job reads FilePicture through this.
    return kavrin::LoadMaskPicture(FilePicture, m.DocMask, sort, choice, clear, r, sort == 1 ? &m.ProgressOut() : nullptr);
  });
}

void Tfrm_maskLoad::btn_cancel_Click() { reject(); }
