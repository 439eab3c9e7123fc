// The name bar of the filter windows: a grey bar with a white, centred caption over it.
#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QString>

namespace kavrin::ui {

// Makes the bar `shape` and its caption `label` (both named, both at x, y, w wide, 18 high) in
// `parent`; the caption is set later by the window.
inline void MakeNameBar(QWidget* parent, QFrame*& shape, QLabel*& label, const char* shape_name,
                        const char* label_name, int x, int y, int w) {
  shape = new QFrame(parent);
  shape->setObjectName(QString::fromLatin1(shape_name));
  shape->setGeometry(x, y, w, 18);
  shape->setAutoFillBackground(true);
  QPalette pal = shape->palette();
  pal.setColor(QPalette::Window, QColor(128, 128, 128));
  shape->setPalette(pal);
  label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(label_name));
  label->setGeometry(x, y, w, 18);
  label->setAlignment(Qt::AlignCenter);
  QPalette lp = label->palette();
  lp.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(lp);
}

}  // namespace kavrin::ui
