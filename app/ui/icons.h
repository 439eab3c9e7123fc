// The pictures of the commands, the tools and the program.
//
// Each picture is named once, in the row of its command (Tfrm_main::BuildCommands) or of its tool
// button and tool code (tools/tool_codes.cpp). A name is one of two kinds:
//   - a freedesktop icon name ("document-new", "edit-undo", "zoom-in"): looked up in the user's
//     icon theme first, then in Breeze, the theme the program depends on (Debian's
//     breeze-icon-theme; its SVG pictures need Qt's SVG plug-ins, libqt6svg6);
//   - a name starting with "kavrin-": one of our own pictures, the SVG files of resources/icons,
//     drawn in the same style (16 × 16 view box, 1-pixel lines on the pixel grid, the same
//     palette) and compiled into the program, so they never depend on the data folder.
// Every picture is a vector drawing rendered at the screen's scale, so it stays sharp at 100 %,
// 150 % and 200 %.
//
//   action->setIcon(NamedIcon("document-save"));
//   label->setPixmap(NamedPixmap("kavrin-marker"));   // 16 × 16 at the application's scale
#pragma once

#include <QIcon>
#include <QPixmap>

namespace kavrin::ui {

// The picture of a name; a null icon when neither the themes nor our own pictures have it.
QIcon NamedIcon(const char* name);
// The picture drawn at size × size logical pixels for the application's device pixel ratio.
QPixmap NamedPixmap(const char* name, int size = 16);
// The program's own icon (window, task bar, the about box), the scalable picture that is also
// installed into the hicolor theme.
QIcon ProgramIcon();

}  // namespace kavrin::ui
