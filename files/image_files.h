// Picture files: readers chosen by extension (BMP/DIB, JPEG, PNG, GIF), the writers of the save
// commands (24-bit BMP, JPEG, PNG with the mask as alpha, GIF with our own colour reduction) and the
// mask files (*.msk).
//
// Every reader works on the bytes of the whole file, checks each size, offset and palette index before
// it uses it, and returns a fresh picture; a broken, truncated or hostile file throws ImageFileError and
// touches nothing. Every writer encodes to memory first and then replaces the target through
// WriteFileAtomic (below), so a failed save leaves the old file whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/bitmap.h"
#include "base/progress.h"

namespace kavrin {

// Messages the user sees (titles: "警告" for the missing file, "メッセージ" for the rest).
inline constexpr const char* kMsgFileMissing = "指定したファイルはありません。";
inline constexpr const char* kMsgReadError = "エラーが発生しました !";
inline constexpr const char* kMsgPluginReadError = "このファイルは、読み込む事が出来ませんでした。";

enum class ImageFileErrorKind {
  Missing,   // no file at the path
  NoReader,  // the extension has no built-in reader (the plug-in step decides)
  Broken,    // unreadable, damaged, truncated or unsupported contents
  TooLarge,  // sizes beyond what the program accepts
  Write,     // the target could not be written (nothing was replaced)
  Invalid,   // nothing to write (empty picture, mask of another size)
};

class ImageFileError : public std::runtime_error {
 public:
  // path: the file the caller named (never a temporary name); sys_error: the errno of the failing
  // system call, 0 when no call failed.
  ImageFileError(ImageFileErrorKind kind, const std::string& detail, std::string path = {}, int sys_error = 0)
      : std::runtime_error(detail), kind_(kind), path_(std::move(path)), sys_error_(sys_error) {}
  ImageFileErrorKind Kind() const { return kind_; }
  const std::string& Path() const { return path_; }
  int SystemError() const { return sys_error_; }
  // The text the user is shown for a failed read (a failed save: SaveFailureMessage).
  const char* UserMessage() const {
    return kind_ == ImageFileErrorKind::Missing ? kMsgFileMissing : kMsgReadError;
  }

 private:
  ImageFileErrorKind kind_;
  std::string path_;
  int sys_error_;
};

// The one message of a failed save, whatever the format or the dialog: names the file the user chose
// and the reason, in Japanese ("「<path>」を保存できませんでした。" and the reason on a second line).
// The reason is the system's for a failed system call (SystemErrorText), else one by the error's kind.
std::string SaveFailureMessage(const std::string& chosen_path, const std::exception& e);
// The system's reason for an errno value in Japanese; the C library's text for one not in the table.
std::string SystemErrorText(int err);

// ---- Extensions ------------------------------------------------------------------------------

// The text from the last dot of the file name (not of a folder) to its end, dot included, in ASCII
// lower case; "" when the name has no dot.
std::string LowerExtension(const std::string& path);

enum class ImageFormat { None, Bmp, Jpeg, Png, Gif };

// Built-in reader of a path: ".bmp"/".dib" Bmp, ".jpg" Jpeg, ".png" Png, ".gif" Gif; anything else
// None (handed to the plug-ins, so ".jpeg" is not read here).
ImageFormat ReaderForPath(const std::string& path);
// Writer of the save commands: ".bmp" Bmp, ".jpg"/".jpeg"/".jpe" Jpeg, ".png" Png, ".gif" Gif;
// anything else None (the caller warns and writes nothing).
ImageFormat WriterForPath(const std::string& path);
// Format recognised from the first bytes of a file (None when unknown).
ImageFormat SniffFormat(const uint8_t* data, size_t size);

// ---- Reading ---------------------------------------------------------------------------------

// A picture as read: image and mask of the same size; the mask's blue byte is the level and
// 255 everywhere means no mask. Both are written grey (B = G = R).
struct LoadedImage {
  Bitmap image;
  Bitmap mask;
};

// Upper bound on the size of a file the readers load into memory.
inline constexpr int64_t kMaxImageFileBytes = int64_t{1} << 30;

// The bytes of a file. Throws ImageFileError (Missing when there is no file, Broken when it cannot be
// read, TooLarge past kMaxImageFileBytes).
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// Reads a picture file with the reader its extension names (ReaderForPath). Throws ImageFileError:
// Missing, NoReader for an extension without a built-in reader, Broken/TooLarge for a bad file.
// window_rgb (0x00RRGGBB) is the colour behind a transparent GIF that has no global colour table.
LoadedImage ReadImageFile(const std::string& path, uint32_t window_rgb = 0xFFFFFF);
// The same on bytes already in memory, with the format given.
LoadedImage DecodeImage(ImageFormat format, const uint8_t* data, size_t size, uint32_t window_rgb = 0xFFFFFF);

// Windows bitmap file ("BM" header): 1/4/8/16/24/32 bits, RLE4/RLE8, bit fields, OS/2 and
// V4/V5 headers, bottom-up and top-down rows. Colour only: a fourth byte or alpha is dropped.
Bitmap DecodeBmp(const uint8_t* data, size_t size);
// A packed device-independent bitmap (information header, colour table, pixels; no file header),
// as the clipboard holds it.
Bitmap DecodePackedDib(const uint8_t* data, size_t size);
// JPEG through libjpeg: slow-integer DCT, fancy upsampling, 24-bit output (grey as three equal
// channels, CMYK converted). A file cut short is an error.
Bitmap DecodeJpeg(const uint8_t* data, size_t size);
// PNG through libpng: colours as stored (alpha ignored, 16-bit samples keep their high byte) and the
// mask from the transparency: none 255; alpha (grey+alpha, RGBA, palette with partial alpha)
// 255 − alpha; one transparent colour 255 on the pixels of that colour and 0 elsewhere.
LoadedImage DecodePng(const uint8_t* data, size_t size);
// First frame of a GIF on a picture of the logical screen's size filled with the background colour
// (that of the background index in the global table, else window_rgb); transparent pixels keep it.
Bitmap DecodeGif(const uint8_t* data, size_t size, uint32_t window_rgb = 0xFFFFFF);

// ---- Writing ---------------------------------------------------------------------------------

// The one routine through which the program replaces a file (pictures, masks, settings files):
//  1. A symbolic link at path is followed (link to link, relative or absolute) to the file it names;
//     that file is replaced and the link stays as it is. A folder there is refused (EISDIR), as is
//     any other thing that is not a plain file (EINVAL), and so is a file the process may not write
//     (EACCES), although its folder would let it be replaced.
//  2. The bytes go to a new file in the real file's folder. Where the file system offers it, that file
//     has no name (O_TMPFILE) until it is complete, so a process killed while writing leaves nothing
//     behind. Elsewhere it is ".kvXXXXXX" (six random letters and digits), so the temporary name never
//     grows with the target's. A file that replaces an existing one gets its permission bits, and its
//     owner and group where the process may set them, before any byte is written; a new file gets
//     0666 under the user's umask.
//  3. The file is flushed to disk (fsync). A nameless file that makes a new target is linked straight
//     to the target's name; one that replaces a file gets a ".kvXXXXXX" name just before the rename,
//     so only a kill between those two calls can leave it. The file is renamed over the target; then
//     the folder is flushed (best effort: the save has already happened when that fails).
// On any failure the old file is untouched, the temporary file is removed and ImageFileError(Write)
// is thrown, naming path (not the temporary name) with the errno of the failing call.
void WriteFileAtomic(const std::string& path, const uint8_t* data, size_t size);
inline void WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteFileAtomic(path, bytes.data(), bytes.size());
}

// For tests only (the program never sets them): WriteFileAtomic calls step as each of these begins,
// on the thread that saves, and with named_only takes the ".kvXXXXXX" way even where nameless files
// work. Linking is reached only by a nameless file; Renaming only when a rename follows.
enum class AtomicWriteStep { Opened, HalfWritten, Flushed, Linking, Renaming };
void SetAtomicWriteTestHooks(void (*step)(AtomicWriteStep), bool named_only);

// 24-bit uncompressed Windows bitmap: 14-byte file header, 40-byte information header, no colour
// table, rows bottom-up padded to 4 bytes. Throws ImageFileError(Invalid) for an empty picture.
std::vector<uint8_t> EncodeBmp(const Bitmap& image);
// The same bytes piece by piece in file order (the headers, then each row from the bottom up with
// its padding), each handed to put(data, size): a caller that only writes them out needs no copy
// of the whole file. Throws as EncodeBmp, before the first piece.
void StreamBmp(const Bitmap& image, const std::function<void(const uint8_t* data, size_t size)>& put);
// Size in bytes of EncodeBmp's result for a picture of width × height.
int64_t BmpFileSize(int32_t width, int32_t height);
void WriteBmpFile(const std::string& path, const Bitmap& image);

// Baseline (sequential) JPEG at quality 1..100 (values outside are clamped), slow-integer DCT.
std::vector<uint8_t> EncodeJpeg(const Bitmap& image, int32_t quality);
void WriteJpegFile(const std::string& path, const Bitmap& image, int32_t quality);

struct PngWriteOptions {
  int32_t level = 9;       // zlib compression level 0..9 (PngCompressionLevel of the "pngCompress" key)
  bool interlace = false;  // Adam7
};
// 8-bit truecolour; with a mask (same size as the image, else ImageFileError(Invalid)) truecolour with
// alpha = 255 − the mask's blue byte. The rows are filtered as libpng filters them and compressed
// on all cores; the file is the same at any number of threads. The sink, when given, hears
// (stretches, stretches done) from the calling thread while the picture is compressed.
std::vector<uint8_t> EncodePng(const Bitmap& image, const Bitmap* mask, const PngWriteOptions& opt,
                               ProgressSink* sink = nullptr);
void WritePngFile(const std::string& path, const Bitmap& image, const Bitmap* mask, const PngWriteOptions& opt,
                  ProgressSink* sink = nullptr);

// GIF choices of the save dialog.
enum GifDither : int32_t {
  gdNearest = 0,
  gdFloydSteinberg = 1,
  gdStucki = 2,
  gdSierra = 3,
  gdJaJuNI = 4,
  gdSteveArche = 5,
  gdBurkes = 6,
};
struct GifWriteOptions {
  int32_t dither = gdStucki;     // 0..6; any other value reduces by nearest colour
  bool transparent = false;      // write a transparent colour
  int32_t trans_x = 0, trans_y = 0;  // the pixel whose palette entry becomes transparent (clamped into the picture)
};
// A picture reduced to at most 256 colours: one palette index per pixel, rows top-down.
struct IndexedImage {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB, 1..256 entries
  std::vector<uint8_t> index;     // width × height
};
// Colour reduction: a picture of at most 256 colours keeps them exactly (no dithering is needed);
// otherwise a palette of 256 colours is chosen by variance-splitting median cut and the picture is
// mapped onto it with the chosen error diffusion.
IndexedImage QuantizeForGif(const Bitmap& image, int32_t dither);
// Maps a picture onto a given palette (1..256 entries, 0x00RRGGBB) with a dither method.
IndexedImage DitherToPalette(const Bitmap& image, const std::vector<uint32_t>& palette, int32_t dither);
// The reduced picture as 24 bits (what the GIF shows).
Bitmap IndexedToBitmap(const IndexedImage& img);
std::vector<uint8_t> EncodeGif(const Bitmap& image, const GifWriteOptions& opt);
std::vector<uint8_t> EncodeIndexedGif(const IndexedImage& img, int32_t transparent_index);  // −1 = none
void WriteGifFile(const std::string& path, const Bitmap& image, const GifWriteOptions& opt);

// ---- Mask files (*.msk) ----------------------------------------------------------------------

// A mask file is a 24-bit uncompressed bitmap of the mask; its pixels are written as they are.
void WriteMaskFile(const std::string& path, const Bitmap& mask);
// Any bitmap file the BMP reader reads; the picture's three bytes are taken over as they are.
Bitmap ReadMaskFile(const std::string& path);

}  // namespace kavrin
