// PNG files through libpng: reading with the transparency → mask rules, writing truecolour with the
// mask as alpha (alpha = 255 − mask level), a chosen compression level and Adam7 interlace.
// libpng reports errors by a long jump back to the function that set it up; those functions keep
// every C++ object they need in their caller and create the library structs before the jump point.
#include <png.h>

#include <algorithm>
#include <cstring>

#include "files/file_limits.h"
#include "files/image_files.h"

namespace kavrin {
namespace {

struct Message {
  char text[160] = {0};
};

void ErrorFn(png_structp p, png_const_charp msg) {
  auto* m = static_cast<Message*>(png_get_error_ptr(p));
  if (m) {
    std::strncpy(m->text, msg ? msg : "PNG error", sizeof m->text - 1);
    m->text[sizeof m->text - 1] = '\0';
  }
  png_longjmp(p, 1);
}
void WarnFn(png_structp, png_const_charp) {}

struct ReadSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};
void ReadFn(png_structp p, png_bytep out, size_t n) {
  auto* s = static_cast<ReadSource*>(png_get_io_ptr(p));
  if (s->size - s->pos < n) png_error(p, "file cut short");
  std::memcpy(out, s->data + s->pos, n);
  s->pos += n;
}

void WriteFn(png_structp p, png_bytep in, size_t n) {
  auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
  v->insert(v->end(), in, in + n);
}
void FlushFn(png_structp) {}

struct ReadGuard {
  png_structp p;
  png_infop i;
  ~ReadGuard() { png_destroy_read_struct(&p, i ? &i : nullptr, nullptr); }
};
struct WriteGuard {
  png_structp p;
  png_infop i;
  ~WriteGuard() { png_destroy_write_struct(&p, i ? &i : nullptr); }
};

enum class Transparency { None, OneColour, Alpha };

// Everything the row conversion needs, filled after the header is read.
struct PngLayout {
  int32_t width = 0, height = 0;
  int color_type = 0;
  bool interlaced = false;
  size_t rowbytes = 0;
  Transparency trans = Transparency::None;
  int32_t trans_rgb[3] = {-1, -1, -1};  // transparent colour R, G, B (values > 255 never match)
  uint8_t pal[256][3] = {};            // R, G, B; indexes beyond the palette are black
  uint8_t pal_alpha[256];
};

void ConvertRow(const PngLayout& L, const uint8_t* s, uint8_t* img, uint8_t* msk) {
  const int32_t w = L.width;
  switch (L.color_type) {
    case PNG_COLOR_TYPE_GRAY:
      for (int32_t x = 0; x < w; ++x) img[3 * x] = img[3 * x + 1] = img[3 * x + 2] = s[x];
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      for (int32_t x = 0; x < w; ++x) {
        img[3 * x] = img[3 * x + 1] = img[3 * x + 2] = s[2 * x];
        msk[3 * x] = msk[3 * x + 1] = msk[3 * x + 2] = static_cast<uint8_t>(255 - s[2 * x + 1]);
      }
      return;
    case PNG_COLOR_TYPE_RGB:
      for (int32_t x = 0; x < w; ++x) {
        img[3 * x] = s[3 * x + 2];
        img[3 * x + 1] = s[3 * x + 1];
        img[3 * x + 2] = s[3 * x];
      }
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      for (int32_t x = 0; x < w; ++x) {
        img[3 * x] = s[4 * x + 2];
        img[3 * x + 1] = s[4 * x + 1];
        img[3 * x + 2] = s[4 * x];
        msk[3 * x] = msk[3 * x + 1] = msk[3 * x + 2] = static_cast<uint8_t>(255 - s[4 * x + 3]);
      }
      return;
    case PNG_COLOR_TYPE_PALETTE:
      if (L.trans == Transparency::Alpha) {
        // A palette with several see-through entries has no alpha rows to copy the colours back
        // from: each pixel is its entry's colour laid over black (c × alpha / 255), and the mask
        // is 255 minus the entry's alpha.
        for (int32_t x = 0; x < w; ++x) {
          const uint8_t* c = L.pal[s[x]];
          const int32_t a = L.pal_alpha[s[x]];
          img[3 * x] = static_cast<uint8_t>(c[2] * a / 255);
          img[3 * x + 1] = static_cast<uint8_t>(c[1] * a / 255);
          img[3 * x + 2] = static_cast<uint8_t>(c[0] * a / 255);
          msk[3 * x] = msk[3 * x + 1] = msk[3 * x + 2] = static_cast<uint8_t>(255 - a);
        }
        return;
      }
      for (int32_t x = 0; x < w; ++x) {
        const uint8_t* c = L.pal[s[x]];
        img[3 * x] = c[2];
        img[3 * x + 1] = c[1];
        img[3 * x + 2] = c[0];
      }
      break;
  }
  if (L.trans == Transparency::OneColour) {
    for (int32_t x = 0; x < w; ++x) {
      const bool hit = img[3 * x + 2] == L.trans_rgb[0] && img[3 * x + 1] == L.trans_rgb[1] && img[3 * x] == L.trans_rgb[2];
      msk[3 * x] = msk[3 * x + 1] = msk[3 * x + 2] = hit ? 255 : 0;
    }
  }
  // Transparency::None: the mask was created filled with 255.
}

// Returns false with m.text set when libpng fails. out, layout and buf belong to the caller.
bool DecodeInto(ReadSource& src, Message& m, LoadedImage& out, PngLayout& L, std::vector<uint8_t>& buf,
                std::vector<png_bytep>& rows) {
  png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m, ErrorFn, WarnFn);
  if (!p) throw ImageFileError(ImageFileErrorKind::TooLarge, "PNG: out of memory");
  png_infop info = png_create_info_struct(p);
  ReadGuard guard{p, info};
  if (!info) throw ImageFileError(ImageFileErrorKind::TooLarge, "PNG: out of memory");
  if (setjmp(png_jmpbuf(p))) return false;
  png_set_read_fn(p, &src, ReadFn);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // A fuzzer's mutations would almost all stop at the checksums; let them reach the decoder.
  png_set_crc_action(p, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#if defined(PNG_IGNORE_ADLER32) && defined(PNG_SET_OPTION_SUPPORTED)
  png_set_option(p, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
#endif
  png_set_user_limits(p, 0x7fffffff, 0x7fffffff);
  png_read_info(p, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, ct = 0, interlace = 0;
  png_get_IHDR(p, info, &w, &h, &depth, &ct, &interlace, nullptr, nullptr);
  const int32_t bitsPerPixel = depth * png_get_channels(p, info);
  if (w > 0x7fffffff || h > 0x7fffffff || !PlausiblePngRows(w, h, bitsPerPixel, src.size))
    throw ImageFileError(ImageFileErrorKind::TooLarge, "PNG: picture too large");
  // A smaller picture whose rows the file cannot hold is cut short: it fails as libpng would once
  // the data runs out, without first making the whole picture.
  if (!PngRowsFit(w, h, bitsPerPixel, src.size))
    throw ImageFileError(ImageFileErrorKind::Broken, "PNG: Not enough image data");
  L.width = static_cast<int32_t>(w);
  L.height = static_cast<int32_t>(h);
  L.color_type = ct;
  L.interlaced = interlace != PNG_INTERLACE_NONE;

  png_bytep t_alpha = nullptr;
  int t_count = 0;
  png_color_16p t_color = nullptr;
  const bool has_trns = png_get_valid(p, info, PNG_INFO_tRNS) && png_get_tRNS(p, info, &t_alpha, &t_count, &t_color);
  std::fill(std::begin(L.pal_alpha), std::end(L.pal_alpha), 255);
  if (ct == PNG_COLOR_TYPE_PALETTE) {
    png_colorp plte = nullptr;
    int n = 0;
    if (png_get_PLTE(p, info, &plte, &n) && plte)
      for (int i = 0; i < n && i < 256; ++i) {
        L.pal[i][0] = plte[i].red;
        L.pal[i][1] = plte[i].green;
        L.pal[i][2] = plte[i].blue;
      }
    if (has_trns && t_alpha) {
      for (int i = 0; i < t_count && i < 256; ++i) L.pal_alpha[i] = t_alpha[i];
      int below = 0, single = -1, first_zero = -1;
      for (int i = 0; i < t_count && i < 256; ++i)
        if (t_alpha[i] < 255) {
          ++below;
          if (single < 0) single = i;
          if (first_zero < 0 && t_alpha[i] == 0) first_zero = i;
        }
      if (below == 1) {
        const int e = first_zero >= 0 ? first_zero : single;
        L.trans = Transparency::OneColour;
        for (int k = 0; k < 3; ++k) L.trans_rgb[k] = L.pal[e][k];
      } else {
        L.trans = Transparency::Alpha;
      }
    }
  } else if (ct == PNG_COLOR_TYPE_GRAY_ALPHA || ct == PNG_COLOR_TYPE_RGB_ALPHA) {
    L.trans = Transparency::Alpha;
  } else if (has_trns && t_color) {
    L.trans = Transparency::OneColour;
    // The transparent colour as the decoded 8-bit pixels show it.
    auto scale = [depth](int32_t v) -> int32_t {
      if (depth == 16) return v / 256;
      const int32_t max = (1 << depth) - 1;
      return v > max ? 256 : v * 255 / max;
    };
    if (ct == PNG_COLOR_TYPE_GRAY) {
      L.trans_rgb[0] = L.trans_rgb[1] = L.trans_rgb[2] = scale(t_color->gray);
    } else {
      L.trans_rgb[0] = scale(t_color->red);
      L.trans_rgb[1] = scale(t_color->green);
      L.trans_rgb[2] = scale(t_color->blue);
    }
  }

  if (depth == 16) png_set_strip_16(p);
  if (depth < 8) {
    if (ct == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(p);
    else png_set_packing(p);
  }
  if (L.interlaced) png_set_interlace_handling(p);
  png_read_update_info(p, info);
  L.rowbytes = png_get_rowbytes(p, info);
  const size_t channels = ct == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : ct == PNG_COLOR_TYPE_RGB ? 3 : ct == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
  if (L.rowbytes < channels * w) png_error(p, "unexpected row layout");

  out.image.SetSize(L.width, L.height);
  out.mask.SetSize(L.width, L.height, 255, 255, 255);
  if (L.interlaced) {
    buf.resize(L.rowbytes * h);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = buf.data() + L.rowbytes * y;
    png_read_image(p, rows.data());
    for (int32_t y = 0; y < L.height; ++y)
      ConvertRow(L, rows[static_cast<size_t>(y)], out.image.ScanLine(y), out.mask.ScanLine(y));
  } else {
    buf.resize(L.rowbytes);
    for (int32_t y = 0; y < L.height; ++y) {
      png_read_row(p, buf.data(), nullptr);
      ConvertRow(L, buf.data(), out.image.ScanLine(y), out.mask.ScanLine(y));
    }
  }
  png_read_end(p, nullptr);
  return true;
}

bool EncodeInto(const Bitmap& image, bool alpha, const PngWriteOptions& opt, Message& m, std::vector<uint8_t>& out,
                std::vector<png_bytep>& rows) {
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, &m, ErrorFn, WarnFn);
  if (!p) throw ImageFileError(ImageFileErrorKind::Write, "PNG: out of memory");
  png_infop info = png_create_info_struct(p);
  WriteGuard guard{p, info};
  if (!info) throw ImageFileError(ImageFileErrorKind::Write, "PNG: out of memory");
  if (setjmp(png_jmpbuf(p))) return false;
  png_set_write_fn(p, &out, WriteFn, FlushFn);
  png_set_user_limits(p, 0x7fffffff, 0x7fffffff);
  png_set_IHDR(p, info, static_cast<png_uint_32>(image.Width()), static_cast<png_uint_32>(image.Height()), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               opt.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(p, std::clamp(opt.level, 0, 9));
  png_write_info(p, info);
  png_set_bgr(p);
  png_write_image(p, rows.data());
  png_write_end(p, info);
  return true;
}

}  // namespace

LoadedImage DecodePng(const uint8_t* data, size_t size) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) throw ImageFileError(ImageFileErrorKind::Broken, "PNG: not a PNG file");
  ReadSource src{data, size, 0};
  Message m;
  LoadedImage out;
  PngLayout layout;
  std::vector<uint8_t> buf;
  std::vector<png_bytep> rows;
  if (!DecodeInto(src, m, out, layout, buf, rows))
    throw ImageFileError(ImageFileErrorKind::Broken, std::string("PNG: ") + m.text);
  return out;
}

std::vector<uint8_t> EncodePng(const Bitmap& image, const Bitmap* mask, const PngWriteOptions& opt) {
  if (image.Empty()) throw ImageFileError(ImageFileErrorKind::Invalid, "PNG: empty picture");
  if (mask && (mask->Width() != image.Width() || mask->Height() != image.Height()))
    throw ImageFileError(ImageFileErrorKind::Invalid, "PNG: mask and picture differ in size");
  const int32_t w = image.Width(), h = image.Height();
  // Rows as libpng takes them: B, G, R (and A); libpng swaps to R, G, B while writing.
  std::vector<uint8_t> bgra;
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  if (mask) {
    bgra.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* s = image.ScanLine(y);
      const uint8_t* k = mask->ScanLine(y);
      uint8_t* o = bgra.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
      rows[static_cast<size_t>(y)] = o;
      for (int32_t x = 0; x < w; ++x, s += 3, k += 3, o += 4) {
        o[0] = s[0];
        o[1] = s[1];
        o[2] = s[2];
        o[3] = static_cast<uint8_t>(255 - k[0]);
      }
    }
  } else {
    // libpng copies each row before transforming it, so the picture's own rows are never changed.
    for (int32_t y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = const_cast<uint8_t*>(image.ScanLine(y));
  }
  Message m;
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h) / 2 + 1024);
  if (!EncodeInto(image, mask != nullptr, opt, m, out, rows))
    throw ImageFileError(ImageFileErrorKind::Write, std::string("PNG: ") + m.text);
  return out;
}

void WritePngFile(const std::string& path, const Bitmap& image, const Bitmap* mask, const PngWriteOptions& opt) {
  WriteFileAtomic(path, EncodePng(image, mask, opt));
}

}  // namespace kavrin
