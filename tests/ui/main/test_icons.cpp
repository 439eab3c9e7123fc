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
#include <cstdlib>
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

// How many pixels of two 16 × 16 pictures a viewer tells apart on a menu's white: grey levels at
// least a quarter of the scale apart.
int GlanceDifference(const QImage& a, const QImage& b) {
  auto grey = [](QRgb p) {
    const int alpha = qAlpha(p);
    return (qGray(p) * alpha + 255 * (255 - alpha)) / 255;
  };
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += std::abs(grey(a.pixel(x, y)) - grey(b.pixel(x, y))) >= 64;
  return n;
}

// Every item of every menu and pop-up (the menu bar's, the canvas's, the tool buttons', the option
// bar's settings menu), submenu entries too, shows a picture, and a picture is told from its
// neighbour's at a glance: not only by a lighter shade of the same drawing.
TEST_F(Icons, EveryMenuAndPopUpItemShowsItsOwnPicture) {
  Tfrm_main& m = Window();
  int items = 0;
  for (QMenu* menu : m.findChildren<QMenu*>()) {
    QImage previous;
    std::string previousName;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || a->objectName().startsWith(QLatin1String("menu_fileLog"))) {
        previous = QImage();
        continue;
      }
      const std::string name = menu->objectName().toStdString() + " / " + a->text().toStdString();
      ++items;
      ASSERT_FALSE(a->icon().isNull()) << name;
      const QImage p = Picture(a->icon());
      EXPECT_GT(InkedPixels(p), 12) << name;
      if (!previous.isNull()) {
        EXPECT_GE(GlanceDifference(previous, p), 10) << previousName << " and " << name;
      }
      previous = p;
      previousName = name;
    }
  }
  EXPECT_GE(items, 136);  // the menu bar 77 (5 submenus), the canvas 9, the tools 47 (4 submenus), settings 3
}

// The share of a picture's inked pixels that are only partly covered: the soft edges of its lines.
double SoftShare(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  int soft = 0, inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int a = qAlpha(image.pixel(x, y));
      inked += a > 0;
      soft += a > 0 && a < 255;
    }
  return inked ? static_cast<double>(soft) / inked : 0.0;
}

// At 150 % and 200 % a picture is drawn anew at 24 × 24 and 32 × 32 device pixels, not the 16 × 16
// one blown up: not pixel by pixel, and not smoothly either. A vector drawing's lines at 200 % are
// twice as wide with edges no softer, so its share of soft pixels does not grow; a bitmap scaled
// smoothly spreads every edge over two pixels and grows it (document-save: 0.16 at 16 × 16, 0.09
// drawn anew at 32 × 32, 0.94 blown up smoothly; kavrin-view-mask: 0.02, 0.00, 0.29).
TEST_F(Icons, PicturesAreDrawnAtTheScreensScale) {
  Window();
  for (const char* name : {"document-save", "zoom-in", "edit-undo", "kavrin-marker", "kavrin-filter-list", "kavrin-view-mask",
                           "kavrin-curve", "kavrin-select-near-colour"}) {
    const QIcon icon = kavrin::ui::NamedIcon(name);
    ASSERT_FALSE(icon.isNull()) << name;
    for (qreal scale : {1.5, 2.0}) {
      const QPixmap pm = icon.pixmap(QSize(16, 16), scale);
      EXPECT_EQ(pm.size(), QSize(qRound(16 * scale), qRound(16 * scale))) << name << " at " << scale;
      const QImage blownUp = Picture(icon).scaled(pm.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
      EXPECT_NE(pm.toImage().convertToFormat(QImage::Format_ARGB32), blownUp) << name << " at " << scale;
    }
    EXPECT_LE(SoftShare(icon.pixmap(QSize(16, 16), 2.0).toImage()), SoftShare(Picture(icon))) << name;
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
