// Controls the tone-curve and levels windows build alike: a named label at a fixed place, and the
// flat "全てリセット" tool button (the reset icon, no focus) at x 296 beside the form's own reset button.
#pragma once

#include <QLabel>
#include <QString>
#include <QStyle>
#include <QToolButton>

namespace kavrin::ui {

inline QLabel* ToneLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h = 14) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(x, y, w, h);
  return l;
}

inline QToolButton* ResetAllButton(QWidget* parent, int y) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QStringLiteral("btn_reall"));
  b->setToolTip(QString::fromUtf8("全てリセット"));
  b->setIcon(parent->style()->standardIcon(QStyle::SP_DialogResetButton));
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  b->setGeometry(296, y, 28, 24);
  return b;
}

}  // namespace kavrin::ui
