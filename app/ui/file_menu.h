// The file commands of the main window: File, Open and the recent-file items (OpenImageFile),
// files dropped on the window, File, Save and File, Save As with the writer chosen by extension.
// The decisions live in app/file_commands.h; this is the window side.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Tfrm_main;
class QWidget;

namespace kavrin::ui {

// Makes a picture file the document: missing file "指定したファイルはありません。" (nothing
// changes); a file no reader takes shows its message and keeps the document, with ImagePath
// holding the new path; on success the picture and its mask become the document at zoom 100 with
// the plain pointer tool, one undo step, the caption names the file, the path heads the recent
// list and the image commands are enabled.
void OpenImageFile(Tfrm_main& m, const std::string& path);

// The picture-open dialog (object name `objectName`) in the folder of ImagePath with the filter of
// the built-in readers and the registered plug-ins: the chosen file, or nothing when cancelled.
std::optional<std::string> ChoosePictureToOpen(Tfrm_main& m, const char* objectName);

// File, Open: the open dialog ("open_file"); a chosen file is opened.
void menu_fileOpen_Click(Tfrm_main& m);

// File, Save: asks "画像を保存してもよろしいですか ?"; on Yes writes to SavePath, or runs Save As
// when there is none.
void menu_fileSave_Click(Tfrm_main& m);
// File, Save As: the save dialog ("save_file", kept for the run with its last file type),
// SavePath := the chosen file, the writer of its extension, then the caption names it.
void menu_fileSaveAs_Click(Tfrm_main& m);
// The writer of SavePath's extension: a bitmap is written at once, JPEG, PNG and GIF through their
// options dialogs, anything else writes nothing. Throws when the bitmap cannot be written.
void SaveBySavePath(Tfrm_main& m);

// Files dropped on the window (local paths): exactly one opens as the document when none is open
// and otherwise loads as a floating piece; any other number shows
// "ドラッグ＆ドロップするファイルは、１つでお願いします。".
void DropFiles(Tfrm_main& m, const std::vector<std::string>& paths);

// Loads a picture file as a floating piece over the document (Edit, Load picture); the window that
// does it registers here. Without one, a file dropped on a document is not loaded.
using LoadPictureHandler = std::function<void(Tfrm_main&, const std::string& path)>;
void RegisterLoadImageAsFloating(LoadPictureHandler h);

// Encodes and writes a picture file on the worker thread (the window stays live and shows a coarse
// progress step) while `dialog` is disabled. Returns false when another operation is under way (the
// file is then not written); an exception of `write` is rethrown here, on the ui thread.
bool WriteOnWorker(Tfrm_main& m, QWidget* dialog, const std::function<void()>& write);

// An error that has no handler of its own: shown like the application object shows an escaped
// exception (the program goes on).
void ShowErrorBox(QWidget* owner, const char* what);
// A failed save of the file the user chose (path), shown in that same box: the one message of
// kavrin::SaveFailureMessage, never a temporary file's name.
void ShowSaveFailure(QWidget* owner, const std::string& path, const std::exception& e);

}  // namespace kavrin::ui
