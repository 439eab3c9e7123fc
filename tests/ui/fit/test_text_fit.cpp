// Every text the program's windows show fits its control, in the program's own Japanese font at
// the sizes the windows give: labels, push buttons, check boxes, radio buttons, list items, the
// items of combo boxes and read-only lines.
//
// The walk opens what a user can open: every command of the menus (but the ones that leave the
// program, print, scan or open the help), every tool of the tool buttons with its option bar and
// the option bar's own dialogs, and inside each dialog every item of every list in turn (a list
// that a choice fills again is walked for each choice, so the catalogue shows every filter's
// sliders), one preview where the dialog has one, and the colour chooser and the catalogue that
// dialogs open. A text is checked where it is painted: inside its control's box and not hidden by
// the control's parents or neighbours. The timing labels are checked with a seven-digit number.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/ui/application.h"
#include "app/ui/dialog_controls.h"
#include "app/unit_saveGif.h"
#include "app/unit_saveJpg.h"
#include "app/unit_savePng.h"
#include "files/image_files.h"
#include "ui/support/ui_fixture.h"

namespace {

QString Plain(QString text) {  // the text as painted: "&&" is "&", a single "&" marks the access key
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

int Width(const QWidget* w, const QString& text) {
  const QFontMetrics fm(w->font());
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// Where a text of `need` pixels sits in `box` by the alignment.
QRect TextRect(const QRect& box, int need, Qt::Alignment align) {
  int left = box.left();
  if (align & Qt::AlignRight)
    left = box.right() + 1 - need;
  else if (align & Qt::AlignHCenter)
    left = box.left() + (box.width() - need) / 2;
  return QRect(left, box.center().y(), std::max(need, 1), 1);
}

class FitChecker {
 public:
  std::set<std::string> misfits;

  void Check(QWidget* top) {
    QList<QWidget*> all = top->findChildren<QWidget*>();
    all.prepend(top);
    for (QWidget* w : all) {
      if (!w->isVisible()) continue;
      if (auto* l = qobject_cast<QLabel*>(w))
        CheckLabel(top, l);
      else if (auto* b = qobject_cast<QPushButton*>(w))
        CheckButton(top, b, QStyle::SE_PushButtonContents, Qt::AlignHCenter);
      else if (auto* c = qobject_cast<QCheckBox*>(w))
        CheckButton(top, c, QStyle::SE_CheckBoxContents, Qt::AlignLeft);
      else if (auto* r = qobject_cast<QRadioButton*>(w))
        CheckButton(top, r, QStyle::SE_RadioButtonContents, Qt::AlignLeft);
      else if (auto* list = qobject_cast<QListWidget*>(w))
        CheckList(top, list);
      else if (auto* combo = qobject_cast<QComboBox*>(w))
        CheckCombo(top, combo);
      else if (auto* e = qobject_cast<QLineEdit*>(w))
        CheckLine(top, e);
    }
  }

 private:
  void Report(QWidget* top, const QWidget* w, const QString& text, const std::string& why) {
    misfits.insert(top->objectName().toStdString() + " \"" + top->windowTitle().toStdString() + "\" " +
                   w->objectName().toStdString() + " \"" + text.toStdString() + "\": " + why);
  }

  // The text's row is painted in full: inside the box, and not cut off by a parent or hidden by a
  // neighbour (a control scrolled out of its panel as a whole is not looked at).
  void Expect(QWidget* top, QWidget* w, const QString& text, const QRect& box, int need, Qt::Alignment align) {
    if (need > box.width()) {
      Report(top, w, text, std::to_string(need) + " px wide in a box of " + std::to_string(box.width()));
      return;
    }
    const QRegion strip(TextRect(box, need, align));
    const QRegion visible = w->visibleRegion();
    if (!visible.intersects(strip)) return;
    if (!strip.subtracted(visible).isEmpty())
      Report(top, w, text, "cut off by a parent or hidden by another control");
  }

  void CheckLabel(QWidget* top, QLabel* l) {
    const QString text = l->text();
    if (text.isEmpty() || !l->pixmap().isNull() || l->wordWrap() || l->textFormat() == Qt::RichText ||
        (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
      return;
    // The preview's time and the whole-image estimate show seven digits as well.
    if (l->objectName().startsWith(QStringLiteral("lbl_viewGet"))) {
      QString longest = text;
      longest.replace(QRegularExpression(QStringLiteral("[0-9]+")), QStringLiteral("9999999"));
      kavrin::ui::SetFittedText(l, longest);
      CheckLabelText(top, l, longest);
      kavrin::ui::SetFittedText(l, text);
    }
    CheckLabelText(top, l, text);
  }
  void CheckLabelText(QWidget* top, QLabel* l, const QString& text) {
    const int m = l->margin() + (l->indent() > 0 ? l->indent() : 0);
    const QRect box = l->contentsRect().adjusted(m, 0, -m, 0);
    Expect(top, l, text, box, Width(l, text), l->alignment());
  }

  void CheckButton(QWidget* top, QAbstractButton* b, QStyle::SubElement contents, Qt::Alignment align) {
    const QString text = Plain(b->text());
    if (text.isEmpty()) return;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    int need = Width(b, text);
    if (!b->icon().isNull()) need += b->iconSize().width() + 4;
    Expect(top, b, text, b->style()->subElementRect(contents, &opt, b), need, align);
  }

  void CheckList(QWidget* top, QListWidget* list) {
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int have = list->viewport()->width();
    for (int i = 0; i < list->count(); ++i) {
      const QListWidgetItem* item = list->item(i);
      int need = QFontMetrics(item->font()).horizontalAdvance(item->text()) + 2 * margin;
      if (!item->icon().isNull()) need += list->iconSize().width() + margin;
      if (need > have)
        Report(top, list, item->text(), std::to_string(need) + " px wide in a list " + std::to_string(have) + " wide");
    }
  }

  void CheckCombo(QWidget* top, QComboBox* combo) {
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    // An editable box shows the text in its line, with the line's own margins.
    const int have = field.width() - (combo->isEditable() ? 4 : 0);
    for (int i = 0; i < combo->count(); ++i) {
      const QString text = combo->itemText(i);
      const int need = Width(combo, text);
      if (need > have)
        Report(top, combo, text, std::to_string(need) + " px wide in a box " + std::to_string(have) + " wide");
    }
  }

  void CheckLine(QWidget* top, QLineEdit* e) {
    if (!e->isReadOnly() || e->text().isEmpty() || qobject_cast<QComboBox*>(e->parentWidget())) return;
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins tm = e->textMargins();
    const QRect box = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).adjusted(2 + tm.left(), 0,
                                                                                                 -2 - tm.right(), 0);
    Expect(top, e, e->text(), box, Width(e, e->text()), e->alignment());
  }
};

// Clicks a list's item with the mouse, as a user chooses it.
void ClickItem(QListWidget* list, int row) {
  QListWidgetItem* item = list->item(row);
  list->scrollToItem(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

QStringList Items(const QListWidget* list) {
  QStringList s;
  for (int i = 0; i < list->count(); ++i) s << list->item(i)->text();
  return s;
}

class TextFitTest : public KavrinUiTest {
 protected:
  void SetUp() override {
    KavrinUiTest::SetUp();
    family_ = kavrin::ui::InstallProgramFont();
  }
  void TearDown() override {
    QApplication::setFont(QFont());
    KavrinUiTest::TearDown();
  }

  // Every modal window that comes up while `action` runs is handled: a dialog of the program is
  // checked, walked and closed; a message box is answered; Qt's own file dialogs are closed.
  void WithModals(const std::function<void()>& action) {
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || handling_.contains(w)) return;
      handling_.insert(w);
      Handle(w);
      handling_.remove(w);
    });
    poll.start();
    action();
    poll.stop();
  }

  void Handle(QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {  // answered No where it asks
      QAbstractButton* b = box->escapeButton() ? box->escapeButton() : box->button(QMessageBox::No);
      if (!b) b = box->buttons().value(0);
      if (b) b->click();
      return;
    }
    if (auto* fd = qobject_cast<QFileDialog*>(w)) {
      WithModals([&] { ChooseFile(fd); });  // a file the dialog refuses brings a message of its own
      return;
    }
    auto* d = qobject_cast<QDialog*>(w);
    if (!d) return;
    if (QString::fromLatin1(w->metaObject()->className()).startsWith(QLatin1Char('Q'))) {  // Qt's own
      d->reject();
      return;
    }
    ++dialogs_;
    fit_.Check(d);
    // What the dialog opens in turn is handled by a poll of its own (a timer does not fire again
    // while its own handler runs).
    WithModals([&] {
      WalkLists(d);
      if (auto* view = d->findChild<QPushButton*>(QStringLiteral("btn_view")); view && view->isEnabled() && view->isVisible()) {
        QTest::mouseClick(view, Qt::LeftButton);
        fit_.Check(d);
      }
      for (const char* opener : {"btn_color", "btn_viewEffect0"})
        if (auto* b = d->findChild<QPushButton*>(QString::fromLatin1(opener)); b && b->isEnabled() && b->isVisible())
          QTest::mouseClick(b, Qt::LeftButton);
    });
    if (const char* dir = std::getenv("KAVRIN_UI_SHOTS"))  // for a person to look at
      d->grab().save(QString::fromUtf8(dir) + QStringLiteral("/fit_") + QString::fromLatin1(d->metaObject()->className()).section(QLatin1Char(':'), -1) + QStringLiteral(".png"));
    d->reject();
  }

  // An open dialog gets the file of the home folder whose extension its filter names; a save
  // dialog, or an open dialog without such a file, is closed.
  void ChooseFile(QFileDialog* fd) {
    const QString filters = fd->nameFilters().join(QLatin1Char(' '));
    if (fd->acceptMode() == QFileDialog::AcceptOpen)
      for (const char* file : {"fit.msk", "fit.png"})
        if (filters.contains(QStringLiteral("*.") + QString::fromLatin1(file).section(QLatin1Char('.'), 1))) {
          fd->selectFile(QString::fromStdString(Home(file)));
          static_cast<QDialog*>(fd)->accept();  // as the dialog's own button does
          if (fd->isVisible()) fd->reject();     // refused: closed
          return;
        }
    fd->reject();
  }

  static std::vector<QListWidget*> Lists(QWidget* d) {
    std::vector<QListWidget*> lists;
    for (QListWidget* l : d->findChildren<QListWidget*>())
      if (l->isVisible() && l->isEnabled()) lists.push_back(l);
    std::sort(lists.begin(), lists.end(), [d](QListWidget* a, QListWidget* b) {
      const QPoint pa = a->mapTo(d, QPoint()), pb = b->mapTo(d, QPoint());
      return pa.x() != pb.x() ? pa.x() < pb.x() : pa.y() < pb.y();
    });
    return lists;
  }

  // Chooses every item of `list` in turn; a list of `all` that a choice fills anew is walked for
  // that choice (the catalogue's kinds for each category, its filters for each kind).
  void WalkList(QWidget* d, const std::vector<QListWidget*>& all, QListWidget* list, std::vector<QListWidget*> busy) {
    busy.push_back(list);
    for (int row = 0; row < list->count(); ++row) {
      std::vector<QStringList> before;
      for (QListWidget* other : all) before.push_back(Items(other));
      ClickItem(list, row);
      fit_.Check(d);
      for (size_t j = 0; j < all.size(); ++j)
        if (std::find(busy.begin(), busy.end(), all[j]) == busy.end() && Items(all[j]) != before[j])
          WalkList(d, all, all[j], busy);
    }
  }
  void WalkLists(QWidget* d) {
    const std::vector<QListWidget*> all = Lists(d);
    for (QListWidget* list : all) WalkList(d, all, list, {});
  }

  Tfrm_main& Document() {
    Tfrm_main& m = Shown();
    EXPECT_TRUE(m.NewImage(640, 480));
    for (int32_t y = 0; y < 480; ++y)
      for (int32_t x = 0; x < 640; ++x) {
        uint8_t* p = m.DocImage.Pixel(x, y);
        p[0] = static_cast<uint8_t>(x);
        p[1] = static_cast<uint8_t>(y);
        p[2] = static_cast<uint8_t>(x ^ y);
      }
    for (int32_t y = 100; y < 300; ++y) std::fill(m.DocMask.Pixel(100, y), m.DocMask.Pixel(100, y) + 3 * 300, uint8_t{0});
    m.RefreshMaskState();
    m.CommitAndRedraw();
    image_ = m.DocImage;
    mask_ = m.DocMask;
    kavrin::WriteBmpFile(Home("fit.msk"), mask_);
    kavrin::WritePngFile(Home("fit.png"), image_, nullptr, kavrin::PngWriteOptions{});
    return m;
  }
  // The document as Document made it, with the brush chosen (which puts down a floating piece).
  void Restore(Tfrm_main& m) {
    if (QAction* brush = m.main_barLeft->findChild<QAction*>(QStringLiteral("pop_mainPaintBrush"))) brush->trigger();
    m.DocImage = image_;
    m.DocMask = mask_;
    m.UpdateImageSize(1, 0, 0);
    m.RefreshMaskState();
    m.RedrawKind = kavrin::rkLayout;
    m.UndoRequest = kavrin::urNone;
    m.CommitAndRedraw();
  }

  QString family_;
  kavrin::Bitmap image_, mask_;
  FitChecker fit_;
  QSet<QWidget*> handling_;
  int dialogs_ = 0;
};

std::string Report(const std::set<std::string>& misfits) {
  std::string r;
  for (const std::string& s : misfits) r += "  " + s + "\n";
  return r;
}

TEST_F(TextFitTest, MainWindowWithEveryTool) {
  ASSERT_FALSE(family_.isEmpty()) << "no Japanese font installed";
  Tfrm_main& m = Document();
  fit_.Check(&m);
  int tools = 0;
  for (QAction* a : m.main_barLeft->findChildren<QAction*>()) {
    if (!a->objectName().startsWith(QStringLiteral("pop_main"))) continue;
    ++tools;
    WithModals([&] {
      a->trigger();
      fit_.Check(&m);
      // The option bar's dialogs of this tool.
      for (const char* name : {"btn_infoPen", "btn_infoPattern", "btn_infoClone", "btn_infoString", "btn_infoVariety"})
        for (QPushButton* b : m.findChildren<QPushButton*>(QString::fromLatin1(name)))
          if (b->isVisible() && b->isEnabled()) QTest::mouseClick(b, Qt::LeftButton);
    });
  }
  // The colour chooser and the grey picker of the colour swatches.
  WithModals([&] {
    QTest::mouseClick(m.set_colorPaintF, Qt::LeftButton);
    QTest::mouseClick(m.set_colorMaskF, Qt::LeftButton);
  });
  EXPECT_GE(tools, 43);
  EXPECT_TRUE(fit_.misfits.empty()) << Report(fit_.misfits);
}

TEST_F(TextFitTest, EveryDialogOfTheMenus) {
  ASSERT_FALSE(family_.isEmpty()) << "no Japanese font installed";
  Tfrm_main& m = Document();
  const QSet<QString> skipped = {QStringLiteral("menu_fileExit"), QStringLiteral("menu_filePrint"),
                                 QStringLiteral("menu_fileScan"), QStringLiteral("menu_fileClose"),
                                 QStringLiteral("menu_helpHelp")};
  std::vector<QAction*> actions;
  std::function<void(QMenu*)> collect = [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (a->menu())
        collect(a->menu());
      else if (!a->isSeparator() && !a->isCheckable() && !a->objectName().isEmpty() &&
               !a->objectName().startsWith(QStringLiteral("menu_fileLog")) && !skipped.contains(a->objectName()))
        actions.push_back(a);
    }
  };
  for (QAction* top : m.menuBar()->actions())
    if (top->menu()) collect(top->menu());
  for (QAction* a : actions) {
    Restore(m);
    if (!a->isEnabled()) continue;
    WithModals([&] { a->trigger(); });
    // A window that does not block (the navigator) is checked and closed as well.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &m && w->isVisible() && !qobject_cast<QMenu*>(w)) {
        fit_.Check(w);
        w->close();
      }
  }
  // The save options dialogs that Save As opens by the file's type.
  Restore(m);
  WithModals([&] {
    Tfrm_fileJpeg jpeg(&m);
    jpeg.exec();
    Tfrm_filePng png(&m);
    png.exec();
    Tfrm_fileGif gif(&m);
    gif.exec();
  });
  EXPECT_GE(dialogs_, 40);
  EXPECT_TRUE(fit_.misfits.empty()) << Report(fit_.misfits);
}

}  // namespace
