// Windows bitmap files: the reader of every variant (OS/2 core and 2.x headers, the 40-byte
// information header and its V2..V5 successors; 1/4/8/16/24/32 bits; RLE4, RLE8 and bit fields;
// bottom-up and top-down rows) and the 24-bit writer.
#include <algorithm>
#include <cstring>

#include "files/file_limits.h"
#include "files/image_files.h"

namespace kavrin {
namespace {

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
int32_t S32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

[[noreturn]] void Broken(const std::string& what) { throw ImageFileError(ImageFileErrorKind::Broken, "BMP: " + what); }

// One colour channel of a bit-field pixel: the masked bits scaled to 0..255 (rounded).
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint64_t max = 0;
  void Set(uint32_t m) {
    mask = m;
    shift = 0;
    max = 0;
    if (m == 0) return;
    while (((m >> shift) & 1u) == 0) ++shift;
    max = m >> shift;
  }
  uint8_t Get(uint32_t px) const {
    if (max == 0) return 0;
    const uint64_t v = (px & mask) >> shift;
    if (max == 255) return static_cast<uint8_t>(v);
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
  }
};

struct DibHeader {
  int32_t width = 0;
  int64_t height = 0;  // absolute
  bool top_down = false;
  int32_t bpp = 0;
  uint32_t compression = kBiRgb;
  uint32_t colors_used = 0;
  bool core = false;         // OS/2 1.x: 3-byte palette entries
  bool os2v2 = false;        // OS/2 2.x header of 16..64 bytes
  uint32_t masks[3] = {0, 0, 0};  // R, G, B
  bool have_masks = false;
  size_t end = 0;  // offset just after the header and any mask words that follow it
};

DibHeader ParseHeader(const uint8_t* data, size_t size, size_t pos) {
  if (size < pos + 4) Broken("no information header");
  const uint32_t hsize = U32(data + pos);
  if (hsize < 12 || hsize > size - pos) Broken("bad header size");
  const uint8_t* h = data + pos;
  DibHeader d;
  int64_t height = 0;
  if (hsize == 12) {
    d.core = true;
    d.width = U16(h + 4);
    height = U16(h + 6);
    d.bpp = U16(h + 10);
  } else if (hsize == 40 || hsize == 52 || hsize == 56 || hsize == 108 || hsize == 124) {
    d.width = S32(h + 4);
    height = S32(h + 8);
    d.bpp = U16(h + 14);
    d.compression = U32(h + 16);
    d.colors_used = U32(h + 32);
    if (hsize >= 52) {
      d.masks[0] = U32(h + 40);
      d.masks[1] = U32(h + 44);
      d.masks[2] = U32(h + 48);
      d.have_masks = true;
    }
  } else if (hsize >= 16 && hsize <= 64) {
    d.os2v2 = true;
    d.width = S32(h + 4);
    height = S32(h + 8);
    d.bpp = U16(h + 14);
    if (hsize >= 20) d.compression = U32(h + 16);
    if (hsize >= 36) d.colors_used = U32(h + 32);
    if (d.compression != kBiRgb && d.compression != kBiRle8 && d.compression != kBiRle4)
      Broken("unsupported OS/2 compression");
  } else {
    Broken("unknown header size");
  }
  d.end = pos + hsize;
  if (!d.have_masks && (d.compression == kBiBitfields || d.compression == kBiAlphaBitfields)) {
    const size_t words = d.compression == kBiAlphaBitfields ? 4 : 3;
    if (size - d.end < words * 4) Broken("bit field masks cut short");
    for (int i = 0; i < 3; ++i) d.masks[i] = U32(data + d.end + 4 * static_cast<size_t>(i));
    d.have_masks = true;
    d.end += words * 4;
  }
  if (d.width <= 0) Broken("bad width");
  if (height == 0) Broken("bad height");
  d.top_down = height < 0;
  d.height = height < 0 ? -height : height;
  if (static_cast<int64_t>(d.width) * d.height > Bitmap::MaxPixels)
    throw ImageFileError(ImageFileErrorKind::TooLarge, "BMP: picture too large");
  switch (d.compression) {
    case kBiRgb:
      if (d.bpp != 1 && d.bpp != 4 && d.bpp != 8 && d.bpp != 16 && d.bpp != 24 && d.bpp != 32) Broken("bad bit depth");
      break;
    case kBiRle8:
      if (d.bpp != 8) Broken("RLE8 needs 8 bits");
      break;
    case kBiRle4:
      if (d.bpp != 4) Broken("RLE4 needs 4 bits");
      break;
    case kBiBitfields:
    case kBiAlphaBitfields:
      if (d.bpp != 16 && d.bpp != 32) Broken("bit fields need 16 or 32 bits");
      break;
    default:
      Broken("unsupported compression");
  }
  // Without bit fields the layouts are fixed (5-5-5 and 8-8-8), whatever masks a V2+ header holds.
  if (d.compression == kBiRgb && d.bpp == 16) {
    d.masks[0] = 0x7C00;
    d.masks[1] = 0x03E0;
    d.masks[2] = 0x001F;
  } else if (d.compression == kBiRgb && d.bpp == 32) {
    d.masks[0] = 0xFF0000;
    d.masks[1] = 0x00FF00;
    d.masks[2] = 0x0000FF;
  }
  return d;
}

// Decodes RLE4/RLE8 data into one palette index per pixel, rows in file order. Pixels the data skips
// (delta, end of line, end of bitmap) keep index 0. The data must stay inside the picture: a run that
// goes past its row's end, a delta that leaves the picture, or a stream that ends (or goes on with
// anything but an end of bitmap) after its last row is a damaged file. An end of bitmap may come
// before the last row.
void DecodeRle(const uint8_t* p, size_t n, bool rle4, int32_t w, int64_t h, std::vector<uint8_t>& idx) {
  size_t pos = 0;
  int64_t x = 0, y = 0;  // 0 <= x <= w; y == h only after the last row's end of line
  uint8_t* row = idx.data();
  for (;;) {
    if (n - pos < 2) Broken(y < h ? "RLE data cut short" : "RLE data has no end of bitmap");
    const uint8_t b0 = p[pos], b1 = p[pos + 1];
    pos += 2;
    if (b0 == 0 && b1 == 1) return;  // end of bitmap
    if (y >= h) Broken("RLE data goes on past the last row");
    if (b0 > 0) {  // b0 pixels of one index (RLE4: two alternating)
      if (b0 > w - x) Broken("RLE run past the end of its row");
      for (int i = 0; i < b0; ++i)
        row[x + i] = rle4 ? static_cast<uint8_t>((i & 1) ? (b1 & 15) : (b1 >> 4)) : b1;
      x += b0;
    } else if (b1 == 0) {  // end of line
      x = 0;
      ++y;
      row += w;
    } else if (b1 == 2) {  // delta: right and down
      if (n - pos < 2) Broken("RLE delta cut short");
      const int64_t dx = p[pos], dy = p[pos + 1];
      pos += 2;
      if (dx > w - x || dy > h - 1 - y) Broken("RLE delta leaves the picture");
      x += dx;
      y += dy;
      row += dy * w;
    } else {  // absolute run of b1 pixels, padded to a 16-bit boundary
      const size_t bytes = rle4 ? (static_cast<size_t>(b1) + 1) / 2 : b1;
      const size_t padded = (bytes + 1) / 2 * 2;
      if (n - pos < padded) Broken("RLE run cut short");
      if (b1 > w - x) Broken("RLE run past the end of its row");
      const uint8_t* s = p + pos;
      for (int i = 0; i < b1; ++i)
        row[x + i] = rle4 ? static_cast<uint8_t>((i & 1) ? (s[i / 2] & 15) : (s[i / 2] >> 4)) : s[i];
      x += b1;
      pos += padded;
    }
  }
}

// pixel_offset: where the file header says the pixels start (0 = right after the colour table).
Bitmap DecodeDibAt(const uint8_t* data, size_t size, size_t pos, size_t pixel_offset) {
  const DibHeader d = ParseHeader(data, size, pos);
  const size_t entry = d.core ? 3 : 4;
  size_t colors = 0;
  if (d.bpp <= 8) {
    const size_t full = size_t{1} << d.bpp;
    colors = d.colors_used == 0 ? full : std::min<size_t>(d.colors_used, full);
  }
  const size_t pal_pos = d.end;
  size_t pix = 0;
  if (pixel_offset >= d.end && pixel_offset < size) {
    pix = pixel_offset;
    colors = std::min(colors, (pix - pal_pos) / entry);
  } else {
    if (colors > (size - pal_pos) / entry) Broken("colour table cut short");
    pix = pal_pos + colors * entry;
  }
  // Palette as B, G, R; indexes beyond the table are black.
  uint8_t pal[256][3] = {};
  for (size_t i = 0; i < colors; ++i) {
    const uint8_t* e = data + pal_pos + i * entry;
    pal[i][0] = e[0];
    pal[i][1] = e[1];
    pal[i][2] = e[2];
  }
  const int32_t w = d.width;
  const int32_t h = static_cast<int32_t>(d.height);
  const size_t avail = size - pix;
  auto dest_row = [&](int32_t file_row) { return d.top_down ? file_row : h - 1 - file_row; };

  if (d.compression == kBiRle4 || d.compression == kBiRle8) {
    // RLE can describe a huge picture in a few bytes; refuse ratios no real file has.
    const int64_t pixels = static_cast<int64_t>(w) * h;
    if (!PlausiblePixels(pixels, avail, kRlePixelsPerByte))
      throw ImageFileError(ImageFileErrorKind::TooLarge, "BMP: RLE picture too large for its data");
    std::vector<uint8_t> idx(static_cast<size_t>(pixels), 0);
    DecodeRle(data + pix, avail, d.compression == kBiRle4, w, h, idx);
    Bitmap out(w, h);
    for (int32_t r = 0; r < h; ++r) {
      const uint8_t* s = idx.data() + static_cast<size_t>(r) * static_cast<size_t>(w);
      uint8_t* o = out.ScanLine(dest_row(r));
      for (int32_t x = 0; x < w; ++x, o += 3) std::memcpy(o, pal[s[x]], 3);
    }
    return out;
  }

  const uint64_t row_bits = static_cast<uint64_t>(w) * static_cast<uint64_t>(d.bpp);
  const uint64_t stride = (row_bits + 31) / 32 * 4;
  const uint64_t last_row = (row_bits + 7) / 8;
  if (stride * static_cast<uint64_t>(h - 1) + last_row > avail) Broken("pixel data cut short");
  Bitmap out(w, h);
  Channel ch[3];
  for (int i = 0; i < 3; ++i) ch[i].Set(d.masks[i]);
  const bool plain32 = d.bpp == 32 && d.masks[0] == 0xFF0000 && d.masks[1] == 0xFF00 && d.masks[2] == 0xFF;
  for (int32_t r = 0; r < h; ++r) {
    const uint8_t* s = data + pix + static_cast<size_t>(stride) * static_cast<size_t>(r);
    uint8_t* o = out.ScanLine(dest_row(r));
    switch (d.bpp) {
      case 1:
        for (int32_t x = 0; x < w; ++x, o += 3) std::memcpy(o, pal[(s[x / 8] >> (7 - x % 8)) & 1], 3);
        break;
      case 4:
        for (int32_t x = 0; x < w; ++x, o += 3) std::memcpy(o, pal[(x % 2) ? (s[x / 2] & 15) : (s[x / 2] >> 4)], 3);
        break;
      case 8:
        for (int32_t x = 0; x < w; ++x, o += 3) std::memcpy(o, pal[s[x]], 3);
        break;
      case 24:
        std::memcpy(o, s, static_cast<size_t>(w) * 3);
        break;
      case 16:
        for (int32_t x = 0; x < w; ++x, o += 3, s += 2) {
          const uint32_t px = U16(s);
          o[0] = ch[2].Get(px);
          o[1] = ch[1].Get(px);
          o[2] = ch[0].Get(px);
        }
        break;
      case 32:
        if (plain32) {
          for (int32_t x = 0; x < w; ++x, o += 3, s += 4) {
            o[0] = s[0];
            o[1] = s[1];
            o[2] = s[2];
          }
        } else {
          for (int32_t x = 0; x < w; ++x, o += 3, s += 4) {
            const uint32_t px = U32(s);
            o[0] = ch[2].Get(px);
            o[1] = ch[1].Get(px);
            o[2] = ch[0].Get(px);
          }
        }
        break;
    }
  }
  return out;
}

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

Bitmap DecodeBmp(const uint8_t* data, size_t size) {
  if (size < 14 || data[0] != 'B' || data[1] != 'M') Broken("not a bitmap file");
  return DecodeDibAt(data, size, 14, U32(data + 10));
}

Bitmap DecodePackedDib(const uint8_t* data, size_t size) { return DecodeDibAt(data, size, 0, 0); }

int64_t BmpFileSize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return 54;
  const int64_t stride = (static_cast<int64_t>(width) * 3 + 3) / 4 * 4;
  return 54 + stride * height;
}

void StreamBmp(const Bitmap& image, const std::function<void(const uint8_t* data, size_t size)>& put) {
  if (image.Empty()) throw ImageFileError(ImageFileErrorKind::Invalid, "BMP: empty picture");
  const int32_t w = image.Width(), h = image.Height();
  const int64_t total = BmpFileSize(w, h);
  if (total > 0xFFFFFFFFLL) throw ImageFileError(ImageFileErrorKind::TooLarge, "BMP: picture too large");
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
  std::vector<uint8_t> head(54, 0);
  head[0] = 'B';
  head[1] = 'M';
  Put32(head, 2, static_cast<uint32_t>(total));
  Put32(head, 10, 54);
  Put32(head, 14, 40);
  Put32(head, 18, static_cast<uint32_t>(w));
  Put32(head, 22, static_cast<uint32_t>(h));
  Put16(head, 26, 1);
  Put16(head, 28, 24);
  Put32(head, 30, kBiRgb);
  Put32(head, 34, static_cast<uint32_t>(stride * static_cast<size_t>(h)));
  put(head.data(), head.size());
  static constexpr uint8_t kPadding[4] = {};
  const size_t pad = stride - image.Stride();
  for (int32_t y = h - 1; y >= 0; --y) {
    put(image.ScanLine(y), image.Stride());
    if (pad != 0) put(kPadding, pad);
  }
}

std::vector<uint8_t> EncodeBmp(const Bitmap& image) {
  std::vector<uint8_t> b;
  if (!image.Empty() && BmpFileSize(image.Width(), image.Height()) <= 0xFFFFFFFFLL)
    b.reserve(static_cast<size_t>(BmpFileSize(image.Width(), image.Height())));
  StreamBmp(image, [&b](const uint8_t* data, size_t size) { b.insert(b.end(), data, data + size); });
  return b;
}

void WriteBmpFile(const std::string& path, const Bitmap& image) { WriteFileAtomic(path, EncodeBmp(image)); }

}  // namespace kavrin
