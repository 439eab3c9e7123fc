// Small controls the dialogs share:
//   ColorSwatch  a colour shape (solid, or a diagonal-cross hatch with a dotted outline) that
//                reports presses; the main window's swatches and every dialog's `shp_` shapes.
//   ClickImage   a picture that reports presses, moves, releases and leaving with its own
//                coordinates (the `img_` controls).
//   UpDown       an up-down button pair that holds a position within a range and shows it in
//                its buddy edit: setting the position rewrites the edit's text (so the edit's
//                change handler runs), and the arrows step it.
//   SetFittedText  a label's text in full: where the label's box is too narrow for it in the
//                dialog's font, the label takes a smaller size of that font (not below 9 pixels).
#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>
#include <functional>

#include "base/bitmap.h"

class QLineEdit;
class QToolButton;

namespace kavrin::ui {

// A 24-bit picture as a QImage (a copy).
QImage ToQImage(const Bitmap& bmp);

// Shows `text` in `label`, in its parent's font or, where that is too wide for the label, in the
// largest smaller pixel size of it that fits (9 at the least).
void SetFittedText(QLabel* label, const QString& text);

class ColorSwatch : public QWidget {
  Q_OBJECT
 public:
  explicit ColorSwatch(QWidget* parent = nullptr);

  void SetColor(const QColor& c);
  QColor Color() const { return color_; }
  // true: diagonal-cross hatch in the colour with a dotted outline; false: solid with a solid outline.
  void SetCross(bool cross);
  bool Cross() const { return cross_; }

  std::function<void(int button, int x, int y)> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  QColor color_{Qt::white};
  bool cross_ = false;
};

class ClickImage : public QLabel {
  Q_OBJECT
 public:
  explicit ClickImage(QWidget* parent = nullptr);

  // Shows the picture at the top-left (not stretched).
  void SetBitmap(const Bitmap& bmp);

  // button 1 left, 2 right, 3 middle; x and y in the control's pixels.
  std::function<void(int button, int x, int y)> OnMouseDown;
  std::function<void(int x, int y)> OnMouseMove;
  std::function<void(int button, int x, int y)> OnMouseUp;
  std::function<void()> OnMouseLeave;

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;
};

class UpDown : public QWidget {
  Q_OBJECT
 public:
  UpDown(QLineEdit* buddy, int min, int max, QWidget* parent = nullptr);

  // Keeps the position within min..max and writes it into the buddy edit.
  void SetPosition(int v);
  // The same from the buddy's own change handler: the position only, the text stays as typed
  // (so that a number being typed, such as a lone "-", is not replaced under the cursor).
  void FollowBuddy(int v);
  // The position; a number typed into the buddy since counts (kept within the range), as the
  // control reads its buddy.
  int Position() const;
  // A new range; the position is kept within it.
  void SetRange(int min, int max);
  int Min() const { return min_; }
  int Max() const { return max_; }
  QLineEdit* Buddy() const { return buddy_; }
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void Step(int delta);
  QLineEdit* buddy_;
  int min_;
  int max_;
  int position_;
  QToolButton* up_;
  QToolButton* down_;
};

// Mouse button number of a Qt button: 1 left, 2 right, 3 middle, 0 other.
int ButtonNumber(Qt::MouseButton b);

}  // namespace kavrin::ui
