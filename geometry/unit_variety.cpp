/*
 * Builds ten rows from kRowsTable, each with a label, an edit, a unit label and an up-down bound
 * to the edit with the row's range. A member pointer in each table row ties it to one
 * TVarietySettings field. frm_Show loads those fields into the up-downs, and EditChange turns
 * typed text into a position. OK copies the positions back into ToolVarietyAll before calling
 * Render. RegisterVarietyDialog runs a fresh modal dialog for each command.
 */
#include "geometry/unit_variety.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/color_dialog.h"
#include "app/ui/clipboard_menu.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/main_commands.h"
#include "app/unit_main.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// One table row: captions, object names, range, the settings field it edits, the value used for
// non-numeric text, and its y position.
struct VarietyRow {
  const char* label;
  const char* edit;
  const char* updw;
  int min, max;
  const char* unit;
  int32_t kavrin::TVarietySettings::*field;
  int fallback;
  int top;  // the up-down's top
};

// Rows step 24 px within a group and 32 px across the rules at 56 and 160 (30 → 62, 134 → 166).
const VarietyRow kRowsTable[Tfrm_variety::kRows] = {
    {"拡大率. 幅", "edit_expaW", "updw_expaW", 1, 500, "%", &kavrin::TVarietySettings::ExpaW, 100, 6},
    {"拡大率. 高さ", "edit_expaH", "updw_expaH", 1, 500, "%", &kavrin::TVarietySettings::ExpaH, 100, 30},
    {"傾斜. 上", "edit_inclT", "updw_inclT", -1000, 1000, "ピクセル", &kavrin::TVarietySettings::InclT, 0, 62},
    {"傾斜. 下", "edit_inclB", "updw_inclB", -1000, 1000, "ピクセル", &kavrin::TVarietySettings::InclB, 0, 86},
    {"傾斜. 左", "edit_inclL", "updw_inclL", -1000, 1000, "ピクセル", &kavrin::TVarietySettings::InclL, 0, 110},
    {"傾斜. 右", "edit_inclR", "updw_inclR", -1000, 1000, "ピクセル", &kavrin::TVarietySettings::InclR, 0, 134},
    {"距離率. 上", "edit_distT", "updw_distT", 1, 500, "%", &kavrin::TVarietySettings::DistT, 100, 166},
    {"距離率. 下", "edit_distB", "updw_distB", 1, 500, "%", &kavrin::TVarietySettings::DistB, 100, 190},
    {"距離率. 左", "edit_distL", "updw_distL", 1, 500, "%", &kavrin::TVarietySettings::DistL, 100, 214},
    {"距離率. 右", "edit_distR", "updw_distR", 1, 500, "%", &kavrin::TVarietySettings::DistR, 100, 238},
};

}  // namespace

Tfrm_variety::Tfrm_variety(Tfrm_main* owner) : QDialog(owner), main_(owner) {
  setObjectName(QStringLiteral("frm_variety"));
  setWindowTitle(U("変形"));
  setFixedSize(212, 296);
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  for (int i = 0; i < kRows; ++i) {
    const VarietyRow& r = kRowsTable[i];
    auto* label = new QLabel(U(r.label), this);
    label->setGeometry(8, r.top, 74, 20);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(r.edit));
    // Five characters fit the widest value, "-1000".
    edit->setMaxLength(5);
    edit->setGeometry(84, r.top - 2, 64, 20);
    auto* unit = new QLabel(U(r.unit), this);
    unit->setGeometry(152, r.top, 56, 20);
    // The up-down sits over the edit's right end (x 131–146 inside 84–148) and holds the row's
    // range.
    auto* updw = new kavrin::ui::UpDown(edit, r.min, r.max, this);
    updw->setObjectName(QString::fromLatin1(r.updw));
    updw->setGeometry(131, r.top - 2, 15, 16);
    edits[i] = edit;
    updws[i] = updw;
    // The row index is captured by value, so each edit reports its own row.
    connect(edit, &QLineEdit::textChanged, this, [this, i] { EditChange(i); });
  }
  for (int y : {56, 160}) {
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setGeometry(4, y, 204, 2);
  }
  btn_ok = new QPushButton(U("実行"), this);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  btn_ok->setGeometry(18, 264, 80, 24);
  btn_ok->setDefault(true);
  btn_cancel = new QPushButton(U("キャンセル"), this);
  btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
  btn_cancel->setGeometry(114, 264, 80, 24);
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
  Render = [](Tfrm_main& m) { kavrin::ui::RenderAndComposite(m); };
  // Values are loaded here, so a dialog is filled before exec without a separate show call.
  frm_Show();
}

void Tfrm_variety::frm_Show() {
  // Stops the text rewrites caused by SetPosition from re-entering EditChange.
  syncing_ = true;
  for (int i = 0; i < kRows; ++i) updws[i]->SetPosition(main_->ToolVarietyAll.*(kRowsTable[i].field));
  syncing_ = false;
}

void Tfrm_variety::EditChange(int row) {
  if (syncing_) return;
  int32_t v = 0;
  // Non-numeric text takes the row's fallback; for example, "abc" becomes 0 in an incline row and
  // 100 in a percent row.
  if (!kavrin::ParseEditNumber(edits[row]->text().toStdString(), v)) v = kRowsTable[row].fallback;
  syncing_ = true;
  updws[row]->SetPosition(v);
  syncing_ = false;
}

// accept only closes the dialog; the up-downs still exist, so their positions are read after it.
void Tfrm_variety::btn_ok_Click() {
  accept();
  for (int i = 0; i < kRows; ++i) main_->ToolVarietyAll.*(kRowsTable[i].field) = updws[i]->Position();
  // The pending move is zeroed before the render.
  main_->FloatMoveFrom = kavrin::TPoint{0, 0};
  main_->FloatMoveTo = kavrin::TPoint{0, 0};
  // Skipped when Render has been left empty.
  if (Render) Render(*main_);
}

void Tfrm_variety::btn_cancel_Click() { reject(); }

namespace kavrin::ui {
void RegisterVarietyDialog() {
  RegisterMainCommand("btn_infoVariety_Click", [](Tfrm_main& m) {
    // A new stack dialog per command, so each run reloads its values from ToolVarietyAll.
    Tfrm_variety d(&m);
    d.exec();
  });
}
}  // namespace kavrin::ui
