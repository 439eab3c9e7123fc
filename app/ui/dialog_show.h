// What a tool window does the first time it is shown: centre itself on its owner's frame, then
// fill its controls. Later shows (after a hide) keep the place and the controls as they were.
#pragma once

#include <QComboBox>
#include <QPoint>
#include <QRect>
#include <QSignalBlocker>
#include <QString>
#include <QWidget>
#include <string_view>

#include "base/pixel.h"

namespace kavrin::ui {

// Call from showEvent after the base class. On the first show (`shown` false) sets `shown`, centres
// `dialog` on its parent's frame (no parent: left where it is) and returns true: the caller then
// fills its controls. Every later call returns false and changes nothing.
inline bool CentreOnFirstShow(QWidget* dialog, bool& shown) {
  if (shown) return false;
  shown = true;
  if (QWidget* owner = dialog->parentWidget()) {
    const QRect r = owner->frameGeometry();
    dialog->move(r.center() - QPoint(dialog->frameGeometry().width() / 2, dialog->frameGeometry().height() / 2));
  }
  return true;
}

// Fills a mix-method box with the 37 mix methods, "標準" (the first) chosen, without signalling.
inline void FillMixupCombo(QComboBox* cmb) {
  const QSignalBlocker block(cmb);
  cmb->clear();
  for (std::string_view c : kavrin::BlendModeCaptions)
    cmb->addItem(QString::fromUtf8(c.data(), static_cast<qsizetype>(c.size())));
  cmb->setCurrentIndex(0);
}

}  // namespace kavrin::ui
