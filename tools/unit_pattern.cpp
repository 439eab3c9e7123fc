/*
 * Dialog for the texture, rate, turn and flips of the pattern brush (1407) and pattern fill
 * (1703), plus registration of the fill engines and filter brushes. frm_Show lists the texture
 * folder, loads the current tool's record through FieldsFor and selects the stored texture.
 * list_view_Click reads the selected picture into the preview and sets TextureName. OK writes the
 * record back and reloads the texture. The callbacks given to InstallFillTools act on the main
 * window only when the state passed in is that window; other states run a job with the null
 * progress sink.
 */
#include "tools/unit_pattern.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>
#include <exception>

#include "app/color_dialog.h"
#include "files/numbered_pictures.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/main_commands.h"
#include "app/unit_main.h"
#include "effects/ui/load_texture.h"
#include "tools/canvas_controller.h"
#include "tools/fill.h"
#include "tools/filter_brush.h"
#include "tools/ui/picture_preview.h"

using kavrin::Bitmap;
using kavrin::ui::UpDown;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The pattern fields of the current tool's record, or nothing for a tool without one.
struct PatternFields {
  // Pointers into the tool's record in MainState; all are null for other codes, and File is the
  // one tested.
  std::string* File = nullptr;
  int16_t* Rate = nullptr;
  uint8_t *Spin = nullptr, *FlipH = nullptr, *FlipP = nullptr;
};
PatternFields FieldsFor(kavrin::MainState& m) {
  if (m.ToolCode == 1407) {
    auto& r = m.ToolPaintPattern;
    return {&r.File, &r.Rate, &r.Spin, &r.FlipH, &r.FlipP};
  }
  if (m.ToolCode == 1703) {
    auto& r = m.ToolCrushPattern;
    return {&r.File, &r.Rate, &r.Spin, &r.FlipH, &r.FlipP};
  }
  return {};
}

// The picture number is the four characters after a three-character prefix, for example "tex0012"
// gives 12. Names shorter than seven characters, or with a non-digit in those four, give -1.
int NumberOf(const std::string& name) {
  if (name.size() < 7) return -1;
  const std::string digits = name.substr(3, 4);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
  return std::atoi(digits.c_str());
}

}  // namespace

Tfrm_pattern::Tfrm_pattern(Tfrm_main* owner) : QDialog(owner), m_(*owner) {
  setObjectName(QStringLiteral("frm_pattern"));
  setWindowTitle(U("模様の指定"));
  setFixedSize(280, 324);
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  kavrin::ui::BuildPicturePreview(this, pnl_view, img_view, scr_viewWidth, scr_viewHeight);
  lbl_file = new QLabel(this);
  lbl_file->setObjectName(QStringLiteral("lbl_file"));
  lbl_file->setGeometry(12, 166, 160, 16);
  list_view = kavrin::ui::PictureList(this, 288, [this] { list_view_Click(); });
  (new QLabel(U("模様の拡大率 :"), this))->setGeometry(12, 202, 80, 16);
  edit_rate = new QLineEdit(this);
  edit_rate->setObjectName(QStringLiteral("edit_rate"));
  edit_rate->setMaxLength(5);
  edit_rate->setGeometry(94, 200, 60, 20);
  updw_rate = new UpDown(edit_rate, 1, 1000, this);
  updw_rate->setObjectName(QStringLiteral("updw_rate"));
  updw_rate->SetPosition(100);
  (new QLabel(U("%"), this))->setGeometry(158, 202, 16, 16);
  connect(edit_rate, &QLineEdit::textChanged, this, [this] { edit_rate_Change(); });
  (new QLabel(U("模様の回転 :"), this))->setGeometry(12, 228, 80, 16);
  cmb_spin = new QComboBox(this);
  cmb_spin->setObjectName(QStringLiteral("cmb_spin"));
  cmb_spin->addItems({U("0度"), U("90度"), U("180度"), U("270度")});
  cmb_spin->setGeometry(94, 226, 76, 20);
  chk_flipH = new QCheckBox(U("模様を水平にフリップする"), this);
  chk_flipH->setObjectName(QStringLiteral("chk_flipH"));
  chk_flipH->setGeometry(12, 250, 166, 18);
  chk_flipP = new QCheckBox(U("模様を垂直にフリップする"), this);
  chk_flipP->setObjectName(QStringLiteral("chk_flipP"));
  chk_flipP->setGeometry(12, 270, 166, 18);
  btn_ok = new QPushButton(U("実行"), this);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  btn_ok->setGeometry(108, 294, 80, 24);
  btn_ok->setDefault(true);
  btn_cancel = new QPushButton(U("キャンセル"), this);
  btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
  btn_cancel->setGeometry(194, 294, 80, 24);
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
  frm_Show();
}

void Tfrm_pattern::frm_Show() {
  updw_rate->setGeometry(139, 202, 15, 16);
  {
    // Signals stay blocked while the list is refilled and selected, so list_view_Click runs once,
    // explicitly at the end.
    const QSignalBlocker block(list_view);
    list_view->clear();
    lastFirstBlock_ = 0;
    for (const std::string& p : kavrin::NumberedPictureList(kavrin::ui::TextureFolder(), "tex")) {
      list_view->addItem(QString::fromStdString(p));
      const int n = NumberOf(p);
      // lastFirstBlock_ (L) ends as the largest listed number below 1000, or 0.
      if (n >= 0 && n < 1000) lastFirstBlock_ = std::max(lastFirstBlock_, n);
    }
    const PatternFields fields = FieldsFor(m_);
    if (fields.File) {
      TextureName = *fields.File;
      updw_rate->SetPosition(*fields.Rate);
      // A stored turn above 3 falls back to index 0.
      cmb_spin->setCurrentIndex(*fields.Spin <= 3 ? *fields.Spin : 0);
      chk_flipH->setChecked(*fields.FlipH == 1);
      chk_flipP->setChecked(*fields.FlipP == 1);
    }
    // The stored texture: its exact name, else by its number; nothing without a number.
    int pos = -1;
    for (int i = 0; i < list_view->count(); ++i)
      if (list_view->item(i)->text().toStdString() == TextureName) {
        pos = i;
        break;
      }
    const int n = NumberOf(TextureName);
    // For example, with L = 40 a name numbered 1002 maps to row 1002 + 40 − 999 = 43; a name with
    // no number leaves pos at -1.
    if (pos < 0 && n >= 0) pos = n < 1000 ? n : n + lastFirstBlock_ - 999;
    // Too large a row falls to the last one; with an empty list pos is -1 and no row is selected.
    if (pos >= list_view->count()) pos = list_view->count() - 1;
    if (pos >= 0) list_view->setCurrentRow(pos);
  }
  list_view_Click();
}

void Tfrm_pattern::list_view_Click() {
  // The preview scrolls back to its origin before showing anything new.
  img_view->move(0, 0);
  QListWidgetItem* item = list_view->currentItem();
  if (!item) return;  // an empty folder: nothing to preview
  // TextureName follows the selection even if the read below fails.
  TextureName = item->text().toStdString();
  Bitmap picture;
  try {
    picture = kavrin::ReadNumberedPicture(kavrin::ui::TextureFolder() + "/" + TextureName);
  } catch (const std::exception& e) {
    m_.ShowOwnerMessage(QString::fromStdString(e.what()), U("エラー"), QStringLiteral("mtError"));
    return;  // the preview keeps its picture
  }
  kavrin::ui::ShowPicturePreview(picture, img_view, scr_viewWidth, scr_viewHeight);
  lbl_file->setText(item->text());
}

void Tfrm_pattern::edit_rate_Change() {
  int32_t v = 0;
  // Non-numbers count as 1 and values are clamped to 1..1000 ("0" gives 1, "1500" gives 1000). The
  // up-down is reset only when the text differs from the held value, so the text it writes back
  // does not trigger another reset.
  if (!kavrin::ParseEditNumber(edit_rate->text().toStdString(), v)) v = 1;
  const int held = std::clamp<int32_t>(v, 1, 1000);
  if (edit_rate->text() != QString::number(held)) updw_rate->SetPosition(held);
}

void Tfrm_pattern::btn_ok_Click() {
  accept();
  // The record is chosen by ToolCode at OK time.
  const PatternFields fields = FieldsFor(m_);
  if (fields.File) {
    *fields.File = TextureName;
    *fields.Rate = static_cast<int16_t>(updw_rate->Position());
    *fields.Spin = static_cast<uint8_t>(std::max(0, cmb_spin->currentIndex()));
    *fields.FlipH = chk_flipH->isChecked() ? 1 : 0;
    *fields.FlipP = chk_flipP->isChecked() ? 1 : 0;
  }
  // Runs for any tool code, whether or not a record was written.
  kavrin::ui::LoadTexture();
}

void Tfrm_pattern::btn_cancel_Click() { reject(); }

namespace kavrin::ui {

void InstallFillTools() {
  InstallFillEngines(
      CanvasEngines(),
      [](MainState& m, const FillJob& job) {
        // The job runs inside RunLongOperation with the window's progress output, and the progress
        // is reported as 0 of 0 once it returns.
        if (frm_main && static_cast<MainState*>(frm_main) == &m) {
          frm_main->RunLongOperation([&] { job(frm_main->ProgressOut()); });
          frm_main->ProgressOut().ReportProgress(0, 0);
        } else {
          job(NullProgressSink::Instance());
        }
      },
      [](MainState& m) {
        // Commit and redraw happen only when the state is the main window itself.
        if (frm_main && static_cast<MainState*>(frm_main) == &m) frm_main->CommitAndRedraw();
      },
      [](MainState& m) {
        // The texture is reloaded only for the main window.
        if (frm_main && static_cast<MainState*>(frm_main) == &m) LoadTexture();
      });
  InstallFilterBrushes(CanvasEngines(), [](MainState& m) {
    if (frm_main && static_cast<MainState*>(frm_main) == &m) frm_main->CommitAndRedraw();
  });
  RegisterMainCommand("btn_infoPattern_Click", [](Tfrm_main& m) {
    Tfrm_pattern d(&m);
    d.exec();
  });
}

}  // namespace kavrin::ui
