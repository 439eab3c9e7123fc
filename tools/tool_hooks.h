// What choosing a tool, resetting or loading its settings prepares, and the floating-selection
// steps the move tools' option-bar controls call: a table of hooks that the issues owning the
// engines fill (pen tips, clone source, textures, text tip, floating selection). A hook that is
// not registered does nothing, so every caller can run the whole table.
//
//   RegisterToolHook(ToolHook::BuildPenTip, [](MainState& m) { BuildPenTip(m); });
//   RunToolPreparations(m, ResetToolSettings(m, m.ToolCode));  // tip, clone source, texture, text tip
//
// Every hook runs on the ui thread and works on the current ToolCode's record.
#pragma once

#include <cstdint>
#include <functional>

namespace kavrin {

struct MainState;

enum class ToolHook : uint8_t {
  BuildPenTip,        // the current pen record's tip (and the option bar's tip preview and markers)
  BuildCloneSource,   // the clone source from the document shifted by the clone offset
  LoadTexture,        // the current pattern record's texture (and the bar's texture preview)
  BuildFontTip,       // the text tip of the font tool
  LiftSelection,      // the masked part of the document becomes the floating selection
  ApplyMoveState,     // what stays behind the floating selection, for a new move state
  CompositeFloating,  // the floating selection composited again where it lies
  Count
};

using ToolHookFn = std::function<void(MainState&)>;

void RegisterToolHook(ToolHook which, ToolHookFn fn);
// Runs the hook; false when none is registered.
bool RunToolHook(ToolHook which, MainState& m);
// Runs the preparations named by ToolPreparation bits, in the order pen tip, clone source,
// texture, text tip.
void RunToolPreparations(MainState& m, uint8_t steps);

}  // namespace kavrin
