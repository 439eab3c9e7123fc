// The file commands without any window: what File, Open, New, Save and Save As decide, the texts
// their windows show, the reader step of an open (with the slot a plug-in reader fills) and the
// private folder the save dialogs' preview files live in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "files/image_files.h"
#include "app/main_state.h"

namespace kavrin {

// ---- Window caption ----------------------------------------------------------------------------

inline constexpr const char* kProgramCaption = "Kavrin 3";
// "Kavrin 3 - [" + path + "]".
std::string DocumentCaption(const std::string& path);

// ---- Paths -------------------------------------------------------------------------------------

// The folder part of a path with its trailing '/' ("" for an empty path or a bare name).
std::string FolderOf(const std::string& path);
// The file name without its folder.
std::string FileNameOf(const std::string& path);
// The path without the extension of its file name (from the name's last dot).
std::string WithoutExtension(const std::string& path);
// True when a regular file (or a link to one) exists at the path; folders do not count.
bool FileExists(const std::string& path);
// Size in bytes of the file at the path, −1 when there is none.
int64_t FileSizeOf(const std::string& path);

// ---- Open --------------------------------------------------------------------------------------

// The built-in entry of the open dialogs' filter.
inline constexpr const char* kOpenFilterBase = "All Image File|*.bmp;*.dib;*.jpg;*.png;*.gif;";

// The filter text of both open dialogs: the built-in entry extended by every registered plug-in's
// lower-cased filter and ";", then one entry per plug-in: "|" name " (" filter ")|" filter.
// names[i] and filters[i] belong to one plug-in; extra entries of the longer list are ignored.
std::string OpenFilterText(const std::vector<std::string>& names, const std::vector<std::string>& filters);

// A filter text "caption|patterns|caption|patterns" (patterns separated by ';') as file-dialog
// name filters "caption (pattern pattern)". A caption that already ends in its patterns in
// brackets is not repeated. Empty patterns are dropped.
std::vector<std::string> DialogNameFilters(const std::string& filterText);

// What the plug-in step yields for a file no built-in reader takes.
struct PluginReadResult {
  bool ok = false;
  Bitmap image;                                    // the picture, 24 bits (when ok)
  std::string message = kMsgPluginReadError;       // shown when not ok
  bool plainBox = false;                           // shown in a plain application box, not the owner's
};
// A reader of the image plug-ins. It gets the main window's plug-in lists and the file's path.
using PluginPictureReader = std::function<PluginReadResult(const PathState& plugins, const std::string& path)>;
// Installs (or, with an empty function, removes) the plug-in reader. Without one every file that
// no built-in reader takes is unreadable.
void SetPluginPictureReader(PluginPictureReader reader);

enum class OpenStatus { Opened, Missing, ReadFailed, PluginFailed };

struct OpenResult {
  OpenStatus status = OpenStatus::ReadFailed;
  LoadedImage picture;    // image and mask of the same size (when opened)
  std::string message;    // what the user is shown ("" when opened)
  std::string title;      // its caption: "警告" for a missing file, "メッセージ" otherwise
  bool plainBox = false;  // a plug-in message shown in a plain application box
};

// Reads a picture file for an open or a load: the built-in reader of the lower-cased extension
// (".bmp"/".dib", ".jpg", ".png", ".gif"), anything else through the plug-in reader. Never throws;
// a missing file, a damaged file, a picture too large for memory and a refused plug-in file are
// each a status with the message the user sees. window_rgb (0x00RRGGBB) is the colour behind a
// transparent GIF without a global colour table.
OpenResult ReadPictureFile(const std::string& path, const PathState& plugins, uint32_t window_rgb = 0xFFFFFF);

// The document takes a picture that was read: DocImage and DocMask, BackupImage a copy of the
// picture, ImagePath and SavePath the path. Nothing else changes.
void TakeOpenedPicture(MainState& st, const std::string& path, LoadedImage&& picture);

// ---- New ---------------------------------------------------------------------------------------

inline constexpr int32_t kNewSizeMin = 1;
inline constexpr int32_t kNewSizeMax = 32000;
// The new-image dialog's estimate: width × height × 3 / 1024 followed by " KByte".
std::string NewSizeText(int32_t width, int32_t height);
// What a typed size edit gives its up-down: nothing for an empty text, 1 for text that is not an
// integer, otherwise the number kept within 1 to 32000.
std::optional<int32_t> NewSizeFromEdit(const std::string& text);

// ---- Save --------------------------------------------------------------------------------------

// The save-file dialog's filter and the default extension of each filter item (counted from 1).
inline constexpr const char* kSaveFilterText =
    "Windows Bitmap (*.bmp)|*.bmp|JPEG File (*.jpg)|*.jpg|PNG File (*.png)|*.png|GIF File (*.gif)|*.gif";
std::string SaveDefaultExt(int32_t filterIndex);

// What Save and Save As do for a path, by its lower-cased extension: ".bmp" writes a bitmap,
// ".jpg", ".png" and ".gif" open their options dialog, anything else (".jpeg", ".dib", none) does
// nothing at all.
enum class SaveWriter { None, Bitmap, Jpeg, Png, Gif };
SaveWriter SaveWriterFor(const std::string& path);

// Where Save As starts: the folder of the save path and that path without its extension.
struct SaveAsStart {
  std::string folder;
  std::string fileName;
};
SaveAsStart SaveAsStartFor(const std::string& savePath);

// ---- The save options dialogs ---------------------------------------------------------------

// The temporary preview files of the GIF and JPEG dialogs.
inline constexpr const char* kPreviewBmpName = "fileBmp.bmp";
inline constexpr const char* kPreviewJpgName = "fileJpg.jpg";
inline constexpr const char* kPreviewGifName = "fileGif.gif";

// A private folder for one dialog's preview files, made under the system's temporary folder when
// the object is made and removed with everything in it when the object goes (also when the
// dialog fails). Path() is "" when no folder could be made; File() then names nothing usable
// and writing there fails.
class PreviewFolder {
 public:
  PreviewFolder();
  ~PreviewFolder();
  PreviewFolder(const PreviewFolder&) = delete;
  PreviewFolder& operator=(const PreviewFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const char* name) const;
  // Deletes one file of the folder when it exists.
  void Remove(const char* name) const;

 private:
  std::string path_;
};

// "圧縮処理前 [サイズ : <size> byte]" and "圧縮処理後 [サイズ : <size> byte]".
std::string BeforeSizeCaption(int64_t size);
std::string AfterSizeCaption(int64_t size);
// The download-time estimate of a preview of `size` bytes at the line-speed item `speedIndex`.
std::string DownloadEstimateText(int64_t size, int32_t speedIndex);
// A number typed into an edit box: the integer, or `fallback` when the text is not one.
int32_t IntFromText(const std::string& text, int32_t fallback);
// The GIF writer's options from the dialog's state: the dither method, and the transparent point
// from the two edit boxes (0 for text that is not an integer) when a transparent colour is used.
GifWriteOptions GifOptionsFor(int32_t ditherIndex, int32_t useTransparent, const std::string& xText,
                              const std::string& yText);

}  // namespace kavrin
