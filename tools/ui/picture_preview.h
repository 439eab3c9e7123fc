// The 144 × 144 picture preview that the pen-tip and pattern dialogs share: the panel `pnl_view`
// at (12, 4) holding the label `img_view`, with the scroll bars `scr_viewWidth` under it and
// `scr_viewHeight` beside it. Scrolling moves the label inside the panel.
//
// BuildPicturePreview creates the four controls as children of the dialog. ShowPicturePreview puts
// a picture into the label at its own size (at least 1 × 1), scrolled back to the corner; a scroll
// bar is enabled only where the picture is larger than the panel.
//
// PictureList creates the dialog's list `list_view` of picture names at the right edge (x 180,
// 100 wide, `height` tall); a click on an item and a change of the current row both call `onPick`.
#pragma once

#include <functional>

class QDialog;
class QLabel;
class QListWidget;
class QScrollBar;
class QWidget;

namespace kavrin {
class Bitmap;
}

namespace kavrin::ui {

void BuildPicturePreview(QDialog* dialog, QWidget*& pnl_view, QLabel*& img_view, QScrollBar*& scr_viewWidth,
                         QScrollBar*& scr_viewHeight);

void ShowPicturePreview(const Bitmap& picture, QLabel* img_view, QScrollBar* scr_viewWidth,
                        QScrollBar* scr_viewHeight);

QListWidget* PictureList(QDialog* dialog, int height, const std::function<void()>& onPick);

}  // namespace kavrin::ui
