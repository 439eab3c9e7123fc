/*
 * Sees every tablet event in the application, updates sample_ with proximity, position and
 * pressure, and after each such event pushes the sample into the main window and refreshes its
 * readout label. All other events pass through untouched.
 */
#include "tools/ui/tablet.h"

#include <QApplication>
#include <QLabel>
#include <QTabletEvent>

#include "app/unit_main.h"

namespace kavrin::ui {

TabletFilter::TabletFilter(Tfrm_main& m) : QObject(&m), m_(m) {
  setObjectName(QStringLiteral("tablet_filter"));
  qApp->installEventFilter(this);
}

TabletFilter::~TabletFilter() {
  // During application shutdown qApp may already be gone, and then removal is skipped.
  if (qApp) qApp->removeEventFilter(this);
}

bool TabletFilter::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::TabletEnterProximity: sample_.inContext = true; break;
    case QEvent::TabletLeaveProximity: sample_.inContext = false; break;
    case QEvent::TabletMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease: {
      const auto* t = static_cast<QTabletEvent*>(e);
      const QPointF g = t->globalPosition();
      sample_.x = static_cast<int32_t>(g.x());
      sample_.y = static_cast<int32_t>(g.y());
      // A negative pressure is stored as 0.
      sample_.pressure = t->pressure() < 0 ? 0.0 : t->pressure();
      break;
    }
    default: return QObject::eventFilter(watched, e);
  }
  ApplyTabletSample(m_, sample_);
  m_.lbl_mainTablet->setText(QString::fromStdString(TabletReadout(sample_)));
  return false;  // not taken: the widgets and the synthesized mouse events go on as usual
}

void InstallTablet(Tfrm_main& m) {
  // The object name set in the constructor lets this lookup find an existing filter, so repeated
  // calls install only one.
  if (!m.findChild<TabletFilter*>(QStringLiteral("tablet_filter"), Qt::FindDirectChildrenOnly)) new TabletFilter(m);
}

}  // namespace kavrin::ui
