/*
 * Builds and fills the fixed 144 × 144 picture preview and the picture list for dialogs that pass
 * in their own widget pointers. BuildPicturePreview returns the controls through its reference
 * parameters and connects each scroll bar so that value v moves the label to -v on its axis.
 * ShowPicturePreview sizes the label to the picture and sets each bar's range to the overflow past
 * 144. PictureList connects both of the list's selection signals to one callback.
 */
#include "tools/ui/picture_preview.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>

#include "base/bitmap.h"
#include "app/ui/dialog_controls.h"

namespace kavrin::ui {

void BuildPicturePreview(QDialog* dialog, QWidget*& pnl_view, QLabel*& img_view, QScrollBar*& scr_viewWidth,
                         QScrollBar*& scr_viewHeight) {
  pnl_view = new QWidget(dialog);
  pnl_view->setObjectName(QStringLiteral("pnl_view"));
  pnl_view->setGeometry(12, 4, 144, 144);
  img_view = new QLabel(pnl_view);
  img_view->setObjectName(QStringLiteral("img_view"));
  scr_viewWidth = new QScrollBar(Qt::Horizontal, dialog);
  scr_viewWidth->setObjectName(QStringLiteral("scr_viewWidth"));
  scr_viewWidth->setGeometry(12, 148, 144, 14);
  scr_viewHeight = new QScrollBar(Qt::Vertical, dialog);
  scr_viewHeight->setObjectName(QStringLiteral("scr_viewHeight"));
  scr_viewHeight->setGeometry(156, 4, 14, 144);
  QLabel* img = img_view;
  // Scrolling to v shows the picture's columns from v; e.g. v = 56 shows columns 56..199.
  QObject::connect(scr_viewWidth, &QScrollBar::valueChanged, dialog, [img](int v) { img->move(-v, img->y()); });
  QObject::connect(scr_viewHeight, &QScrollBar::valueChanged, dialog, [img](int v) { img->move(img->x(), -v); });
}

void ShowPicturePreview(const Bitmap& picture, QLabel* img_view, QScrollBar* scr_viewWidth,
                        QScrollBar* scr_viewHeight) {
  scr_viewWidth->setEnabled(picture.Width() > 144);
  // The range is the overflow past the panel; e.g. width 200 gives 0..56, while width 100 gives
  // 0..0 with the bar disabled.
  scr_viewWidth->setRange(0, std::max(0, picture.Width() - 144));
  // Going back to 0 emits valueChanged only when the value was nonzero, which moves the label back
  // to the corner.
  scr_viewWidth->setValue(0);
  scr_viewHeight->setEnabled(picture.Height() > 144);
  scr_viewHeight->setRange(0, std::max(0, picture.Height() - 144));
  scr_viewHeight->setValue(0);
  img_view->setPixmap(QPixmap::fromImage(ToQImage(picture)));
  // An empty picture still gets a 1 × 1 label.
  img_view->resize(std::max(picture.Width(), 1), std::max(picture.Height(), 1));
}

QListWidget* PictureList(QDialog* dialog, int height, const std::function<void()>& onPick) {
  auto* list_view = new QListWidget(dialog);
  list_view->setObjectName(QStringLiteral("list_view"));
  list_view->setGeometry(180, 0, 100, height);
  QObject::connect(list_view, &QListWidget::itemClicked, dialog, [onPick] { onPick(); });
  // A click on a new item changes the row and is also a click, so onPick can run twice for one
  // click.
  QObject::connect(list_view, &QListWidget::currentRowChanged, dialog, [onPick] { onPick(); });
  return list_view;
}

}  // namespace kavrin::ui
