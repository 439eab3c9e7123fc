// The pictures of the window: every tool-bar button, every menu item that stands for a command,
// every tool button and tool item carries a real picture (a themed icon or one of our own SVG
// pictures, no text tile), the option bar's title shows the chosen tool's picture, the pictures are
// vector drawings that stay sharp at 200 %, and the about box shows the program's icon.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <string>
#include <vector>

#include "app/ui/icons.h"
#include "app/unit_version.h"
#include "tools/tool_codes.h"
#include "tools/ui/option_bar.h"
#include "tools/ui/tool_buttons.h"
#include "ui/main/main_fixture.h"

namespace {

QImage Picture(const QIcon& icon, qreal scale = 1.0) {
  return icon.pixmap(QSize(16, 16), scale).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels a viewer would see: not fully transparent.
int InkedPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 0;
  return n;
}

// Every command item of a menu and its submenus, without separators, submenu entries and the
// recent-file items (which show file names, not commands).
void CommandItems(QMenu* menu, std::vector<QAction*>& out) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (a->menu()) {
      CommandItems(a->menu(), out);
      continue;
    }
    if (a->objectName().startsWith(QLatin1String("menu_fileLog"))) continue;
    out.push_back(a);
  }
}

class Icons : public MainWindowTest {
 protected:
  std::vector<QAction*> AllCommandPictures() {
    Tfrm_main& m = Window();
    std::vector<QAction*> all;
    for (QAction* top : m.menuBar()->actions()) CommandItems(top->menu(), all);
    CommandItems(m.pop_image, all);
    for (QToolBar* bar : m.findChildren<QToolBar*>())
      for (QAction* a : bar->actions())
        if (a->objectName().startsWith(QLatin1String("btn_"))) all.push_back(a);
    return all;
  }
};

TEST_F(Icons, EveryButtonAndCommandItemHasARealPicture) {
  Tfrm_main& m = Window();
  const std::vector<QAction*> all = AllCommandPictures();
  ASSERT_GT(all.size(), 150u);  // 72 buttons, 74 menu items, 9 pop-up items
  for (QAction* a : all) {
    const std::string name = a->objectName().toStdString();
    ASSERT_FALSE(a->icon().isNull()) << name;
    const QImage p = Picture(a->icon());
    EXPECT_EQ(p.size(), QSize(16, 16)) << name;
    EXPECT_GT(InkedPixels(p), 12) << name;
  }
  // The menu item shows its button's picture.
  for (const char* stem : {"fileSave", "editUndo", "selectOver", "viewZoomWin", "maskHole", "reviseHue", "imageFrip3",
                           "effectNoise", "helpVersion"}) {
    const QString s = QString::fromLatin1(stem);
    EXPECT_EQ(Picture(m.Action(QStringLiteral("menu_") + s)->icon()), Picture(m.Action(QStringLiteral("btn_") + s)->icon()))
        << stem;
  }
  // Neighbours in a row are told apart by their pictures, not by a letter on a tile.
  for (QToolBar* bar : m.findChildren<QToolBar*>()) {
    std::vector<QImage> pictures;
    for (QAction* a : bar->actions()) {
      if (!a->objectName().startsWith(QLatin1String("btn_"))) continue;
      const QImage p = Picture(a->icon());
      for (const QImage& q : pictures) EXPECT_NE(p, q) << a->objectName().toStdString();
      pictures.push_back(p);
    }
  }
}

TEST_F(Icons, EveryToolItemHasItsOwnPictureAndTheTitleShowsIt) {
  Tfrm_main& m = Window();
  ASSERT_TRUE(m.NewImage(40, 30));
  m.DocMask = kavrin::Bitmap(40, 30);  // a mask, so that the move and transform tools can be chosen
  m.RefreshMaskState();
  for (const kavrin::ToolButtonInfo& b : kavrin::ToolButtons) {
    auto* button = m.main_barLeft->findChild<QToolButton*>(QString::fromLatin1(b.button));
    ASSERT_NE(button, nullptr) << b.button;
    EXPECT_GT(InkedPixels(Picture(button->icon())), 12) << b.button;
  }
  std::vector<std::pair<int16_t, QImage>> pictures;
  for (const kavrin::ToolCodeInfo& row : kavrin::ToolCodeTable()) {
    const std::string item = kavrin::ToolItemName(row);
    QAction* a = m.main_barLeft->findChild<QAction*>(QString::fromStdString(item));
    ASSERT_NE(a, nullptr) << item;
    ASSERT_FALSE(a->icon().isNull()) << item;
    const QImage picture = Picture(a->icon());
    EXPECT_GT(InkedPixels(picture), 12) << item;
    for (const auto& [code, other] : pictures) EXPECT_NE(picture, other) << item << " looks like " << code;
    pictures.emplace_back(row.code, picture);

    a->trigger();
    ASSERT_EQ(m.ToolCode, row.code) << item;
    const QImage shown = kavrin::ui::OptionBarOf(m).img_infoIcon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, picture) << item;
    EXPECT_EQ(kavrin::ui::ToolItemPicture(row.code).toImage().convertToFormat(QImage::Format_ARGB32), picture) << item;
  }
  // The three "フリーハンド" items of the mask menu share a title, not a picture.
  EXPECT_NE(Picture(m.main_barLeft->findChild<QAction*>(QStringLiteral("pop_mainMaskSquare1"))->icon()),
            Picture(m.main_barLeft->findChild<QAction*>(QStringLiteral("pop_mainMaskFree"))->icon()));
}

// At 200 % a picture is drawn anew at 32 × 32 device pixels, not the 16 × 16 one blown up.
TEST_F(Icons, PicturesAreDrawnAtTheScreensScale) {
  Window();
  for (const char* name : {"document-save", "zoom-in", "kavrin-marker", "kavrin-filter-list", "kavrin-view-mask"}) {
    const QIcon icon = kavrin::ui::NamedIcon(name);
    ASSERT_FALSE(icon.isNull()) << name;
    for (qreal scale : {1.5, 2.0}) {
      const QPixmap pm = icon.pixmap(QSize(16, 16), scale);
      EXPECT_EQ(pm.size(), QSize(qRound(16 * scale), qRound(16 * scale))) << name << " at " << scale;
      const QImage blownUp = Picture(icon).scaled(pm.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
      EXPECT_NE(pm.toImage().convertToFormat(QImage::Format_ARGB32), blownUp) << name << " at " << scale;
    }
  }
  EXPECT_TRUE(kavrin::ui::NamedIcon("kavrin-no-such-picture").isNull());
  EXPECT_TRUE(kavrin::ui::NamedIcon(nullptr).isNull());
}

TEST_F(Icons, TheAboutBoxShowsTheProgramsIcon) {
  Tfrm_version d(&Window());
  const QPixmap shown = d.img_icon->pixmap();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.deviceIndependentSize().toSize(), QSize(32, 32));
  EXPECT_EQ(shown.toImage(), kavrin::ui::ProgramIcon().pixmap(QSize(32, 32), shown.devicePixelRatio()).toImage());
  EXPECT_GT(InkedPixels(shown.toImage()), 32 * 32 / 2);
  EXPECT_EQ(d.img_icon->geometry().size(), QSize(32, 32));
}

}  // namespace
