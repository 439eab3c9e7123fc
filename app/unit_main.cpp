/*
 * Builds the main window and routes its commands. BuildCommands creates each menu item and
 * tool-bar button from a Command record. Dispatch either calls the window's own method or runs, by
 * handler name, a hook from the set InstallMainCommands registers; canvas and side-bar mouse
 * events also go to named hooks. CommitAndRedraw is the single path to the screen: a caller sets
 * RedrawKind and UndoRequest, and it stores an undo step when asked, enables Undo and Redo, lays
 * out rulers, scroll bars and paint box, and redraws. New, Close, Undo and Redo keep the undo
 * store's DocTag in step with SavePath and the caption.
 */
#include "app/unit_main.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "app/color_dialog.h"
#include "base/doc_size.h"
#include "files/ini_file.h"
#include "app/options.h"
#include "base/pixel.h"
#include "app/ui/color_controls.h"
#include "app/ui/dialog_controls.h"
#include "app/ui/file_menu.h"
#include "app/ui/icons.h"
#include "app/ui/main_commands.h"
#include "app/ui/owner_message.h"
#include "app/ui/paint_box.h"

// The main window now alive, set in the constructor and cleared by its destructor. Dialogs such as
// the colour chooser reach the window through it.
Tfrm_main* frm_main = nullptr;

using kavrin::TPoint;

namespace {

// Turns the UTF-8 literals and strings used for captions into QString.
QString U(const char* s) { return QString::fromUtf8(s); }
QString U(const std::string& s) { return QString::fromStdString(s); }

const char* const kCaption = "Kavrin 3";
const char* const kErrorText = "エラーが発生しました !";
const char* const kMessageTitle = "メッセージ";
// Shown after an edit whose undo step could not be stored.
const char* const kUndoMemoryText = "メモリが不足しているため、この操作は「元に戻す」で戻せません。";
// From this size on, the undo snapshot of an edit is taken off the ui thread.
constexpr int64_t kLiveSnapshotPixels = 1000000;

// Commands a document switches on and off together.
const char* const kImageCommands[] = {
    "menu_fileClose", "menu_fileSave", "menu_fileSaveAs", "menu_edit", "menu_edit1", "menu_editCut",
    "menu_editCopy", "menu_editFile", "menu_select", "menu_view", "menu_mask", "menu_maskLoad", "menu_maskImage",
    "menu_maskSwitch", "menu_revise", "menu_image", "menu_effect", "btn_fileClose", "btn_fileSave",
    "btn_fileSaveAs", "btn_filePrint", "btn_editCut", "btn_editCopy", "btn_editFile", "btn_selectPio",
    "btn_selectPim", "btn_selectPmo", "btn_selectImage", "btn_selectLine", "btn_selectOver", "btn_selectMask",
    "btn_viewZoomPlus", "btn_viewZoomMinus", "btn_viewZoomWin", "btn_viewZoom100", "cmb_viewZoom",
    "btn_viewRuler", "btn_viewSide", "btn_viewHisto", "btn_maskLoad", "btn_maskImage", "btn_maskSwitch",
    "btn_reviseCurve", "btn_reviseImage", "btn_reviseColor", "btn_reviseTone", "btn_reviseMix",
    "btn_revisePost", "btn_reviseThresh", "btn_reviseHue", "btn_imageScale", "btn_imageExpand",
    "btn_imageRoll1", "btn_imageRoll2", "btn_imageRoll3", "btn_imageRoll4", "btn_imageFrip1", "btn_imageFrip2",
    "btn_imageFrip3", "btn_imageVariety1", "btn_imageVariety2", "btn_effectLook", "btn_effectMix",
    "btn_effectEdgePr", "btn_effectArt", "btn_effectPic", "btn_effectRadial", "btn_effectMotion",
    "btn_effectCircle", "btn_effectNoise", "btn_effectEdgeCr", "btn_effectMark", "btn_effectModel",
    "pop_imageUndo", "pop_imageReturn", "pop_imageCut", "pop_imageCopy", "pop_imagePicture", "pop_imageLoad"};
// Commands that otherwise follow the undo store, the mask and the clipboard: switched off with
// the document, switched on by their own rules.
const char* const kFollowerCommands[] = {
    "menu_editUndo", "menu_editReturn", "menu_editPaste", "menu_maskDelete", "menu_maskSave", "menu_maskTurn",
    "menu_maskBlur", "menu_maskSize", "menu_maskHole", "menu_maskTrim", "btn_editUndo", "btn_editReturn",
    "btn_editPaste", "btn_maskDelete", "btn_maskSave", "btn_maskTurn", "btn_maskBlur", "btn_maskSize",
    "btn_maskHole", "btn_maskTrim", "pop_imagePaste", "pop_imageDelete", "pop_imageSave"};
// The mask commands, switched on only while the document has a mask (RefreshMaskState). Each of
// them is also in kFollowerCommands.
const char* const kMaskCommands[] = {
    "menu_maskDelete", "menu_maskSave", "menu_maskTurn", "menu_maskBlur", "menu_maskSize", "menu_maskHole",
    "menu_maskTrim", "btn_maskDelete", "btn_maskSave", "btn_maskTurn", "btn_maskBlur", "btn_maskSize",
    "btn_maskHole", "btn_maskTrim", "pop_imageDelete", "pop_imageSave"};

// The 40 × 40 move chip in the side bar. When on, it is blue and has four lines leaving the
// centre; for the upward one, d/2 = (0, -7), so it runs from (20, 13) to (20, 6).
QPixmap ChipPixmap(bool on) {
  QPixmap pm(40, 40);
  pm.fill(QColor(212, 208, 200));
  QPainter p(&pm);
  p.setPen(QColor(128, 128, 128));
  p.drawRect(4, 4, 31, 31);
  p.setPen(on ? QColor(0, 0, 160) : QColor(160, 160, 160));
  p.setBrush(on ? QColor(150, 170, 230) : QColor(225, 225, 225));
  p.drawRect(12, 12, 15, 15);
  if (on) {
    const QPoint c(20, 20);
    for (QPoint d : {QPoint(0, -14), QPoint(0, 14), QPoint(-14, 0), QPoint(14, 0)}) p.drawLine(c + d / 2, c + d);
  }
  return pm;
}

// An 8 × 8 red triangle on a transparent ground. It points down for the horizontal ruler and right
// for the vertical one.
QPixmap RulerChip(bool horizontal) {
  QPixmap pm(8, 8);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 0, 0));
  if (horizontal)
    p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(7, 0), QPoint(4, 7)}));
  else
    p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, 7), QPoint(7, 4)}));
  return pm;
}

// The prefix comes from RecentFileCaption for slot `k` with an empty path, and the path follows.
// For example, "a&b.png" becomes "a&&b.png", which the menu shows as "a&b.png".
QString MenuCaption(const std::string& path, int k) {
  // '&' in a path would be read as a mnemonic marker
  return U(kavrin::RecentFileCaption(k, "")) + U(path).replace('&', QStringLiteral("&&"));
}

}  // namespace

// One command: a menu item, its tool-bar button and the handler they share.
struct Tfrm_main::Command {
  const char* menu = nullptr;     // menu item (nullptr: button only)
  const char* caption = nullptr;
  const char* button = nullptr;   // tool-bar button (nullptr: menu only)
  const char* hint = nullptr;
  const char* icon = nullptr;     // its picture, on the menu item and the button (app/ui/icons.h)
  const char* handler = nullptr;  // handler name; also the hook key
  void (Tfrm_main::*own)() = nullptr;  // the main window's own handler, else the hook runs
  const char* key = nullptr;      // EffectCallerKey set before the hook
};

// =============================================================================================
// Life cycle

Tfrm_main::Tfrm_main(QWidget* parent)
    : QMainWindow(parent), sink_(static_cast<kavrin::ProgressModel&>(*this), nullptr), runner_(sink_) {
  // The global pointer and the command table are set up before frm_Create, whose hooks run through
  // them. Progress points at the window's sink for the life of the window.
  frm_main = this;
  kavrin::ui::InstallMainCommands();
  Progress = &sink_;
  frm_Create();
}

Tfrm_main::~Tfrm_main() {
  // Progress goes back to the null sink, so reports made after the window is gone go nowhere.
  Progress = &kavrin::NullProgressSink::Instance();
  if (frm_main == this) frm_main = nullptr;
}

// Widgets are built first, then laid out in one row: left bar, canvas area with stretch 1, side
// bar. Options are loaded next, so everything that depends on them comes after.
void Tfrm_main::frm_Create() {
  setWindowTitle(U(kCaption));
  QFont f = font();
  f.setPixelSize(12);
  setFont(f);
  setAcceptDrops(true);

  BuildCanvas();
  BuildSideBar();
  BuildStatusBar();
  BuildCommands();
  kavrin::ui::BuildColorSwatches(*this);

  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(main_barLeft);
  row->addWidget(main_barCenter, 1);
  row->addWidget(main_barRight);
  setCentralWidget(central);
  resize(960, 620);

  ChipMoveOn = ChipPixmap(true);
  ChipMoveOff = ChipPixmap(false);

  // Empty size label, for a window with no document.
  UpdateImageSize(0, 0, 0);
  EditCountMax = 5;
  // Replaces only the OptionValues part of the window with the loaded options.
  static_cast<kavrin::OptionValues&>(*this) = kavrin::LoadOptions();
  // Set after the options are loaded, from the machine's memory or the environment.
  MemoryBudget = kavrin::UndoMemoryBudget();  // the undo rings' share of the machine's memory

  // The tools' defaults are reset through the hook. ToolCode is then set to 0, whatever the hook
  // left there.
  RunHook("ResetToolSettings");  // every tool's defaults, tips included
  ToolCode = 0;

  // The ruler and side-bar toggles are checked from the loaded options.
  SetChecked(QStringLiteral("menu_viewRuler"), ViewRuler == 1);
  SetChecked(QStringLiteral("btn_viewRuler"), ViewRuler == 1);
  SetChecked(QStringLiteral("menu_viewSide"), ViewSide == 1);
  SetChecked(QStringLiteral("btn_viewSide"), ViewSide == 1);
  if (ViewSide == 0) {  // the side bar follows its option from the start
    main_barRight->setEnabled(false);
    main_barRight->hide();
  }
  {
    // The scroll bars' places depend on whether the rulers take room, so they are set after
    // ViewRuler is known.
    kavrin::ControlRect w, h;
    kavrin::ScrollBarPlaces(main_barCenter->width(), main_barCenter->height(), ViewRuler, w, h);
    main_scrWidth->setGeometry(w.left, w.top, w.width, w.height);
    main_scrHeight->setGeometry(h.left, h.top, h.width, h.height);
  }

  // No document yet: the image commands and their followers start switched off.
  EnableImageCommands(false);
  RunHook("ShowToolOptions");
  // Fills the recent-file items from their file.
  UpdateRecentFiles("read");
  // The paste command follows the system clipboard as well as the program's own clip.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdatePasteCommand(); });
  // Another application becoming active closes the navigator.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s != Qt::ApplicationActive && NavigatorOpen == 1) RunHook("ApplicationDeactivate");
  });
}

// frm_Show runs only on the first show; later shows do not move or reset the window.
void Tfrm_main::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!shown_) {
    shown_ = true;
    frm_Show();
  }
}

void Tfrm_main::frm_Show() {
  // Without saved positions, the window is centred by its outer frame. On a 1920 × 1080 screen at
  // (0, 0) with a 980 × 680 frame, it moves to (470, 200).
  if (SaveWindow == 1) {
    RestorePositions();
  } else if (QScreen* s = screen()) {
    const QRect g = s->geometry();
    const QSize frame = frameGeometry().size();  // the window's outer size
    move(g.left() + (g.width() - frame.width()) / 2, g.top() + (g.height() - frame.height()) / 2);
  }
  // Hooks run after the window has its place.
  RunHook("frm_Show");  // image plug-ins and the open dialogs' filter
  // The move chip starts off; ChipMoveShown tells ApplyLayout which picture to show later.
  img_sideMove->setPixmap(ChipMoveOff);
  ChipMoveShown = 0;
  PaintColourStrip();
}

void Tfrm_main::closeEvent(QCloseEvent* e) {
  // Settings are written before the base class handles the close.
  frm_Close();
  QMainWindow::closeEvent(e);
}

void Tfrm_main::frm_Close() {
  // Window and tool-bar positions are written only when SaveWindow is 1. The ruler and side-bar
  // options are written on every close.
  if (SaveWindow == 1) {
    kavrin::IniFile ini(kavrin::PositionsFilePath());
    kavrin::WritePositions(ini, CurrentPositions());
    ini.Save();
  }
  kavrin::SaveViewOptions(ViewRuler, ViewSide);
}

void Tfrm_main::menu_fileExit_Click() {
  // Ends the program without the close handler: neither settings file is written.
  QCoreApplication::exit(0);
}

// State 1 is minimised and 2 is maximised; when both flags are set, minimised wins. Tool-bar tops
// are measured from just below the menu bar: with its bottom at 21, a bar at y 22 is saved as 0.
kavrin::WindowPositions Tfrm_main::CurrentPositions() const {
  kavrin::WindowPositions p;
  const Qt::WindowStates st = windowState();
  p.State = st & Qt::WindowMinimized ? 1 : (st & Qt::WindowMaximized ? 2 : 0);
  p.Left = x();
  p.Top = y();
  p.Width = width();
  p.Height = height();
  const int top = menuBar()->isVisible() ? menuBar()->geometry().bottom() + 1 : 0;
  // The order of this list is the order of the bars in WindowPositions. RestorePositions lists
  // them in the same order.
  const QToolBar* bars[] = {bar_file, bar_edit, bar_select, bar_view, bar_mask,
                            bar_revise, bar_image, bar_effect, bar_help, bar_info};
  for (int i = 0; i < kavrin::ToolBarCount; ++i) {
    p.Bars[static_cast<size_t>(i)].Left = bars[i]->x();
    p.Bars[static_cast<size_t>(i)].Top = bars[i]->y() - top;
  }
  return p;
}

// Reads the saved positions, with the current ones as ReadPositions' second argument. Width and
// height are kept at 100 or more.
void Tfrm_main::RestorePositions() {
  const kavrin::WindowPositions cur = CurrentPositions();
  const kavrin::WindowPositions p = kavrin::ReadPositions(kavrin::IniFile(kavrin::PositionsFilePath()), cur);
  move(p.Left, p.Top);
  resize(std::max(p.Width, 100), std::max(p.Height, 100));
  // The tool bars come back in rows by their tops, left to right within a row.
  QToolBar* bars[] = {bar_file, bar_edit, bar_select, bar_view, bar_mask,
                      bar_revise, bar_image, bar_effect, bar_help, bar_info};
  // Indices of the bars, sorted by saved top and then left. The stable sort keeps bars with the
  // same top and left in list order.
  std::vector<int> order(kavrin::ToolBarCount);
  for (int i = 0; i < kavrin::ToolBarCount; ++i) order[static_cast<size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const auto& pa = p.Bars[static_cast<size_t>(a)];
    const auto& pb = p.Bars[static_cast<size_t>(b)];
    return pa.Top != pb.Top ? pa.Top < pb.Top : pa.Left < pb.Left;
  });
  // Every bar is taken out first, so the addToolBar order below alone decides their places.
  for (QToolBar* b : bars) removeToolBar(b);
  // Starting from the first bar's top means no break comes before the first bar.
  int lastTop = p.Bars[static_cast<size_t>(order[0])].Top;
  for (int i : order) {
    const int t = p.Bars[static_cast<size_t>(i)].Top;
    // A top more than 4 px below the previous one starts a new row. Tops of 0, 2 and 30 give two
    // rows: the first two bars, then the third.
    if (t > lastTop + 4) addToolBarBreak(Qt::TopToolBarArea);
    lastTop = t;
    addToolBar(Qt::TopToolBarArea, bars[i]);
    // removeToolBar hides a bar, so each one is shown again.
    bars[i]->show();
  }
  // The window state is applied last, after position and size.
  if (p.State == 2)
    setWindowState(windowState() | Qt::WindowMaximized);
  else if (p.State == 1)
    setWindowState(windowState() | Qt::WindowMinimized);
}

void Tfrm_main::PaintColourStrip() {
  // The side bar's colour strip, drawn by SideStrip.
  img_sideColor->setPixmap(QPixmap::fromImage(kavrin::ui::ToQImage(kavrin::SideStrip())));
}

// =============================================================================================
// Building the window

void Tfrm_main::BuildCanvas() {
  // The 32 px bar at the left of the canvas area.
  main_barLeft = new QWidget(this);
  main_barLeft->setObjectName(QStringLiteral("main_barLeft"));
  main_barLeft->setFixedWidth(32);

  main_barCenter = new QWidget(this);
  main_barCenter->setObjectName(QStringLiteral("main_barCenter"));
  // Grey background around the picture. The event filter lets resizes of the canvas area re-place
  // the scroll bars and redraw.
  main_barCenter->setAutoFillBackground(true);
  QPalette pal = main_barCenter->palette();
  pal.setColor(QPalette::Window, QColor(128, 128, 128));
  main_barCenter->setPalette(pal);
  main_barCenter->installEventFilter(this);

  main_rulerWidth = new QLabel(main_barCenter);
  main_rulerWidth->setObjectName(QStringLiteral("main_rulerWidth"));
  main_rulerHeight = new QLabel(main_barCenter);
  main_rulerHeight->setObjectName(QStringLiteral("main_rulerHeight"));
  main_paint = new PaintBox(main_barCenter);
  main_paint->setObjectName(QStringLiteral("main_paint"));
  main_chipWidth = new QLabel(main_barCenter);
  main_chipWidth->setObjectName(QStringLiteral("main_chipWidth"));
  main_chipWidth->setPixmap(RulerChip(true));
  // The ruler chips wait hidden, off the visible area, until rulers are shown.
  main_chipWidth->setGeometry(-8, -8, 8, 8);
  main_chipWidth->hide();
  main_chipHeight = new QLabel(main_barCenter);
  main_chipHeight->setObjectName(QStringLiteral("main_chipHeight"));
  main_chipHeight->setPixmap(RulerChip(false));
  main_chipHeight->setGeometry(-8, -8, 8, 8);
  main_chipHeight->hide();
  main_scrWidth = new QScrollBar(Qt::Horizontal, main_barCenter);
  main_scrWidth->setObjectName(QStringLiteral("main_scrWidth"));
  main_scrHeight = new QScrollBar(Qt::Vertical, main_barCenter);
  main_scrHeight->setObjectName(QStringLiteral("main_scrHeight"));
  // The scroll bars stay disabled until ApplyLayout enables them for a picture larger than the
  // view. A press or release of their thumb suspends or restores the mask outline.
  for (QScrollBar* s : {main_scrWidth, main_scrHeight}) {
    s->setPageStep(20);
    s->setEnabled(false);
    connect(s, &QScrollBar::sliderPressed, this, [this] { main_scrTrack(); });
    connect(s, &QScrollBar::sliderReleased, this, [this] { main_scrEndScroll(); });
  }
  connect(main_scrWidth, &QScrollBar::valueChanged, this, [this](int v) { main_scrWidth_Change(v); });
  connect(main_scrHeight, &QScrollBar::valueChanged, this, [this](int v) { main_scrHeight_Change(v); });

  main_paint->OnMouseDown = [this](int button, int x, int y) { main_paint_MouseDown(button, x, y); };
  main_paint->OnMouseMove = [this](int x, int y) {
    // While a worker operation runs or the progress sink is busy, canvas input is dropped.
    if (ProgressBusyNow()) return;
    if (auto* h = kavrin::ui::FindCanvasHandler("main_paint_MouseMove")) (*h)(*this, 0, x, y);
  };
  main_paint->OnMouseUp = [this](int button, int x, int y) {
    if (ProgressBusyNow()) return;
    if (auto* h = kavrin::ui::FindCanvasHandler("main_paint_MouseUp")) (*h)(*this, button, x, y);
  };
  main_paint->OnMouseLeave = [this] {
    if (ProgressBusyNow()) return;
    if (auto* h = kavrin::ui::FindCanvasHandler("main_paint_MouseLeave")) (*h)(*this, 0, 0, 0);
  };
}

void Tfrm_main::BuildSideBar() {
  // Fixed at 48 px. Its resize events re-place the move chip at the bottom.
  main_barRight = new QWidget(this);
  main_barRight->setObjectName(QStringLiteral("main_barRight"));
  main_barRight->setFixedWidth(48);
  main_barRight->installEventFilter(this);
  // Eight caption and value pairs at a 24 px pitch, each value 11 px below its caption. For i = 5
  // the caption is at y 124 and the value at 135. Only the first four captions are kept, because
  // ShowSideInfo changes only those.
  const char* captions[8] = {"X :", "Y :", "W :", "H :", "R :", "G :", "B :", "M :"};
  const char* captionNames[4] = {"lbl_sideX1", "lbl_sideY1", "lbl_sideW1", "lbl_sideH1"};
  const char* valueNames[8] = {"lbl_sideX2", "lbl_sideY2", "lbl_sideW2", "lbl_sideH2",
                               "lbl_sideR2", "lbl_sideG2", "lbl_sideB2", "lbl_sideM2"};
  for (int i = 0; i < 8; ++i) {
    auto* cap = new QLabel(U(captions[i]), main_barRight);
    cap->setGeometry(3, 4 + i * 24, 44, 12);
    if (i < 4) {
      cap->setObjectName(QString::fromLatin1(captionNames[i]));
      lbl_sideCaption[static_cast<size_t>(i)] = cap;
    }
    // The values start with what SideReadout holds.
    auto* val = new QLabel(U(SideReadout.Values[static_cast<size_t>(i)]), main_barRight);
    val->setObjectName(QString::fromLatin1(valueNames[i]));
    val->setGeometry(3, 4 + i * 24 + 11, 44, 12);
    val->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_sideValue[static_cast<size_t>(i)] = val;
  }
  auto* colourCaption = new QLabel(U("カラー"), main_barRight);
  colourCaption->setGeometry(4, 198, 44, 13);
  img_sideColor = new QLabel(main_barRight);
  img_sideColor->setObjectName(QStringLiteral("img_sideColor"));
  img_sideColor->setGeometry(4, 212, 40, 180);
  // Mouse tracking sends moves without a pressed button to the event filter, and so to the strip's
  // hooks.
  img_sideColor->setMouseTracking(true);  // the readout follows the pointer
  img_sideColor->installEventFilter(this);
  img_sideMove = new QLabel(main_barRight);
  img_sideMove->setObjectName(QStringLiteral("img_sideMove"));
  // Starts at the top; PlaceSideMove moves it to the bottom when the bar is resized.
  img_sideMove->setGeometry(4, 0, 40, 40);
  img_sideMove->installEventFilter(this);
}

void Tfrm_main::BuildStatusBar() {
  // The tablet readout keeps its design text until the first tablet event (without a tablet, for
  // the whole run); it takes the bar's free width and stands at its right, beside the size.
  lbl_mainTablet = new QLabel(U("[ タブレットを使用すると、ここに情報が表示されます ] "), this);
  lbl_mainTablet->setObjectName(QStringLiteral("lbl_mainTablet"));
  lbl_mainTablet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbl_mainSize = new QLabel(U(kavrin::ImageSizeLabel(0, 0)), this);
  lbl_mainSize->setObjectName(QStringLiteral("lbl_mainSize"));
  lbl_mainSize->setMinimumWidth(140);
  bar_mainProgress = new QProgressBar(this);
  bar_mainProgress->setObjectName(QStringLiteral("bar_mainProgress"));
  bar_mainProgress->setTextVisible(false);
  bar_mainProgress->setFixedWidth(160);
  // A range of 0..1 at 0 shows an empty bar until something reports progress.
  bar_mainProgress->setRange(0, 1);
  bar_mainProgress->setValue(0);
  statusBar()->addWidget(lbl_mainTablet, 1);
  statusBar()->addWidget(lbl_mainSize);
  statusBar()->addPermanentWidget(bar_mainProgress);
  // The sink drives this bar from then on.
  sink_.SetBar(bar_mainProgress);
}

// Every item is registered by object name in controls_, which is how enabling and checking find
// it. A second control with the same name replaces the first in that lookup.
QAction* Tfrm_main::AddItem(QMenu* menu, const char* name, const char* caption) {
  auto* a = menu->addAction(U(caption));
  a->setObjectName(QString::fromLatin1(name));
  controls_.insert(QString::fromLatin1(name), a);
  return a;
}

// A tool-bar button with its icon and the hint as text and tool tip, registered like a menu item.
QAction* Tfrm_main::AddButton(QToolBar* bar, const char* name, const char* hint, const char* icon) {
  auto* a = bar->addAction(kavrin::ui::NamedIcon(icon), U(hint));
  a->setObjectName(QString::fromLatin1(name));
  a->setToolTip(U(hint));
  controls_.insert(QString::fromLatin1(name), a);
  return a;
}

// A command can have a menu item, a button, or both; each gets its own connection to Dispatch.
// Only commands without their own method record in hookOf_ which hook each control runs.
void Tfrm_main::AddCommand(QMenu* menu, QToolBar* bar, const Command& c) {
  if (menu && c.menu) {
    QAction* item = AddItem(menu, c.menu, c.caption);
    item->setIcon(kavrin::ui::NamedIcon(c.icon));
    connect(item, &QAction::triggered, this, [this, c] { Dispatch(c); });
    if (!c.own) hookOf_.insert(QString::fromLatin1(c.menu), QString::fromLatin1(c.handler));
  }
  if (bar && c.button) {
    connect(AddButton(bar, c.button, c.hint, c.icon), &QAction::triggered, this, [this, c] { Dispatch(c); });
    if (!c.own) hookOf_.insert(QString::fromLatin1(c.button), QString::fromLatin1(c.handler));
  }
}

void Tfrm_main::Dispatch(const Command& c) {
  // The key is set before either handler runs, so a hook reads the caller's key. It stays set
  // afterwards.
  if (c.key) EffectCallerKey = c.key;
  if (c.own)
    (this->*c.own)();
  else
    RunHook(c.handler);
}

// Empty for controls that run the window's own method and for unknown names.
QString Tfrm_main::HookOf(const QString& control) const { return hookOf_.value(control); }

// True only when a command is registered under the name. Callers such as File, New use false to
// fall back to built-in code.
bool Tfrm_main::RunHook(const std::string& handler) {
  if (const auto* cmd = kavrin::ui::FindMainCommand(handler)) {
    (*cmd)(*this);
    return true;
  }
  return false;
}

void Tfrm_main::BuildCommands() {
  // Tool bars can be moved but not torn off into floating windows; they are placed in rows below.
  auto makeBar = [this](QToolBar*& bar, const char* name) {
    bar = new QToolBar(this);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setMovable(true);
    bar->setFloatable(false);
    bar->setStyleSheet(QStringLiteral("QToolButton { padding: 1px; margin: 0px; }"));
  };
  makeBar(bar_file, "bar_file");
  makeBar(bar_edit, "bar_edit");
  makeBar(bar_select, "bar_select");
  makeBar(bar_view, "bar_view");
  makeBar(bar_mask, "bar_mask");
  makeBar(bar_revise, "bar_revise");
  makeBar(bar_image, "bar_image");
  makeBar(bar_effect, "bar_effect");
  makeBar(bar_help, "bar_help");
  makeBar(bar_info, "bar_info");
  // The info bar keeps at least 36 px of height.
  bar_info->setMinimumHeight(36);

  // The menu's own action is registered, so a whole menu can be switched by name (kImageCommands
  // has "menu_edit").
  auto topMenu = [this](const char* name, const char* caption) {
    QMenu* m = menuBar()->addMenu(U(caption));
    m->setObjectName(QString::fromLatin1(name));
    controls_.insert(QString::fromLatin1(name), m->menuAction());
    return m;
  };
  // Only named separators are registered. For example, "menu_file3" is hidden while the recent
  // list is empty, and "menu_edit1" is switched with the document.
  auto sep = [this](QMenu* m, const char* name = nullptr) {
    QAction* s = m->addSeparator();
    if (name) {
      s->setObjectName(QString::fromLatin1(name));
      controls_.insert(QString::fromLatin1(name), s);
    }
    return s;
  };

  // ---- File
  QMenu* file = topMenu("menu_file", "ファイル(&F)");
  // Fields in order: menu item, caption, button, hint, icon, handler name, own method, key. New
  // names its own method; Open names none, so it runs the "menu_fileOpen_Click" hook.
  AddCommand(file, bar_file, {"menu_fileNew", "新規作成(&N)", "btn_fileNew", "新規作成", "document-new", "menu_fileNew_Click", &Tfrm_main::menu_fileNew_Click});
  AddCommand(file, bar_file, {"menu_fileOpen", "開く(&O)", "btn_fileOpen", "開く", "document-open", "menu_fileOpen_Click"});
  AddCommand(file, bar_file, {"menu_fileClose", "閉じる(&C)", "btn_fileClose", "閉じる", "document-close", "menu_fileClose_Click", &Tfrm_main::menu_fileClose_Click});
  sep(file);
  bar_file->addSeparator();
  AddCommand(file, bar_file, {"menu_fileSave", "保存(&S)", "btn_fileSave", "保存", "document-save", "menu_fileSave_Click"});
  AddCommand(file, bar_file, {"menu_fileSaveAs", "名前を付けて保存(&A)", "btn_fileSaveAs", "名前を付けて保存", "document-save-as", "menu_fileSaveAs_Click"});
  sep(file);
  bar_file->addSeparator();
  AddCommand(file, bar_file, {"menu_filePrint", "印刷(&P)", "btn_filePrint", "印刷", "document-print", "menu_filePrint_Click"});
  AddCommand(file, bar_file, {"menu_fileScan", "TWAIN機器からの入力(&T)", "btn_fileScan", "TWAIN機器からの入力", "document-scan", "menu_fileScan_Click"});
  sep(file, "menu_file3");
  // One item per recent-file slot, hidden until UpdateRecentFiles fills it. Slot k has data k + 1
  // and passes k + 1 as the tag.
  for (int k = 0; k < kavrin::RecentFileCount; ++k) {
    const std::string name = "menu_fileLog" + std::to_string(k);
    QAction* a = AddItem(file, name.c_str(), (std::to_string(k + 1) + ":").c_str());
    a->setData(k + 1);  // the tag
    connect(a, &QAction::triggered, this, [this, k] { menu_fileLog_Click(k + 1); });
  }
  sep(file, "menu_file4");
  // A menu-only command: its button field is null.
  AddCommand(file, nullptr, {"menu_fileOption", "オプション(&Z)", nullptr, nullptr, "configure", "menu_fileOption_Click"});
  sep(file);
  AddCommand(file, nullptr, {"menu_fileExit", "終了(&X)", nullptr, nullptr, "application-exit", "menu_fileExit_Click", &Tfrm_main::menu_fileExit_Click});

  // ---- Edit and the canvas pop-up
  QMenu* edit = topMenu("menu_edit", "編集(&E)");
  pop_image = new QMenu(this);
  pop_image->setObjectName(QStringLiteral("pop_image"));
  // Undo and Redo are defined once and shared by the Edit menu, the tool bar and the canvas
  // pop-up.
  const Command undo{"menu_editUndo", "元に戻す(&U)", "btn_editUndo", "元に戻す", "edit-undo", "menu_editUndo_Click", &Tfrm_main::menu_editUndo_Click};
  const Command redo{"menu_editReturn", "やり直し(&R)", "btn_editReturn", "やり直し", "edit-redo", "menu_editReturn_Click", &Tfrm_main::menu_editReturn_Click};
  const Command cut{"menu_editCut", "切り取り(&C)", "btn_editCut", "切り取り", "edit-cut", "menu_editCut_Click"};
  const Command copy{"menu_editCopy", "コピー(&C)", "btn_editCopy", "コピー", "edit-copy", "menu_editCopy_Click"};
  const Command paste{"menu_editPaste", "貼り付け(&P)", "btn_editPaste", "貼り付け", "edit-paste", "menu_editPaste_Click"};
  const Command picture{"menu_editFile", "画像の読み込み(&I)", "btn_editFile", "画像の読み込み", "insert-image", "menu_editFile_Click"};
  AddCommand(edit, bar_edit, undo);
  AddCommand(edit, bar_edit, redo);
  sep(edit, "menu_edit1");
  bar_edit->addSeparator();
  for (const Command* c : {&cut, &copy, &paste, &picture}) AddCommand(edit, bar_edit, *c);
  // A pop-up item gets its own name and caption but the command's handler, own method and key. Its
  // hook is recorded under the pop-up item's name.
  auto popItem = [this](const char* name, const char* caption, Command c) {
    if (!c.caption) c.caption = caption;
    QAction* item = AddItem(pop_image, name, caption);
    item->setIcon(kavrin::ui::NamedIcon(c.icon));
    connect(item, &QAction::triggered, this, [this, c] { Dispatch(c); });
    if (!c.own) hookOf_.insert(QString::fromLatin1(name), QString::fromLatin1(c.handler));
  };
  popItem("pop_imageUndo", "元に戻す(&U)", undo);
  popItem("pop_imageReturn", "やり直し(&R)", redo);
  popItem("pop_imageCut", "切り取り(&C)", cut);
  popItem("pop_imageCopy", "コピー(&C)", copy);
  popItem("pop_imagePaste", "貼り付け(&P)", paste);
  popItem("pop_imagePicture", "画像の読み込み(&I)", picture);
  pop_image->addSeparator();
  // The mask items of the pop-up run the same hooks as the Mask menu.
  popItem("pop_imageDelete", "マスクの削除(&D)", Command{nullptr, nullptr, nullptr, nullptr, "edit-select-none", "menu_maskDelete_Click"});
  popItem("pop_imageLoad", "マスクの読み込み(&L)", Command{nullptr, nullptr, nullptr, nullptr, "kavrin-mask-load", "menu_maskLoad_Click"});
  popItem("pop_imageSave", "マスクの保存(&S)", Command{nullptr, nullptr, nullptr, nullptr, "kavrin-mask-save", "menu_maskSave_Click"});

  // ---- Select: two radio groups
  QMenu* select = topMenu("menu_select", "選択(&S)");
  QMenu* target = select->addMenu(kavrin::ui::NamedIcon("kavrin-target-image"), U("ペイント処理"));
  QMenu* display = select->addMenu(kavrin::ui::NamedIcon("kavrin-view-image"), U("表示方法(&W)"));
  auto* targetItems = new QActionGroup(this);
  auto* targetButtons = new QActionGroup(this);
  auto* displayItems = new QActionGroup(this);
  auto* displayButtons = new QActionGroup(this);
  // The menu item and the button of a choice are made checkable and go into two separate exclusive
  // groups. Code that changes the choice must therefore check both (SetPaintTarget,
  // SetDisplayChoice).
  auto radio = [&](QMenu* m, QActionGroup* items, QActionGroup* buttons, const Command& c) {
    AddCommand(m, bar_select, c);
    for (auto [name, group] : {std::pair{c.menu, items}, std::pair{c.button, buttons}}) {
      QAction* a = Action(QString::fromLatin1(name));
      a->setCheckable(true);
      group->addAction(a);
    }
  };
  radio(target, targetItems, targetButtons, {"menu_selectPio", "イメージだけを処理(&I)", "btn_selectPio", "イメージだけを処理", "kavrin-target-image", "menu_selectPio_Click", &Tfrm_main::menu_selectPio_Click});
  radio(target, targetItems, targetButtons, {"menu_selectPim", "イメージとマスクの両方を処理(&A)", "btn_selectPim", "イメージとマスクの両方を処理", "kavrin-target-image-mask", "menu_selectPim_Click", &Tfrm_main::menu_selectPim_Click});
  radio(target, targetItems, targetButtons, {"menu_selectPmo", "マスクだけを処理(&M)", "btn_selectPmo", "マスクだけを処理", "kavrin-target-mask", "menu_selectPmo_Click", &Tfrm_main::menu_selectPmo_Click});
  bar_select->addSeparator();
  radio(display, displayItems, displayButtons, {"menu_selectImage", "イメージだけを表示(&I)", "btn_selectImage", "イメージだけを表示", "kavrin-view-image", "menu_selectImage_Click", &Tfrm_main::menu_selectImage_Click});
  radio(display, displayItems, displayButtons, {"menu_selectLine", "イメージと、ライン状のマスクを表示(&L)", "btn_selectLine", "イメージと、ライン状のマスクを表示", "kavrin-view-outline", "menu_selectLine_Click", &Tfrm_main::menu_selectLine_Click});
  radio(display, displayItems, displayButtons, {"menu_selectOver", "イメージと、オーバーレイのマスクを表示(&O)", "btn_selectOver", "イメージと、オーバーレイのマスクを表示", "kavrin-view-overlay", "menu_selectOver_Click", &Tfrm_main::menu_selectOver_Click});
  radio(display, displayItems, displayButtons, {"menu_selectMask", "マスクだけを表示(&M)", "btn_selectMask", "マスクだけを表示", "kavrin-view-mask", "menu_selectMask_Click", &Tfrm_main::menu_selectMask_Click});
  // Starting choices: paint the image only, and show the mask as lines.
  SetChecked(QStringLiteral("menu_selectPio"), true);
  SetChecked(QStringLiteral("btn_selectPio"), true);
  SetChecked(QStringLiteral("menu_selectLine"), true);
  SetChecked(QStringLiteral("btn_selectLine"), true);

  // ---- View
  QMenu* view = topMenu("menu_view", "表示(&V)");
  AddCommand(view, bar_view, {"menu_viewZoomPlus", "表示を拡大(&P)", "btn_viewZoomPlus", "表示を拡大", "zoom-in", "menu_viewZoomPlus_Click", &Tfrm_main::menu_viewZoomPlus_Click});
  AddCommand(view, bar_view, {"menu_viewZoomMinus", "表示を縮小(&M)", "btn_viewZoomMinus", "表示を縮小", "zoom-out", "menu_viewZoomMinus_Click", &Tfrm_main::menu_viewZoomMinus_Click});
  AddCommand(view, bar_view, {"menu_viewZoomWin", "ウインドウに合わせる(&W)", "btn_viewZoomWin", "ウインドウに合わせる", "zoom-fit-best", "menu_viewZoomWin_Click", &Tfrm_main::menu_viewZoomWin_Click});
  AddCommand(view, bar_view, {"menu_viewZoom100", "100% 表示(&Z)", "btn_viewZoom100", "100% 表示", "zoom-original", "menu_viewZoom100_Click", &Tfrm_main::menu_viewZoom100_Click});
  sep(view);
  // The zoom box is editable, so any percentage can be typed. It is registered so that the
  // document switches it with the image commands, and picking an entry runs the
  // "cmb_viewZoom_Click" hook.
  cmb_viewZoom = new QComboBox(bar_view);
  cmb_viewZoom->setObjectName(QStringLiteral("cmb_viewZoom"));
  cmb_viewZoom->setEditable(true);
  for (const char* z : {"3200", "2400", "2000", "1600", "1200", "1000", "800", "600", "400", "300", "200", "100", "75", "50", "25"})
    cmb_viewZoom->addItem(QString::fromLatin1(z));
  cmb_viewZoom->setEditText(QStringLiteral("100"));
  cmb_viewZoom->setFixedWidth(64);
  controls_.insert(QStringLiteral("cmb_viewZoom"), cmb_viewZoom);
  bar_view->addWidget(cmb_viewZoom);
  bar_view->addWidget(new QLabel(QStringLiteral("%"), bar_view));
  connect(cmb_viewZoom, &QComboBox::activated, this, [this] { RunHook("cmb_viewZoom_Click"); });
  bar_view->addSeparator();
  AddCommand(view, bar_view, {"menu_viewRuler", "ルーラー(&R)", "btn_viewRuler", "ルーラー", "kavrin-ruler", "menu_viewRuler_Click", &Tfrm_main::menu_viewRuler_Click});
  AddCommand(view, bar_view, {"menu_viewSide", "サイドバー(&S)", "btn_viewSide", "サイドバー", "kavrin-side-bar", "menu_viewSide_Click", &Tfrm_main::menu_viewSide_Click});
  AddCommand(view, bar_view, {"menu_viewHisto", "ヒストグラム(&H)", "btn_viewHisto", "ヒストグラム", "kavrin-histogram", "menu_viewHisto_Click"});
  // Rulers and side bar are on/off toggles; their check marks follow ViewRuler and ViewSide.
  for (const char* n : {"menu_viewRuler", "btn_viewRuler", "menu_viewSide", "btn_viewSide"})
    Action(QString::fromLatin1(n))->setCheckable(true);

  // ---- Mask
  QMenu* mask = topMenu("menu_mask", "マスク(&M)");
  AddCommand(mask, bar_mask, {"menu_maskDelete", "マスクの削除(&D)", "btn_maskDelete", "マスクの削除", "edit-select-none", "menu_maskDelete_Click"});
  AddCommand(mask, bar_mask, {"menu_maskLoad", "マスクの読み込み(&L)", "btn_maskLoad", "マスクの読み込み", "kavrin-mask-load", "menu_maskLoad_Click"});
  AddCommand(mask, bar_mask, {"menu_maskSave", "マスクの保存(&S)", "btn_maskSave", "マスクの保存", "kavrin-mask-save", "menu_maskSave_Click"});
  sep(mask);
  bar_mask->addSeparator();
  AddCommand(mask, bar_mask, {"menu_maskImage", "イメージ全体をマスク(&I)", "btn_maskImage", "イメージ全体をマスク", "edit-select-all", "menu_maskImage_Click"});
  AddCommand(mask, bar_mask, {"menu_maskTurn", "マスクを反転(&T)", "btn_maskTurn", "マスクを反転", "edit-select-invert", "menu_maskTurn_Click"});
  AddCommand(mask, bar_mask, {"menu_maskBlur", "マスクをぼかす(&B)", "btn_maskBlur", "マスクをぼかす", "kavrin-mask-blur", "menu_maskBlur_Click"});
  AddCommand(mask, bar_mask, {"menu_maskSize", "マスクのサイズを変更(&Z)", "btn_maskSize", "マスクのサイズを変更", "kavrin-mask-size", "menu_maskSize_Click"});
  AddCommand(mask, bar_mask, {"menu_maskHole", "マスク内にある穴の削除(&H)", "btn_maskHole", "マスク内にある穴の削除", "kavrin-mask-hole", "menu_maskHole_Click"});
  sep(mask);
  bar_mask->addSeparator();
  AddCommand(mask, bar_mask, {"menu_maskTrim", "マスクの形にトリミング(&R)", "btn_maskTrim", "マスクの形にトリミング", "transform-crop", "menu_maskTrim_Click"});
  AddCommand(mask, bar_mask, {"menu_maskSwitch", "マスクとイメージを交換(&S)", "btn_maskSwitch", "マスクとイメージを交換", "kavrin-mask-swap", "menu_maskSwitch_Click"});

  // ---- Correction
  QMenu* revise = topMenu("menu_revise", "補正(&R)");
  AddCommand(revise, bar_revise, {"menu_reviseCurve", "トーンカーブ(&T)", "btn_reviseCurve", "トーンカーブ", "kavrin-curve", "menu_reviseCurve_Click"});
  AddCommand(revise, bar_revise, {"menu_reviseImage", "イメージバランス(&I)", "btn_reviseImage", "イメージバランス", "kavrin-image-balance", "menu_reviseImage_Click"});
  AddCommand(revise, bar_revise, {"menu_reviseColor", "カラーバランス(&C)", "btn_reviseColor", "カラーバランス", "kavrin-colour-balance", "menu_reviseColor_Click"});
  AddCommand(revise, bar_revise, {"menu_reviseTone", "トーンバランス(&B)", "btn_reviseTone", "トーンバランス", "kavrin-tone-balance", "menu_reviseTone_Click"});
  AddCommand(revise, bar_revise, {"menu_reviseMix", "チャンネルミックス(&M)", "btn_reviseMix", "チャンネルミックス", "kavrin-channel-mix", "menu_reviseMix_Click"});
  sep(revise);
  bar_revise->addSeparator();
  AddCommand(revise, bar_revise, {"menu_revisePost", "ポスタリゼーション(&P)", "btn_revisePost", "ポスタリゼーション", "kavrin-posterize", "menu_revisePost_Click"});
  AddCommand(revise, bar_revise, {"menu_reviseThresh", "しきい値(&S)", "btn_reviseThresh", "しきい値", "kavrin-threshold", "menu_reviseThresh_Click"});
  AddCommand(revise, bar_revise, {"menu_reviseHue", "色相調整(&H)", "btn_reviseHue", "色相調整", "kavrin-hue", "menu_reviseHue_Click"});

  // ---- Image
  QMenu* image = topMenu("menu_image", "イメージ(&I)");
  AddCommand(image, bar_image, {"menu_imageScale", "サイズ変更(&S)", "btn_imageScale", "サイズ変更", "transform-scale", "menu_imageScale_Click"});
  AddCommand(image, bar_image, {"menu_imageExpand", "サイズ拡張(&X)", "btn_imageExpand", "サイズ拡張", "kavrin-canvas-expand", "menu_imageExpand_Click"});
  QMenu* roll = image->addMenu(kavrin::ui::NamedIcon("object-rotate-right"), U("回転(&R)"));
  AddCommand(roll, bar_image, {"menu_imageRoll1", "90度 時計回り(&C)", "btn_imageRoll1", "回転 - 90度 時計回り", "object-rotate-right", "menu_imageRoll1_Click"});
  AddCommand(roll, bar_image, {"menu_imageRoll2", "90度 反時計回り(&O)", "btn_imageRoll2", "回転 - 90度 反時計回り", "object-rotate-left", "menu_imageRoll2_Click"});
  AddCommand(roll, bar_image, {"menu_imageRoll3", "180度(&D)", "btn_imageRoll3", "回転 - 180度", "kavrin-rotate-180", "menu_imageRoll3_Click"});
  AddCommand(roll, bar_image, {"menu_imageRoll4", "0度 ～ 360度 指定角度(&A)", "btn_imageRoll4", "回転 - 0度 ～ 360度 指定角度", "transform-rotate", "menu_imageRoll4_Click"});
  QMenu* flip = image->addMenu(kavrin::ui::NamedIcon("object-flip-horizontal"), U("フリップ(&F)"));
  AddCommand(flip, bar_image, {"menu_imageFrip1", "水平(&H)", "btn_imageFrip1", "フリップ - 水平", "object-flip-horizontal", "menu_imageFrip1_Click"});
  AddCommand(flip, bar_image, {"menu_imageFrip2", "垂直(&P)", "btn_imageFrip2", "フリップ - 垂直", "object-flip-vertical", "menu_imageFrip2_Click"});
  AddCommand(flip, bar_image, {"menu_imageFrip3", "対角線(&P)", "btn_imageFrip3", "フリップ - 対角線", "kavrin-flip-diagonal", "menu_imageFrip3_Click"});
  QMenu* shear = image->addMenu(kavrin::ui::NamedIcon("transform-shear-right"), U("せん断的変形(&V)"));
  AddCommand(shear, bar_image, {"menu_imageVariety1", "横方向(&W)", "btn_imageVariety1", "せん断的変形 - 横方向", "transform-shear-right", "menu_imageVariety1_Click"});
  AddCommand(shear, bar_image, {"menu_imageVariety2", "縦方向(&H)", "btn_imageVariety2", "せん断的変形 - 縦方向", "transform-shear-up", "menu_imageVariety2_Click"});

  // ---- Effect
  QMenu* effect = topMenu("menu_effect", "エフェクト(&C)");
  // The key goes into EffectCallerKey before the hook runs, so one effect window knows which
  // command opened it.
  AddCommand(effect, bar_effect, {"menu_effectLook", "フィルタ - 一覧(&L)", "btn_effectLook", "フィルタ - 一覧", "kavrin-filter-list", "menu_effectLook_Click", nullptr, "effLook"});
  AddCommand(effect, bar_effect, {"menu_effectMix", "フィルタ - ミックス(&M)", "btn_effectMix", "フィルタ - ミックス", "kavrin-filter-mix", "menu_effectMix_Click", nullptr, "effMix0"});
  sep(effect);
  bar_effect->addSeparator();
  AddCommand(effect, bar_effect, {"menu_effectEdgePr", "エッジ効果(&E)", "btn_effectEdgePr", "エッジ効果", "kavrin-effect-edge", "menu_effectEdgePr_Click"});
  AddCommand(effect, bar_effect, {"menu_effectArt", "芸術効果(&A)", "btn_effectArt", "芸術効果", "kavrin-effect-art", "menu_effectArt_Click"});
  AddCommand(effect, bar_effect, {"menu_effectPic", "絵画効果(&P)", "btn_effectPic", "絵画効果", "kavrin-effect-painting", "menu_effectPic_Click", nullptr, "effPic"});
  sep(effect);
  bar_effect->addSeparator();
  AddCommand(effect, bar_effect, {"menu_effectRadial", "放射ぼかし(&R)", "btn_effectRadial", "放射ぼかし", "kavrin-effect-radial", "menu_effectRadial_Click"});
  AddCommand(effect, bar_effect, {"menu_effectMotion", "モーションブラー(&M)", "btn_effectMotion", "モーションブラー", "kavrin-effect-motion", "menu_effectMotion_Click"});
  AddCommand(effect, bar_effect, {"menu_effectCircle", "円形波紋(&C)", "btn_effectCircle", "円形波紋", "kavrin-effect-ripple", "menu_effectCircle_Click"});
  AddCommand(effect, bar_effect, {"menu_effectNoise", "JPEG用ノイズ除去(&N)", "btn_effectNoise", "JPEG用ノイズ除去", "kavrin-effect-jpeg-noise", "menu_effectNoise_Click"});
  sep(effect);
  bar_effect->addSeparator();
  AddCommand(effect, bar_effect, {"menu_effectEdgeCr", "縁取り作成(&G)", "btn_effectEdgeCr", "縁取り作成", "kavrin-effect-border", "menu_effectEdgeCr_Click", nullptr, "effEdgeCr"});
  AddCommand(effect, bar_effect, {"menu_effectMark", "マーク・スタンプ(&S)", "btn_effectMark", "マーク・スタンプ", "kavrin-effect-stamp", "menu_effectMark_Click", nullptr, "effMark"});
  AddCommand(effect, bar_effect, {"menu_effectModel", "型変形(&D)", "btn_effectModel", "型変形", "kavrin-effect-shape", "menu_effectModel_Click", nullptr, "effModel"});

  // ---- Help
  QMenu* help = topMenu("menu_help", "ヘルプ(&H)");
  AddCommand(help, bar_help, {"menu_helpKavrin", "Kavrin ヘルプ(&O)", "btn_helpKavrin", "Kavrin ヘルプ", "help-contents", "menu_helpKavrin_Click", &Tfrm_main::menu_helpKavrin_Click});
  sep(help);
  AddCommand(help, bar_help, {"menu_helpVersion", "バージョン情報(&V)", "btn_helpVersion", "バージョン情報", "help-about", "menu_helpVersion_Click"});

  // Default rows: file, edit, select, help; then mask, correction, image; then view and effect;
  // then info. RestorePositions can rearrange them.
  addToolBar(Qt::TopToolBarArea, bar_file);
  addToolBar(Qt::TopToolBarArea, bar_edit);
  addToolBar(Qt::TopToolBarArea, bar_select);
  addToolBar(Qt::TopToolBarArea, bar_help);
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, bar_mask);
  addToolBar(Qt::TopToolBarArea, bar_revise);
  addToolBar(Qt::TopToolBarArea, bar_image);
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, bar_view);
  addToolBar(Qt::TopToolBarArea, bar_effect);
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, bar_info);
}

// Null for names that are not actions (the zoom combo box) and for unknown names.
QAction* Tfrm_main::Action(const QString& name) const { return qobject_cast<QAction*>(controls_.value(name)); }

// Works for actions and widgets alike; an unknown name does nothing.
void Tfrm_main::SetControlEnabled(const QString& name, bool on) {
  QObject* o = controls_.value(name);
  if (auto* a = qobject_cast<QAction*>(o))
    a->setEnabled(on);
  else if (auto* w = qobject_cast<QWidget*>(o))
    w->setEnabled(on);
}

void Tfrm_main::SetChecked(const QString& name, bool on) {
  if (QAction* a = Action(name)) a->setChecked(on);
}

// =============================================================================================
// Redraw

void Tfrm_main::CommitAndRedraw() {
  // Nothing is stored or drawn without a document.
  if (DocImage.Empty()) return;
  PenOutline = {TPoint{-1, -1}, TPoint{-1, -1}};
  bool stored = true;
  // A step is stored only when asked and no mouse button is held. A drag therefore stores one step
  // when it ends, not one per move.
  if (UndoRequest == kavrin::urPush && MouseHeld == 0) {
    // The tag takes the present path and caption before the picture is stored under it.
    SyncDocumentTag();
    // The snapshot of a large picture is taken on the worker thread, so the window stays live;
    // nothing changes the document meanwhile (input is held back).
    const bool large = int64_t{DocImage.Width()} * DocImage.Height() >= kLiveSnapshotPixels;
    // Pictures of 1,000,000 pixels or more (1000 × 1000, say) are stored on the worker thread.
    // When RunLongOperation does not run the job, or the picture is smaller, it is stored here on
    // the ui thread.
    if (!large || !RunLongOperation([this, &stored] { stored = PushUndo(DocImage, DocMask, EditCountMax, ProgressOut()); }))
      stored = PushUndo(DocImage, DocMask, EditCountMax, ProgressOut());
  }
  // The bar steps to 50 and then 75 of 100, and is cleared once the picture is drawn.
  ReportProgress(100, 50);
  // The three Undo controls, then the three Redo controls, follow the store's counts after the
  // push.
  for (const char* n : {"menu_editUndo", "btn_editUndo", "pop_imageUndo"}) SetControlEnabled(QString::fromLatin1(n), UndoCount != 0);
  for (const char* n : {"menu_editReturn", "btn_editReturn", "pop_imageReturn"})
    SetControlEnabled(QString::fromLatin1(n), RedoCount != 0);
  ViewAreaWidth = main_barCenter->width();
  ViewAreaHeight = main_barCenter->height();
  // Scaled sizes use 64-bit arithmetic: a zoom of 150 on a 333-pixel width gives 499.
  ZoomWidth = static_cast<int32_t>(int64_t{Zoom} * ImageWidth / 100);
  ZoomHeight = static_cast<int32_t>(int64_t{Zoom} * ImageHeight / 100);
  kavrin::LayoutCanvas(*this, ViewRuler, ViewPosition, Layout);
  ApplyLayout();
  DrawRulers();
  ReportProgress(100, 75);
  // These tool codes paint on the picture. While one of them is dragging, only DirtyRect is
  // redrawn, not the whole view.
  const bool painting = (ToolCode >= 1401 && ToolCode <= 1407) || (ToolCode >= 1501 && ToolCode <= 1505) || ToolCode == 1801;
  const kavrin::TDrawMode mode = kavrin::DrawModeFor(MaskState, DisplayChoice);
  if (painting && MouseHeld == 1)
    kavrin::RedrawDirtyRect(DocImage, DocMask, *this, mode, DirtyRect, main_paint->Buffer());
  else
    kavrin::RedrawCanvas(DocImage, DocMask, *this, Layout.ScrWidthEnabled || Layout.ScrHeightEnabled, mode,
                         main_paint->Buffer());
  // The floating outline is XOR-drawn over the fresh buffer, so it must come after the canvas
  // redraw.
  DrawFloatingOutline();
  // repaint draws at once, not at the next event turn.
  main_paint->repaint();
  ReportProgress(0, 0);
  // The memory for the undo step ran out: the edit stays, only the way back to before it is missing.
  if (!stored) ShowOwnerMessage(U(kUndoMemoryText), U(kMessageTitle), QStringLiteral("mtWarning"));
}

// Copies the computed layout onto the widgets.
void Tfrm_main::ApplyLayout() {
  const auto& l = Layout;
  main_rulerWidth->setGeometry(l.RulerWidth.left, l.RulerWidth.top, l.RulerWidth.width, l.RulerWidth.height);
  main_rulerHeight->setGeometry(l.RulerHeight.left, l.RulerHeight.top, l.RulerHeight.width, l.RulerHeight.height);
  // ViewRuler values other than 0 and 1 leave the chips as they are.
  if (ViewRuler == 1) {
    main_chipWidth->show();
    main_chipHeight->show();
  } else if (ViewRuler == 0) {
    main_chipWidth->setGeometry(-8, -8, 8, 8);
    main_chipHeight->setGeometry(-8, -8, 8, 8);
    main_chipWidth->hide();
    main_chipHeight->hide();
  }
  main_paint->move(l.Paint.left, l.Paint.top);
  main_paint->SetPaintSize(l.Paint.width, l.Paint.height);
  for (auto [bar, enabled, max, pos] : {std::tuple{main_scrWidth, l.ScrWidthEnabled, l.ScrWidthMax, l.ScrWidthPos},
                                        std::tuple{main_scrHeight, l.ScrHeightEnabled, l.ScrHeightMax, l.ScrHeightPos}}) {
    // Signals are blocked while range and value change, so main_scrWidth_Change and
    // main_scrHeight_Change do not call back into CommitAndRedraw.
    const QSignalBlocker block(bar);
    bar->setEnabled(enabled);
    if (enabled) {
      bar->setRange(0, max);
      bar->setValue(pos);
    }
  }
  // The move chip shows its on or off picture as ChipMoveShown says.
  img_sideMove->setPixmap(ChipMoveShown == 1 ? ChipMoveOn : ChipMoveOff);
}

void Tfrm_main::DrawRulers() {
  // Rulers are redrawn only when they are shown and the redraw is a layout or a scroll, because
  // only those move the scale.
  if (ViewRuler != 1 || (RedrawKind != kavrin::rkLayout && RedrawKind != kavrin::rkScroll)) return;
  QFont f = font();
  f.setPixelSize(10);
  const QColor grey(128, 128, 128);
  {
    // Rulers are 32 px shorter than the view area, and at least 1 px.
    QImage img(std::max(ViewAreaWidth - 32, 1), 16, QImage::Format_RGB888);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(f);
    for (const auto& t : kavrin::RulerTicks(Zoom, ScrollOffset.x, Layout.Paint.left, Layout.Paint.width)) {
      p.setPen(Qt::black);
      // Major ticks run the full 16 px; minor ticks only the bottom 4 (12 to 15).
      p.drawLine(t.pos, t.major ? 0 : 12, t.pos, 15);
      if (t.major) {
        p.setPen(grey);
        p.drawText(QRect(t.labelPos, 0, 64, 12), Qt::AlignLeft | Qt::AlignTop, QString::number(t.label));
      }
    }
    p.end();
    main_rulerWidth->setPixmap(QPixmap::fromImage(img));
  }
  {
    QImage img(16, std::max(ViewAreaHeight - 32, 1), QImage::Format_RGB888);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(f);
    for (const auto& t : kavrin::RulerTicks(Zoom, ScrollOffset.y, Layout.Paint.top, Layout.Paint.height)) {
      p.setPen(Qt::black);
      p.drawLine(t.major ? 0 : 12, t.pos, 15, t.pos);
      const QString label = QString::number(t.label);
      // Vertical labels stand one character per 12 px, so "100" takes three cells from labelPos.
      // Labels of exactly two characters, and labels longer than five, are left out.
      if (t.major && label.size() != 2 && label.size() <= 5) {
        p.setPen(grey);
        for (int c = 0; c < label.size(); ++c)
          p.drawText(QRect(0, t.labelPos + 12 * c, 12, 12), Qt::AlignLeft | Qt::AlignTop, label.mid(c, 1));
      }
    }
    p.end();
    main_rulerHeight->setPixmap(QPixmap::fromImage(img));
  }
}

void Tfrm_main::DrawFloatingOutline() {
  // FloatingOutline gives the quad and its handles in screen points for the present tool, zoom and
  // scroll. When quad is false, nothing is drawn.
  const kavrin::FloatOutline o = kavrin::FloatingOutline(ToolCode, Zoom, ScrollOffset, FloatBounds, FloatCorners);
  if (!o.quad) return;
  const kavrin::ScreenBuffer s = main_paint->Buffer();
  kavrin::XorQuad(s, o.points[0], o.points[1], o.points[2], o.points[3]);
  for (const TPoint& h : o.handles) kavrin::XorHandle(s, 8, h);
}

// The XOR helpers draw straight into the paint buffer; drawing the same shape twice removes it.
// update() schedules the repaint rather than painting at once.
void Tfrm_main::XorLine(TPoint from, TPoint to) {
  kavrin::XorLine(main_paint->Buffer(), from, to);
  main_paint->update();
}
void Tfrm_main::XorQuad(TPoint p1, TPoint p2, TPoint p3, TPoint p4) {
  kavrin::XorQuad(main_paint->Buffer(), p1, p2, p3, p4);
  main_paint->update();
}
void Tfrm_main::XorHandle(int32_t size, TPoint p) {
  kavrin::XorHandle(main_paint->Buffer(), size, p);
  main_paint->update();
}
void Tfrm_main::XorEllipse(TPoint p1, TPoint p2) {
  kavrin::XorEllipse(main_paint->Buffer(), p1, p2);
  main_paint->update();
}

void Tfrm_main::RefreshMaskState() {
  // MaskState follows both whether a mask exists and the display choice.
  const bool has = kavrin::HasMask(DocMask);
  MaskState = kavrin::MaskStateFor(has, DisplayChoice);
  for (const char* n : kMaskCommands) SetControlEnabled(QString::fromLatin1(n), has);
}

// Every event still goes on to QMainWindow; nothing is filtered out.
bool Tfrm_main::eventFilter(QObject* watched, QEvent* e) {
  if (watched == main_barCenter && e->type() == QEvent::Resize) {
    main_barCenter_Resize();
  } else if (watched == main_barRight && e->type() == QEvent::Resize) {
    PlaceSideMove();
  } else if (watched == img_sideMove && e->type() == QEvent::MouseButtonPress) {
    RunHook("img_sideMove_MouseDown");
  } else if (watched == img_sideColor) {
    // The colour strip's press, moves and leaving, with the point in the strip.
    const char* handler = nullptr;
    QPoint at;
    int button = 0;
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove) {
      const auto* me = static_cast<QMouseEvent*>(e);
      // The point is relative to the strip.
      at = me->position().toPoint();
      button = kavrin::ui::ButtonNumber(me->button());
      handler = e->type() == QEvent::MouseButtonPress ? "img_sideColor_MouseDown" : "img_sideColor_MouseMove";
    } else if (e->type() == QEvent::Leave) {
      handler = "img_sideColor_MouseLeave";
    }
    // Leave carries no point, so its hook receives button 0 at (0, 0).
    if (handler)
      if (const auto* h = kavrin::ui::FindCanvasHandler(handler)) (*h)(*this, button, at.x(), at.y());
  }
  return QMainWindow::eventFilter(watched, e);
}

// 44 px above the bottom: a side bar 500 px high puts the chip at y 456.
void Tfrm_main::PlaceSideMove() { img_sideMove->setGeometry(4, main_barRight->height() - 44, 40, 40); }

void Tfrm_main::main_barCenter_Resize() {
  kavrin::ControlRect w, h;
  // Scroll bars are re-placed, then a layout redraw without an undo step.
  kavrin::ScrollBarPlaces(main_barCenter->width(), main_barCenter->height(), ViewRuler, w, h);
  main_scrWidth->setGeometry(w.left, w.top, w.width, w.height);
  main_scrHeight->setGeometry(h.left, h.top, h.width, h.height);
  PlaceSideMove();
  RedrawKind = kavrin::rkLayout;
  UndoRequest = kavrin::urNone;
  CommitAndRedraw();
}

void Tfrm_main::main_scrWidth_Change(int position) {
  // The offset is the negative of the bar position: position 120 moves the picture 120 px left.
  ScrollOffset.x = -position;
  RedrawKind = kavrin::rkScroll;
  UndoRequest = kavrin::urNone;
  CommitAndRedraw();
}

void Tfrm_main::main_scrHeight_Change(int position) {
  ScrollOffset.y = -position;
  RedrawKind = kavrin::rkScroll;
  UndoRequest = kavrin::urNone;
  CommitAndRedraw();
}

void Tfrm_main::main_scrTrack() {
  // While the thumb is dragged, the mask outline is suspended; main_scrEndScroll restores it and
  // redraws.
  if (MaskState == kavrin::mdOutline) MaskState = kavrin::mdSuspended;
}

void Tfrm_main::main_scrEndScroll() {
  if (MaskState == kavrin::mdSuspended) MaskState = kavrin::mdOutline;
  RedrawKind = kavrin::rkScroll;
  UndoRequest = kavrin::urNone;
  CommitAndRedraw();
}

void Tfrm_main::main_paint_MouseDown(int button, int x, int y) {
  if (ProgressBusyNow()) return;
  // Button 2 opens the canvas pop-up at the pointer; any other button goes to the hook.
  if (button == 2) {
    pop_image->popup(QCursor::pos());
    return;
  }
  if (auto* h = kavrin::ui::FindCanvasHandler("main_paint_MouseDown")) (*h)(*this, button, x, y);
}

// =============================================================================================
// Shared helpers

void Tfrm_main::UpdateImageSize(uint8_t mode, int32_t width, int32_t height) {
  // kavrin::UpdateImageSize sets ImageWidth and ImageHeight from `mode`, the given size and the
  // document, and returns the label text.
  const std::string label =
      kavrin::UpdateImageSize(mode, width, height, DocImage.Width(), DocImage.Height(), ImageWidth, ImageHeight);
  lbl_mainSize->setText(U(label));
}

void Tfrm_main::ShowSideInfo(uint8_t mode, const std::string& x, const std::string& y, const std::string& w,
                             const std::string& h, const std::string& r, const std::string& g, const std::string& b,
                             const std::string& m) {
  // When ApplySideInfo reports no change, the labels are left alone.
  if (!kavrin::ApplySideInfo(SideReadout, ViewSide, mode, {x, y, w, h, r, g, b, m})) return;
  for (size_t i = 0; i < 4; ++i) lbl_sideCaption[i]->setText(U(SideReadout.Captions[i]));
  for (size_t i = 0; i < 8; ++i) lbl_sideValue[i]->setText(U(SideReadout.Values[i]));
}

QString Tfrm_main::ShowOwnerMessage(const QString& text, const QString& caption, const QRect& rect,
                                    const QString& kind) {
  return kavrin::ui::ShowOwnerMessage(this, text, caption, rect, kind);
}

// Places the message against the window's outer frame.
QString Tfrm_main::ShowOwnerMessage(const QString& text, const QString& caption, const QString& kind) {
  return kavrin::ui::ShowOwnerMessage(this, text, caption, frameGeometry(), kind);
}

void Tfrm_main::ReportProgress(int32_t total, int32_t position) {
  // While a worker operation runs, the bar belongs to it: a redraw on the ui thread meanwhile
  // (a resize, a scroll) does not move it.
  if (runner_.Running()) return;
  // Outside worker operations, reports go to the sink, which drives the status-bar bar.
  sink_.ReportProgress(total, position);
}

// Busy while a worker operation runs or the sink reports itself busy; canvas and mouse input check
// this.
bool Tfrm_main::ProgressBusyNow() const { return runner_.Running() || sink_.Busy(); }

// CommitAndRedraw reads false as the job not having run, and runs it itself.
bool Tfrm_main::RunLongOperation(const std::function<void()>& job, QWidget* allowed) {
  return runner_.Run(job, allowed);
}

// =============================================================================================
// Recent files and command enabling

void Tfrm_main::UpdateRecentFiles(const std::string& mode) {
  // "read" loads the list. "write" puts ImagePath into it and saves it; a failed save only warns.
  // Any other mode just refreshes the items.
  if (mode == "read") {
    RecentFiles = kavrin::ReadRecentFiles(kavrin::IniFile(kavrin::RecentFilesPath()));
  } else if (mode == "write") {
    kavrin::PushRecentFile(RecentFiles, ImagePath);
    kavrin::IniFile ini(kavrin::RecentFilesPath());
    kavrin::WriteRecentFiles(ini, RecentFiles);
    if (!ini.Save())  // the open goes on: the list is kept in memory
      ShowOwnerMessage(U(kErrorText), U(kMessageTitle), QStringLiteral("mtWarning"));
  }
  // With no recent file at all, the separator above the list is hidden.
  const bool allEmpty = std::all_of(RecentFiles.begin(), RecentFiles.end(), [](const std::string& s) { return s.empty(); });
  if (allEmpty) {
    menuFile3Hidden_ = true;
    Action(QStringLiteral("menu_file3"))->setVisible(false);
  }
  for (int k = 0; k < kavrin::RecentFileCount; ++k) {
    QAction* a = Action(QStringLiteral("menu_fileLog%1").arg(k));
    const std::string& path = RecentFiles[static_cast<size_t>(k)];
    a->setVisible(!path.empty());
    // Each slot's item is shown only while it holds a path, with its caption rebuilt from that
    // path.
    if (!path.empty()) a->setText(MenuCaption(path, k));
  }
}

void Tfrm_main::menu_fileLog_Click(int tag) {
  // Tags are 1-based, from 1 to RecentFileCount.
  if (tag < 1 || tag > kavrin::RecentFileCount) return;
  const std::string path = RecentFiles[static_cast<size_t>(tag - 1)];
  // Opening goes through the registered open routine; without one, nothing happens.
  if (const auto* open = kavrin::ui::FindOpenImageFile()) (*open)(*this, path);
}

void Tfrm_main::EnableImageCommands(bool on) {
  // Switching on restores only the image commands. The followers stay as they are until their own
  // rules enable them.
  for (const char* n : kImageCommands) SetControlEnabled(QString::fromLatin1(n), on);
  if (!on)
    for (const char* n : kFollowerCommands) SetControlEnabled(QString::fromLatin1(n), false);
  // Paste depends on the Edit menu's state, so it is recomputed after every switch.
  UpdatePasteCommand();
}

void Tfrm_main::UpdatePasteCommand() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  const bool clip = data && data->hasImage();
  const QAction* editMenu = Action(QStringLiteral("menu_edit"));
  // Paste needs an image in the program's clip or on the system clipboard, and an enabled Edit
  // menu. Without a document it is therefore off.
  const bool on = (!ClipImage.Empty() || clip) && editMenu && editMenu->isEnabled();
  for (const char* n : {"menu_editPaste", "btn_editPaste", "pop_imagePaste"}) SetControlEnabled(QString::fromLatin1(n), on);
}

// =============================================================================================
// Edit, Select and View commands

void Tfrm_main::menu_editUndo_Click() {
  // A click with nothing to undo does nothing.
  if (UndoCount == 0) return;
  // Before the picture on show leaves for the redo ring, its tag takes the present file and
  // caption.
  SyncDocumentTag();
  UndoStore::Undo(DocImage, DocMask, EditCountMax, sink_);
  AfterUndoOrRedo();
}

void Tfrm_main::menu_editReturn_Click() {
  if (RedoCount == 0) return;
  SyncDocumentTag();
  UndoStore::Redo(DocImage, DocMask, EditCountMax, sink_);
  AfterUndoOrRedo();
}

// Writes into the shared tag object, so every snapshot of this document sees the new path and
// caption at once.
void Tfrm_main::SyncDocumentTag() {
  DocTag->SavePath = SavePath;
  DocTag->Caption = windowTitle().toStdString();
}

// A new tag object: snapshots taken from now on no longer share the previous document's tag.
void Tfrm_main::StartDocumentTag() { BeginDocument(kavrin::DocumentTag{SavePath, windowTitle().toStdString()}); }

// The common end of Undo and Redo: the restored picture's file and caption, the two commands'
// enabling, the size label and the redraw.
void Tfrm_main::AfterUndoOrRedo() {
  // The restored picture brings back its own file and caption.
  SavePath = DocTag->SavePath;
  setWindowTitle(QString::fromStdString(DocTag->Caption));
  ReportProgress(100, 50);
  for (const char* n : {"menu_editUndo", "btn_editUndo", "pop_imageUndo"}) SetControlEnabled(QString::fromLatin1(n), UndoCount != 0);
  for (const char* n : {"menu_editReturn", "btn_editReturn", "pop_imageReturn"})
    SetControlEnabled(QString::fromLatin1(n), RedoCount != 0);
  ReportProgress(100, 75);
  // A restored picture of another size needs a new size label and a full layout; otherwise
  // redrawing the content is enough.
  if (DocImage.Width() == ImageWidth && DocImage.Height() == ImageHeight) {
    RedrawKind = kavrin::rkContent;
  } else {
    UpdateImageSize(1, 0, 0);
    RedrawKind = kavrin::rkLayout;
  }
  ReportProgress(0, 0);
  // The restored mask may differ, so the mask state and commands are refreshed.
  RefreshMaskState();
  // No new step: the picture just loaded must not be stored again.
  UndoRequest = kavrin::urNone;
  CommitAndRedraw();
}

void Tfrm_main::SetPaintTarget(kavrin::TPaintTarget target) {
  // Both lists are indexed by `target`, so their order has to follow the values of TPaintTarget.
  static const char* const items[] = {"menu_selectPio", "menu_selectPim", "menu_selectPmo"};
  static const char* const buttons[] = {"btn_selectPio", "btn_selectPim", "btn_selectPmo"};
  SetChecked(QString::fromLatin1(items[target]), true);
  SetChecked(QString::fromLatin1(buttons[target]), true);
  ProcessTarget = target;
  RunHook("ShowPaintTarget");  // the colour swatches show which colours apply
}

void Tfrm_main::menu_selectPio_Click() { SetPaintTarget(kavrin::ptImageOnly); }
void Tfrm_main::menu_selectPim_Click() { SetPaintTarget(kavrin::ptImageAndMask); }
void Tfrm_main::menu_selectPmo_Click() { SetPaintTarget(kavrin::ptMaskOnly); }

void Tfrm_main::SetDisplayChoice(kavrin::TDisplayChoice choice) {
  // Indexed by the choice's value; slot 0 is empty, and an empty name matches no action.
  static const char* const items[] = {"", "menu_selectImage", "menu_selectLine", "menu_selectOver", "menu_selectMask"};
  static const char* const buttons[] = {"", "btn_selectImage", "btn_selectLine", "btn_selectOver", "btn_selectMask"};
  SetChecked(QString::fromLatin1(items[choice]), true);
  SetChecked(QString::fromLatin1(buttons[choice]), true);
  DisplayChoice = choice;
  RefreshMaskState();
  // A scroll redraw with no undo step, so the picture shows the new display mode.
  RedrawKind = kavrin::rkScroll;
  UndoRequest = kavrin::urNone;
  CommitAndRedraw();
}

void Tfrm_main::menu_selectImage_Click() { SetDisplayChoice(kavrin::dcImage); }
void Tfrm_main::menu_selectLine_Click() { SetDisplayChoice(kavrin::dcLine); }
void Tfrm_main::menu_selectOver_Click() { SetDisplayChoice(kavrin::dcOver); }
void Tfrm_main::menu_selectMask_Click() { SetDisplayChoice(kavrin::dcMask); }

void Tfrm_main::ZoomTo(int32_t zoom) {
  // Zoom is held as int16_t. The combo shows the new value as text.
  Zoom = static_cast<int16_t>(zoom);
  cmb_viewZoom->setEditText(QString::number(zoom));
  RedrawKind = kavrin::rkLayout;
  UndoRequest = kavrin::urNone;
  CommitAndRedraw();
}

void Tfrm_main::menu_viewZoomPlus_Click() { ZoomTo(kavrin::ZoomPlus(cmb_viewZoom->currentText().toStdString())); }
void Tfrm_main::menu_viewZoomMinus_Click() { ZoomTo(kavrin::ZoomMinus(cmb_viewZoom->currentText().toStdString())); }
void Tfrm_main::menu_viewZoom100_Click() { ZoomTo(100); }

void Tfrm_main::menu_viewZoomWin_Click() {
  // Fitting needs a picture; without one, nothing happens.
  if (DocImage.Empty()) return;
  ZoomTo(kavrin::FitZoom(main_barCenter->width(), main_barCenter->height(), DocImage.Width(), DocImage.Height(),
                         ViewRuler));
}

void Tfrm_main::SetViewRuler(bool on) {
  // Only sets state and places; the caller redraws. Turning rulers off clears their pictures.
  ViewRuler = on ? 1 : 0;
  kavrin::ControlRect w, h;
  kavrin::ScrollBarPlaces(main_barCenter->width(), main_barCenter->height(), ViewRuler, w, h);
  main_scrWidth->setGeometry(w.left, w.top, w.width, w.height);
  main_scrHeight->setGeometry(h.left, h.top, h.width, h.height);
  SetChecked(QStringLiteral("btn_viewRuler"), on);
  SetChecked(QStringLiteral("menu_viewRuler"), on);
  if (!on) {
    main_rulerWidth->clear();
    main_rulerHeight->clear();
  }
}

void Tfrm_main::menu_viewRuler_Click() {
  SetViewRuler(ViewRuler != 1);
  RedrawKind = kavrin::rkScroll;
  UndoRequest = kavrin::urNone;
  CommitAndRedraw();
}

void Tfrm_main::SetViewSide(bool on) {
  // Turning the side bar on resets its readout to dashes.
  if (on) {
    main_barRight->setEnabled(true);
    main_barRight->show();
    ViewSide = 1;
    SetChecked(QStringLiteral("btn_viewSide"), true);
    SetChecked(QStringLiteral("menu_viewSide"), true);
    ShowSideInfo(0, "-", "-", "-", "-", "-", "-", "-", "-");
  } else {
    main_barRight->setEnabled(false);
    main_barRight->hide();
    ViewSide = 0;
    SetChecked(QStringLiteral("btn_viewSide"), false);
    SetChecked(QStringLiteral("menu_viewSide"), false);
  }
}

void Tfrm_main::menu_viewSide_Click() {
  SetViewSide(ViewSide != 1);
  // A content redraw with no undo step.
  RedrawKind = kavrin::rkContent;
  UndoRequest = kavrin::urNone;
  CommitAndRedraw();
}

void Tfrm_main::menu_helpKavrin_Click() {
  // The help file is looked for relative to the current folder; when it is missing, nothing
  // happens.
  const QFileInfo help(QStringLiteral("kav3.chm"));  // relative to the current folder
  if (help.exists()) QDesktopServices::openUrl(QUrl::fromLocalFile(help.absoluteFilePath()));
}

// =============================================================================================
// New and Close

namespace {

// The new-image dialog until its own window is hooked as "Tfrm_new": width, height and the size
// estimate; the background is ColorNew.
bool RunBuiltInNewDialog(Tfrm_main& m, int32_t& width, int32_t& height) {
  // Sizes range from 1 to 32000 and start at the present image size, or 100 without one. The size
  // estimate follows both spin boxes.
  QDialog dlg(&m, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  dlg.setWindowTitle(U("新規作成"));
  auto* grid = new QGridLayout(&dlg);
  auto* w = new QSpinBox(&dlg);
  auto* h = new QSpinBox(&dlg);
  for (QSpinBox* s : {w, h}) {
    s->setRange(1, 32000);
    s->setGroupSeparatorShown(false);
  }
  w->setObjectName(QStringLiteral("edit_width"));
  h->setObjectName(QStringLiteral("edit_height"));
  w->setValue(m.ImageWidth != 0 ? m.ImageWidth : 100);
  h->setValue(m.ImageHeight != 0 ? m.ImageHeight : 100);
  auto* size = new QLabel(&dlg);
  size->setObjectName(QStringLiteral("lbl_size2"));
  auto estimate = [=] { size->setText(QString::number(kavrin::NewSizeEstimate(w->value(), h->value())) + U(" KByte")); };
  QObject::connect(w, &QSpinBox::valueChanged, &dlg, estimate);
  QObject::connect(h, &QSpinBox::valueChanged, &dlg, estimate);
  estimate();
  auto* colour = new QLabel(&dlg);
  colour->setFixedSize(40, 16);
  colour->setAutoFillBackground(true);
  QPalette pal = colour->palette();
  pal.setColor(QPalette::Window, QColor(m.ColorNew.R, m.ColorNew.G, m.ColorNew.B));
  colour->setPalette(pal);
  grid->addWidget(new QLabel(U("幅"), &dlg), 0, 0);
  grid->addWidget(w, 0, 1);
  grid->addWidget(new QLabel(U("ピクセル"), &dlg), 0, 2);
  grid->addWidget(new QLabel(U("高さ"), &dlg), 1, 0);
  grid->addWidget(h, 1, 1);
  grid->addWidget(new QLabel(U("ピクセル"), &dlg), 1, 2);
  grid->addWidget(new QLabel(U("背景色"), &dlg), 2, 0);
  grid->addWidget(colour, 2, 1);
  grid->addWidget(new QLabel(U("サイズ"), &dlg), 3, 0);
  grid->addWidget(size, 3, 1, 1, 2);
  auto* ok = new QPushButton(U("実行"), &dlg);
  ok->setObjectName(QStringLiteral("btn_ok"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(U("キャンセル"), &dlg);
  cancel->setObjectName(QStringLiteral("btn_cancel"));
  QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
  grid->addWidget(ok, 4, 0, 1, 2);
  grid->addWidget(cancel, 4, 2);
  // On Cancel it returns false and leaves `width` and `height` untouched.
  if (dlg.exec() != QDialog::Accepted) return false;
  width = w->value();
  height = h->value();
  return true;
}

}  // namespace

void Tfrm_main::menu_fileNew_Click() {
  // A hooked "Tfrm_new" dialog takes over; the built-in dialog runs only when none is registered.
  if (!RunHook("Tfrm_new")) {
    int32_t w = 0, h = 0;
    if (RunBuiltInNewDialog(*this, w, h)) NewImage(w, h);
  }
  // The paths, caption and readout are reset even when the dialog was cancelled.
  ImagePath.clear();
  SavePath.clear();
  setWindowTitle(U(kCaption));
  ShowSideInfo(0, "-", "-", "-", "-", "-", "-", "-", "-");
}

bool Tfrm_main::NewImage(int32_t width, int32_t height) {
  // The outgoing document's tag takes its path and caption before the new picture replaces it.
  SyncDocumentTag();
  // On failure the old document stays, and the user sees the error message.
  if (!kavrin::NewDocument(*this, width, height, ColorNew)) {
    ShowOwnerMessage(U(kErrorText), U(kMessageTitle), QStringLiteral("mtWarning"));
    return false;
  }
  // A new, unnamed document (File, New clears the paths afterwards as well).
  ImagePath.clear();
  SavePath.clear();
  setWindowTitle(U(kCaption));
  // The new document gets its own tag before its first snapshot is stored.
  StartDocumentTag();
  UpdateImageSize(0, width, height);
  pop_mainChoiceNormal_Click();
  RefreshMaskState();
  cmb_viewZoom->setEditText(QStringLiteral("100"));
  Zoom = 100;
  RedrawKind = kavrin::rkLayout;
  // The blank picture is stored as the first undo step of the new document.
  UndoRequest = kavrin::urPush;
  CommitAndRedraw();
  {
    // The scroll bars are set after the layout, with their signals blocked so no further redraw
    // runs.
    const QSignalBlocker bw(main_scrWidth), bh(main_scrHeight);
    main_scrWidth->setValue(std::abs(ScrollOffset.x));
    main_scrHeight->setValue(std::abs(ScrollOffset.y));
  }
  EnableImageCommands(true);
  return true;
}

void Tfrm_main::pop_mainChoiceNormal_Click() {
  if (!RunHook("pop_mainChoiceNormal_Click")) ToolCode = 0;
}

void Tfrm_main::menu_fileClose_Click() {
  // Only the answer "Yes" goes on; any other answer keeps the document.
  if (ShowOwnerMessage(U("画像を閉じてもよろしいですか ?"), U("警告"), QStringLiteral("mtConfirmation")) !=
      QLatin1String("Yes"))
    return;
  // The closed picture's tag takes its last path and caption, because its snapshots stay in the
  // undo store.
  SyncDocumentTag();
  kavrin::CloseDocument(*this, *this);
  main_paint->repaint();
  // A zero-size paint box shows no picture.
  main_paint->SetPaintSize(0, 0);
  main_rulerWidth->clear();
  main_rulerHeight->clear();
  main_scrWidth->setEnabled(false);
  main_scrHeight->setEnabled(false);
  pop_mainChoiceNormal_Click();
  ShowSideInfo(0, "-", "-", "-", "-", "-", "-", "-", "-");
  setWindowTitle(U(kCaption));
  StartDocumentTag();  // the pictures of the closed document keep their own
  EnableImageCommands(false);
  img_sideMove->setPixmap(ChipMoveOff);
  ChipMoveShown = 0;
}

// =============================================================================================
// Dropped files

void Tfrm_main::dragEnterEvent(QDragEnterEvent* e) {
  // Any drag that carries URLs is accepted here; dropEvent keeps only local files.
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void Tfrm_main::dropEvent(QDropEvent* e) {
  // A file manager drops local URLs; each one is a file.
  std::vector<std::string> paths;
  for (const QUrl& url : e->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  // A drop with no local file is not accepted.
  if (paths.empty()) return;
  e->acceptProposedAction();
  // Handled once the drop has finished, so that a message box does not hold up the dragging program.
  QTimer::singleShot(0, this, [this, paths] { kavrin::ui::DropFiles(*this, paths); });
}
