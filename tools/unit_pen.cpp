/*
 * Pen-tip dialog for the painting, filter and shape tools, and the hooks that build the tip and
 * show it on the option bar. The list holds the built-in shapes from PenShapeNames, then the pen
 * folder's numbered pictures. Four rows of slider, edit and up-down hold thick, gamma, width and
 * height, kept in step by trk_Change and edit_Change. frm_Show loads the current tool's TPenHead
 * and tablet flags and selects the stored tip; OK writes them back and runs the BuildPenTip hook.
 * That hook's handler, registered in InstallPenTools, builds the tip and updates the bar.
 */
#include "tools/unit_pen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <filesystem>

#include "app/color_dialog.h"
#include "files/ini_file.h"
#include "files/numbered_pictures.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/main_commands.h"
#include "app/unit_main.h"
#include "tools/canvas_controller.h"
#include "tools/pen_tip.h"
#include "tools/stroke.h"
#include "tools/tool_hooks.h"
#include "tools/ui/option_bar.h"
#include "tools/ui/picture_preview.h"

using kavrin::Bitmap;
using kavrin::ui::UpDown;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

std::string PenFolder() { return kavrin::DataDir() + "/bmp/pen"; }

// Codes that own a TPenHead: 1401..1407, 1501..1505, 1601..1603, 1611..1613, 1621 and 1631.
bool HasPenRecord(int32_t c) {
  return (c >= 1401 && c <= 1407) || (c >= 1501 && c <= 1505) || (c >= 1601 && c <= 1603) || (c >= 1611 && c <= 1613) ||
         c == 1621 || c == 1631;
}
// This range also holds codes without a record, but it is only consulted after HasPenRecord has
// passed.
bool IsShapeTool(int32_t c) { return c >= 1601 && c <= 1631; }

// The record's tablet flags (painting and filter brushes).
template <typename F>
void TabFlags(kavrin::ToolSettings& t, int32_t code, F f) {
  // Calls f with the code's two tablet flag fields. For shape codes and others f is never called,
  // so the caller's checkboxes or fields stay as they were.
  switch (code) {
    case 1401: f(t.ToolPaintBrush.TabSize, t.ToolPaintBrush.TabLevel); break;
    case 1402: f(t.ToolPaintMaker.TabSize, t.ToolPaintMaker.TabLevel); break;
    case 1403: f(t.ToolPaintBlow.TabSize, t.ToolPaintBlow.TabLevel); break;
    case 1404: f(t.ToolPaintBlur.TabSize, t.ToolPaintBlur.TabLevel); break;
    case 1405: f(t.ToolPaintWrite.TabSize, t.ToolPaintWrite.TabLevel); break;
    case 1406: f(t.ToolPaintClone.TabSize, t.ToolPaintClone.TabLevel); break;
    case 1407: f(t.ToolPaintPattern.TabSize, t.ToolPaintPattern.TabLevel); break;
    case 1501: f(t.ToolFilterSharp.TabSize, t.ToolFilterSharp.TabLevel); break;
    case 1502: f(t.ToolFilterSmooth.TabSize, t.ToolFilterSmooth.TabLevel); break;
    case 1503: f(t.ToolFilterNoise.TabSize, t.ToolFilterNoise.TabLevel); break;
    case 1504: f(t.ToolFilterImage.TabSize, t.ToolFilterImage.TabLevel); break;
    case 1505: f(t.ToolFilterEye.TabSize, t.ToolFilterEye.TabLevel); break;
    default: break;
  }
}

// The 100 × 100 pictures the list shows for the five shapes.
Bitmap ShapePicture(int shape) {
  // White 100 × 100 canvas; black() ignores points outside it.
  Bitmap b;
  b.SetSize(100, 100, 255, 255, 255);
  auto black = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < 100 && y < 100) b.Pixel(x, y)[0] = b.Pixel(x, y)[1] = b.Pixel(x, y)[2] = 0;
  };
  switch (shape) {
    // Shape 0 is a solid black square.
    case 0: b.Fill(0, 0, 0); break;
    case 1: {
      // Shape 1 uses the covered pixels of PenShapeCover at 100 × 100, with no turn or flip.
      const auto cover = kavrin::PenShapeCover(1, 100, 100, 0, false, false);
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
          if (cover[static_cast<size_t>(y) * 100 + x]) black(x, y);
      break;
    }
    case 2:
      for (int r = 0; r < 100; ++r) {
        // Each row r is a centred run of 99r/100 + 1 pixels: r = 50 gives w = 49 and x0 = 25,
        // covering 25..74, a triangle widening downwards.
        const int w = 99 * r / 100, x0 = (99 - w) / 2;
        for (int x = x0; x <= x0 + w; ++x) black(x, r);
      }
      break;
    case 3:
      for (int r = 0; r < 100; ++r) {
        if (r < 50) {
          // The upper half widens from the centre (row r spans 50−r..50+r). The lower half narrows
          // with o = 100 − r: r = 75 gives o = 25, covering 25..74.
          for (int x = 50 - r; x <= 50 + r; ++x) black(x, r);
        } else {
          const int o = 100 - r;
          for (int x = 50 - o; x <= 50 - o + 99 * o / 50; ++x) black(x, r);
        }
      }
      break;
    case 4:
      // Shape 4 is the main diagonal.
      for (int i = 0; i < 100; ++i) black(i, i);
      break;
    default: break;
  }
  return b;
}

// Per-row caption, unit and maximum for thick, gamma, width and height; every row's minimum is 1.
const char* const kCaptions[4] = {"濃度 :", "ガンマ :", "横幅 :", "縦幅 :"};
const char* const kUnits[4] = {"%", "%", "px", "px"};
const int kMax[4] = {200, 200, 250, 250};

}  // namespace

Tfrm_pen::Tfrm_pen(Tfrm_main* owner) : QDialog(owner), m_(*owner) {
  setObjectName(QStringLiteral("frm_pen"));
  setWindowTitle(U("ペン先の設定"));
  setFixedSize(280, 460);
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  kavrin::ui::BuildPicturePreview(this, pnl_view, img_view, scr_viewWidth, scr_viewHeight);
  lbl_file = new QLabel(this);
  lbl_file->setObjectName(QStringLiteral("lbl_file"));
  lbl_file->setGeometry(12, 164, 166, 16);
  list_view = kavrin::ui::PictureList(this, 264, [this] { list_view_Click(); });
  auto* lblSpin = new QLabel(U("ペン先の回転 :"), this);
  lblSpin->setGeometry(12, 186, 80, 20);
  cmb_spin = new QComboBox(this);
  cmb_spin->setObjectName(QStringLiteral("cmb_spin"));
  cmb_spin->addItems({U("0度"), U("90度"), U("180度"), U("270度")});
  cmb_spin->setGeometry(92, 186, 80, 20);
  chk_flipH = new QCheckBox(U("ペン先を水平にフリップする"), this);
  chk_flipH->setObjectName(QStringLiteral("chk_flipH"));
  chk_flipH->setGeometry(12, 212, 260, 20);
  chk_flipP = new QCheckBox(U("ペン先を垂直にフリップする"), this);
  chk_flipP->setObjectName(QStringLiteral("chk_flipP"));
  chk_flipP->setGeometry(12, 234, 260, 20);
  const int tops[4] = {272, 296, 328, 352};
  const char* names[4] = {"thick", "gamma", "width", "height"};
  // These defaults stay in place when the current code has no record.
  const int defaults[4] = {100, 100, 20, 20};
  for (int k = 0; k < 4; ++k) {
    auto* cap = new QLabel(U(kCaptions[k]), this);
    cap->setGeometry(8, tops[k], 44, 20);
    trk[k] = new QSlider(Qt::Horizontal, this);
    trk[k]->setObjectName(QStringLiteral("trk_") + names[k]);
    trk[k]->setRange(1, kMax[k]);
    trk[k]->setPageStep(5);
    trk[k]->setGeometry(52, tops[k], 156, 20);
    edit[k] = new QLineEdit(this);
    edit[k]->setObjectName(QStringLiteral("edit_") + names[k]);
    edit[k]->setMaxLength(3);
    edit[k]->setGeometry(210, tops[k], 44, 20);
    updw[k] = new UpDown(edit[k], 1, kMax[k], this);
    updw[k]->setObjectName(QStringLiteral("updw_") + names[k]);
    updw[k]->setGeometry(239, tops[k] + 2, 15, 16);
    auto* unit = new QLabel(U(kUnits[k]), this);
    unit->setGeometry(258, tops[k], 20, 20);
    updw[k]->SetPosition(defaults[k]);
    trk[k]->setValue(defaults[k]);
    // k is captured by value, so each row's handlers address their own row.
    connect(trk[k], &QSlider::valueChanged, this, [this, k] { trk_Change(k); });
    connect(edit[k], &QLineEdit::textChanged, this, [this, k] { edit_Change(k); });
  }
  chk_tabSize = new QCheckBox(U("タブレットの筆圧で、サイズを変化させる"), this);
  chk_tabSize->setObjectName(QStringLiteral("chk_tabSize"));
  chk_tabSize->setGeometry(12, 382, 264, 20);
  chk_tabLevel = new QCheckBox(U("タブレットの筆圧で、度合いを変化させる"), this);
  chk_tabLevel->setObjectName(QStringLiteral("chk_tabLevel"));
  chk_tabLevel->setGeometry(12, 404, 264, 20);
  btn_ok = new QPushButton(U("実行"), this);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  btn_ok->setGeometry(104, 430, 80, 24);
  btn_ok->setDefault(true);
  btn_cancel = new QPushButton(U("キャンセル"), this);
  btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
  btn_cancel->setGeometry(192, 430, 80, 24);
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
  frm_Show();
}

void Tfrm_pen::trk_Change(int k) {
  // The up-down follows the slider and rewrites the edit. edit_Change then sets the slider with
  // its signals blocked, so the change does not bounce back here.
  if (updw[k]->Position() != trk[k]->value()) updw[k]->SetPosition(trk[k]->value());
}

void Tfrm_pen::edit_Change(int k) {
  int32_t v = 0;
  if (!kavrin::ParseEditNumber(edit[k]->text().toStdString(), v)) v = 1;
  // Non-numbers count as 1 and values are clamped to 1..kMax[k]; for width, "300" gives 250.
  const int clamped = v < 1 ? 1 : (v > kMax[k] ? kMax[k] : v);
  if (edit[k]->text() != QString::number(clamped)) updw[k]->SetPosition(clamped);  // shows the held value
  // Blocked so that setting the slider does not re-enter trk_Change.
  const QSignalBlocker block(trk[k]);
  trk[k]->setValue(clamped);
}

void Tfrm_pen::frm_Show() {
  // The blocker spans the whole refill and selection; list_view_Click is called directly at the
  // end.
  const QSignalBlocker block(list_view);
  list_view->clear();
  cmb_spin->setCurrentIndex(0);
  // The shape names come first; list_view_Click treats rows below 5 as shapes, with the row index
  // as the shape number.
  for (auto name : kavrin::PenShapeNames) list_view->addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
  const std::vector<std::string> pictures = kavrin::NumberedPictureList(PenFolder(), "pen");
  lastFirstBlock_ = 0;
  for (const std::string& p : pictures) {
    list_view->addItem(QString::fromStdString(p));
    // The number comes from characters 3..6 of the name, with no digit check.
    const int n = std::atoi(p.substr(3, 4).c_str());
    if (n < 1000) lastFirstBlock_ = std::max(lastFirstBlock_, n);
  }
  const int32_t code = m_.ToolCode;
  // For a code without a record, TipName and the tablet boxes keep their previous values and the
  // turn stays at 0.
  if (kavrin::TPenHead* head = HasPenRecord(code) ? kavrin::PenHeadFor(m_, code) : nullptr) {
    TipName = head->PenFile;
    cmb_spin->setCurrentIndex(head->PenSpin <= 3 ? head->PenSpin : 0);
    chk_flipH->setChecked(head->PenFlipH == 1);
    chk_flipP->setChecked(head->PenFlipP == 1);
    const int values[4] = {head->PenThick, head->PenGamma, head->PenWidth, head->PenHeight};
    for (int k = 0; k < 4; ++k) updw[k]->SetPosition(values[k]);
    // Shape tools have no tablet flags, so both boxes are disabled.
    if (IsShapeTool(code)) {
      chk_tabSize->setEnabled(false);
      chk_tabLevel->setEnabled(false);
    } else {
      TabFlags(m_, code, [&](uint8_t size, uint8_t level) {
        chk_tabSize->setChecked(size == 1);
        chk_tabLevel->setChecked(level == 1);
      });
    }
  }
  // Select the stored tip: its exact name, else by its number.
  int pos = -1;
  for (int i = 0; i < list_view->count(); ++i)
    if (list_view->item(i)->text().toStdString() == TipName) {
      pos = i;
      break;
    }
  if (pos < 0 && TipName.size() >= 7) {
    const int n = std::atoi(TipName.substr(3, 4).c_str());
    // The number rule shifted past the five shape rows: below 1000 a number maps to row n + 5, and
    // above it to n + L − 994. For example, L = 40 and n = 1002 give row 48.
    pos = n < 1000 ? n + 5 : n + lastFirstBlock_ - 994;
    if (pos >= list_view->count()) pos = list_view->count() - 1;
  }
  // No match, or a name too short to carry a number, selects row 0.
  if (pos < 0) pos = 0;
  list_view->setCurrentRow(pos);
  list_view_Click();
}

void Tfrm_pen::list_view_Click() {
  const int pos = list_view->currentRow();
  if (pos < 0) return;
  img_view->move(0, 0);
  Bitmap picture;
  QString text;
  if (pos < 5) {
    TipName = std::string(kavrin::PenShapeNames[static_cast<size_t>(pos)]);
    picture = ShapePicture(pos);
    text = QString::fromStdString(TipName);
  } else {
    TipName = list_view->item(pos)->text().toStdString();
    try {
      picture = kavrin::ReadNumberedPicture(PenFolder() + "/" + TipName);
    } catch (...) {
      // An unreadable file shows as an empty picture of size 0 × 0 without a message.
      picture = Bitmap();
    }
    text = QString::fromStdString(TipName) + U("  (幅:") + QString::number(picture.Width()) + U(" 高さ:") +
           QString::number(picture.Height()) + U(")");
  }
  kavrin::ui::ShowPicturePreview(picture, img_view, scr_viewWidth, scr_viewHeight);
  // The size of the picture just shown, which is 0 × 0 after a failed read.
  PictureWidth = picture.Width();
  PictureHeight = picture.Height();
  kavrin::ui::SetFittedText(lbl_file, text);  // a large picture's size may need a smaller size
}

void Tfrm_pen::btn_ok_Click() {
  accept();
  const int32_t code = m_.ToolCode;
  // Writes only for codes with a record, while the BuildPenTip hook runs for every code.
  if (kavrin::TPenHead* head = HasPenRecord(code) ? kavrin::PenHeadFor(m_, code) : nullptr) {
    head->PenFile = TipName;
    head->PenSpin = static_cast<uint8_t>(std::max(0, cmb_spin->currentIndex()));
    head->PenFlipH = chk_flipH->isChecked() ? 1 : 0;
    head->PenFlipP = chk_flipP->isChecked() ? 1 : 0;
    head->PenThick = static_cast<int16_t>(updw[0]->Position());
    head->PenGamma = static_cast<int16_t>(updw[1]->Position());
    head->PenWidth = static_cast<int16_t>(updw[2]->Position());
    head->PenHeight = static_cast<int16_t>(updw[3]->Position());
    // For shape codes TabFlags calls nothing, so the disabled boxes are never stored.
    TabFlags(m_, code, [&](uint8_t& size, uint8_t& level) {
      size = chk_tabSize->isChecked() ? 1 : 0;
      level = chk_tabLevel->isChecked() ? 1 : 0;
    });
  }
  kavrin::RunToolHook(kavrin::ToolHook::BuildPenTip, m_);
}

void Tfrm_pen::btn_cancel_Click() { reject(); }

namespace kavrin::ui {

namespace {

// The tablet markers: a small pen-size glyph and a strength glyph.
QPixmap TabletMarker(bool size) {
  // A 16 × 10 transparent glyph: two circles for size, or four bars of height 2, 4, 6 and 8 for
  // level.
  QPixmap p(16, 10);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(Qt::black);
  if (size) {
    g.drawEllipse(1, 1, 7, 7);
    g.drawEllipse(10, 3, 3, 3);
  } else {
    for (int i = 0; i < 4; ++i) g.fillRect(1 + i * 4, 9 - (i + 1) * 2, 3, (i + 1) * 2, Qt::black);
  }
  return p;
}

void ShowTipOnBar(Tfrm_main& m, const PenTipView& v) {
  OptionBar& bar = OptionBarOf(m);
  // Each widget is touched only if the bar has it. An empty label keeps the previous text, and a
  // cleared flag removes its marker.
  if (bar.img_infoPen) bar.img_infoPen->setPixmap(QPixmap::fromImage(ToQImage(v.Preview)));
  if (bar.lbl_infoPen && !v.Label.empty()) bar.lbl_infoPen->setText(QString::fromStdString(v.Label));
  if (bar.img_infoTab1) bar.img_infoTab1->setPixmap(v.TabSize ? TabletMarker(true) : QPixmap());
  if (bar.img_infoTab2) bar.img_infoTab2->setPixmap(v.TabLevel ? TabletMarker(false) : QPixmap());
}

}  // namespace

void InstallPenTools() {
  InstallStrokeEngines(CanvasEngines(), [](MainState& m) {
    if (frm_main && static_cast<MainState*>(frm_main) == &m) frm_main->CommitAndRedraw();
  });
  RegisterToolHook(ToolHook::BuildPenTip, [](MainState& m) {
    // The tip is built for any state, with the window's progress output only when a main window
    // exists. The bar and the warning are shown only when the state is that window.
    const PenTipView v = BuildPenTip(m, m.ToolCode, PenFolder(), frm_main ? &frm_main->ProgressOut() : nullptr);
    if (!frm_main || static_cast<MainState*>(frm_main) != &m) return;
    // The bar is updated only for a built tip, while the warning depends only on v.Warning.
    if (v.Built) ShowTipOnBar(*frm_main, v);
    if (v.Warning)
      frm_main->ShowOwnerMessage(QString::fromUtf8("エラーが発生しました !"), QString::fromUtf8("メッセージ"),
                                 QStringLiteral("mtWarning"));
  });
  RegisterMainCommand("btn_infoPen_Click", [](Tfrm_main& m) {
    Tfrm_pen d(&m);
    d.exec();
  });
}

}  // namespace kavrin::ui
