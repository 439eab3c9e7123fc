// The painting tools' entries of the canvas engine table.
#include <utility>

#include "app/main_state.h"
#include "tools/canvas_controller.h"
#include "tools/committing_stroke.h"
#include "tools/clone.h"
#include "tools/stroke.h"
#include "tools/tool_hooks.h"

namespace kavrin {

// Wraps each of the seven stroke engines so that the commit callback runs after it. The pick-ups
// below are not wrapped: they change no pixels, only the carried colours, so nothing follows them.
void InstallStrokeEngines(ToolEngines& e, std::function<void(MainState&)> commit) {
  e.StrokeBrush = CommittingStroke(StrokeBrush, commit);
  e.StrokeMarker = CommittingStroke(StrokeMarker, commit);
  e.StrokeAirbrush = CommittingStroke(StrokeAirbrush, commit);
  e.StrokeBlur = CommittingStroke(StrokeBlur, commit);
  e.StrokeWrite = CommittingStroke(StrokeWrite, commit);
  e.StrokeClone = CommittingStroke(StrokeClone, commit);
  e.StrokePattern = CommittingStroke(StrokePattern, commit);
  // A pick-up swallows any exception, so a failed pick-up never breaks the press that triggered
  // it.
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
  // The clone-source preparation is reached through the tool hook table rather than an engine
  // entry.
  RegisterToolHook(ToolHook::BuildCloneSource, [](MainState& m) { BuildCloneSource(m); });
}

}  // namespace kavrin
