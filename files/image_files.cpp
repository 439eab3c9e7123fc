// Shared parts of the picture files: extensions, whole-file reading, the reader dispatch and the
// mask files (the replacement of a target file: atomic_write.cpp).
#include "files/image_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace kavrin {

// Only a dot after the last slash counts: for "dir.v2/photo" the dot at 3 lies before name_start
// 7, so the result is "", while "a/Photo.JPG" gives ".jpg". Only ASCII A–Z are lowered; other
// bytes pass through unchanged.
std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot < name_start) return "";
  std::string ext = path.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

// The read and write lists differ: ".jpeg" and ".jpe" give None here, though WriterForPath maps
// them to Jpeg, and ".dib" is read but not written.
ImageFormat ReaderForPath(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (ext == ".bmp" || ext == ".dib") return ImageFormat::Bmp;
  if (ext == ".jpg") return ImageFormat::Jpeg;
  if (ext == ".png") return ImageFormat::Png;
  if (ext == ".gif") return ImageFormat::Gif;
  return ImageFormat::None;
}

ImageFormat WriterForPath(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (ext == ".bmp") return ImageFormat::Bmp;
  if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe") return ImageFormat::Jpeg;
  if (ext == ".png") return ImageFormat::Png;
  if (ext == ".gif") return ImageFormat::Gif;
  return ImageFormat::None;
}

// Each test checks size before reading bytes, so a buffer shorter than a signature yields None
// without reading past its end.
ImageFormat SniffFormat(const uint8_t* data, size_t size) {
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return ImageFormat::Bmp;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
  if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return ImageFormat::Png;
  if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
    return ImageFormat::Gif;
  return ImageFormat::None;
}

// The stat comes first so that a missing path or a folder is Missing rather than Broken. The size
// check and read sit inside the try so the handle is closed on every throw; a file that shrinks
// after the stat reads short and is Broken.
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    throw ImageFileError(ImageFileErrorKind::Missing, "no file: " + path);
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw ImageFileError(ImageFileErrorKind::Broken, "cannot open: " + path);
  std::vector<uint8_t> bytes;
  try {
    if (st.st_size > kMaxImageFileBytes) throw ImageFileError(ImageFileErrorKind::TooLarge, "file too large: " + path);
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
    if (got != bytes.size() || std::ferror(f)) throw ImageFileError(ImageFileErrorKind::Broken, "cannot read: " + path);
  } catch (...) {
    std::fclose(f);
    throw;
  }
  std::fclose(f);
  return bytes;
}

// PNG returns at once because DecodePng builds its own mask; every other format gets a mask of the
// image's size filled with 255, meaning no mask. Allocation failures in the decoders become
// TooLarge; their own ImageFileErrors pass through.
LoadedImage DecodeImage(ImageFormat format, const uint8_t* data, size_t size, uint32_t window_rgb) {
  LoadedImage out;
  try {
    switch (format) {
      case ImageFormat::Bmp: out.image = DecodeBmp(data, size); break;
      case ImageFormat::Jpeg: out.image = DecodeJpeg(data, size); break;
      case ImageFormat::Png: return DecodePng(data, size);
      case ImageFormat::Gif: out.image = DecodeGif(data, size, window_rgb); break;
      case ImageFormat::None: throw ImageFileError(ImageFileErrorKind::NoReader, "no built-in reader");
    }
    out.mask.SetSize(out.image.Width(), out.image.Height(), 255, 255, 255);
  } catch (const std::length_error&) {
    throw ImageFileError(ImageFileErrorKind::TooLarge, "picture too large");
  } catch (const std::bad_alloc&) {
    throw ImageFileError(ImageFileErrorKind::TooLarge, "out of memory");
  }
  return out;
}

// Existence is checked before the extension, so a missing ".xyz" is Missing, not NoReader. The
// format comes from the name alone: a PNG named ".bmp" goes to the BMP reader.
LoadedImage ReadImageFile(const std::string& path, uint32_t window_rgb) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    throw ImageFileError(ImageFileErrorKind::Missing, "no file: " + path);
  const ImageFormat format = ReaderForPath(path);
  if (format == ImageFormat::None) throw ImageFileError(ImageFileErrorKind::NoReader, "no built-in reader: " + path);
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  return DecodeImage(format, bytes.data(), bytes.size(), window_rgb);
}

void WriteMaskFile(const std::string& path, const Bitmap& mask) { WriteBmpFile(path, mask); }

// There is no extension check: any file the BMP reader accepts serves as a mask, with allocation
// failures mapped as in DecodeImage.
Bitmap ReadMaskFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  try {
    return DecodeBmp(bytes.data(), bytes.size());
  } catch (const std::length_error&) {
    throw ImageFileError(ImageFileErrorKind::TooLarge, "picture too large");
  } catch (const std::bad_alloc&) {
    throw ImageFileError(ImageFileErrorKind::TooLarge, "out of memory");
  }
}

}  // namespace kavrin
