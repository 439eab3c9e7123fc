/*
 * Keeps one function slot per ToolHook in a function-local static array, created on first use, so
 * it already exists when the first registration arrives. RunToolPreparations tests the
 * ToolPreparation bits and runs the four matching hooks.
 */
#include "tools/tool_hooks.h"

#include <array>

#include "tools/tool_codes.h"

namespace kavrin {

namespace {
std::array<ToolHookFn, static_cast<size_t>(ToolHook::Count)>& Hooks() {
  static std::array<ToolHookFn, static_cast<size_t>(ToolHook::Count)> hooks;
  return hooks;
}
}  // namespace

// Registering the same hook again replaces the earlier function.
void RegisterToolHook(ToolHook which, ToolHookFn fn) { Hooks()[static_cast<size_t>(which)] = std::move(fn); }

bool RunToolHook(ToolHook which, MainState& m) {
  const ToolHookFn& fn = Hooks()[static_cast<size_t>(which)];
  if (!fn) return false;
  fn(m);
  return true;
}

void RunToolPreparations(MainState& m, uint8_t steps) {
  if (steps & prepPenTip) RunToolHook(ToolHook::BuildPenTip, m);
  if (steps & prepCloneSource) RunToolHook(ToolHook::BuildCloneSource, m);
  if (steps & prepTexture) RunToolHook(ToolHook::LoadTexture, m);
  if (steps & prepFontTip) RunToolHook(ToolHook::BuildFontTip, m);
}

}  // namespace kavrin
