// Where the windows of later parts of the program hook into the main window.
//
// Every menu command, tool-bar button and canvas event whose work belongs to another window is
// routed by its handler name ("menu_reviseCurve_Click", "menu_fileOpen_Click",
// "main_paint_MouseDown", ...) to a function registered here. The main window sets the member
// the command needs first (EffectCallerKey for the effect dialogs) and then calls the hook; a
// dialog hook creates its dialog with the main window as owner, runs it modally and deletes it:
//
//   RegisterMainCommand("menu_reviseCurve_Click", [](Tfrm_main& m) {
//     Tfrm_revCurve dlg(&m);
//     dlg.exec();
//   });
//
// All registrations are made in InstallMainCommands() (main_commands.cpp): add one line there.
// Every menu command, tool-bar button and pop-up item that is not the main window's own has its
// hook there (the main window's tests check it); a hook name without a hook does nothing.
#pragma once

#include <functional>
#include <string>

class Tfrm_main;

namespace kavrin::ui {

using MainCommand = std::function<void(Tfrm_main&)>;
// Canvas events: button 1 left, 2 right, 3 middle (0 for moves), x and y in paint-box pixels.
using CanvasHandler = std::function<void(Tfrm_main&, int button, int x, int y)>;
// Opens a picture file as the document (the recent-file items call it).
using OpenImageFileHandler = std::function<void(Tfrm_main&, const std::string& path)>;

void RegisterMainCommand(const std::string& handler, MainCommand command);
const MainCommand* FindMainCommand(const std::string& handler);

// "main_paint_MouseDown", "main_paint_MouseMove", "main_paint_MouseUp", "main_paint_MouseLeave".
void RegisterCanvasHandler(const std::string& handler, CanvasHandler h);
const CanvasHandler* FindCanvasHandler(const std::string& handler);

void RegisterOpenImageFile(OpenImageFileHandler h);
const OpenImageFileHandler* FindOpenImageFile();

// Makes every registration (once). Called by the main window's constructor.
void InstallMainCommands();

}  // namespace kavrin::ui
