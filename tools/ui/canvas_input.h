// The main window's side of the canvas gestures: a CanvasHost over Tfrm_main, the controller of
// tools/canvas_controller.h fed by the four canvas hooks ("main_paint_MouseDown", "MouseMove",
// "MouseUp", "MouseLeave"), and the 1-ms timer (Qt::PreciseTimer) that drives the marker's and the
// airbrush's repeat while their button is held. Moves and the release arrive as usual meanwhile.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

#include "tools/canvas_controller.h"

class Tfrm_main;

namespace kavrin::ui {

class CanvasInput : public QObject, public CanvasHost {
  Q_OBJECT
 public:
  explicit CanvasInput(Tfrm_main& m);

  CanvasController& Controller() { return controller_; }

  bool ProgressBusy() const override;
  void CommitAndRedraw() override;
  void RefreshMaskState() override;
  void XorQuad(TPoint p1, TPoint p2, TPoint p3, TPoint p4) override;
  void XorLine(TPoint from, TPoint to) override;
  void XorEllipse(TPoint p1, TPoint p2) override;
  void XorHandle(int32_t size, TPoint p) override;
  void ShowSideInfo(uint8_t mode, const std::array<std::string, 8>& v) override;
  void PopupImageMenu() override;
  void MoveRulerChips(int32_t x, int32_t y) override;
  void HideRulerChips() override;
  TPoint PaintSize() const override;
  void ShowError(const std::string& text) override;
  void StartRepeat() override;
  void StopRepeat() override;

  QTimer* RepeatTimer() { return &repeat_; }

 private:
  Tfrm_main& m_;
  CanvasController controller_;
  QTimer repeat_;
  QElapsedTimer clock_;
};

// The window's canvas input, made on first use.
CanvasInput& CanvasInputOf(Tfrm_main& m);
// Registers the four canvas hooks (InstallToolCommands calls it).
void InstallCanvasInput();

}  // namespace kavrin::ui
