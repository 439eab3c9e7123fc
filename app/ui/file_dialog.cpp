#include "app/ui/file_dialog.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <array>

namespace kavrin::ui {

namespace {

// Folders by the file dialog's own Japanese word (Qt 6's icon provider has none for them); files
// as Qt names them, in the default locale.
class FolderTypeNames : public QFileIconProvider {
 public:
  QString type(const QFileInfo& info) const override {
    if (info.isRoot()) return QCoreApplication::translate("QFileDialog", "Drive");
    if (info.isDir()) return QCoreApplication::translate("QFileDialog", "Folder");
    return QFileIconProvider::type(info);
  }
};

// Lives as the dialog's child: the type names, and the columns and the width kept fitting.
class ColumnFitter : public QObject {
 public:
  static constexpr char kName[] = "kavrin_column_fitter";

  explicit ColumnFitter(QFileDialog& dialog) : QObject(&dialog), dialog_(dialog) {
    setObjectName(QString::fromLatin1(kName));
    later_.setSingleShot(true);
    later_.setInterval(0);
    connect(&later_, &QTimer::timeout, this, [this] { Fit(); });
    dialog.setIconProvider(&types_);
    dialog.installEventFilter(this);
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
      const auto refit = [this] { later_.start(); };
      connect(model, &QFileSystemModel::directoryLoaded, this, refit);
      connect(model, &QAbstractItemModel::rowsInserted, this, refit);
      connect(model, &QAbstractItemModel::dataChanged, this, refit);
      connect(model, &QAbstractItemModel::layoutChanged, this, refit);
    }
  }

 protected:
  // Before the window appears on the screen (the children are laid out, the window is not yet
  // mapped), so that it opens at its size instead of growing in view.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &dialog_ && event->type() == QEvent::Show) Fit(true);
    return false;
  }

 private:
  // The typical entry of each column: name, size, type, date.
  std::array<QString, 4> Samples() const {
    const QLocale system = QLocale::system();
    return {QStringLiteral("IMG_20261213_003651.jpeg"), system.formattedDataSize(1023 * 1024 + 1013),
            QMimeDatabase().mimeTypeForName(QStringLiteral("image/jpeg")).comment(),
            system.toString(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), QLocale::ShortFormat)};
  }

  // `opening`: called as the dialog is shown, before its owner places it.
  void Fit(bool opening = false) {
    auto* tree = dialog_.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree) return;  // a dialog of the platform's own
    QHeaderView* header = tree->header();
    const QFontMetrics fm(tree->font());
    const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) + fm.height() / 2;
    const std::array<QString, 4> samples = Samples();
    const int last = header->count() - 1;
    int need = 0;
    for (int c = 0; c <= last; ++c) {
      if (header->isSectionHidden(c)) continue;
      int sample = c < static_cast<int>(samples.size()) ? fm.horizontalAdvance(samples[static_cast<size_t>(c)]) + margin : 0;
      if (c == 0) sample += tree->iconSize().isValid() ? tree->iconSize().width() + margin : fm.height() + margin;
      const int had = header->sectionSize(c);
      const bool stretch = c == last && header->stretchLastSection();
      if (stretch) header->setStretchLastSection(false);
      tree->resizeColumnToContents(c);  // the widest text on show in it
      const int want = std::max(header->sectionSize(c), sample);
      if (stretch) {
        header->setStretchLastSection(true);
        need += want;
      } else {
        header->resizeSection(c, std::max(had, want));
        need += header->sectionSize(c);
      }
    }
    int lacking = std::max(0, need - tree->viewport()->width());
    // The places beside the folder ("コンピュータ") keep their names whole too.
    auto* splitter = dialog_.findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* places = dialog_.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    int placesWidth = 0;
    if (splitter && places && splitter->count() == 2 && splitter->widget(0) == places) {
      placesWidth = places->sizeHintForColumn(0) + 2 * places->frameWidth() + margin;
      lacking += std::max(0, placesWidth - places->width());
      placesWidth = std::max(placesWidth, places->width());
    }
    if (lacking <= 0) return;
    const QRect room = dialog_.screen() ? dialog_.screen()->availableGeometry() : QRect();
    const int frame = dialog_.frameGeometry().width() - dialog_.width();
    int width = dialog_.width() + lacking;
    if (room.isValid()) width = std::min(width, room.width() - frame);
    if (width <= dialog_.width()) return;
    const int grown = width - dialog_.width();
    dialog_.resize(width, dialog_.height());
    if (placesWidth > 0) {
      const QList<int> sizes = splitter->sizes();
      splitter->setSizes({placesWidth, sizes.value(0) + sizes.value(1) + grown - placesWidth});
    }
    if (opening) return;  // placed over its owner next, at this size
    // Grown about its middle and kept on the screen.
    int left = dialog_.x() - grown / 2;
    if (room.isValid()) left = std::clamp(left, room.left(), std::max(room.left(), room.right() + 1 - dialog_.frameGeometry().width()));
    dialog_.move(left, dialog_.y());
  }

  QFileDialog& dialog_;
  FolderTypeNames types_;
  QTimer later_;
};

}  // namespace

void FitFileDialog(QFileDialog& dialog) {
  if (dialog.findChild<QObject*>(QString::fromLatin1(ColumnFitter::kName), Qt::FindDirectChildrenOnly)) return;
  new ColumnFitter(dialog);
}

}  // namespace kavrin::ui
