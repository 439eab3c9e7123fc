// The wrapper that turns a plain stroke function into an entry of the canvas engine table: a call
// runs the function, then asks for the content redraw and an undo push (RedrawKind rkContent,
// UndoRequest urPush) and calls `commit` (the window's CommitAndRedraw) when one is given. A
// function that throws ends the call silently: no redraw, no undo step, no commit.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "app/main_state.h"
#include "tools/canvas_controller.h"

namespace kavrin {

using StrokeFunction = void (*)(MainState&, int32_t, int32_t, double);

inline StrokeEngine CommittingStroke(StrokeFunction engine, std::function<void(MainState&)> commit) {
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

}  // namespace kavrin
