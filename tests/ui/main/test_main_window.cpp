/*
 * Checks the main window's start-up, its settings files and which commands are available. Options
 * come from kav3opt.dat, window bounds from kav3pos.dat and the recent list from kav3log.dat under
 * the test home. Tests write these with WriteFile before Shown() and read them back through
 * IniFile after closing. Other tests follow the enabled actions as a document is opened, the
 * clipboard filled and the picture closed. They also check that select actions track the mask
 * state, and how the recent-file menu is labelled, opened and rewritten, including when its file
 * cannot be written.
 */
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QScreen>

#include <QComboBox>
#include <QScrollBar>

#include "app/options.h"
#include "app/ui/main_commands.h"
#include "app/ui/paint_box.h"
#include "main_fixture.h"

using namespace kavrin;

TEST_F(MainWindowTest, StartsWithoutAnySettingsFile) {
  Tfrm_main& w = Shown();
  // With no settings file the title carries no file name, rulers, side bar and position view are
  // on, and ten undo steps are kept.
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kavrin 3"));
  EXPECT_EQ(w.ViewRuler, 1);
  EXPECT_EQ(w.ViewSide, 1);
  EXPECT_EQ(w.ViewPosition, 1);
  EXPECT_EQ(w.EditCountMax, 10);
  EXPECT_TRUE(w.Action("menu_viewRuler")->isChecked());
  EXPECT_TRUE(w.Action("btn_viewSide")->isChecked());
  EXPECT_TRUE(w.main_barRight->isVisible());
  EXPECT_TRUE(w.DocImage.Empty());
  EXPECT_EQ(w.ImageWidth, 0);
  EXPECT_EQ(w.Zoom, 100);
  EXPECT_EQ(w.ToolCode, 0);
  EXPECT_EQ(w.MaskState, mdNoMask);
  EXPECT_EQ(w.EffectName, "RGB入れ替え");
  EXPECT_EQ(w.lbl_mainSize->text(), QStringLiteral("[ 0 x 0 ] "));
  const QRect screen = w.screen()->geometry();
  const QRect frame = w.frameGeometry();
  // centred (within the frame border the platform adds after the first placement)
  EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 2);
  EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 2);
  // no recent files: the items and the separator before them are hidden
  EXPECT_FALSE(w.Action("menu_file3")->isVisible());
  for (int k = 0; k < 5; ++k) EXPECT_FALSE(w.Action(QStringLiteral("menu_fileLog%1").arg(k))->isVisible());
}

TEST_F(MainWindowTest, OptionsFileIsReadAndClamped) {
  // Out-of-range values are clamped on reading: editCountMax 250 becomes 99, and tabletMax 30 is
  // read as 30 / 100 = 0.3.
  WriteFile("kav3opt.dat", "[option]\nviewRuler=0\nviewSide=0\neditCountMax=250\ntabletMax=30\n");
  Tfrm_main& w = Shown();
  EXPECT_EQ(w.ViewRuler, 0);
  EXPECT_FALSE(w.Action("btn_viewRuler")->isChecked());
  EXPECT_FALSE(w.Action("menu_viewSide")->isChecked());
  EXPECT_FALSE(w.main_barRight->isVisible());
  EXPECT_EQ(w.EditCountMax, 99);
  EXPECT_FLOAT_EQ(w.TabletMax, 0.3f);
}

TEST_F(MainWindowTest, CloseWritesPositionsAndViewKeys) {
  // saveWindow=1 is what makes closing write kav3pos.dat; editCountMax is included to show that
  // rewriting the options keeps keys the window does not change.
  WriteFile("kav3opt.dat", "[option]\nsaveWindow=1\neditCountMax=7\n");
  Tfrm_main& w = Shown();
  Trigger("menu_viewRuler");  // rulers off during the run
  ASSERT_EQ(w.ViewRuler, 0);
  w.close();
  IniFile pos(Home("kav3pos.dat"));
  // The position file records frm_state as 0 for this window, and its size and left edge match the
  // window's own.
  EXPECT_EQ(pos.ReadInteger("main", "frm_state", -1), 0);
  EXPECT_EQ(pos.ReadInteger("main", "frm_width", -1), w.width());
  EXPECT_EQ(pos.ReadInteger("main", "frm_height", -1), w.height());
  EXPECT_EQ(pos.ReadInteger("main", "frm_left", -9999), w.x());
  // The tool section gets 20 keys.
  EXPECT_EQ(pos.Keys("tool").size(), 20u);
  IniFile opt(Home("kav3opt.dat"));
  EXPECT_EQ(opt.ReadInteger("option", "viewRuler", -1), 0);
  EXPECT_EQ(opt.ReadInteger("option", "viewSide", -1), 1);
  EXPECT_EQ(opt.ReadInteger("option", "editCountMax", -1), 7);  // other keys kept

  // The next start restores the bounds and has no rulers.
  window_.reset();
  // window_.reset() destroyed the first window, so Shown() builds a fresh one that reads these
  // hand-written bounds and the viewRuler=0 saved above.
  WriteFile("kav3pos.dat", "[main]\nfrm_left=40\nfrm_top=30\nfrm_width=700\nfrm_height=500\nfrm_state=0\n");
  Tfrm_main& again = Shown();
  EXPECT_EQ(again.ViewRuler, 0);
  EXPECT_EQ(again.width(), 700);
  EXPECT_EQ(again.height(), 500);
  EXPECT_EQ(again.x(), 40);
  EXPECT_EQ(again.y(), 30);
}

TEST_F(MainWindowTest, NoPositionsWithoutSaveWindowAndNothingOnExit) {
  Tfrm_main& w = Shown();
  // Exit ends the event loop without the close handler: neither file is written
  QTimer::singleShot(0, [this] { Trigger("menu_fileExit"); });
  // exec() returns 0 once the exit command has ended the loop, yet the window stays visible and no
  // options file exists.
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(std::filesystem::exists(Home("kav3opt.dat")));
  w.close();
  // Closing afterwards writes the options file, but without saveWindow there are no positions.
  EXPECT_FALSE(std::filesystem::exists(Home("kav3pos.dat")));
  EXPECT_TRUE(std::filesystem::exists(Home("kav3opt.dat")));
}

TEST_F(MainWindowTest, CommandsFollowTheDocument) {
  Tfrm_main& w = Shown();
  QGuiApplication::clipboard()->clear();
  // Three groups: commands enabled at all times, commands that need a document, and commands that
  // also need redo, a mask or something to paste.
  const char* always[] = {"menu_fileNew", "btn_fileNew", "menu_fileOpen", "menu_filePrint", "btn_fileScan",
                          "menu_fileOption", "menu_fileExit", "menu_file", "menu_help", "btn_helpVersion"};
  const char* withDocument[] = {"menu_fileClose", "btn_fileClose", "btn_filePrint", "menu_edit", "menu_view",
                                "btn_viewZoomPlus", "btn_reviseHue", "btn_imageRoll3", "btn_effectModel",
                                "btn_maskLoad", "pop_imageUndo", "pop_imageLoad", "menu_effect"};
  const char* followers[] = {"menu_editReturn", "btn_editPaste", "menu_maskDelete", "btn_maskTrim",
                             "pop_imageDelete", "pop_imagePaste"};
  for (const char* n : always) EXPECT_TRUE(Enabled(n)) << n;
  for (const char* n : withDocument) EXPECT_FALSE(Enabled(n)) << n;
  for (const char* n : followers) EXPECT_FALSE(Enabled(n)) << n;
  EXPECT_FALSE(Enabled("menu_editUndo"));
  EXPECT_FALSE(w.cmb_viewZoom->isEnabled());

  ASSERT_TRUE(w.NewImage(30, 20));
  for (const char* n : always) EXPECT_TRUE(Enabled(n)) << n;
  for (const char* n : withDocument) EXPECT_TRUE(Enabled(n)) << n;
  for (const char* n : followers) EXPECT_FALSE(Enabled(n)) << n;  // no redo, no mask, nothing to paste
  EXPECT_TRUE(Enabled("menu_editUndo"));                          // the new picture is one step
  EXPECT_TRUE(w.cmb_viewZoom->isEnabled());
  EXPECT_EQ(w.lbl_mainSize->text(), QStringLiteral("[ 30 x 20 ] "));

  QImage pic(4, 4, QImage::Format_RGB32);
  pic.fill(Qt::red);
  QGuiApplication::clipboard()->setImage(pic);
  // processEvents lets the window handle the clipboard change before paste is checked.
  QApplication::processEvents();
  EXPECT_TRUE(Enabled("menu_editPaste"));
  EXPECT_TRUE(Enabled("pop_imagePaste"));

  // Answering No to the close question keeps the document and its commands.
  AnswerNextBox(QMessageBox::No);
  Trigger("menu_fileClose");
  EXPECT_FALSE(w.DocImage.Empty());
  EXPECT_TRUE(Enabled("btn_fileClose"));

  QString asked;
  // A non-empty ClipImage shows that closing also empties the window's own clipboard picture.
  w.ClipImage.SetSize(2, 2);
  AnswerNextBox(QMessageBox::Yes, &asked);
  Trigger("btn_fileClose");
  EXPECT_EQ(asked, QStringLiteral("画像を閉じてもよろしいですか ?"));
  EXPECT_TRUE(w.DocImage.Empty());
  EXPECT_TRUE(w.ClipImage.Empty());
  EXPECT_EQ(w.ImageWidth, 30);  // the next New proposes the closed size
  for (const char* n : always) EXPECT_TRUE(Enabled(n)) << n;
  for (const char* n : withDocument) EXPECT_FALSE(Enabled(n)) << n;
  EXPECT_FALSE(Enabled("menu_editUndo"));
  EXPECT_FALSE(Enabled("menu_editPaste"));  // the clipboard holds a picture, but there is no document
  EXPECT_FALSE(w.main_scrWidth->isEnabled());
  // With no document the paint box shrinks to zero width and the scroll bar is off.
  EXPECT_EQ(w.main_paint->width(), 0);
  QGuiApplication::clipboard()->clear();
}

TEST_F(MainWindowTest, MaskCommandsAndDisplayModesFollowTheMask) {
  Tfrm_main& w = Shown();
  ASSERT_TRUE(w.NewImage(8, 8));
  // One black pixel in an otherwise white mask is enough; RefreshMaskState then picks the outline
  // display and enables the trim and save entries.
  w.DocMask.Pixel(3, 3)[0] = 0;
  w.RefreshMaskState();
  EXPECT_EQ(w.MaskState, mdOutline);
  EXPECT_TRUE(Enabled("menu_maskTrim"));
  EXPECT_TRUE(Enabled("pop_imageSave"));
  struct Case {
    const char* command;
    TMaskState state;
  };
  // Each display mode is reachable from a button or a menu item, and choosing one updates
  // MaskState.
  for (const Case& c : {Case{"btn_selectOver", mdOverlay}, Case{"menu_selectMask", mdMaskOnly},
                        Case{"menu_selectImage", mdImageOnly}, Case{"btn_selectLine", mdOutline}}) {
    Trigger(c.command);
    EXPECT_EQ(w.MaskState, c.state) << c.command;
  }
  Trigger("menu_selectMask");
  EXPECT_TRUE(w.Action("btn_selectMask")->isChecked());  // item and button move together
  w.DocMask.Pixel(3, 3)[0] = 255;  // painted white again: no mask
  w.RefreshMaskState();
  EXPECT_EQ(w.MaskState, mdNoMask);
  EXPECT_FALSE(Enabled("btn_maskDelete"));
  // Choosing the mask-only target sets ProcessTarget and checks the matching button.
  Trigger("menu_selectPmo");
  EXPECT_EQ(w.ProcessTarget, ptMaskOnly);
  EXPECT_TRUE(w.Action("btn_selectPmo")->isChecked());
}

TEST_F(MainWindowTest, RecentFilesMenu) {
  // fileLog0 holds an ampersand and fileLog1 and fileLog2 are absent, so their items stay hidden.
  WriteFile("kav3log.dat", "[log]\nfileLog0=/pics/a&b.png\nfileLog3=/pics/d.jpg\n");
  Tfrm_main& w = Shown();
  EXPECT_TRUE(w.Action("menu_file3")->isVisible());
  EXPECT_TRUE(w.Action("menu_fileLog0")->isVisible());
  // Menu text starts with a &-numbered accelerator, and an ampersand in the path is doubled so it
  // shows as itself.
  EXPECT_EQ(w.Action("menu_fileLog0")->text(), QStringLiteral("&1: /pics/a&&b.png"));
  EXPECT_FALSE(w.Action("menu_fileLog1")->isVisible());
  EXPECT_TRUE(w.Action("menu_fileLog3")->isVisible());
  EXPECT_EQ(w.Action("menu_fileLog3")->text(), QStringLiteral("&4: /pics/d.jpg"));

  std::string opened;
  // The open callback is replaced so the click can be observed without loading a file, and it is
  // cleared afterwards.
  kavrin::ui::RegisterOpenImageFile([&](Tfrm_main&, const std::string& p) { opened = p; });
  Trigger("menu_fileLog3");
  EXPECT_EQ(opened, "/pics/d.jpg");
  kavrin::ui::RegisterOpenImageFile(nullptr);

  w.ImagePath = "/pics/d.jpg";
  // Writing moves the current path to the front: d.jpg leaves slot 3 for slot 0, a&b.png moves
  // down to slot 1, and slot 3 becomes empty.
  w.UpdateRecentFiles("write");
  EXPECT_EQ(w.Action("menu_fileLog1")->text(), QStringLiteral("&2: /pics/a&&b.png"));
  const IniFile log(Home("kav3log.dat"));
  EXPECT_EQ(log.Keys("log").size(), 5u);  // every key written, empty ones too
  EXPECT_EQ(log.ReadString("log", "fileLog0", "?"), "/pics/d.jpg");
  EXPECT_EQ(log.ReadString("log", "fileLog1", "?"), "/pics/a&b.png");
  EXPECT_EQ(log.ReadString("log", "fileLog3", "?"), "");
}

TEST_F(MainWindowTest, UnwritableRecentListWarnsAndCarriesOn) {
  Tfrm_main& w = Shown();
  WriteFile("blocker", "x");
  ::setenv("KAVRIN_HOME", Home("blocker").c_str(), 1);  // a file where the folder should be
  ASSERT_TRUE(w.NewImage(5, 5));
  w.ImagePath = "/pics/new.png";
  QString warned;
  AnswerNextBox(QMessageBox::Ok, &warned);
  // The file cannot be written: a warning box comes up, but the in-memory list and its menu item
  // are still updated and the document stays open.
  w.UpdateRecentFiles("write");
  EXPECT_EQ(warned, QStringLiteral("エラーが発生しました !"));
  EXPECT_EQ(w.RecentFiles[0], "/pics/new.png");
  EXPECT_TRUE(w.Action("menu_fileLog0")->isVisible());
  EXPECT_TRUE(Enabled("btn_fileClose"));
}
