// The text tool's window side and the installer of the shape, text and picking engines.
//
// InstallShapeTools registers, in the canvas engine table, the shape operations, the text stamp
// and the three pickers (each ends as the tools do: RedrawKind 2, UndoRequest 2 and the window's
// CommitAndRedraw; a picker shows the swatches it changed), and the BuildFontTip hook, which
// renders ToolFontBrush with the installed fonts and warns when the face is not in the list or the
// render is too large (the previous tip stays).
#pragma once

namespace kavrin::ui {
void InstallShapeTools();
}
