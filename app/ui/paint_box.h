// The canvas of the main window (`main_paint`): shows the screen picture the view renders.
//
// The screen picture is a BGR888 QImage the size of the paint box; the renderer and the inverting
// rubber bands of app/view.h write straight into its rows. Painting only shows the picture, so a
// rubber band stays until the next redraw replaces the picture.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "app/view.h"

class PaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit PaintBox(QWidget* parent = nullptr);

  // Resizes the widget and its screen picture (new pixels are grey).
  void SetPaintSize(int width, int height);
  // The screen picture's rows for the renderer.
  kavrin::ScreenBuffer Buffer();
  const QImage& Screen() const { return screen_; }

  // Mouse events, handed on with the paint box's client coordinates; button 1 left, 2 right,
  // 3 middle.
  std::function<void(int button, int x, int y)> OnMouseDown;
  std::function<void(int x, int y)> OnMouseMove;
  std::function<void(int button, int x, int y)> OnMouseUp;
  std::function<void()> OnMouseLeave;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  QImage screen_;
};
