// The ten tool buttons at the top of the left tool bar `main_barLeft` and their pop-up menus, the
// choice of a tool, and the hooks through which the main window reaches the tools:
//   "ResetToolSettings"           start-up: every code's defaults in turn, each with its
//                                 preparations (tips, clone source, textures, text tip)
//   "ShowToolOptions"             the option bar for the current code (tools/ui/option_bar.h)
//   "pop_mainChoiceNormal_Click"  back to the plain pointer (code 0)
//   "cmb_viewZoom_Click"          the zoom box's text applied; Enter in the box does the same
//   "main_paint_Mouse…"           the canvas gestures (tools/ui/canvas_input.h); the controls
//                                 also install the pen tablet's filter (tools/ui/tablet.h)
//
// Choosing a tool: the item's picture and the row's title go into the option bar's title, ToolCode
// becomes the code, the row's preparations run (pen tip, clone source, texture, text tip) and the
// option bar is rebuilt. The move and transform tools (1001..1103) need a mask: without one they
// warn and change nothing; from another tool they lift the selection first.
#pragma once

#include <QPixmap>
#include <cstdint>

class Tfrm_main;

namespace kavrin::ui {

// Makes the buttons and the option bar (once).
void BuildToolControls(Tfrm_main& m);
// The handler of every tool item: `pop_mainPaintBrush_Click` is ChooseTool(m, 1401).
void ChooseTool(Tfrm_main& m, int16_t code);
// Sets ToolCode with the item's picture and title and rebuilds the option bar, without
// preparations or the mask check (opening, scanning, pasting and loading a floating piece).
void SetToolWithTitle(Tfrm_main& m, int16_t code);
// The 16 × 16 picture of a tool item (its row's icon), drawn for the application's scale.
QPixmap ToolItemPicture(int16_t code);
// The zoom box's text applied to Zoom: a whole number clamped to 1..9999, else 100.
void cmb_viewZoom_Click(Tfrm_main& m);

// Registers the hooks above (InstallMainCommands calls it).
void InstallToolCommands();

}  // namespace kavrin::ui
