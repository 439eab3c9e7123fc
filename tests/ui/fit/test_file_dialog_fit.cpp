// The file dialogs show a photo folder whole: Qt's own dialog, opened at a size where every name,
// size, type and date of the folder fits its column and the columns fit the view, with the types
// named in Japanese like the rest of Qt's dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QTreeView>
#include <fstream>
#include <string>

#include "app/ui/application.h"
#include "ui/support/file_dialog_cuts.h"
#include "ui/support/ui_fixture.h"

namespace {

class FileDialogFit : public KavrinUiTest {
 protected:
  void SetUp() override {
    KavrinUiTest::SetUp();
    family_ = kavrin::ui::InstallProgramFont();
    kavrin::ui::InstallQtJapanese();
    // Qt's file dialog remembers its column widths in the user's settings: a fresh memory per test.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((root_ / "config").string()));
  }
  void TearDown() override {
    QApplication::setFont(QFont());
    KavrinUiTest::TearDown();
  }
  QString family_;
};

struct Seen {
  QStringList cuts, types, titles;
  QSize size;
  bool onScreen = false;
};

// The folder on show after the dialog lists it: what is cut, the type column, the column titles.
Seen Look(QFileDialog* d, int rows) {
  Seen s;
  s.cuts = WaitForWholeColumns(d, rows);
  auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
  const QModelIndex root = tree->rootIndex();
  for (int r = 0; r < tree->model()->rowCount(root); ++r) s.types << tree->model()->index(r, 2, root).data().toString().trimmed();
  for (int c = 0; c < 4; ++c) s.titles << tree->model()->headerData(c, Qt::Horizontal).toString();
  s.size = d->size();
  s.onScreen = d->screen()->availableGeometry().contains(d->frameGeometry());
  return s;
}

TEST_F(FileDialogFit, OpenAndSaveShowAPhotoFolderWhole) {
  ASSERT_FALSE(family_.isEmpty()) << "no Japanese font installed";
  // The shared photo folder's files, by name and size (the contents do not matter to the list).
  const std::pair<const char*, int> photos[] = {{"astronaut.png", 791552}, {"chelsea.png", 240517},
                                                {"hubble_deep_field.jpg", 527943}, {"rocket.jpg", 112530},
                                                {"IMG_20261213_003651.jpg", 1046000}};
  for (const auto& [name, bytes] : photos) std::ofstream(Home(name), std::ios::binary) << std::string(static_cast<size_t>(bytes), '\0');
  Tfrm_main& m = Shown();
  ASSERT_TRUE(m.NewImage(8, 8));
  m.ImagePath = Home("astronaut.png");  // the open dialog starts in the folder of the last picture

  for (const char* command : {"menu_fileOpen", "menu_fileSaveAs"}) {
    Seen seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      poll.stop();
      d->setDirectory(QString::fromStdString(home_.string()));
      d->selectNameFilter(d->nameFilters().filter(QStringLiteral("*.png")).value(0, d->nameFilters().value(0)));
      seen = Look(d, d->acceptMode() == QFileDialog::AcceptOpen ? 5 : 2);
      d->reject();
    });
    poll.start();
    m.Action(QString::fromLatin1(command))->trigger();
    SCOPED_TRACE(command);
    EXPECT_TRUE(seen.cuts.isEmpty()) << seen.cuts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(seen.titles, (QStringList{"名前", "サイズ", "タイプ", "更新日"}));
    ASSERT_FALSE(seen.types.isEmpty());
    for (const QString& t : seen.types) EXPECT_TRUE(t == "PNG 画像" || t == "JPEG 画像") << t.toStdString();
    EXPECT_TRUE(seen.onScreen);
  }
}

}  // namespace
