// The mask and trim services in the canvas's engine table, with the window's part of a trim:
// after a crop the size label, the zoom box ("100"), a layout redraw without undo step (the
// gesture's release stores it) and the scroll bars from ScrollOffset.
#pragma once

namespace kavrin::ui {

void InstallMaskTools();

}  // namespace kavrin::ui
