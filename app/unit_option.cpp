/*
 * Edits the options stored in the options file. The constructor lays out fixed-position groups
 * with default values. On the first show, frm_Show reads the file through ReadOptionDialog and
 * pushes each value into its control, calling the click handlers so that dependent controls are
 * enabled to match. OK shows a restart notice, collects the controls into an OptionValues, and
 * writes them into a fresh IniFile. When saving fails, an error box appears and the dialog stays
 * open; otherwise SaveWindow is copied to frm_main and the dialog is accepted.
 */
#include "app/unit_option.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

#include "files/ini_file.h"
#include "app/option_dialog.h"
#include "app/options.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/file_dialog.h"
#include "app/ui/owner_message.h"
#include "app/unit_main.h"

Tfrm_option* frm_option = nullptr;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Every group shares x 8 and width 252; only top and height vary.
QGroupBox* Group(QWidget* parent, const char* name, const char* caption, int y, int h) {
  auto* g = new QGroupBox(U(caption), parent);
  g->setObjectName(QString::fromLatin1(name));
  g->setGeometry(8, y, 252, h);
  return g;
}

// Returns the widget it was given, so creation, naming and placement fit in one expression.
template <typename T>
T* Named(T* w, const char* name, int x, int y, int width, int height) {
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(x, y, width, height);
  return w;
}

}  // namespace

Tfrm_option::Tfrm_option(QWidget* owner) : QDialog(owner) {
  frm_option = this;
  frm_Create();
}

Tfrm_option::~Tfrm_option() {
  if (frm_option == this) frm_option = nullptr;
}

void Tfrm_option::frm_Create() {
  setWindowTitle(U("オプション"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  setFixedSize(268, 420);

  grp_pos = Group(this, "grp_pos", "画像の表示位置", 6, 48);
  rdo_pos0 = Named(new QRadioButton(U("中央に表示"), grp_pos), "rdo_pos0", 12, 20, 110, 20);
  rdo_pos1 = Named(new QRadioButton(U("左上に表示"), grp_pos), "rdo_pos1", 130, 20, 110, 20);
  rdo_pos0->setChecked(true);

  grp_undoMax = Group(this, "grp_undoMax", "「元に戻す」「やり直す」最大回数", 58, 64);
  edit_undoMax = Named(new QLineEdit(grp_undoMax), "edit_undoMax", 12, 18, 55, 16);
  // The up-down is bound to edit_undoMax with a range of 3 to 99, matching the label text below.
  updw_undoMax = new kavrin::ui::UpDown(edit_undoMax, 3, 99, grp_undoMax);
  Named(updw_undoMax, "updw_undoMax", 67, 18, 15, 16);
  // This default stands until frm_Show loads the stored count.
  updw_undoMax->SetPosition(10);
  lbl_undoMax = Named(new QLabel(U("( 最小回数 : 3　最大回数 : 99 )"), grp_undoMax), "lbl_undoMax", 12, 40, 232, 16);

  grp_susie = Group(this, "grp_susie", "Susieプラグインの置いてあるフォルダ", 126, 74);
  chk_susie = Named(new QCheckBox(U("Susieプラグインを使用する"), grp_susie), "chk_susie", 12, 20, 228, 20);
  edit_susie = Named(new QLineEdit(grp_susie), "edit_susie", 12, 44, 200, 20);
  btn_susie = Named(new QPushButton(QStringLiteral("..."), grp_susie), "btn_susie", 216, 44, 24, 20);
  btn_susie->setToolTip(U("開く"));
  // Both are disabled until the check box is on; chk_susie_Click keeps them in step.
  edit_susie->setEnabled(false);
  btn_susie->setEnabled(false);

  grp_autoSpace = Group(this, "grp_autoSpace", "描画の間隔の自動調整機能", 204, 84);
  chk_autoSpace = Named(new QCheckBox(U("有効にする"), grp_autoSpace), "chk_autoSpace", 12, 20, 228, 20);
  trk_autoSpace = Named(new QSlider(Qt::Horizontal, grp_autoSpace), "trk_autoSpace", 12, 42, 228, 20);
  trk_autoSpace->setRange(10, 50);
  trk_autoSpace->setPageStep(1);
  trk_autoSpace->setValue(30);
  trk_autoSpace->setTickPosition(QSlider::TicksBelow);
  lbl_autoSpace0 = Named(new QLabel(U("| パフォーマンス重視"), grp_autoSpace), "lbl_autoSpace0", 12, 64, 114, 14);
  lbl_autoSpace1 = Named(new QLabel(U("精度重視 |"), grp_autoSpace), "lbl_autoSpace1", 140, 64, 100, 14);
  lbl_autoSpace1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The slider and its two end labels start disabled, like the Susie controls, until chk_autoSpace
  // is ticked.
  for (QWidget* w : {static_cast<QWidget*>(trk_autoSpace), static_cast<QWidget*>(lbl_autoSpace0),
                     static_cast<QWidget*>(lbl_autoSpace1)})
    w->setEnabled(false);

  grp_tabMax = Group(this, "grp_tabMax", "タブレットの最大筆圧のしきい値", 292, 50);
  scr_tabMax = Named(new QScrollBar(Qt::Horizontal, grp_tabMax), "scr_tabMax", 12, 22, 180, 16);
  // Percent from 10 to 100; the default 60 matches the label's initial "0.60".
  scr_tabMax->setRange(10, 100);
  scr_tabMax->setPageStep(5);
  scr_tabMax->setValue(60);
  lbl_tabMax = Named(new QLabel(QStringLiteral("0.60"), grp_tabMax), "lbl_tabMax", 204, 22, 40, 16);

  chk_save = Named(new QCheckBox(U("終了時に、位置、サイズを保存する"), this), "chk_save", 14, 346, 246, 20);
  chk_task = Named(new QCheckBox(U("タスクバーの位置を考慮する"), this), "chk_task", 14, 366, 246, 20);

  btn_ok = Named(new QPushButton(U("実行"), this), "btn_ok", 100, 390, 76, 26);
  btn_ok->setDefault(true);
  btn_cancel = Named(new QPushButton(U("キャンセル"), this), "btn_cancel", 184, 390, 76, 26);

  // toggled fires only on a change, which is why frm_Show also calls the handlers directly after
  // setting each box.
  connect(chk_susie, &QCheckBox::toggled, this, [this] { chk_susie_Click(); });
  connect(btn_susie, &QPushButton::clicked, this, [this] { btn_susie_Click(); });
  connect(chk_autoSpace, &QCheckBox::toggled, this, [this] { chk_autoSpace_Click(); });
  // Likewise valueChanged does not fire when the stored value equals the current one, so frm_Show
  // calls scr_tabMax_Change itself.
  connect(scr_tabMax, &QScrollBar::valueChanged, this, [this] { scr_tabMax_Change(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
}

void Tfrm_option::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shown_) {
    shown_ = true;
    frm_Show();
  }
}

void Tfrm_option::frm_Show() {
  // Reads the file itself, not the values the running program holds.
  const kavrin::OptionValues v = kavrin::ReadOptionDialog(kavrin::IniFile(kavrin::OptionsFilePath()));
  (v.ViewPosition == 1 ? rdo_pos1 : rdo_pos0)->setChecked(true);
  updw_undoMax->SetPosition(v.EditCountMax);
  chk_susie->setChecked(v.ReadSusieCheck == 1);
  edit_susie->setText(QString::fromStdString(v.ReadSusieFolder));
  chk_susie_Click();
  chk_autoSpace->setChecked(v.AutoSpaceCheck == 1);
  chk_autoSpace_Click();
  trk_autoSpace->setValue(v.AutoSpaceSense);
  scr_tabMax->setValue(v.TabletMaxPercent);
  scr_tabMax_Change();
  chk_save->setChecked(v.SaveWindow == 1);
  chk_task->setChecked(v.TaskWindow == 1);
  updw_undoMax->setGeometry(51, 18, 15, 16);
}

void Tfrm_option::chk_susie_Click() {
  const bool on = chk_susie->isChecked();
  edit_susie->setEnabled(on);
  btn_susie->setEnabled(on);
}

void Tfrm_option::btn_susie_Click() {
  QFileDialog dlg(this, U("Susieプラグインファイルの置いてあるフォルダを指定して下さい。"));
  // Only the first selected path is used; cancelling leaves the text unchanged.
  dlg.setObjectName(QStringLiteral("open_folder"));
  dlg.setFileMode(QFileDialog::Directory);
  dlg.setOption(QFileDialog::ShowDirsOnly, true);
  kavrin::ui::FitFileDialog(dlg);
  if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) edit_susie->setText(dlg.selectedFiles().front());
}

void Tfrm_option::chk_autoSpace_Click() {
  const bool on = chk_autoSpace->isChecked();
  trk_autoSpace->setEnabled(on);
  lbl_autoSpace0->setEnabled(on);
  lbl_autoSpace1->setEnabled(on);
}

void Tfrm_option::scr_tabMax_Change() {
  // E.g. the default 60 pairs with the initial label "0.60".
  lbl_tabMax->setText(QString::fromStdString(kavrin::TabletMaxLabel(scr_tabMax->value())));
}

void Tfrm_option::btn_ok_Click() {
  // The notice is shown first, at the dialog's own frame geometry.
  kavrin::ui::ShowOwnerMessage(this,
                               U("この設定は、次回実行時に反映されます。\nアプリケーションを終了し、再度、実行してください。"),
                               U("オプション"), frameGeometry(), QStringLiteral("mtInformation"));
  kavrin::OptionValues v;
  // If neither button is checked, ViewPosition keeps OptionValues' default.
  if (rdo_pos0->isChecked())
    v.ViewPosition = 0;
  else if (rdo_pos1->isChecked())
    v.ViewPosition = 1;
  // The up-down range 3 to 99 fits in int16_t.
  v.EditCountMax = static_cast<int16_t>(updw_undoMax->Position());
  v.ReadSusieCheck = chk_susie->isChecked() ? 1 : 0;
  v.ReadSusieFolder = edit_susie->text().toStdString();
  v.AutoSpaceCheck = chk_autoSpace->isChecked() ? 1 : 0;
  v.AutoSpaceSense = trk_autoSpace->value();
  v.TabletMaxPercent = scr_tabMax->value();
  // Derived from the percent, e.g. 60 gives 0.6f.
  v.TabletMax = static_cast<float>(v.TabletMaxPercent * 0.01);
  v.SaveWindow = chk_save->isChecked() ? 1 : 0;
  v.TaskWindow = chk_task->isChecked() ? 1 : 0;
  // WriteOptions fills the keys and Save writes the file; nothing is written before Save.
  kavrin::IniFile ini(kavrin::OptionsFilePath());
  kavrin::WriteOptions(ini, v);
  if (!ini.Save()) {
    // The running program keeps its value and the dialog stays open.
    QMessageBox::critical(this, QStringLiteral("Kavrin 3"),
                          U("ファイル ") + QString::fromStdString(ini.Path()) + U(" に書き込めませんでした。"));
    return;
  }
  // Only this setting takes effect in the running program; the rest wait for the next start.
  if (frm_main) frm_main->SaveWindow = v.SaveWindow;
  accept();
}

void Tfrm_option::btn_cancel_Click() { reject(); }
