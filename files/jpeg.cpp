// JPEG files through libjpeg (IJG interface of libjpeg-turbo): decoding with the slow-integer DCT and
// fancy upsampling straight into B, G, R rows, and sequential encoding at a chosen quality.
// libjpeg reports errors through a callback; ours jumps back to the calling function, which holds no
// C++ object that the jump could skip.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

#include "files/file_limits.h"
#include "files/image_files.h"

namespace kavrin {
namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr c) {
  auto* e = reinterpret_cast<ErrorManager*>(c->err);
  (*c->err->format_message)(c, e->message);
  std::longjmp(e->jump, 1);
}

// Warnings are ignored, except the one that says the data ended early: a cut-off file is an error.
void EmitMessage(j_common_ptr c, int level) {
  if (level < 0 && c->err->msg_code == JWRN_JPEG_EOF) ErrorExit(c);
}

void SetupErrors(ErrorManager& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.emit_message = EmitMessage;
  err.message[0] = '\0';
}

struct DecompressGuard {
  jpeg_decompress_struct* c;
  ~DecompressGuard() { jpeg_destroy_decompress(c); }
};
struct CompressGuard {
  jpeg_compress_struct* c;
  ~CompressGuard() { jpeg_destroy_compress(c); }
};

// Returns an empty string on success, else the library's message. out and cmyk live in the caller.
std::string DecodeInto(const uint8_t* data, size_t size, Bitmap& out, std::vector<uint8_t>& cmyk) {
  jpeg_decompress_struct c;
  ErrorManager err;
  std::memset(&c, 0, sizeof c);
  SetupErrors(err);
  c.err = &err.pub;
  DecompressGuard guard{&c};  // destroying a struct that was never created does nothing
  if (setjmp(err.jump)) return err.message[0] ? err.message : "JPEG error";
  jpeg_create_decompress(&c);
  jpeg_mem_src(&c, data, static_cast<unsigned long>(size));
  jpeg_read_header(&c, TRUE);
  // Huffman coding spends at least one bit on every 8 × 8 block, so a header that claims far more
  // pixels than its file can hold is a lie. Arithmetic coding has no such floor (a flat 4096 × 4096
  // picture is 126 bytes): there the picture-size limit, libjpeg's memory limit and its end-of-data
  // error bound what a hostile header can cost.
  const int64_t pixels = static_cast<int64_t>(c.image_width) * c.image_height;
  if (c.arith_code ? pixels > Bitmap::MaxPixels : !PlausiblePixels(pixels, size, kJpegPixelsPerByte))
    throw ImageFileError(ImageFileErrorKind::TooLarge, "JPEG: picture too large");
  const bool is_cmyk = c.jpeg_color_space == JCS_CMYK || c.jpeg_color_space == JCS_YCCK;
  c.out_color_space = is_cmyk ? JCS_CMYK : JCS_EXT_BGR;
  c.dct_method = JDCT_ISLOW;
  c.do_fancy_upsampling = TRUE;
  c.do_block_smoothing = TRUE;
  c.mem->max_memory_to_use = 1536L * 1024 * 1024;
  jpeg_start_decompress(&c);
  const int32_t w = static_cast<int32_t>(c.output_width), h = static_cast<int32_t>(c.output_height);
  out.SetSizeForOverwrite(w, h);  // every row is written below (a failed decode throws it away)
  if (is_cmyk) cmyk.resize(static_cast<size_t>(w) * 4);
  const bool inverted = c.saw_Adobe_marker;  // Adobe writes CMYK inverted (255 = no ink)
  while (c.output_scanline < c.output_height) {
    const int32_t y = static_cast<int32_t>(c.output_scanline);
    if (!is_cmyk) {
      JSAMPROW row = out.ScanLine(y);
      jpeg_read_scanlines(&c, &row, 1);
      continue;
    }
    JSAMPROW row = cmyk.data();
    jpeg_read_scanlines(&c, &row, 1);
    uint8_t* o = out.ScanLine(y);
    const uint8_t* s = cmyk.data();
    for (int32_t x = 0; x < w; ++x, o += 3, s += 4) {
      const int32_t k = inverted ? s[3] : 255 - s[3];
      for (int i = 0; i < 3; ++i) {
        const int32_t v = inverted ? s[2 - i] : 255 - s[2 - i];
        o[i] = static_cast<uint8_t>(v * k / 255);
      }
    }
  }
  jpeg_finish_decompress(&c);
  return "";
}

std::string EncodeInto(const Bitmap& image, int32_t quality, unsigned char*& buf, unsigned long& len) {
  jpeg_compress_struct c;
  ErrorManager err;
  std::memset(&c, 0, sizeof c);
  SetupErrors(err);
  c.err = &err.pub;
  CompressGuard guard{&c};
  if (setjmp(err.jump)) return err.message[0] ? err.message : "JPEG error";
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &buf, &len);
  c.image_width = static_cast<JDIMENSION>(image.Width());
  c.image_height = static_cast<JDIMENSION>(image.Height());
  c.input_components = 3;
  c.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  c.dct_method = JDCT_ISLOW;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(image.ScanLine(static_cast<int32_t>(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  return "";
}

}  // namespace

Bitmap DecodeJpeg(const uint8_t* data, size_t size) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) throw ImageFileError(ImageFileErrorKind::Broken, "JPEG: not a JPEG file");
  Bitmap out;
  std::vector<uint8_t> cmyk;
  const std::string msg = DecodeInto(data, size, out, cmyk);
  if (!msg.empty()) throw ImageFileError(ImageFileErrorKind::Broken, "JPEG: " + msg);
  return out;
}

std::vector<uint8_t> EncodeJpeg(const Bitmap& image, int32_t quality) {
  if (image.Empty()) throw ImageFileError(ImageFileErrorKind::Invalid, "JPEG: empty picture");
  if (image.Width() > JPEG_MAX_DIMENSION || image.Height() > JPEG_MAX_DIMENSION)
    throw ImageFileError(ImageFileErrorKind::TooLarge, "JPEG: picture too large for the format");
  quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
  unsigned char* buf = nullptr;
  unsigned long len = 0;
  const std::string msg = EncodeInto(image, quality, buf, len);
  std::vector<uint8_t> out;
  if (msg.empty() && buf) out.assign(buf, buf + len);
  std::free(buf);
  if (!msg.empty()) throw ImageFileError(ImageFileErrorKind::Write, "JPEG: " + msg);
  return out;
}

void WriteJpegFile(const std::string& path, const Bitmap& image, int32_t quality) {
  WriteFileAtomic(path, EncodeJpeg(image, quality));
}

}  // namespace kavrin
