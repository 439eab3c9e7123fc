// PNG files: reading through libpng with the transparency → mask rules; writing truecolour with the
// mask as alpha (alpha = 255 − mask level), a chosen compression level and Adam7 interlace, the
// rows filtered as libpng filters them and compressed on all cores (files/parallel_deflate.h).
// libpng reports errors by a long jump back to the function that set it up; the reader keeps
// every C++ object it needs in its caller and creates the library structs before the jump point.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "files/file_limits.h"
#include "files/image_files.h"
#include "files/parallel_deflate.h"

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

struct ReadGuard {
  png_structp p;
  png_infop i;
  ~ReadGuard() { png_destroy_read_struct(&p, i ? &i : nullptr, nullptr); }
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

// ---- Writing -----------------------------------------------------------------------------------
//
// The file: signature, IHDR, the image data in IDAT chunks, IEND (the chunks libpng writes for
// this picture). The rows are filtered as libpng filters them by default: each row (each pass row
// of an Adam7 picture, whose passes start from a zero row) takes the one of None, Sub, Up,
// Average and Paeth whose bytes, read as signed, have the smallest sum of magnitudes, the first
// of them on a tie; a picture one row high tries only None and Sub, one column wide only None and
// Up. The filtered rows go through DeflateInStretches with libpng's zlib settings (the level,
// filtered strategy, 32 KiB window, memory level 8).

// Adam7 passes: first column, first row, column step, row step.
constexpr int32_t kAdam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

enum : uint8_t { kFilterNone = 0, kFilterSub = 1, kFilterUp = 2, kFilterAverage = 3, kFilterPaeth = 4 };

// A filtered row: the filter byte, then the row's bytes.
struct RowRef {
  int32_t pass;  // 0 .. 6, or 0 for a plain picture
  int32_t y;     // the picture row
  int32_t prev;  // the picture row of the pass row above, −1 for the first
};

class PngRows final : public DeflateSource {
 public:
  PngRows(const Bitmap& image, const Bitmap* mask, bool interlace)
      : image_(image), mask_(mask), bpp_(mask ? 4 : 3) {
    const int32_t W = image.Width(), H = image.Height();
    tryUpFamily_ = H > 1;   // Up, Average, Paeth
    trySubFamily_ = W > 1;  // Sub, Average, Paeth
    for (int32_t p = 0; p < (interlace ? 7 : 1); ++p) {
      const int32_t* a = interlace ? kAdam7[p] : kPlain;
      width_[p] = W > a[0] ? (W - a[0] + a[2] - 1) / a[2] : 0;
      if (width_[p] == 0) continue;
      for (int32_t y = a[1], prev = -1; y < H; prev = y, y += a[3]) rows_.push_back(RowRef{p, y, prev});
      step_[p][0] = a[0];
      step_[p][1] = a[2];
    }
  }

  size_t Pieces() const override { return rows_.size(); }
  size_t PieceBytes(size_t i) const override { return 1 + RowBytes(rows_[i].pass); }

  void Produce(size_t first, size_t end, uint8_t* out) const override {
    size_t most = 0;
    for (size_t i = first; i < end; ++i) most = std::max(most, RowBytes(rows_[i].pass));
    std::vector<uint8_t> buf(most * 4);
    uint8_t* raw = buf.data();
    uint8_t* above = raw + most;
    uint8_t* trial = above + most;
    uint8_t* best = trial + most;
    int32_t rawRow = -1, rawPass = -1;  // what `raw` holds
    for (size_t i = first; i < end; ++i) {
      const RowRef& r = rows_[i];
      const size_t n = RowBytes(r.pass);
      // The pass row above: the previous row's raw bytes when it was just made, else made now.
      if (r.prev < 0)
        std::fill(above, above + n, uint8_t{0});
      else if (rawPass == r.pass && rawRow == r.prev)
        std::swap(raw, above);
      else
        RawRow(r.pass, r.prev, above);
      RawRow(r.pass, r.y, raw);
      rawRow = r.y;
      rawPass = r.pass;
      *out = FilterRow(raw, above, n, trial, best, out + 1);
      out += 1 + n;
    }
  }

 private:
  static constexpr int32_t kPlain[4] = {0, 0, 1, 1};

  size_t RowBytes(int32_t pass) const { return static_cast<size_t>(width_[pass]) * static_cast<size_t>(bpp_); }

  // The pass row's pixels as the file holds them: R, G, B and, with a mask, alpha = 255 − level.
  void RawRow(int32_t pass, int32_t y, uint8_t* o) const {
    const int32_t x0 = step_[pass][0], dx = step_[pass][1], n = width_[pass];
    const uint8_t* s = image_.ScanLine(y) + static_cast<size_t>(x0) * 3;
    const size_t ds = static_cast<size_t>(dx) * 3;
    if (mask_) {
      const uint8_t* k = mask_->ScanLine(y) + static_cast<size_t>(x0) * 3;
      for (int32_t x = 0; x < n; ++x, s += ds, k += ds, o += 4) {
        o[0] = s[2];
        o[1] = s[1];
        o[2] = s[0];
        o[3] = static_cast<uint8_t>(255 - k[0]);
      }
    } else {
      for (int32_t x = 0; x < n; ++x, s += ds, o += 3) {
        o[0] = s[2];
        o[1] = s[1];
        o[2] = s[0];
      }
    }
  }

  // The filter of the row (raw over `above`, n bytes) with the smallest sum; its bytes go to out.
  uint8_t FilterRow(const uint8_t* raw, const uint8_t* above, size_t n, uint8_t* trial, uint8_t* best,
                    uint8_t* out) const {
    auto magnitude = [](uint8_t v) -> size_t { return v < 128 ? v : 256 - v; };
    const size_t bpp = static_cast<size_t>(bpp_);
    size_t bestSum = 0;
    for (size_t i = 0; i < n; ++i) bestSum += magnitude(raw[i]);
    uint8_t bestFilter = kFilterNone;
    const uint8_t* bestBytes = raw;
    // One candidate: fills trial, stops as soon as it cannot win.
    auto attempt = [&](uint8_t filter, auto predict) {
      size_t sum = 0;
      for (size_t i = 0; i < n; ++i) {
        const uint8_t v = static_cast<uint8_t>(raw[i] - predict(i));
        trial[i] = v;
        sum += magnitude(v);
        if (sum > bestSum) return;
      }
      if (sum < bestSum) {
        bestSum = sum;
        bestFilter = filter;
        std::swap(trial, best);
        bestBytes = best;
      }
    };
    if (trySubFamily_) attempt(kFilterSub, [&](size_t i) -> int32_t { return i < bpp ? 0 : raw[i - bpp]; });
    if (tryUpFamily_) attempt(kFilterUp, [&](size_t i) -> int32_t { return above[i]; });
    if (trySubFamily_ && tryUpFamily_) {
      attempt(kFilterAverage, [&](size_t i) -> int32_t { return ((i < bpp ? 0 : raw[i - bpp]) + above[i]) / 2; });
      attempt(kFilterPaeth, [&](size_t i) -> int32_t {
        const int32_t a = i < bpp ? 0 : raw[i - bpp], b = above[i], c = i < bpp ? 0 : above[i - bpp];
        const int32_t p = b - c, q = a - c;
        const int32_t pa = p < 0 ? -p : p, pb = q < 0 ? -q : q, pc = p + q < 0 ? -(p + q) : p + q;
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      });
    }
    std::copy(bestBytes, bestBytes + n, out);
    return bestFilter;
  }

  const Bitmap& image_;
  const Bitmap* mask_;
  int32_t bpp_;
  bool tryUpFamily_ = false, trySubFamily_ = false;
  int32_t width_[7] = {};
  int32_t step_[7][2] = {};
  std::vector<RowRef> rows_;
};

void PutBE32(std::vector<uint8_t>& v, uint32_t x) {
  for (int shift = 24; shift >= 0; shift -= 8) v.push_back(static_cast<uint8_t>(x >> shift));
}

void PutChunk(std::vector<uint8_t>& f, const char* type, const uint8_t* data, size_t n) {
  PutBE32(f, static_cast<uint32_t>(n));
  const size_t at = f.size();
  f.insert(f.end(), type, type + 4);
  f.insert(f.end(), data, data + n);
  PutBE32(f, static_cast<uint32_t>(crc32_z(0, f.data() + at, n + 4)));
}

// Image data per IDAT chunk.
constexpr size_t kIdatBytes = size_t{256} << 10;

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

std::vector<uint8_t> EncodePng(const Bitmap& image, const Bitmap* mask, const PngWriteOptions& opt, ProgressSink* sink) {
  if (image.Empty()) throw ImageFileError(ImageFileErrorKind::Invalid, "PNG: empty picture");
  if (mask && (mask->Width() != image.Width() || mask->Height() != image.Height()))
    throw ImageFileError(ImageFileErrorKind::Invalid, "PNG: mask and picture differ in size");
  std::vector<uint8_t> data;
  try {
    data = DeflateInStretches(PngRows(image, mask, opt.interlace), opt.level, Z_FILTERED, sink);
  } catch (const std::bad_alloc&) {
    throw ImageFileError(ImageFileErrorKind::Write, "PNG: out of memory");
  } catch (const std::runtime_error& e) {
    throw ImageFileError(ImageFileErrorKind::Write, std::string("PNG: ") + e.what());
  }
  std::vector<uint8_t> f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  f.reserve(data.size() + data.size() / kIdatBytes * 12 + 64);
  std::vector<uint8_t> ihdr;
  PutBE32(ihdr, static_cast<uint32_t>(image.Width()));
  PutBE32(ihdr, static_cast<uint32_t>(image.Height()));
  ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(mask ? 6 : 2), 0, 0, static_cast<uint8_t>(opt.interlace ? 1 : 0)});
  PutChunk(f, "IHDR", ihdr.data(), ihdr.size());
  for (size_t at = 0; at < data.size(); at += kIdatBytes)
    PutChunk(f, "IDAT", data.data() + at, std::min(kIdatBytes, data.size() - at));
  PutChunk(f, "IEND", nullptr, 0);
  return f;
}

void WritePngFile(const std::string& path, const Bitmap& image, const Bitmap* mask, const PngWriteOptions& opt,
                  ProgressSink* sink) {
  WriteFileAtomic(path, EncodePng(image, mask, opt, sink));
}

}  // namespace kavrin
