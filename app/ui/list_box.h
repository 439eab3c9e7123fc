// The list boxes of the filter windows: one line a name, nothing chosen after a fill.
#pragma once

#include <QList>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSize>
#include <QString>
#include <string_view>
#include <vector>

namespace kavrin::ui {

// Replaces the items with `items` (each line `itemHeight` pixels high) and leaves no item current or
// selected, without signalling.
inline void FillList(QListWidget* list, const std::vector<std::string_view>& items, int itemHeight) {
  const QSignalBlocker block(list);
  list->clear();
  for (std::string_view s : items) {
    auto* item = new QListWidgetItem(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())), list);
    item->setSizeHint(QSize(0, itemHeight));
  }
  list->setCurrentRow(-1);
  list->clearSelection();
}

// The text of the selected item, or an empty string when none is selected.
inline QString SelectedText(const QListWidget* list) {
  const QList<QListWidgetItem*> sel = list->selectedItems();
  return sel.isEmpty() ? QString() : sel.front()->text();
}

}  // namespace kavrin::ui
