/*
 * Hosts the text dialog and the installer of the shape, text and picking engines. The dialog's
 * constructor builds every control at fixed positions and ends by calling frm_Show, so a new
 * dialog already holds the text tool's record. Input gathers the controls into one TextTipInput
 * that both テスト and 実行 hand to RenderOnWorker. In the installer, every engine resolves its
 * progress sink and its finishing step through IsMain, so only the main window's own state reports
 * progress, commits, redraws or shows messages; any other MainState runs the same operations
 * silently.
 */
#include "tools/unit_string.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QToolButton>
#include <memory>

#include "app/ui/color_controls.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/main_commands.h"
#include "app/unit_main.h"
#include "tools/canvas_controller.h"
#include "tools/pick.h"
#include "tools/shapes.h"
#include "tools/text_tip.h"
#include "tools/tool_codes.h"
#include "tools/tool_hooks.h"
#include "tools/ui/qt_text_rasterizer.h"

using kavrin::ui::ClickImage;
using kavrin::ui::UpDown;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

const char* const kTooLarge = "文字の画像が大きすぎます。\nこのままだと正しくペン先を作成できません。";
const char* const kNoFace = "フォントが見つかりません。\nペン先は変更されません。";

// The record's text uses CR LF between lines; the memo shows plain line breaks.
QString MemoText(const std::string& stored) {
  QString t = QString::fromStdString(stored);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QChar('\r'), QChar('\n'));
  return t;
}
// Reverses MemoText for storing, so "a\nb" is saved as "a\r\nb" and reloads as "a\nb".
std::string StoredText(const QString& memo) {
  QString t = memo;
  t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return t.toStdString();
}

// Renders the tip on the worker (the dialog `over` stays live); false when another operation holds
// the runner. `status` tells whether the rendered picture is usable.
bool RenderOnWorker(Tfrm_main& m, QWidget* over, const kavrin::TextTipInput& in, kavrin::ProgressSink& sink,
                    kavrin::Bitmap& out, kavrin::TextRenderStatus& status) {
  // The lambda captures by reference, so `status` and `out` are only meaningful when this returns
  // true; callers test `ran` first and show no warning when it is false.
  return m.RunLongOperation(
      [&] {
        kavrin::ui::QtTextRasterizer raster;
        status = kavrin::RenderTextTip(in, raster, sink, out);
      },
      over);
}

}  // namespace

Tfrm_string::Tfrm_string(Tfrm_main* owner) : QDialog(owner), m_(*owner) {
  setObjectName(QStringLiteral("frm_string"));
  setWindowTitle(U("文字設定"));
  // A customised frame with only the title hint keeps the title bar but drops its window buttons,
  // so the dialog is normally closed with 実行 or キャンセル.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  setFixedSize(540, 512);
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  auto label = [this](const char* text, int x, int y, int w = 80) {
    auto* l = new QLabel(U(text), this);
    l->setGeometry(x, y, w, 14);
    return l;
  };
  label("文字入力", 8, 2);
  memo_text = new QPlainTextEdit(this);
  memo_text->setObjectName(QStringLiteral("memo_text"));
  memo_text->setGeometry(8, 16, 524, 140);
  memo_text->setLineWrapMode(QPlainTextEdit::NoWrap);

  label("フォントの書体名", 8, 172, 120);
  cmb_name = new QComboBox(this);
  cmb_name->setObjectName(QStringLiteral("cmb_name"));
  cmb_name->setEditable(true);
  cmb_name->setGeometry(8, 188, 200, 20);
  // The font names are kept in fonts_ as well as in the list, so a stored FontName index points
  // into the same order when 実行 rebuilds the tip.
  fonts_ = kavrin::ui::InstalledFontNames();
  for (const auto& n : fonts_) cmb_name->addItem(QString::fromStdString(n));
  // Selects the first installed font; with no fonts the list stays empty and the face is whatever
  // the user types.
  if (cmb_name->count() > 0) cmb_name->setCurrentIndex(0);

  struct Num {
    QLineEdit** edit;
    UpDown** updw;
    const char* name;
    const char* caption;
    int x, w, min, max, def, maxLen, bad;
  };
  // Each row gives the range, the default, the maximum length of the typed text and the value
  // forced when the typed text is not a number. Example: typing "x" in the height field sets it to
  // 2, and typing a lone "-" in the spacing field sets it to 0.
  const Num nums[] = {
      {&edit_height, &updw_height, "height", "高さ", 216, 62, 1, 600, 12, 5, 2},
      {&edit_lines, &updw_lines, "lines", "行間", 292, 62, -250, 250, 1, 5, 0},
      {&edit_angleInt, &updw_angleInt, "angleInt", "回転角度", 372, 62, 0, 359, 0, 3, 0},
      {&edit_angleDec, &updw_angleDec, "angleDec", "", 444, 62, 0, 99, 0, 2, 0},
  };
  for (const Num& n : nums) {
    // The hundredths field has an empty caption, so it gets no label and sits beside the
    // whole-degree field.
    if (*n.caption) label(n.caption, n.x, 172, 70);
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("edit_") + QString::fromLatin1(n.name));
    e->setGeometry(n.x, 188, n.w, 20);
    e->setMaxLength(n.maxLen);
    auto* u = new UpDown(e, n.min, n.max, this);
    u->setObjectName(QStringLiteral("updw_") + QString::fromLatin1(n.name));
    // The arrows sit inside the right edge of their line edit: for height, x = 216 + 62 − 15 =
    // 263.
    u->setGeometry(n.x + n.w - 15, 190, 15, 16);
    u->SetPosition(n.def);
    const int bad = n.bad;
    connect(e, &QLineEdit::textEdited, this, [u, bad](const QString& t) {
      // Clearing the field leaves the up-down's position as it was.
      if (t.isEmpty()) return;
      bool ok = false;
      const int v = t.toInt(&ok);
      u->SetPosition(ok ? v : bad);
    });
    *n.edit = e;
    *n.updw = u;
  }
  lbl_angleRes = new QLabel(U("0.00°回転する"), this);
  lbl_angleRes->setObjectName(QStringLiteral("lbl_angleRes"));
  lbl_angleRes->setGeometry(420, 172, 112, 14);
  lbl_angleRes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbl_angleRes->setStyleSheet(QStringLiteral("color: grey"));
  // The angle arrows wrap around and refresh the read-out; typing does not refresh it.
  for (UpDown* u : {updw_angleInt, updw_angleDec}) {
    // One counter per up-down, shared by the press and click handlers, records the position before
    // the arrow acted.
    auto before = std::make_shared<int>(0);
    for (QToolButton* b : {u->UpButton(), u->DownButton()})
      connect(b, &QToolButton::pressed, this, [u, before] { *before = u->Position(); });
    connect(u->UpButton(), &QToolButton::clicked, this, [this, u, before] {
      // Wraps only when the value was already at the top before the press and is still there.
      // Example: 359 with up becomes 0, while 358 with up just reaches 359.
      if (*before == u->Max() && u->Position() == u->Max()) u->SetPosition(u->Min());
      *before = u->Position();
      ShowAngle();
    });
    connect(u->DownButton(), &QToolButton::clicked, this, [this, u, before] {
      // The mirror case: 0 with down becomes 359 for whole degrees, or 99 for hundredths.
      if (*before == u->Min() && u->Position() == u->Min()) u->SetPosition(u->Max());
      *before = u->Position();
      ShowAngle();
    });
  }

  struct Check {
    QCheckBox** box;
    const char* name;
    const char* caption;
  };
  const Check checks[] = {{&chk_weight, "chk_weight", "太字"},       {&chk_italic, "chk_italic", "斜体"},
                          {&chk_underline, "chk_underline", "下線"}, {&chk_strikeOut, "chk_strikeOut", "打ち消し線"},
                          {&chk_thresh, "chk_thresh", "２値化"},     {&chk_smooth, "chk_smooth", "スムーズ化"},
                          {&chk_edge, "chk_edge", "エッジ抽出"},     {&chk_turn, "chk_turn", "反転"}};
  int cx = 8;
  for (const Check& c : checks) {
    auto* b = new QCheckBox(U(c.caption), this);
    b->setObjectName(QString::fromLatin1(c.name));
    // Widths grow with the caption's character count: "太字" (2 characters) is 22 + 22 = 44 px wide,
    // so the next box starts at 8 + 44 + 4 = 56.
    const int chars = QString::fromUtf8(c.caption).size();
    const int w = 22 + 11 * chars;
    b->setGeometry(cx, 216, w, 18);
    cx += w + 4;
    *c.box = b;
  }

  // Builds a labelled 1..200 scroll bar with a read-out to its right that shows "v %" after each
  // change.
  auto bar = [this, &label](const char* caption, const char* name, const char* lblName, int x, QScrollBar** s, QLabel** l) {
    label(caption, x, 240, 60);
    *s = new QScrollBar(Qt::Horizontal, this);
    (*s)->setObjectName(QString::fromLatin1(name));
    (*s)->setRange(1, 200);
    (*s)->setPageStep(10);
    (*s)->setGeometry(x, 256, 200, 16);
    *l = new QLabel(this);
    (*l)->setObjectName(QString::fromLatin1(lblName));
    (*l)->setGeometry(x + 208, 256, 50, 16);
    QLabel* out = *l;
    // Connected before the first setValue, so that change already updates the read-out; the label
    // is then also set directly to 100 %.
    connect(*s, &QScrollBar::valueChanged, this, [out](int v) { out->setText(QString::number(v) + QStringLiteral(" %")); });
    (*s)->setValue(100);
    out->setText(QStringLiteral("100 %"));
  };
  bar("濃さ", "scr_thick", "lbl_thick", 8, &scr_thick, &lbl_thick);
  bar("ガンマ", "scr_gamma", "lbl_gamma", 272, &scr_gamma, &lbl_gamma);

  btn_test = new QPushButton(U("テスト"), this);
  btn_test->setObjectName(QStringLiteral("btn_test"));
  btn_test->setGeometry(230, 280, 80, 24);
  connect(btn_test, &QPushButton::clicked, this, [this] { btn_test_Click(); });

  pnl_test = new QWidget(this);
  pnl_test->setObjectName(QStringLiteral("pnl_test"));
  pnl_test->setGeometry(8, 310, 506, 122);
  pnl_test->setAutoFillBackground(true);
  img_test = new ClickImage(pnl_test);
  img_test->setObjectName(QStringLiteral("img_test"));
  img_test->setCursor(Qt::SizeAllCursor);
  img_test->move(0, 0);
  scr_testWidth = new QScrollBar(Qt::Horizontal, this);
  scr_testWidth->setObjectName(QStringLiteral("scr_testWidth"));
  scr_testWidth->setGeometry(8, 432, 506, 14);
  scr_testWidth->setEnabled(false);
  scr_testHeight = new QScrollBar(Qt::Vertical, this);
  scr_testHeight->setObjectName(QStringLiteral("scr_testHeight"));
  scr_testHeight->setGeometry(514, 310, 14, 122);
  scr_testHeight->setEnabled(false);
  // Scrolling moves the picture by the negative value, so a value of 30 shows columns 30 onward in
  // the 506-px panel.
  connect(scr_testWidth, &QScrollBar::valueChanged, this, [this](int v) { img_test->move(-v, img_test->y()); });
  connect(scr_testHeight, &QScrollBar::valueChanged, this, [this](int v) { img_test->move(img_test->x(), -v); });
  img_test->OnMouseDown = [this](int, int x, int y) {
    DragX = x;
    DragY = y;
    Dragging = 1;
  };
  img_test->OnMouseMove = [this](int x, int y) {
    if (Dragging != 1) return;
    // Dragging moves the view by the mouse's travel from the press point, and only along a bar
    // that is enabled.
    if (scr_testWidth->isEnabled()) scr_testWidth->setValue(scr_testWidth->value() + (DragX - x));
    if (scr_testHeight->isEnabled()) scr_testHeight->setValue(scr_testHeight->value() + (DragY - y));
  };
  img_test->OnMouseUp = [this](int, int, int) { Dragging = 0; };
  lbl_result = new QLabel(this);
  lbl_result->setObjectName(QStringLiteral("lbl_result"));
  lbl_result->setGeometry(8, 450, 400, 16);

  btn_ok = new QPushButton(U("実行"), this);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  btn_ok->setGeometry(364, 480, 80, 24);
  btn_ok->setDefault(true);
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  btn_cancel = new QPushButton(U("キャンセル"), this);
  btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
  btn_cancel->setGeometry(452, 480, 80, 24);
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
  frm_Show();
}

void Tfrm_string::frm_Show() {
  // The record is loaded only for the text tool; for other codes the controls keep their defaults
  // or their earlier values.
  if (m_.ToolCode == kavrin::tcFontBrush) {
    const auto& r = m_.ToolFontBrush;
    memo_text->setPlainText(MemoText(r.Text));
    // An index outside the list keeps the current selection.
    if (r.FontName >= 0 && r.FontName < cmb_name->count()) cmb_name->setCurrentIndex(r.FontName);
    updw_height->SetPosition(r.FontHeight);
    updw_lines->SetPosition(r.FontLines);
    updw_angleInt->SetPosition(r.FontAngle1);
    updw_angleDec->SetPosition(r.FontAngle2);
    // Only the exact weights 700 and 400 change the box; any other stored weight leaves it as it
    // is.
    if (r.FontWeight == 700) chk_weight->setChecked(true);
    if (r.FontWeight == 400) chk_weight->setChecked(false);
    chk_italic->setChecked(r.FontItalic != 0);
    chk_underline->setChecked(r.FontUnderline != 0);
    chk_strikeOut->setChecked(r.FontStrikeOut != 0);
    chk_thresh->setChecked(r.FontThresh != 0);
    chk_smooth->setChecked(r.FontSmooth != 0);
    chk_edge->setChecked(r.FontEdge != 0);
    chk_turn->setChecked(r.FontTurn != 0);
    scr_thick->setValue(r.FontThick);
    scr_gamma->setValue(r.FontGamma);
    ShowAngle();
  }
  // Resets the drag state whatever the tool, so a press left over from before does not drag.
  DragX = DragY = Dragging = 0;
}

void Tfrm_string::ShowAngle() {
  // Pads the hundredths to two digits: 45 and 5 read as "45.05°回転する".
  lbl_angleRes->setText(QString::number(updw_angleInt->Position()) + QStringLiteral(".") +
                        QStringLiteral("%1").arg(updw_angleDec->Position(), 2, 10, QChar('0')) + U("°回転する"));
}

kavrin::TextTipInput Tfrm_string::Input() const {
  kavrin::TextTipInput in;
  // The memo uses LF line breaks, and the text is split into lines before rendering.
  in.Lines = kavrin::SplitTextLines(memo_text->toPlainText().toStdString());
  // Uses the typed text, so a face that is not in the list is still passed on.
  in.Face = cmb_name->currentText().toStdString();
  in.Height = updw_height->Position();
  in.Spacing = updw_lines->Position();
  in.AngleWhole = updw_angleInt->Position();
  in.AngleHundredths = updw_angleDec->Position();
  in.Weight = chk_weight->isChecked() ? 700 : 400;
  in.Italic = chk_italic->isChecked();
  in.Underline = chk_underline->isChecked();
  in.StrikeOut = chk_strikeOut->isChecked();
  in.Thresh = chk_thresh->isChecked();
  in.Smooth = chk_smooth->isChecked();
  in.Edge = chk_edge->isChecked();
  in.Turn = chk_turn->isChecked();
  in.Thick = scr_thick->value();
  in.Gamma = scr_gamma->value();
  return in;
}

void Tfrm_string::Warn(const char* text) {
  // The message is placed by the dialog's own frame rectangle.
  m_.ShowOwnerMessage(U(text), U("警告"), frameGeometry(), QStringLiteral("mtWarning"));
}

void Tfrm_string::btn_test_Click() {
  if (memo_text->toPlainText().isEmpty()) {
    Warn("文字が入力されていません。");
    return;
  }
  // OK and Cancel are locked while the worker runs, so the dialog cannot close during the render;
  // both are unlocked below on every path.
  btn_ok->setEnabled(false);
  btn_cancel->setEnabled(false);
  const kavrin::TextTipInput in = Input();
  kavrin::Bitmap out;
  kavrin::TextRenderStatus status = kavrin::TextRenderStatus::Ok;
  kavrin::ProgressSink& sink = m_.ProgressOut();
  const bool ran = RenderOnWorker(m_, this, in, sink, out, status);
  if (ran && status == kavrin::TextRenderStatus::Ok) {
    TestImage = std::move(out);
    img_test->SetBitmap(TestImage);
    // The image widget is kept at least 1×1 even when the bitmap is empty.
    img_test->resize(std::max(1, TestImage.Width()), std::max(1, TestImage.Height()));
    lbl_result->setText(U("画像の幅 : ") + QString::number(TestImage.Width()) + U(" px 　画像の高さ : ") +
                        QString::number(TestImage.Height()) + U(" px"));
    // The picture is still shown when it is over 800 px; when both sides are over, only the
    // combined warning appears.
    const bool wide = TestImage.Width() > 800, high = TestImage.Height() > 800;
    if (wide && high)
      Warn("縦、横、ともに800 px を超えています。\nこのままだと正しくペン先を作成できません。");
    else if (wide)
      Warn("横幅が800 px を超えています。\nこのままだと正しくペン先を作成できません。");
    else if (high)
      Warn("縦幅が800 px を超えています。\nこのままだと正しくペン先を作成できません。");
    img_test->move(0, 0);
    const int w = img_test->width(), h = img_test->height();
    // A bar is enabled only when the picture overflows the 506×122 panel. Example: a picture 700
    // px wide gives a range of 0..194.
    scr_testWidth->setEnabled(w > 506);
    scr_testWidth->setRange(0, w > 506 ? w - 506 : 0);
    scr_testWidth->setValue(0);
    scr_testHeight->setEnabled(h > 122);
    scr_testHeight->setRange(0, h > 122 ? h - 122 : 0);
    scr_testHeight->setValue(0);
  } else if (ran) {
    Warn(kTooLarge);
  }
  // Clears the progress display after any outcome, including a refused run.
  m_.ReportProgress(0, 0);
  btn_ok->setEnabled(true);
  btn_cancel->setEnabled(true);
}

void Tfrm_string::btn_ok_Click() {
  if (m_.ToolCode == kavrin::tcFontBrush) {
    auto& r = m_.ToolFontBrush;
    // The record is written before the render is tried, so a failed face check or a refused render
    // still keeps the edited settings while the tip stays as it was.
    r.Text = StoredText(memo_text->toPlainText());
    // The typed face's index in the list; a face not listed keeps the old index.
    const int idx = cmb_name->findText(cmb_name->currentText(), Qt::MatchExactly);
    if (idx >= 0) r.FontName = idx;
    r.FontHeight = updw_height->Position();
    r.FontLines = updw_lines->Position();
    r.FontAngle1 = updw_angleInt->Position();
    r.FontAngle2 = updw_angleDec->Position();
    r.FontWeight = chk_weight->isChecked() ? 700 : 400;
    r.FontItalic = chk_italic->isChecked();
    r.FontUnderline = chk_underline->isChecked();
    r.FontStrikeOut = chk_strikeOut->isChecked();
    r.FontThresh = chk_thresh->isChecked();
    r.FontSmooth = chk_smooth->isChecked();
    r.FontEdge = chk_edge->isChecked();
    r.FontTurn = chk_turn->isChecked();
    // The bars' range of 1..200 fits the record's 16-bit fields.
    r.FontThick = static_cast<int16_t>(scr_thick->value());
    r.FontGamma = static_cast<int16_t>(scr_gamma->value());
    // The tip is rendered on a worker and stored here, on the ui thread.
    kavrin::TextTipInput in;
    // The face is checked against fonts_ by the record's index; a failure warns and skips the
    // render but still closes the dialog.
    if (!kavrin::TextInputFromRecord(r, fonts_, in)) {
      Warn(kNoFace);
    } else {
      kavrin::ProgressSink& sink = m_.ProgressOut();
      sink.ReportProgress(100, 20);
      kavrin::Bitmap out;
      kavrin::TextRenderStatus status = kavrin::TextRenderStatus::Ok;
      const bool ran = RenderOnWorker(m_, this, in, sink, out, status);
      if (ran && status == kavrin::TextRenderStatus::Ok) {
        kavrin::StoreTextTip(out, r);
        sink.ReportProgress(100, 99);
      } else if (ran) {
        Warn(kTooLarge);
      }
      sink.ReportProgress(0, 0);
    }
  }
  // Accepts on every path, including a warning or a refused run.
  accept();
}

void Tfrm_string::btn_cancel_Click() { reject(); }

namespace kavrin::ui {

namespace {

// frm_main may be null; the state counts as the main one only when it is the main window itself.
bool IsMain(const MainState& m) { return frm_main && static_cast<const MainState*>(frm_main) == &m; }

ProgressSink& SinkFor(MainState& m) {
  // Any other state reports into the shared null sink, so its operations run without showing
  // progress.
  return IsMain(m) ? frm_main->ProgressOut() : static_cast<ProgressSink&>(NullProgressSink::Instance());
}

void EndOperation(MainState& m) {
  // Marks a content redraw and an undo push on the state itself; only the main window then commits
  // and redraws.
  m.RedrawKind = rkContent;
  m.UndoRequest = urPush;
  if (IsMain(m)) frm_main->CommitAndRedraw();
}

using ShapeOp = bool (*)(MainState&, ProgressSink&);

// Adapts a shape operation whose result says whether anything was drawn. An exception leaves the
// state without the redraw or undo marks, and so does a false result.
PlainEngine Shape(ShapeOp op) {
  return [op](MainState& m) {
    bool commit = false;
    try {
      commit = op(m, SinkFor(m));
    } catch (...) {
      return;
    }
    if (commit) EndOperation(m);
  };
}

// The pick runs on any state; the swatches are repainted only on the main window and only for the
// colours the pick reports as changed.
PlainEngine Picker(PickResult (*pick)(MainState&)) {
  return [pick](MainState& m) {
    const PickResult r = pick(m);
    if (!IsMain(m)) return;
    if (r.Paint) ShowPaintSwatch(frm_main->set_colorPaintF, m.ColorPaintF);
    if (r.Mask) ShowMaskSwatch(frm_main->set_colorMaskF, m.ColorMaskF);
  };
}

}  // namespace

void InstallShapeTools() {
  ToolEngines& e = CanvasEngines();
  e.DrawSquareFrame = Shape(DrawSquareFrame);
  e.DrawSquareFrameFill = Shape(DrawSquareFrameFill);
  e.DrawSquareFill = Shape(DrawSquareFill);
  e.DrawCircleFrame = Shape(DrawCircleFrame);
  e.DrawCircleFrameFill = Shape(DrawCircleFrameFill);
  e.DrawCircleFill = Shape(DrawCircleFill);
  // The straight line takes no sink; the wrapper only supplies the commit rule.
  e.DrawStraightLine = Shape([](MainState& m, ProgressSink&) { return DrawStraightLine(m); });
  // Freehand always finishes, with no commit flag and no outer catch.
  e.DrawFreehand = [](MainState& m) {
    DrawFreehand(m, SinkFor(m));  // catches inside and empties the points
    EndOperation(m);
  };
  // The stamp finishes only when StampText returns normally.
  e.StampText = [](MainState& m, int32_t x, int32_t y) {
    try {
      StampText(m, x, y);
    } catch (...) {
      return;
    }
    EndOperation(m);
  };
  e.PickColorPoint = Picker(PickColorPoint);
  e.PickColorLine = Picker(PickColorLine);
  e.PickColorRect = Picker(PickColorRect);
  RegisterMainCommand("btn_infoString_Click", [](Tfrm_main& m) {
    // The dialog lives on the stack and exec blocks until it is accepted or rejected.
    Tfrm_string d(&m);
    d.exec();
  });
  RegisterToolHook(ToolHook::BuildFontTip, [](MainState& m) {
    QtTextRasterizer raster;
    // Reads the installed fonts fresh on each build, rather than the list a dialog kept.
    const FontTipResult r = BuildFontTip(m.ToolCode, m.ToolFontBrush, InstalledFontNames(), raster, SinkFor(m));
    if (!IsMain(m)) return;
    // Results other than a bad face or a too-large picture show no message, and off the main
    // window nothing is shown at all.
    if (r == FontTipResult::BadFace)
      frm_main->ShowOwnerMessage(QString::fromUtf8(kNoFace), QString::fromUtf8("警告"),
                                 QStringLiteral("mtWarning"));
    else if (r == FontTipResult::TooLarge)
      frm_main->ShowOwnerMessage(QString::fromUtf8(kTooLarge),
                                 QString::fromUtf8("警告"), QStringLiteral("mtWarning"));
  });
}

}  // namespace kavrin::ui
