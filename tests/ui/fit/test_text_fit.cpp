// Every text the program's windows show fits its control, in the program's own Japanese font at
// the sizes the windows give: labels, push buttons, check boxes, radio buttons, list items, the
// items of combo boxes and read-only lines.
//
// The walk opens what a user can open: every command of the menus (but the ones that leave the
// program, print, scan or open the help), every tool of the tool buttons with its option bar and
// the option bar's own dialogs, and inside each dialog every item of every list in turn (a list
// that a choice fills again is walked for each choice, so the catalogue shows every filter's
// sliders), one preview where the dialog has one, and the colour chooser and the catalogue that
// dialogs open. A text is checked where it is painted, every row and column its glyphs ink: inside
// its control's box and not hidden by the control's parents or neighbours, and at least
// kEdgeMargin pixels from its window's edges. Labels count whether shown or hidden, plain, wrapped
// or rich text; the timing labels are checked with a seven-digit number. The file dialogs are
// shown a folder of photos and their columns checked (file_dialog_cuts.h).
//
// The same walk runs at 150 % and 200 % in processes of their own (TextFitAtScale).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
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
#include <QScreen>
#include <QSettings>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>
#include <QTextDocument>
#include <QtMath>
#include <climits>
#include <QTimer>
#include <fstream>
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
#include "ui/support/file_dialog_cuts.h"
#include "ui/support/ui_fixture.h"

namespace {

QString Plain(QString text) {  // the text as painted: "&&" is "&", a single "&" marks the access key
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

// The least room between a text and its window's edges, in device-independent pixels: a text
// that touches the frame reads as cut even when every pixel of it is painted.
constexpr int kEdgeMargin = 3;

// A text's advance in whole pixels, rounded up: where the screen is scaled, Qt lays text out with
// the font's fractional advances and elides one that is 87.14 px wide in 87 px.
int Width(const QFont& font, const QString& text) {
  const QFontMetricsF fm(font);
  qreal widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
  return qCeil(widest);
}

// A pixel a reader sees: at least a quarter covered (the faint edge of a smoothed glyph is not).
constexpr int kInk = 64;

struct Painted {
  QRect at;  // every column and row the text inks; empty for a text of spaces
  int need = 0;  // its advance
  bool cut = false;  // the box's clip loses ink
};

// Where a plain text of `need` pixels' advance is painted in `box` as the style paints it
// (drawText with the alignment), measured on a painting at the widget's device pixel ratio, so
// that the rows are those of the screen at 150 % and 200 % as well. `cut`: drawText's own clip to
// the box (which it sets when the text's lines do not fit in it) loses ink.
Painted PaintText(const QWidget* w, const QString& text, const QRect& box, int need, Qt::Alignment align, int flags);
// The walk checks the same texts in the same boxes many times: each is painted once.
Painted TextRect(const QWidget* w, const QString& text, const QRect& box, int need, Qt::Alignment align, int flags = 0) {
  static QHash<QString, Painted> seen;
  const QString key = w->font().key() + QLatin1Char('|') + text + QLatin1Char('|') +
                      QString::number(box.width()) + QLatin1Char('x') + QString::number(box.height()) + QLatin1Char('|') +
                      QString::number(need) + QLatin1Char('|') + QString::number(static_cast<int>(align) | flags) +
                      QLatin1Char('|') + QString::number(w->devicePixelRatioF());
  auto it = seen.find(key);
  if (it == seen.end()) it = seen.insert(key, PaintText(w, text, QRect(QPoint(), box.size()), need, align, flags));
  Painted r = *it;
  r.at.translate(box.topLeft());
  return r;
}
Painted PaintText(const QWidget* w, const QString& text, const QRect& box, int need, Qt::Alignment align, int flags) {
  const QFontMetrics fm(w->font());
  const int padX = std::max(0, need - box.width()) + fm.height();
  const int padY = 2 * fm.height() + 2 * fm.lineSpacing() * static_cast<int>(text.count(QLatin1Char('\n')));
  const qreal dpr = w->devicePixelRatioF();
  auto paint = [&](int clip) {
    QImage canvas(QSize(box.width() + 2 * padX, box.height() + 2 * padY) * dpr, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setFont(w->font());
    p.setPen(Qt::black);
    p.drawText(QRect(padX, padY, box.width(), box.height()), static_cast<int>(align) | flags | clip, text);
    p.end();
    return canvas;
  };
  const QImage whole = paint(Qt::TextDontClip), clipped = paint(0);
  Painted r{QRect(), need};
  int x0 = INT_MAX, x1 = INT_MIN, y0 = INT_MAX, y1 = INT_MIN;
  for (int y = 0; y < whole.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
    const auto* kept = reinterpret_cast<const QRgb*>(clipped.constScanLine(y));
    for (int x = 0; x < whole.width(); ++x)
      if (qAlpha(row[x]) >= kInk) {
        r.cut |= qAlpha(kept[x]) < kInk;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  }
  if (x0 <= x1) {  // device pixels back to the widget's: every logical pixel a device pixel touches
    const QRect ink(QPoint(qFloor(x0 / dpr) - padX + box.left(), qFloor(y0 / dpr) - padY + box.top()),
                    QPoint(qCeil((x1 + 1) / dpr) - 1 - padX + box.left(), qCeil((y1 + 1) / dpr) - 1 - padY + box.top()));
    r.at = ink;
  }
  return r;
}

// Where a laid-out text document of `size` is placed in `box` by the alignment; its lines are cut
// where it is taller than the box.
Painted BlockRect(const QRect& box, QSize size, Qt::Alignment align) {
  return Painted{QStyle::alignedRect(Qt::LeftToRight, align, size, box), size.width(), size.height() > box.height()};
}

class FitChecker {
 public:
  std::set<std::string> misfits;
  int hiddenLabels = 0;  // how many labels the walk has checked as they are laid out while hidden

  void Check(QWidget* top) {
    QList<QWidget*> all = top->findChildren<QWidget*>();
    all.prepend(top);
    for (QWidget* w : all) {
      // A label that the window's present state hides is checked where it is laid out for the
      // state that shows it; other hidden controls are looked at when the walk shows them.
      if (!w->isVisibleTo(top) && !qobject_cast<QLabel*>(w)) continue;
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
  static std::string Span(int a, int b) { return std::to_string(a) + ".." + std::to_string(b); }

  // Every pixel of the text (`at`, in `w`'s coordinates) is painted: inside the box, not cut off
  // by a parent or hidden by a neighbour (a control scrolled out of its panel as a whole is not
  // looked at), and no closer to the window's edges than kEdgeMargin. A hidden control is checked
  // against its parents' boxes as they are laid out.
  void Expect(QWidget* top, QWidget* w, const QString& text, const QRect& box, const Painted& painted) {
    const QRect at = painted.at;
    if (painted.need > box.width()) {
      Report(top, w, text, std::to_string(painted.need) + " px wide in a box of " + std::to_string(box.width()));
      return;
    }
    if (painted.cut) {
      Report(top, w, text, "rows " + Span(at.top(), at.bottom()) + " cut to a box of rows " + Span(box.top(), box.bottom()));
      return;
    }
    if (at.isEmpty()) return;
    if (w->isVisible()) {
      QRegion strip(at);
      // What the frame of a scrolled panel (a panel taller or wider than a parent that holds its
      // scroll bar) does not show is scrolled out of view, not cut.
      for (QWidget* c = w->parentWidget(); c && c != top && c->parentWidget(); c = c->parentWidget()) {
        QWidget* frame = c->parentWidget();
        if (!frame->rect().contains(c->geometry()) && frame->findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
          strip &= QRegion(QRect(w->mapFrom(frame, QPoint()), frame->size()));
      }
      const QRegion visible = w->visibleRegion();
      if (!visible.intersects(strip)) return;
      if (!strip.subtracted(visible).isEmpty()) {
        const QRect lost = strip.subtracted(visible).boundingRect();
        Report(top, w, text, "columns " + Span(lost.left(), lost.right()) + ", rows " + Span(lost.top(), lost.bottom()) +
                                 " of " + Span(at.left(), at.right()) + ", " + Span(at.top(), at.bottom()) +
                                 " cut off by a parent or hidden by another control");
        return;
      }
    } else {
      // Up to the first parent on show: its size belongs to the window's present state.
      QRect r = at;
      for (QWidget* p = w; p != top && p->parentWidget() && !p->parentWidget()->isVisible(); p = p->parentWidget()) {
        r.translate(p->pos());
        if (!p->parentWidget()->rect().contains(r)) {
          Report(top, w, text, "cut off by " + p->parentWidget()->objectName().toStdString() + " when shown");
          return;
        }
      }
    }
    const QRect inTop(w->mapTo(top, at.topLeft()), at.size());
    if (!w->isVisible() && !top->rect().intersects(inTop)) return;  // kept outside the window while hidden
    const QRect room = top->rect().adjusted(kEdgeMargin, kEdgeMargin, -kEdgeMargin, -kEdgeMargin);
    if (!room.contains(inTop))
      Report(top, w, text, "columns " + Span(inTop.left(), inTop.right()) + ", rows " + Span(inTop.top(), inTop.bottom()) +
                               " leave less than " + std::to_string(kEdgeMargin) + " px to the edges of a window " +
                               std::to_string(top->width()) + " × " + std::to_string(top->height()));
  }

  void CheckLabel(QWidget* top, QLabel* l) {
    const QString text = l->text();
    if (text.isEmpty() || !l->pixmap().isNull()) return;
    if (!l->isVisibleTo(top)) ++hiddenLabels;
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
    const bool rich = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {  // laid out as the label lays it out: a text document in its font, wrapped to the box
      QTextDocument doc;
      doc.setDefaultFont(l->font());
      doc.setDocumentMargin(0);
      doc.setHtml(text);
      if (l->wordWrap()) doc.setTextWidth(box.width());
      const QSize need(qCeil(l->wordWrap() ? doc.idealWidth() : doc.size().width()), qCeil(doc.size().height()));
      Expect(top, l, doc.toPlainText(), box, BlockRect(box, need, l->alignment()));
    } else if (l->wordWrap()) {  // the lines the style breaks it into
      const QRect lines = QFontMetrics(l->font()).boundingRect(box, static_cast<int>(l->alignment()) | Qt::TextWordWrap, text);
      Expect(top, l, text, box, TextRect(l, text, box, lines.width(), l->alignment(), Qt::TextWordWrap));
    } else {
      Expect(top, l, text, box, TextRect(l, text, box, Width(l->font(), text), l->alignment()));
    }
  }

  void CheckButton(QWidget* top, QAbstractButton* b, QStyle::SubElement contents, Qt::Alignment align) {
    const QString text = Plain(b->text());
    if (text.isEmpty()) return;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    int need = Width(b->font(), text);
    if (!b->icon().isNull()) need += b->iconSize().width() + 4;
    const QRect box = b->style()->subElementRect(contents, &opt, b);
    Expect(top, b, text, box, TextRect(b, text, box, need, align | Qt::AlignVCenter));
  }

  void CheckList(QWidget* top, QListWidget* list) {
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int have = list->viewport()->width();
    for (int i = 0; i < list->count(); ++i) {
      const QListWidgetItem* item = list->item(i);
      int need = Width(item->font(), item->text()) + 2 * margin;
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
    QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    // An editable box shows the text in its line, with the line's own margins.
    if (combo->isEditable()) field.adjust(2, 0, -2, 0);
    for (int i = 0; i < combo->count(); ++i) {
      const QString text = combo->itemText(i);
      Expect(top, combo, text, field, TextRect(combo, text, field, Width(combo->font(), text), Qt::AlignLeft | Qt::AlignVCenter));
    }
  }

  void CheckLine(QWidget* top, QLineEdit* e) {
    if (!e->isReadOnly() || e->text().isEmpty() || qobject_cast<QComboBox*>(e->parentWidget())) return;
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins tm = e->textMargins();
    const QRect box = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).adjusted(2 + tm.left(), tm.top(),
                                                                                                 -2 - tm.right(), -tm.bottom());
    Expect(top, e, e->text(), box, TextRect(e, e->text(), box, Width(e->font(), e->text()), e->alignment()));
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
    kavrin::ui::InstallQtJapanese();  // as the program starts: Qt's own dialogs in Japanese
    // Qt's file dialog remembers its column widths in the user's settings: a fresh memory per test.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((root_ / "config").string()));
    // A scaled run (below) is one at the factor it was given.
    if (const QByteArray f = qgetenv("QT_SCALE_FACTOR"); !f.isEmpty()) {
      EXPECT_EQ(qApp->devicePixelRatio(), f.toDouble());
      EXPECT_GE(QGuiApplication::primaryScreen()->availableGeometry().width(), 1280);
    }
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
      // Shown the home folder (a few photos beside the walk's own files): its columns whole.
      fd->setDirectory(QString::fromStdString(home_.string()));
      QStringList patterns;
      const QRegularExpressionMatch inBrackets = QRegularExpression(QStringLiteral("\\(([^)]*)\\)")).match(fd->selectedNameFilter());
      if (inBrackets.hasMatch()) patterns = inBrackets.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      const int files = static_cast<int>(QDir(fd->directory()).entryList(patterns, QDir::Files).size());
      for (const QString& cut : WaitForWholeColumns(fd, files))
        fit_.misfits.insert(fd->objectName().toStdString() + " (file dialog): " + cut.toStdString());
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
    // Photos as a camera and an archive name them, of sizes that print wide.
    for (const auto& [name, bytes] : {std::pair{"IMG_20261213_003651.jpg", 1046000}, std::pair{"hubble_deep_field.bmp", 927943}})
      std::ofstream(Home(name), std::ios::binary) << std::string(static_cast<size_t>(bytes), '\0');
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
  EXPECT_GT(fit_.hiddenLabels, 0);  // the option bar's labels of the tools not chosen, among others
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

// The same walk at 150 % and 200 %: the program under Qt's scale factor, in a process of its own
// (the factor is read when the application starts).
TEST(TextFitAtScale, OneAndAHalfAndTwoTimes) {
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) GTEST_SKIP() << "this process is a scaled run";
  for (const char* scale : {"1.5", "2"}) {
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // A screen of 2560 × 1600 pixels, as a laptop's that runs at 200 %: the default offscreen
    // screen's 800 × 800 leaves a window at 200 % too little room.
    QTemporaryFile screens;
    ASSERT_TRUE(screens.open());
    screens.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 2560, "height": 1600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.flush();
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=TextFitTest.*"), QStringLiteral("-platform"),
               QStringLiteral("offscreen:configfile=") + screens.fileName()});
    ASSERT_TRUE(run.waitForFinished(-1)) << scale;
    QString report;
    for (const QString& line : QString::fromUtf8(run.readAll()).split(QLatin1Char('\n')))
      if (line.startsWith(QStringLiteral("  ")) || line.contains(QStringLiteral("FAILED")) || line.contains(QStringLiteral("PASSED")))
        report += line + QLatin1Char('\n');
    EXPECT_TRUE(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 &&
                report.contains(QStringLiteral("[  PASSED  ] 2 tests")))
        << "at " << scale << ":\n" << report.toStdString();
  }
}

}  // namespace
