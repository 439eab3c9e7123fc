// Writes the generated seeds of the reader fuzzers: one small file for every variant each reader
// supports, made from generated pictures (a colour gradient with a few hard edges), a few kilobytes
// at most. Usage: make_seeds <corpus folder>; files go to <folder>/<bmp|png|gif|jpeg>/seed_<variant>.
// Each must decode (the corpus test replays them), so a reader that stops reading a variant shows.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The corpus folder given to main; it must be set before the first Save, which puts every file
// under it.
fs::path g_root;
int g_count = 0;

// Creates the format's folder, then writes seed_<name>, replacing any earlier file. A failed open
// leaves the stream failed and the write does nothing, so the one check below covers both and ends
// the whole run with exit code 1.
void Save(const char* folder, const std::string& name, const Bytes& b) {
  fs::create_directories(g_root / folder);
  std::ofstream f(g_root / folder / ("seed_" + name), std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", name.c_str());
    std::exit(1);
  }
  ++g_count;
}

// The generated picture: R, G, B of pixel (x, y) of a w × h picture.
void Colour(int x, int y, int w, int h, uint8_t rgb[3]) {
  // Red ramps from 0 at the left to 255 at the right, and green does the same down the picture.
  // The divisor of at least 1 keeps a one-pixel side from dividing by zero. Example: w = 13, x = 6
  // gives 6 × 255 / 12 = 127.
  rgb[0] = static_cast<uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
  rgb[1] = static_cast<uint8_t>(y * 255 / (h > 1 ? h - 1 : 1));
  // Blue switches between 230 and 40 in blocks 3 columns wide and 2 rows high; these are the hard
  // edges.
  rgb[2] = static_cast<uint8_t>(((x / 3 + y / 2) % 2) ? 230 : 40);
}
// A palette index of bits bits for pixel (x, y): stripes and blocks that use every index.
int Index(int x, int y, int bits) { return (x + 3 * y + (x * y) / 5) % (1 << bits); }

// ---- BMP: written byte by byte -------------------------------------------------------------------

struct Le {
  Bytes b;
  Le& u8(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  // Little-endian: the low byte comes first, so u32(0x01020304) appends 04 03 02 01.
  Le& u16(uint32_t v) { return u8(v).u8(v >> 8); }
  Le& u32(uint32_t v) { return u16(v).u16(v >> 16); }
  Le& add(const Bytes& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
};

// off is where the pixels start. A 40-byte header with 256 four-byte entries gives 14 + 40 + 1024
// = 1078. A non-zero gap puts filler between the table and the pixels, so only a reader that
// follows the offset finds them.
Bytes BmpFile(const Bytes& header_and_table, const Bytes& pixels, uint32_t gap = 0) {
  Le f;
  const uint32_t off = 14 + static_cast<uint32_t>(header_and_table.size()) + gap;
  // Signature, file size, four zero bytes, then the pixel offset: the 14 bytes counted in off.
  f.u8('B').u8('M').u32(off + static_cast<uint32_t>(pixels.size())).u32(0).u32(off);
  f.add(header_and_table);
  for (uint32_t i = 0; i < gap; ++i) f.u8(0xA5);
  f.add(pixels);
  return f.b;
}

// Information header of hsize bytes (40, 52, 56, 108, 124) with masks R, G, B, A after byte 40.
Bytes InfoHeader(uint32_t hsize, int32_t w, int32_t h, int bpp, uint32_t comp, uint32_t used,
                 const uint32_t masks[4] = nullptr) {
  Le x;
  // The fields in order are size, width, and height, where a negative h becomes its
  // two's-complement bit pattern, the top-down form. Then come one plane, the bit count,
  // compression, a zero image size, both resolutions, colours used, and a zero count of important
  // colours.
  x.u32(hsize).u32(static_cast<uint32_t>(w)).u32(static_cast<uint32_t>(h)).u16(1).u16(static_cast<uint32_t>(bpp));
  x.u32(comp).u32(0).u32(2835).u32(2835).u32(used).u32(0);
  // Masks go in only while they fit: none for 40 bytes, three for 52 (40 + 12), and four for 56
  // and up.
  for (int i = 0; i < 4 && x.b.size() + 4 <= hsize; ++i) x.u32(masks ? masks[i] : 0);
  if (hsize >= 108) x.u32(0x73524742);  // colour space "sRGB"
  while (x.b.size() < hsize) x.u8(0);
  return x.b;
}

// n entries in blue, green, red order, with a zero fourth byte when entry is 4 and none when it is
// 3. The colours step through a (w+1) × (h+1) grid at (7i, 5i) modulo its sides.
Bytes PaletteTable(int n, int entry, int w, int h) {
  Le p;
  for (int i = 0; i < n; ++i) {
    uint8_t c[3];
    Colour(i * 7 % (w + 1), i * 5 % (h + 1), w + 1, h + 1, c);
    p.u8(c[2]).u8(c[1]).u8(c[0]);
    if (entry == 4) p.u8(0);
  }
  return p.b;
}

// Rows bottom-up (or top-down), each padded to 4 bytes; pixel(x, y, row bytes) appends one pixel.
Bytes BmpRows(int w, int h, int bpp, bool top_down, const std::function<uint32_t(int, int)>& value) {
  // Bits per row, rounded up to whole 32-bit words, in bytes. Example: 13 pixels at 4 bits are 52
  // bits, and (52 + 31) / 32 × 4 = 8 bytes; at 24 bits, 39 bytes become 40.
  const size_t stride = (static_cast<size_t>(w) * bpp + 31) / 32 * 4;
  Bytes out(stride * static_cast<size_t>(h), 0);
  for (int r = 0; r < h; ++r) {
    const int y = top_down ? r : h - 1 - r;
    uint8_t* row = out.data() + stride * static_cast<size_t>(r);
    for (int x = 0; x < w; ++x) {
      const uint32_t v = value(x, y);
      if (bpp < 8) {
        // Sub-byte pixels fill a byte from its high bits down. At 4 bits, x = 0 gets shift 4 and x
        // = 1 gets shift 0; at 1 bit, x = 0 gets shift 7.
        const int per = 8 / bpp, shift = 8 - bpp * (x % per + 1);
        // The value is ORed into a zeroed row, so it must fit in bpp bits; the callers pass Index
        // values below 2^bpp.
        row[x / per] = static_cast<uint8_t>(row[x / per] | (v << shift));
      } else {
        // Wider pixels go low byte first, so a 24-bit value with red at bit 16 comes out as blue,
        // green, red.
        for (int k = 0; k < bpp / 8; ++k) row[static_cast<size_t>(x) * (bpp / 8) + k] = static_cast<uint8_t>(v >> (8 * k));
      }
    }
  }
  return out;
}

// Keeps the top bits[i] bits of each channel and places them at shift[i]. Example for 5-6-5: red
// 255 becomes 31 << 11 = 0xF800.
uint32_t Packed(int x, int y, int w, int h, const int bits[3], const int shift[3]) {
  uint8_t c[3];
  Colour(x, y, w, h, c);
  uint32_t v = 0;
  for (int i = 0; i < 3; ++i) v |= static_cast<uint32_t>(c[i] >> (8 - bits[i])) << shift[i];
  return v;
}

// RLE data of one picture: runs, absolute runs, a delta and end-of-line codes; the top rows are left
// to an early end of bitmap when early_end.
Bytes RleData(int w, int h, bool rle4, bool early_end) {
  Le d;
  const int rows = early_end ? h - 2 : h;
  for (int y = 0; y < rows; ++y) {
    int x = 0;
    // Row 2 gets a delta instead of an end of line: 0, 2, then 3 right and 1 down. That lands on
    // column 3 of row 3, so y and x follow it.
    if (y == 2) {  // delta: skip 3 pixels of this row and one row
      d.u8(0).u8(2).u8(3).u8(1);
      ++y;
      x = 3;
    }
    while (x < w) {
      const int left = w - x;
      // An absolute run needs the escape 0 and a count of at least 3, because 0, 1 and 2 after the
      // escape mean end of line, end of bitmap and delta. The run takes 5 pixels, or 4 when only 4
      // remain.
      if ((x + y) % 3 == 0 && left >= 4) {  // absolute run of 3..5 pixels
        const int n = left >= 5 ? 5 : left;
        d.u8(0).u8(static_cast<uint32_t>(n));
        Bytes px;
        for (int i = 0; i < n; ++i) {
          const uint32_t v = static_cast<uint32_t>(Index(x + i, y, rle4 ? 4 : 8));
          // RLE8 takes one index per byte; RLE4 packs two, the first in the high nibble.
          if (!rle4) px.push_back(static_cast<uint8_t>(v));
          else if (i % 2 == 0) px.push_back(static_cast<uint8_t>(v << 4));
          else px.back() = static_cast<uint8_t>(px.back() | v);
        }
        // Absolute data is padded to an even number of bytes.
        if (px.size() % 2) px.push_back(0);
        d.add(px);
        x += n;
      } else {  // encoded run
        // An encoded run is a count and one byte: the index for RLE8, or for RLE4 two nibbles a
        // and a + 1 that alternate along the run.
        const int n = left >= 4 ? 4 : left;
        const uint32_t a = static_cast<uint32_t>(Index(x, y, rle4 ? 4 : 8));
        d.u8(static_cast<uint32_t>(n)).u8(rle4 ? (a << 4) | ((a + 1) & 15) : a);
        x += n;
      }
    }
    d.u8(0).u8(0);  // end of line
  }
  d.u8(0).u8(1);  // end of bitmap
  return d.b;
}

// 13 × 9 keeps the width odd, so rows of 1, 4, 8, 16 and 24 bits all need padding to 4 bytes.
void MakeBmps() {
  const int w = 13, h = 9;
  // Returns a pixel function whose palette indexes fit a table of 2^bits entries.
  auto pal_index = [](int bits) { return [bits](int x, int y) { return static_cast<uint32_t>(Index(x, y, bits)); }; };
  for (const int bits : {1, 4, 8}) {
    const int n = 1 << bits;
    Save("bmp", "pal" + std::to_string(bits) + ".bmp",
         BmpFile(Le().add(InfoHeader(40, w, h, bits, 0, 0)).add(PaletteTable(n, 4, w, h)).b,
                 BmpRows(w, h, bits, false, pal_index(bits))));
  }
  // A short colour table (indexes past it show black), a top-down 8-bit picture, a gap before the pixels.
  Save("bmp", "pal8_used20.bmp",
       BmpFile(Le().add(InfoHeader(40, w, h, 8, 0, 20)).add(PaletteTable(20, 4, w, h)).b,
               BmpRows(w, h, 8, false, [](int x, int y) { return static_cast<uint32_t>(Index(x, y, 5)); })));
  // A negative height in the header, with rows written top row first.
  Save("bmp", "pal8_topdown.bmp",
       BmpFile(Le().add(InfoHeader(40, w, -h, 8, 0, 0)).add(PaletteTable(256, 4, w, h)).b,
               BmpRows(w, h, 8, true, pal_index(8))));
  Save("bmp", "pal4_gap.bmp",
       BmpFile(Le().add(InfoHeader(40, w, h, 4, 0, 16)).add(PaletteTable(16, 4, w, h)).b,
               BmpRows(w, h, 4, false, pal_index(4)), 6));
  // OS/2: the 12-byte core header with 3-byte entries, and a 64-byte 2.x header.
  {
    Le core;
    // The 12-byte core header: 16-bit width and height, one plane and 8 bits. Its table has
    // three-byte entries.
    core.u32(12).u16(w).u16(h).u16(1).u16(8);
    Save("bmp", "os2_core8.bmp", BmpFile(core.add(PaletteTable(256, 3, w, h)).b, BmpRows(w, h, 8, false, pal_index(8))));
    Le core24;
    core24.u32(12).u16(w).u16(h).u16(1).u16(24);
    Save("bmp", "os2_core24.bmp", BmpFile(core24.b, BmpRows(w, h, 24, false, [&](int x, int y) {
                                            const int bits[3] = {8, 8, 8}, shift[3] = {16, 8, 0};
                                            return Packed(x, y, w, h, bits, shift);
                                          })));
    Le v2;
    // Size 64, width, height, one plane and 4 bits, then zero compression, image size and
    // resolutions, and 16 colours used, padded with zeros to 64 bytes.
    v2.u32(64).u32(w).u32(h).u16(1).u16(4).u32(0).u32(0).u32(0).u32(0).u32(16);
    while (v2.b.size() < 64) v2.u8(0);
    Save("bmp", "os2v2_pal4.bmp", BmpFile(v2.add(PaletteTable(16, 4, w, h)).b, BmpRows(w, h, 4, false, pal_index(4))));
  }
  // Direct colour: 16 bits 5-5-5 (plain and as bit fields), 5-6-5, 24 bits, 32 bits plain and with
  // bit fields in a V3, V4 and V5 header, alpha bit fields, top-down.
  const int b555[3] = {5, 5, 5}, s555[3] = {10, 5, 0}, b565[3] = {5, 6, 5}, s565[3] = {11, 5, 0};
  const int b888[3] = {8, 8, 8}, s888[3] = {16, 8, 0}, s32x[3] = {24, 16, 8};
  // The returned pixel function keeps pointers to the arrays above, which outlive every BmpRows
  // call here.
  auto packed = [&](const int* bits, const int* shift) {
    return [&, bits, shift](int x, int y) { return Packed(x, y, w, h, bits, shift); };
  };
  // Masks matching the layouts in the order red, green, blue, alpha; the 16-bit ones have no
  // alpha.
  const uint32_t m555[4] = {0x7C00, 0x03E0, 0x001F, 0}, m565[4] = {0xF800, 0x07E0, 0x001F, 0};
  const uint32_t m888[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, m32x[4] = {0xFF000000, 0xFF0000, 0xFF00, 0xFF};
  Save("bmp", "rgb16.bmp", BmpFile(InfoHeader(40, w, h, 16, 0, 0), BmpRows(w, h, 16, false, packed(b555, s555))));
  // Compression 3 with a 40-byte header: the three masks follow the header as 12 more bytes,
  // counted before the offset.
  Save("bmp", "bf16_565.bmp",
       BmpFile(Le().add(InfoHeader(40, w, h, 16, 3, 0)).u32(m565[0]).u32(m565[1]).u32(m565[2]).b,
               BmpRows(w, h, 16, false, packed(b565, s565))));
  Save("bmp", "bf16_555_v3.bmp", BmpFile(InfoHeader(52, w, h, 16, 3, 0, m555), BmpRows(w, h, 16, false, packed(b555, s555))));
  Save("bmp", "rgb24.bmp", BmpFile(InfoHeader(40, w, h, 24, 0, 0), BmpRows(w, h, 24, false, packed(b888, s888))));
  Save("bmp", "rgb24_topdown.bmp", BmpFile(InfoHeader(40, w, -h, 24, 0, 0), BmpRows(w, h, 24, true, packed(b888, s888))));
  Save("bmp", "rgb32.bmp", BmpFile(InfoHeader(40, w, h, 32, 0, 0), BmpRows(w, h, 32, false, packed(b888, s888))));
  // m32x puts red, green and blue in the three high bytes, and s32x shifts the channels there,
  // leaving the low byte zero.
  Save("bmp", "bf32_v4.bmp", BmpFile(InfoHeader(108, w, h, 32, 3, 0, m32x), BmpRows(w, h, 32, false, packed(b888, s32x))));
  Save("bmp", "bf32_v5_topdown.bmp", BmpFile(InfoHeader(124, w, -h, 32, 3, 0, m888), BmpRows(w, h, 32, true, packed(b888, s888))));
  // Compression 6 with a 56-byte header that holds four masks, alpha included.
  Save("bmp", "alphabf32_v3.bmp", BmpFile(InfoHeader(56, w, h, 32, 6, 0, m888), BmpRows(w, h, 32, false, packed(b888, s888))));
  // The same compression with a 40-byte header and four masks after it. The alpha mask 0x8000 is
  // bit 15, which the 5-5-5 pixels (bits 0 to 14) leave clear.
  Save("bmp", "alphabf16_after40.bmp",
       BmpFile(Le().add(InfoHeader(40, w, h, 16, 6, 0)).u32(m555[0]).u32(m555[1]).u32(m555[2]).u32(0x8000).b,
               BmpRows(w, h, 16, false, packed(b555, s555))));
  // Run-length: RLE8 and RLE4, each with and without an early end of bitmap.
  for (const bool rle4 : {false, true})
    for (const bool early : {false, true}) {
      const int bits = rle4 ? 4 : 8;
      // Compression 1 is RLE8 and 2 is RLE4; colours used is the full 2^bits table.
      Save("bmp", std::string(rle4 ? "rle4" : "rle8") + (early ? "_early_end" : "") + ".bmp",
           BmpFile(Le().add(InfoHeader(40, w, h, bits, rle4 ? 2 : 1, 1u << bits)).add(PaletteTable(1 << bits, 4, w, h)).b,
                   RleData(w, h, rle4, early)));
    }
}

// ---- PNG: libpng ----------------------------------------------------------------------------------

void PngWrite(png_structp p, png_bytep in, size_t n) {
  // Appends the bytes to the Bytes given to png_set_write_fn.
  auto* v = static_cast<Bytes*>(png_get_io_ptr(p));
  v->insert(v->end(), in, in + n);
}
void PngFlush(png_structp) {}

// trns: -1 none; for grey/RGB the transparent colour is that of pixel (0, 0); for a palette, 1 gives
// one fully transparent entry, 2 partial alpha on several entries.
Bytes Png(int w, int h, int ct, int depth, bool interlace, int trns) {
  Bytes out;
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(p);
  // libpng jumps back here on any error, and the run ends with exit code 1.
  if (setjmp(png_jmpbuf(p))) {
    std::fprintf(stderr, "libpng failed\n");
    std::exit(1);
  }
  png_set_write_fn(p, &out, PngWrite, PngFlush);
  png_set_IHDR(p, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), depth, ct,
               interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // sample scales an 8-bit value to the depth. At 16 bits it multiplies by 257, so 255 becomes
  // 65535. Below 8 bits it takes v × maxv / 255, so 200 at depth 2 gives 600 / 255 = 2.
  const int maxv = (1 << depth) - 1;
  auto sample = [&](int x, int y, int channel) {  // 0..maxv
    uint8_t c[3];
    Colour(x, y, w, h, c);
    const int v = channel < 3 ? c[channel] : (x * 37 + y * 11) % 256;  // channel 3: alpha
    return depth == 16 ? v * 257 : v * maxv / 255;
  };
  if (ct == PNG_COLOR_TYPE_PALETTE) {
    // One entry per possible index, 2^depth in all, coloured from a 16 × 16 grid.
    std::vector<png_color> pal(static_cast<size_t>(1) << depth);
    for (size_t i = 0; i < pal.size(); ++i) {
      uint8_t c[3];
      Colour(static_cast<int>(i * 5 % 16), static_cast<int>(i * 3 % 16), 16, 16, c);
      pal[i] = {c[0], c[1], c[2]};
    }
    png_set_PLTE(p, info, pal.data(), static_cast<int>(pal.size()));
    if (trns > 0) {
      // trns 1 gives two alpha values, entry 0 opaque and entry 1 transparent. trns 2 gives one
      // value per entry, i × 97 modulo 256.
      std::vector<png_byte> alpha(trns == 1 ? 2 : pal.size());
      for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = trns == 1 ? (i == 1 ? 0 : 255) : static_cast<png_byte>(i * 97 % 256);
      png_set_tRNS(p, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
    }
  } else if (trns >= 0) {
    png_color_16 t{};
    // Grey and green both take channel 1, the channel the grey pixels are made from, so pixel (0,
    // 0) matches the transparent colour.
    t.gray = static_cast<png_uint_16>(sample(0, 0, 1));
    t.red = static_cast<png_uint_16>(sample(0, 0, 0));
    t.green = static_cast<png_uint_16>(sample(0, 0, 1));
    t.blue = static_cast<png_uint_16>(sample(0, 0, 2));
    png_set_tRNS(p, info, nullptr, 0, &t);
  }
  png_write_info(p, info);
  if (depth == 16) png_set_swap(p);  // rows below hold 16-bit samples in host order
  // Below 8 bits, each row holds one sample per byte and libpng packs them.
  if (depth < 8) png_set_packing(p);
  // Samples per pixel: 4 for RGBA, 3 for RGB, 2 for grey with alpha, otherwise 1 (grey and
  // palette).
  const int channels = ct == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : ct == PNG_COLOR_TYPE_RGB ? 3 : ct == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
  const int bytes = depth == 16 ? 2 : 1;
  std::vector<Bytes> rows(static_cast<size_t>(h), Bytes(static_cast<size_t>(w * channels * bytes)));
  std::vector<png_bytep> ptrs;
  for (int y = 0; y < h; ++y) {
    Bytes& r = rows[static_cast<size_t>(y)];
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        int v;
        // A palette pixel is an index below 2^depth. A grey one uses the green ramp, with alpha as
        // its second sample. RGB and RGBA take their channels in order.
        if (ct == PNG_COLOR_TYPE_PALETTE) v = Index(x, y, depth);
        else if (channels <= 2) v = c == 0 ? sample(x, y, 1) : sample(x, y, 3);
        else v = sample(x, y, c);
        const size_t at = static_cast<size_t>((x * channels + c) * bytes);
        if (bytes == 2) {
          const uint16_t s = static_cast<uint16_t>(v);
          std::memcpy(&r[at], &s, 2);
        } else {
          r[at] = static_cast<uint8_t>(v);
        }
      }
    ptrs.push_back(r.data());
  }
  png_write_image(p, ptrs.data());
  png_write_end(p, info);
  png_destroy_write_struct(&p, &info);
  return out;
}

// Each colour type with the bit depths PNG allows for it. Every pair is written at 11 × 7, plain
// and Adam7, without transparency.
void MakePngs() {
  struct Kind {
    const char* name;
    int ct;
    std::vector<int> depths;
  };
  const Kind kinds[] = {
      {"grey", PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},
      {"greyalpha", PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
      {"rgb", PNG_COLOR_TYPE_RGB, {8, 16}},
      {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
      {"pal", PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
  };
  for (const Kind& k : kinds)
    for (const int d : k.depths)
      for (const bool il : {false, true})
        Save("png", std::string(k.name) + std::to_string(d) + (il ? "_adam7" : "") + ".png", Png(11, 7, k.ct, d, il, -1));
  // trns 0: a transparent colour taken from pixel (0, 0).
  Save("png", "grey4_trns.png", Png(11, 7, PNG_COLOR_TYPE_GRAY, 4, false, 0));
  Save("png", "grey16_trns_adam7.png", Png(11, 7, PNG_COLOR_TYPE_GRAY, 16, true, 0));
  Save("png", "rgb8_trns.png", Png(11, 7, PNG_COLOR_TYPE_RGB, 8, false, 0));
  Save("png", "rgb16_trns.png", Png(11, 7, PNG_COLOR_TYPE_RGB, 16, false, 0));
  Save("png", "pal4_trns_one.png", Png(11, 7, PNG_COLOR_TYPE_PALETTE, 4, false, 1));
  Save("png", "pal8_trns_partial_adam7.png", Png(11, 7, PNG_COLOR_TYPE_PALETTE, 8, true, 2));
}

// ---- GIF: giflib -----------------------------------------------------------------------------------

int GifOut(GifFileType* g, const GifByteType* in, int n) {
  // Appends to the Bytes given to EGifOpen and reports all n bytes as written.
  auto* v = static_cast<Bytes*>(g->UserData);
  v->insert(v->end(), in, in + n);
  return n;
}

struct Frame {
  int left, top, w, h;
  bool interlace;
  bool local_map;
  int transparent;  // index, −1 none
  int bits;         // colour table size 2^bits
};

// 2^bits colours from a 16 × 16 grid. shift moves the starting point, so a local table starts
// elsewhere in the grid than the global one (shift 0).
ColorMapObject* MakeMap(int bits, int shift) {
  const int n = 1 << bits;
  std::vector<GifColorType> c(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    uint8_t rgb[3];
    Colour((i + shift) * 5 % 16, (i + shift) * 3 % 16, 16, 16, rgb);
    c[static_cast<size_t>(i)] = {rgb[0], rgb[1], rgb[2]};
  }
  return GifMakeMapObject(n, c.data());
}

Bytes Gif(int sw, int sh, bool global, bool version89, int background, const std::vector<Frame>& frames, bool loop) {
  Bytes out;
  int err = 0;
  GifFileType* g = EGifOpen(&out, GifOut, &err);
  // GIF89 files get a graphics control extension per frame below; GIF87 files get none.
  EGifSetGifVersion(g, version89);
  // The global table takes the first frame's size, or 8 bits when there are no frames.
  ColorMapObject* gmap = global ? MakeMap(frames.empty() ? 8 : frames[0].bits, 0) : nullptr;
  EGifPutScreenDesc(g, sw, sh, 8, background, gmap);
  // The looping application extension: an 11-byte identifier block and a 3-byte sub-block.
  if (loop) {
    EGifPutExtensionLeader(g, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(g, 11, "NETSCAPE2.0");
    const unsigned char sub[3] = {1, 0, 0};
    EGifPutExtensionBlock(g, 3, sub);
    EGifPutExtensionTrailer(g);
  }
  int shift = 0;
  for (const Frame& f : frames) {
    if (version89) {
      // Dispose to background, a delay of 10, and the frame's transparent index.
      GraphicsControlBlock gcb{};
      gcb.DisposalMode = DISPOSE_BACKGROUND;
      gcb.DelayTime = 10;
      gcb.TransparentColor = f.transparent;
      GifByteType ext[4];
      const size_t n = EGifGCBToExtension(&gcb, ext);
      EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
    }
    // Each local table moves 3 further along the grid.
    ColorMapObject* lmap = f.local_map ? MakeMap(f.bits, shift += 3) : nullptr;
    EGifPutImageDesc(g, f.left, f.top, f.w, f.h, f.interlace, lmap);
    std::vector<GifPixelType> row(static_cast<size_t>(f.w));
    std::vector<int> order;
    // Interlaced frames hand their lines over in the four pass order. For h = 6 that is 0, 4, 2,
    // then 1, 3, 5.
    if (f.interlace) {
      for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = start; y < f.h; y += step) order.push_back(y);
    } else {
      for (int y = 0; y < f.h; ++y) order.push_back(y);
    }
    for (const int y : order) {
      for (int x = 0; x < f.w; ++x) row[static_cast<size_t>(x)] = static_cast<GifPixelType>(Index(x, y, f.bits));
      EGifPutLine(g, row.data(), f.w);
    }
    if (lmap) GifFreeMapObject(lmap);
  }
  if (gmap) GifFreeMapObject(gmap);
  // Closing writes the rest of the file through GifOut and frees g.
  EGifCloseFile(g, &err);
  return out;
}

void MakeGifs() {
  const int w = 14, h = 10;
  // The arguments are screen size, global table, GIF89, background index, frames and loop. This
  // first file is GIF87 with an 8-bit table and one full-screen frame.
  Save("gif", "gif87a.gif", Gif(w, h, true, false, 0, {{0, 0, w, h, false, false, -1, 8}}, false));
  Save("gif", "two_colours.gif", Gif(w, h, true, false, 1, {{0, 0, w, h, false, false, -1, 1}}, false));
  Save("gif", "interlaced.gif", Gif(w, h, true, true, 0, {{0, 0, w, h, true, false, -1, 4}}, false));
  Save("gif", "transparent.gif", Gif(w, h, true, true, 2, {{0, 0, w, h, false, false, 3, 4}}, false));
  // No global table: the frame is smaller than the screen, offset into it, and brings its own
  // 3-bit table with index 0 transparent.
  Save("gif", "local_map_only_transparent.gif", Gif(w, h, false, true, 0, {{2, 1, w - 4, h - 3, false, true, 0, 3}}, false));
  Save("gif", "frame_inside_screen.gif", Gif(w, h, true, true, 5, {{3, 2, 6, 5, false, false, -1, 4}}, false));
  Save("gif", "animated.gif",
       Gif(w, h, true, true, 0,
           {{0, 0, w, h, false, false, -1, 4}, {2, 2, 8, 6, true, true, 1, 4}, {5, 3, 6, 4, false, false, 2, 4}}, true));
}

// ---- JPEG: libjpeg ---------------------------------------------------------------------------------

struct JpegKind {
  const char* name;
  J_COLOR_SPACE in;  // JCS_RGB, JCS_GRAYSCALE or JCS_CMYK
  J_COLOR_SPACE out_space;
  bool progressive, arithmetic, optimize;
  int h_samp, v_samp;  // of the first component
  // Restart interval in MCU rows; 0 writes no restart markers.
  int restart_rows;
  int w, h;
};

Bytes Jpeg(const JpegKind& k) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The standard error manager ends the process on an error.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long len = 0;
  // libjpeg allocates the output buffer; its size is in len after finishing.
  jpeg_mem_dest(&c, &buf, &len);
  c.image_width = static_cast<JDIMENSION>(k.w);
  c.image_height = static_cast<JDIMENSION>(k.h);
  c.input_components = k.in == JCS_GRAYSCALE ? 1 : k.in == JCS_CMYK ? 4 : 3;
  c.in_color_space = k.in;
  jpeg_set_defaults(&c);
  // Choosing the stored space also sets each component's sampling, so the first component's
  // factors are overwritten afterwards.
  jpeg_set_colorspace(&c, k.out_space);
  jpeg_set_quality(&c, 75, TRUE);
  c.arith_code = k.arithmetic ? TRUE : FALSE;
  c.optimize_coding = k.optimize ? TRUE : FALSE;
  c.restart_in_rows = k.restart_rows;
  // Only multi-component pictures take the factors. On the first component, 2 × 2 gives 4:2:0, 2 ×
  // 1 gives 4:2:2 and 1 × 1 gives 4:4:4.
  if (c.num_components > 1) {
    c.comp_info[0].h_samp_factor = k.h_samp;
    c.comp_info[0].v_samp_factor = k.v_samp;
  }
  if (k.progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  Bytes row(static_cast<size_t>(k.w * c.input_components));
  while (c.next_scanline < c.image_height) {
    const int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < k.w; ++x) {
      uint8_t rgb[3];
      Colour(x, y, k.w, k.h, rgb);
      uint8_t* o = &row[static_cast<size_t>(x * c.input_components)];
      // Grey takes the green ramp and RGB copies the colour. CMYK uses red, green and blue as its
      // first three samples and a K that varies with x.
      if (c.input_components == 1) o[0] = rgb[1];
      else if (c.input_components == 3) std::memcpy(o, rgb, 3);
      else {  // inverted CMYK, as Adobe writes it (libjpeg adds the Adobe marker)
        o[0] = rgb[0];
        o[1] = rgb[1];
        o[2] = rgb[2];
        o[3] = static_cast<uint8_t>(255 - (x * 9) % 64);
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes out(buf, buf + len);
  std::free(buf);
  return out;
}

void MakeJpegs() {
  // The sizes 21 × 13, 19 × 11 and 17 × 9 are not multiples of 8, so every file ends in partial
  // blocks.
  const JpegKind kinds[] = {
      {"baseline_420.jpg", JCS_RGB, JCS_YCbCr, false, false, false, 2, 2, 0, 21, 13},
      {"baseline_444_restart.jpg", JCS_RGB, JCS_YCbCr, false, false, false, 1, 1, 1, 21, 13},
      {"baseline_422_optimized.jpg", JCS_RGB, JCS_YCbCr, false, false, true, 2, 1, 0, 21, 13},
      {"grey.jpg", JCS_GRAYSCALE, JCS_GRAYSCALE, false, false, false, 1, 1, 0, 19, 11},
      {"progressive_420.jpg", JCS_RGB, JCS_YCbCr, true, false, false, 2, 2, 0, 21, 13},
      {"progressive_grey.jpg", JCS_GRAYSCALE, JCS_GRAYSCALE, true, false, false, 1, 1, 0, 19, 11},
      {"arithmetic_420.jpg", JCS_RGB, JCS_YCbCr, false, true, false, 2, 2, 0, 21, 13},
      {"arithmetic_grey_restart.jpg", JCS_GRAYSCALE, JCS_GRAYSCALE, false, true, false, 1, 1, 1, 19, 11},
      {"arithmetic_progressive.jpg", JCS_RGB, JCS_YCbCr, true, true, false, 2, 2, 0, 21, 13},
      {"cmyk.jpg", JCS_CMYK, JCS_CMYK, false, false, false, 1, 1, 0, 17, 9},
      {"ycck_progressive.jpg", JCS_CMYK, JCS_YCCK, true, false, false, 2, 2, 0, 17, 9},
      {"rgb_no_transform.jpg", JCS_RGB, JCS_RGB, false, false, false, 1, 1, 0, 17, 9},
  };
  for (const JpegKind& k : kinds) Save("jpeg", k.name, Jpeg(k));
}

}  // namespace

// Takes exactly one argument, the corpus folder. A usage error returns 2, and a failed write has
// already exited with 1 inside Save.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <corpus folder>\n");
    return 2;
  }
  g_root = argv[1];
  MakeBmps();
  MakePngs();
  MakeGifs();
  MakeJpegs();
  std::printf("%d seeds written to %s\n", g_count, argv[1]);
  return 0;
}
