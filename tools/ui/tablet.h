// The pen tablet: an application-wide event filter that reads every tablet event (entering and
// leaving the pen's proximity, moves, presses and releases), keeps the last packet's position and
// pressure, copies them into the window's TabletState and shows the readout in lbl_mainTablet
// (tools/tablet_readout.h). The events stay unaccepted, so Qt still turns them into the mouse
// events that drive the strokes. Qt reports the pressure already as a ratio of the device's range.
#pragma once

#include <QObject>

#include "tools/tablet_readout.h"

class Tfrm_main;

namespace kavrin::ui {

class TabletFilter : public QObject {
  Q_OBJECT
 public:
  explicit TabletFilter(Tfrm_main& m);
  ~TabletFilter() override;
  const TabletSample& Last() const { return sample_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  Tfrm_main& m_;
  TabletSample sample_;
};

// Installs the window's tablet filter (once).
void InstallTablet(Tfrm_main& m);

}  // namespace kavrin::ui
