// The main window.
//
// Tfrm_main is the window and, through kavrin::MainState, the program's shared state: the
// document (DocImage, DocMask and the working pictures), the effect state (EffectImage,
// EffectParams, EffectCancel, ...), colours, options, view, undo store and tool geometry. Every
// window reaches them by name through `frm_main` (`frm_main->DocImage`, `frm_main->Zoom`).
//
// How other windows fit in:
// - A command whose work belongs to another window is hooked in app/ui/main_commands.cpp
//   (InstallMainCommands) under its handler name; see app/ui/main_commands.h.
// - A dialog that changes the document writes DocImage / DocMask, then calls, as every edit does:
//     frm_main->UpdateImageSize(1, 0, 0);      // when the size may have changed
//     frm_main->RefreshMaskState();            // when the mask may have changed
//     frm_main->RedrawKind = kavrin::rkContent; // rkLayout after a size change
//     frm_main->UndoRequest = kavrin::urPush;
//     frm_main->CommitAndRedraw();
// - A long operation runs through RunLongOperation (app/ui/worker_runner.h): progress goes to the
//   status bar through frm_main->ProgressOut() (EffectState::Progress points there), Cancel sets
//   frm_main->EffectCancel = 1.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <array>
#include <functional>
#include <string>

#include "app/document.h"
#include "app/main_state.h"
#include "app/ui/worker_runner.h"
#include "app/view.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QScrollBar;
class QToolBar;
class QToolButton;
class PaintBox;
namespace kavrin::ui {
class ColorSwatch;
}

class Tfrm_main : public QMainWindow, public kavrin::MainState {
  Q_OBJECT
 public:
  explicit Tfrm_main(QWidget* parent = nullptr);
  ~Tfrm_main() override;

  // ---- Services every part of the program calls -------------------------------------------
  // Ends every edit: stores an undo snapshot when UndoRequest is urPush (and no canvas button is
  // held), then redraws for RedrawKind. Does nothing without a document.
  void CommitAndRedraw();
  // MaskState from DocMask and the display choice; enables the mask commands.
  void RefreshMaskState();
  // Mode 0 stores (width, height), 1 takes DocImage's size, other modes store nothing; the size
  // label follows.
  void UpdateImageSize(uint8_t mode, int32_t width, int32_t height);
  // The side bar's readout (only while ViewSide is 1): mode 0/1 captions "X :".., 2 "x1 :"..;
  // a value "-" blanks its label (m then shows " - ").
  void ShowSideInfo(uint8_t mode, const std::string& x, const std::string& y, const std::string& w,
                    const std::string& h, const std::string& r, const std::string& g, const std::string& b,
                    const std::string& m);
  // Question / warning / notice centred in `rect`; "Yes" when a question is answered yes.
  QString ShowOwnerMessage(const QString& text, const QString& caption, const QRect& rect, const QString& kind);
  QString ShowOwnerMessage(const QString& text, const QString& caption, const QString& kind);
  // Moves the progress bar (any thread); see kavrin::ProgressModel.
  void ReportProgress(int32_t total, int32_t position);
  // The sink engines report to (EffectState::Progress points here).
  kavrin::ProgressSink& ProgressOut() { return sink_; }
  // True while a progress run or a worker operation is under way: the canvas ignores the mouse.
  bool ProgressBusyNow() const;
  // Runs `job` on a worker thread with the ui live; false when another operation runs.
  bool RunLongOperation(const std::function<void()>& job, QWidget* allowed = nullptr);

  // "read" loads kav3log.dat, "write" puts ImagePath first and stores the list; every mode
  // refreshes the recent-file menu items.
  void UpdateRecentFiles(const std::string& mode);
  // Switches every command that needs a picture on or off.
  void EnableImageCommands(bool on);
  // Paste is possible when the internal copy or the clipboard holds a picture and a document is open.
  void UpdatePasteCommand();

  // Inverting rubber bands on the canvas (screen coordinates); drawing twice restores.
  void XorLine(kavrin::TPoint from, kavrin::TPoint to);
  void XorQuad(kavrin::TPoint p1, kavrin::TPoint p2, kavrin::TPoint p3, kavrin::TPoint p4);
  void XorHandle(int32_t size, kavrin::TPoint p);
  void XorEllipse(kavrin::TPoint p1, kavrin::TPoint p2);

  // The work of the new-image dialog's OK: a document of width × height in ColorNew, no mask,
  // zoom 100, one undo step. When the pictures cannot be allocated the document stays as it was,
  // a warning is shown and false is returned.
  bool NewImage(int32_t width, int32_t height);

  // A command control by name ("menu_fileClose", "btn_fileClose", "pop_imageUndo", "menu_edit").
  QAction* Action(const QString& name) const;
  // Enables a command control (action, menu or widget) by name.
  void SetControlEnabled(const QString& name, bool on);

  // ---- Command handlers (a menu item, its button and pop-up item share one) -------------------
  void menu_fileNew_Click();
  void menu_fileClose_Click();
  void menu_fileLog_Click(int tag);
  void menu_fileExit_Click();
  void menu_editUndo_Click();
  void menu_editReturn_Click();
  void menu_selectPio_Click();
  void menu_selectPim_Click();
  void menu_selectPmo_Click();
  void menu_selectImage_Click();
  void menu_selectLine_Click();
  void menu_selectOver_Click();
  void menu_selectMask_Click();
  void menu_viewZoomPlus_Click();
  void menu_viewZoomMinus_Click();
  void menu_viewZoomWin_Click();
  void menu_viewZoom100_Click();
  void menu_viewRuler_Click();
  void menu_viewSide_Click();
  void menu_helpKavrin_Click();
  // Runs the hook registered for `handler` (app/ui/main_commands.h); false when there is none.
  bool RunHook(const std::string& handler);
  // The document identity kept with the undo snapshots (kavrin::DocumentTag): SyncDocumentTag
  // copies SavePath and the caption into DocTag; StartDocumentTag gives the document that now takes
  // the window (Open, New, Scan, Close) a tag of its own made of them. Undo and Redo restore
  // SavePath and the caption from the tag of the picture they bring back.
  void SyncDocumentTag();
  void StartDocumentTag();
  // The hook a command control (menu item, tool-bar button, pop-up item) runs, "" for the controls
  // the main window handles itself. Every such hook is registered (InstallMainCommands).
  QString HookOf(const QString& control) const;
  // Back to the plain pointer tool (ToolCode 0), through the tools' hook when there is one.
  void pop_mainChoiceNormal_Click();

  // Canvas and panel events.
  void main_barCenter_Resize();
  void main_scrWidth_Change(int position);
  void main_scrHeight_Change(int position);
  void main_scrTrack();
  void main_scrEndScroll();

  // ---- Controls (names as the rest of the program uses them) --------------------------------
  // Tool column: a QVBoxLayout holding the tool buttons (inserted in front) and, at its foot, the
  // colour swatches (app/ui/color_controls.h).
  QWidget* main_barLeft = nullptr;
  QWidget* main_barCenter = nullptr;  // the view area
  QWidget* main_barRight = nullptr;   // the side bar
  QLabel* main_rulerWidth = nullptr;
  QLabel* main_rulerHeight = nullptr;
  QLabel* main_chipWidth = nullptr;
  QLabel* main_chipHeight = nullptr;
  PaintBox* main_paint = nullptr;
  QScrollBar* main_scrWidth = nullptr;
  QScrollBar* main_scrHeight = nullptr;
  QLabel* img_sideMove = nullptr;
  // The colour swatches: paint foreground / background, mask foreground / background grey, each
  // pair with its swap button between them.
  kavrin::ui::ColorSwatch* set_colorPaintF = nullptr;
  QToolButton* set_colorPaintC = nullptr;
  kavrin::ui::ColorSwatch* set_colorPaintB = nullptr;
  kavrin::ui::ColorSwatch* set_colorMaskF = nullptr;
  QToolButton* set_colorMaskC = nullptr;
  kavrin::ui::ColorSwatch* set_colorMaskB = nullptr;
  QLabel* img_sideColor = nullptr;
  std::array<QLabel*, 4> lbl_sideCaption{};  // lbl_sideX1, lbl_sideY1, lbl_sideW1, lbl_sideH1
  std::array<QLabel*, 8> lbl_sideValue{};    // lbl_sideX2 .. lbl_sideM2
  QLabel* lbl_mainTablet = nullptr;
  QLabel* lbl_mainSize = nullptr;
  QProgressBar* bar_mainProgress = nullptr;
  QComboBox* cmb_viewZoom = nullptr;
  QMenu* pop_image = nullptr;
  QToolBar* bar_file = nullptr;
  QToolBar* bar_edit = nullptr;
  QToolBar* bar_select = nullptr;
  QToolBar* bar_view = nullptr;
  QToolBar* bar_mask = nullptr;
  QToolBar* bar_revise = nullptr;
  QToolBar* bar_image = nullptr;
  QToolBar* bar_effect = nullptr;
  QToolBar* bar_help = nullptr;
  QToolBar* bar_info = nullptr;  // the tool option bar
  QPixmap ChipMoveOn;
  QPixmap ChipMoveOff;
  kavrin::CanvasLayout Layout;   // the canvas geometry of the last redraw
  kavrin::SideInfo SideReadout;  // what the side bar shows

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void AfterUndoOrRedo();
  struct Command;
  void frm_Create();
  void frm_Show();
  void frm_Close();
  void BuildCanvas();
  void BuildSideBar();
  void BuildStatusBar();
  void BuildCommands();
  QAction* AddItem(QMenu* menu, const char* name, const char* caption);
  QAction* AddButton(QToolBar* bar, const char* name, const char* hint, const char* icon);
  void AddCommand(QMenu* menu, QToolBar* bar, const Command& c);
  void Dispatch(const Command& c);
  void SetChecked(const QString& name, bool on);
  void ApplyLayout();
  void DrawRulers();
  void DrawFloatingOutline();
  void ZoomTo(int32_t zoom);
  void SetDisplayChoice(kavrin::TDisplayChoice choice);
  void SetPaintTarget(kavrin::TPaintTarget target);
  void SetViewRuler(bool on);
  void SetViewSide(bool on);
  void PlaceSideMove();
  void RestorePositions();
  kavrin::WindowPositions CurrentPositions() const;
  void PaintColourStrip();
  void main_paint_MouseDown(int button, int x, int y);

  kavrin::ui::MainProgressSink sink_;
  kavrin::ui::WorkerRunner runner_;
  QHash<QString, QObject*> controls_;
  QHash<QString, QString> hookOf_;  // command control -> hook name (controls without their own handler)
  bool shown_ = false;
  bool menuFile3Hidden_ = false;
};

extern Tfrm_main* frm_main;
