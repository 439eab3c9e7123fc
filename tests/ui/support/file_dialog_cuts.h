// What Qt's file dialog cuts of the folder on show: a detail column narrower than its widest text
// (name, size, type, date: the item delegate's own width for it, icon and margins included), a
// column that ends beyond the view's right edge, and a place of the side list ("コンピュータ")
// wider than the list. WaitForWholeColumns waits (at most ten seconds) until the folder is
// listed with every file's type and nothing is cut, and returns what is still cut then.
#pragma once

#include <QAbstractItemView>
#include <QFileDialog>
#include <QHeaderView>
#include <QStringList>
#include <QTest>
#include <QTreeView>

inline QStringList FileDialogCuts(QFileDialog* d) {
  auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!tree) return {QStringLiteral("no detail view")};
  QStringList cuts;
  const QHeaderView* header = tree->header();
  const auto* view = static_cast<const QAbstractItemView*>(tree);  // the delegate's widths, all rows
  for (int c = 0; c < header->count(); ++c) {
    if (header->isSectionHidden(c)) continue;
    const QString title = tree->model()->headerData(c, Qt::Horizontal).toString();
    const int have = header->sectionSize(c), need = view->sizeHintForColumn(c);
    if (need > have) cuts << QStringLiteral("column %1 needs %2 px, has %3").arg(title).arg(need).arg(have);
    const int end = header->sectionViewportPosition(c) + have;
    if (end > tree->viewport()->width())
      cuts << QStringLiteral("column %1 ends at %2 in a view %3 wide").arg(title).arg(end).arg(tree->viewport()->width());
  }
  if (const auto* places = d->findChild<QAbstractItemView*>(QStringLiteral("sidebar"))) {
    const int need = places->sizeHintForColumn(0), have = places->viewport()->width();
    if (need > have) cuts << QStringLiteral("the places need %1 px, have %2").arg(need).arg(have);
  }
  return cuts;
}

// Every row of the folder on show with its type filled in.
inline bool FileDialogListed(QFileDialog* d, int rows) {
  auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!tree) return false;
  const QModelIndex root = tree->rootIndex();
  if (tree->model()->rowCount(root) < rows) return false;
  for (int r = 0; r < tree->model()->rowCount(root); ++r)
    if (tree->model()->index(r, 2, root).data().toString().trimmed().isEmpty()) return false;
  return true;
}

inline QStringList WaitForWholeColumns(QFileDialog* d, int rows) {
  (void)QTest::qWaitFor([&] { return FileDialogListed(d, rows) && FileDialogCuts(d).isEmpty(); }, 10000);
  if (!FileDialogListed(d, rows)) return {QStringLiteral("the folder was not listed")};
  return FileDialogCuts(d);
}
