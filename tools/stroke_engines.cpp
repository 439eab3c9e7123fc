// The painting tools' entries of the canvas engine table.
#include <utility>

#include "app/main_state.h"
#include "tools/canvas_controller.h"
#include "tools/clone.h"
#include "tools/stroke.h"
#include "tools/tool_hooks.h"

namespace kavrin {

namespace {

using Engine = void (*)(MainState&, int32_t, int32_t, double);

// An engine call that ends in the redraw; an exception ends it silently, without the redraw.
StrokeEngine Wrapped(Engine engine, std::function<void(MainState&)> commit) {
  return [engine, commit = std::move(commit)](MainState& m, int32_t x, int32_t y, double pressure) {
    try {
      engine(m, x, y, pressure);
    } catch (...) {
      return;
    }
    m.RedrawKind = rkContent;
    m.UndoRequest = urPush;
    if (commit) commit(m);
  };
}

}  // namespace

void InstallStrokeEngines(ToolEngines& e, std::function<void(MainState&)> commit) {
  e.StrokeBrush = Wrapped(StrokeBrush, commit);
  e.StrokeMarker = Wrapped(StrokeMarker, commit);
  e.StrokeAirbrush = Wrapped(StrokeAirbrush, commit);
  e.StrokeBlur = Wrapped(StrokeBlur, commit);
  e.StrokeWrite = Wrapped(StrokeWrite, commit);
  e.StrokeClone = Wrapped(StrokeClone, commit);
  e.StrokePattern = Wrapped(StrokePattern, commit);
  e.PickUpBlur = [](MainState& m, int32_t x, int32_t y) {
    try {
      PickUpBlur(m, x, y);
    } catch (...) {
    }
  };
  e.PickUpWrite = [](MainState& m, int32_t x, int32_t y) {
    try {
      PickUpWrite(m, x, y);
    } catch (...) {
    }
  };
  RegisterToolHook(ToolHook::BuildCloneSource, [](MainState& m) { BuildCloneSource(m); });
}

}  // namespace kavrin
