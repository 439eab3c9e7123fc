/*
 * Tests the GIF reader and writer in two ways. Input files are built with giflib directly through
 * MakeGif and decoded with DecodeGif. Files written by EncodeGif and EncodeIndexedGif are either
 * decoded again or opened with giflib through TransparentIndexOf. The reader tests cover placing a
 * frame on the screen, background and window colours, local tables, interlace and broken input.
 * The writer tests cover exact round trips, choosing the transparent index, how closely colour
 * reduction keeps the picture, and whether DitherToPalette at 1 and 8 threads matches the one-pass
 * PlainDiffusion.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "base/parallel_rows.h"
#include "files/image_files.h"
#include "file_fixtures.h"

using namespace kavrin;
using namespace kavrin::testing;

namespace {

// Output callback for giflib: UserData is the vector that was handed to EGifOpen, and all n bytes
// are appended to it and reported as written.
int WriteToVector(GifFileType* g, const GifByteType* b, int n) {
  auto* v = static_cast<std::vector<uint8_t>*>(g->UserData);
  v->insert(v->end(), b, b + n);
  return n;
}

// One image block for MakeGif: its place on the screen, its interlace flag, an optional local
// table, and a transparent index that is written as a graphics control extension only when it is 0
// or more.
struct Frame {
  int left = 0, top = 0, width = 0, height = 0;
  bool interlace = false;
  std::vector<uint32_t> local;  // local colour table (0xRRGGBB); empty = none
  int transparent = -1;
  std::vector<uint8_t> pixels;  // width × height, in display order
};

ColorMapObject* Map(const std::vector<uint32_t>& rgb) {
  std::vector<GifColorType> c(rgb.size());
  // The narrowing casts keep only the low byte of each shift, so 0x112233 gives 0x11, 0x22 and
  // 0x33.
  for (size_t i = 0; i < rgb.size(); ++i)
    c[i] = {static_cast<GifByteType>(rgb[i] >> 16), static_cast<GifByteType>(rgb[i] >> 8), static_cast<GifByteType>(rgb[i])};
  return GifMakeMapObject(static_cast<int>(rgb.size()), c.data());
}

// A GIF written with giflib directly: screen, optional global table and background index, frames.
std::vector<uint8_t> MakeGif(int sw, int sh, const std::vector<uint32_t>& global, int bg, const std::vector<Frame>& frames) {
  std::vector<uint8_t> out;
  int err = 0;
  // The address of out becomes UserData, so WriteToVector collects the whole file in memory.
  GifFileType* g = EGifOpen(&out, WriteToVector, &err);
  // Requests GIF89a, the version that carries the graphics control extension used for
  // transparency.
  EGifSetGifVersion(g, true);
  ColorMapObject* gm = global.empty() ? nullptr : Map(global);
  // The colour resolution is 8 bits and bg is the background index; gm is null when the caller
  // passes no global table.
  EGifPutScreenDesc(g, sw, sh, 8, bg, gm);
  for (const Frame& f : frames) {
    if (f.transparent >= 0) {
      // No transparency flag is set for user input, the delay is 0 and the disposal is
      // unspecified; only the transparent index matters to these tests.
      GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, f.transparent};
      GifByteType ext[4];
      EGifGCBToExtension(&gcb, ext);
      EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    }
    ColorMapObject* lm = f.local.empty() ? nullptr : Map(f.local);
    EGifPutImageDesc(g, f.left, f.top, f.width, f.height, f.interlace, lm);
    // EGifPutLine takes a non-const line pointer, so the rows are written from a copy.
    std::vector<uint8_t> px = f.pixels;
    auto row = [&](int y) { EGifPutLine(g, px.data() + static_cast<size_t>(y) * static_cast<size_t>(f.width), f.width); };
    if (f.interlace) {
      // Interlaced rows are handed over in the GIF pass order while f.pixels stays in display
      // order; for height 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
      const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int p = 0; p < 4; ++p)
        for (int y = start[p]; y < f.height; y += step[p]) row(y);
    } else {
      for (int y = 0; y < f.height; ++y) row(y);
    }
    if (lm) GifFreeMapObject(lm);
  }
  if (gm) GifFreeMapObject(gm);
  // The trailer is added only on close, so out is a complete file only after this call.
  EGifCloseFile(g, &err);
  return out;
}

// Flattens the bitmap row by row into 0xRRGGBB values, so index y × width + x in the expected
// vectors is pixel (x, y).
std::vector<uint32_t> Pixels(const Bitmap& b) {
  std::vector<uint32_t> v;
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) v.push_back(Rgb(b, x, y));
  return v;
}

// Transparent index of the first frame as giflib reads it back (−1 = none).
int TransparentIndexOf(const std::vector<uint8_t>& f) {
  // Read cursor over the vector for giflib's input callback.
  struct Src {
    const std::vector<uint8_t>* v;
    size_t pos;
  } src{&f, 0};
  int err = 0;
  GifFileType* g = DGifOpen(&src, [](GifFileType* gf, GifByteType* b, int n) {
    auto* s = static_cast<Src*>(gf->UserData);
    // Copies no more than what is left, so a read past the end returns a short count.
    const size_t k = std::min(static_cast<size_t>(n), s->v->size() - s->pos);
    std::memcpy(b, s->v->data() + s->pos, k);
    s->pos += k;
    return static_cast<int>(k);
  }, &err);
  EXPECT_TRUE(g);
  EXPECT_EQ(DGifSlurp(g), GIF_OK);
  GraphicsControlBlock gcb;
  // Looks only at the saved extensions of image 0; without a graphics control block the call fails
  // and −1 is returned.
  const int t = DGifSavedExtensionToGCB(g, 0, &gcb) == GIF_OK ? gcb.TransparentColor : -1;
  DGifCloseFile(g, &err);
  return t;
}

}  // namespace

TEST(GifReader, FirstFrameOnTheScreenWithBackground) {
  const std::vector<uint32_t> pal = {0x112233, 0xFF0000, 0x00FF00, 0x0000FF};
  // Screen 4 × 3, background index 3 (blue); frame 2 × 2 at (1, 1) with index 1 transparent; a second
  // frame that must not be drawn.
  Frame a;
  a.left = 1;
  a.top = 1;
  a.width = 2;
  a.height = 2;
  a.transparent = 1;
  a.pixels = {0, 1, 2, 1};
  Frame b;
  b.width = 4;
  b.height = 3;
  b.pixels = std::vector<uint8_t>(12, 2);
  // Background index 3 is blue. The frame covers (1,1)–(2,2): index 0 lands at flat position 5,
  // index 2 at position 9, and the two transparent pixels show the background. The full-screen
  // green second frame must leave no trace.
  const auto f = MakeGif(4, 3, pal, 3, {a, b});
  const Bitmap img = DecodeGif(f.data(), f.size());
  const uint32_t B = 0x0000FF;
  EXPECT_EQ(Pixels(img), (std::vector<uint32_t>{B, B, B, B, B, 0x112233, B, B, B, 0x00FF00, B, B}));
}

TEST(GifReader, LocalTableInterlaceAndWindowColour) {
  // No global table: transparent pixels show the window colour; the frame has its own table and
  // interlaced rows.
  Frame f;
  f.width = 1;
  f.height = 10;
  f.interlace = true;
  f.local = {0x0A0B0C, 0x0D0E0F};
  f.transparent = 0;
  f.pixels = {1, 0, 1, 1, 1, 1, 1, 1, 1, 1};
  const auto file = MakeGif(1, 10, {}, 0, {f});
  // The third argument is the window colour. Without a global table, the transparent pixel in row
  // 1 takes 0x203040 instead of a background entry, which proves the interlaced rows went back to
  // display order.
  const Bitmap img = DecodeGif(file.data(), file.size(), 0x203040);
  const uint32_t W = 0x203040, C = 0x0D0E0F;
  EXPECT_EQ(Pixels(img), (std::vector<uint32_t>{C, W, C, C, C, C, C, C, C, C}));
}

TEST(GifReader, BrokenFilesAreErrors) {
  Frame f;
  f.width = 8;
  f.height = 8;
  f.pixels = std::vector<uint8_t>(64);
  for (size_t i = 0; i < 64; ++i) f.pixels[i] = static_cast<uint8_t>(i % 4);
  const auto good = MakeGif(8, 8, {0, 0xFFFFFF, 0xFF, 0xFF00}, 0, {f});
  ASSERT_NO_THROW(DecodeGif(good.data(), good.size()));
  const auto no_frame = MakeGif(8, 8, {0, 0xFFFFFF}, 0, {});
  // The good file has 6 header bytes, a 7-byte screen descriptor and a 12-byte global table, so
  // the 20-byte prefix ends inside the table. The other cases are a bare signature, image data
  // missing its last 8 bytes, and a valid file with no image.
  const std::vector<std::vector<uint8_t>> bad = {
      {'G', 'I', 'F', '8', '9', 'a'},
      std::vector<uint8_t>(good.begin(), good.begin() + 20),
      std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size()) - 8),
      no_frame,
  };
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_THROW(DecodeGif(bad[i].data(), bad[i].size()), ImageFileError) << i;
}

TEST(GifWriter, UpTo256ColoursAreExactWithEveryDither) {
  // 16 × 16 gives at most 256 distinct colours, so every dither mode must keep each pixel exactly.
  Bitmap img(16, 16);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      uint8_t* p = img.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 16);
      p[1] = static_cast<uint8_t>(y * 16);
      p[2] = static_cast<uint8_t>(255 - x * 8 - y);
    }
  for (int32_t d = 0; d <= 6; ++d) {
    // The fields as used in this file are the dither mode, the transparency flag and the x and y
    // of the point whose colour becomes transparent.
    const auto f = EncodeGif(img, GifWriteOptions{d, false, 0, 0});
    EXPECT_EQ(DecodeGif(f.data(), f.size()), img) << "dither " << d;
    // With transparency off, no graphics control block is written.
    EXPECT_EQ(TransparentIndexOf(f), -1);
  }
}

TEST(GifWriter, TransparentColourIsTheEntryAtThePoint) {
  Bitmap img;
  // White except for one pixel with its blue byte cleared and one with its red byte cleared, which
  // gives exactly three colours.
  img.SetSize(5, 2, 255, 255, 255);
  img.Pixel(1, 0)[0] = 0;  // one yellow pixel
  img.Pixel(4, 1)[2] = 0;  // one cyan pixel at the bottom-right
  const IndexedImage q = QuantizeForGif(img, gdStucki);
  ASSERT_EQ(q.palette.size(), 3u);
  auto at = [&](int x, int y) { return q.index[static_cast<size_t>(y * 5 + x)]; };
  EXPECT_EQ(TransparentIndexOf(EncodeGif(img, GifWriteOptions{gdStucki, true, 0, 0})), at(0, 0));
  EXPECT_EQ(TransparentIndexOf(EncodeGif(img, GifWriteOptions{gdStucki, true, 1, 0})), at(1, 0));
  // A point outside the picture is clamped into it.
  EXPECT_EQ(TransparentIndexOf(EncodeGif(img, GifWriteOptions{gdStucki, true, 1000, 99})), at(4, 1));
  EXPECT_EQ(TransparentIndexOf(EncodeGif(img, GifWriteOptions{gdStucki, true, -5, -5})), at(0, 0));
  // Reading it back: transparent pixels show the background entry (index 0 of the global table).
  IndexedImage custom;
  custom.width = 3;
  custom.height = 1;
  custom.palette = {0xFF0000, 0x00FF00, 0x0000FF};
  custom.index = {2, 1, 2};
  // Index 2 is made transparent here, so both blue pixels read back as red, entry 0, while the
  // green pixel is kept.
  const auto f = EncodeIndexedGif(custom, 2);
  EXPECT_EQ(Pixels(DecodeGif(f.data(), f.size())), (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0xFF0000}));
}

TEST(GifWriter, ReductionOfManyColours) {
  const Bitmap img = Gradient(96, 80);
  // 42 lies outside 0–6 and must still give a result within the same error bounds.
  for (int32_t d : {0, 1, 2, 3, 4, 5, 6, 42}) {
    const IndexedImage q = QuantizeForGif(img, d);
    ASSERT_LE(q.palette.size(), 256u);
    ASSERT_GT(q.palette.size(), 200u);
    const Bitmap shown = IndexedToBitmap(q);
    // err sums absolute channel differences and bias sums signed ones. The mean absolute error
    // must stay under 8 levels, and each channel's mean signed error under 1.5, so that no colour
    // cast appears.
    int64_t err = 0, bias[3] = {0, 0, 0};
    for (int32_t y = 0; y < img.Height(); ++y)
      for (int32_t x = 0; x < img.Width(); ++x)
        for (int c = 0; c < 3; ++c) {
          const int e = shown.Pixel(x, y)[c] - img.Pixel(x, y)[c];
          err += std::abs(e);
          bias[c] += e;
        }
    const double n = static_cast<double>(img.Width()) * img.Height();
    EXPECT_LT(static_cast<double>(err) / (3 * n), 8.0) << "dither " << d;
    for (int c = 0; c < 3; ++c) EXPECT_LT(std::abs(static_cast<double>(bias[c]) / n), 1.5) << "dither " << d;
    // The file shows exactly the reduced picture.
    const auto f = EncodeIndexedGif(q, -1);
    EXPECT_EQ(DecodeGif(f.data(), f.size()), shown);
  }
}

namespace {

// The error diffusion as plainly as it can be written: pixel after pixel, row after row, the nearest
// entry searched for the centre of the pixel's 4 × 4 × 4 cell, every share truncated.
std::vector<uint8_t> PlainDiffusion(const Bitmap& img, const std::vector<uint32_t>& pal, int32_t dither) {
  // One tap of a kernel: the offset from the current pixel and its weight.
  struct T {
    int dx, dy, w;
  };
  // Indexed by dither mode. Entry 0 has no taps (nearest colour only), and in every other entry
  // the weights sum to the divisor, e.g. 7 + 3 + 5 + 1 = 16.
  const std::vector<std::pair<int, std::vector<T>>> kernels = {
      {1, {}},
      {16, {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}},
      {42, {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}, {-2, 2, 1}, {-1, 2, 2},
            {0, 2, 4}, {1, 2, 2}, {2, 2, 1}}},
      {32, {{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2}, {-1, 2, 2}, {0, 2, 3},
            {1, 2, 2}}},
      {48, {{1, 0, 7}, {2, 0, 5}, {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3}, {-2, 2, 1}, {-1, 2, 3},
            {0, 2, 5}, {1, 2, 3}, {2, 2, 1}}},
      {200, {{2, 0, 32}, {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16}, {-2, 2, 12}, {0, 2, 26}, {2, 2, 12},
             {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}}},
      {32, {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}},
  };
  // Any mode outside 1–6 falls back to entry 0.
  const auto& [div, taps] = kernels[static_cast<size_t>(dither >= 1 && dither <= 6 ? dither : 0)];
  const int32_t w = img.Width(), h = img.Height();
  // Three values per pixel, with 3 spare rows for the deepest taps (dy = 3); taps below the
  // picture are skipped anyway at the bounds check.
  std::vector<int32_t> err(static_cast<size_t>(w) * static_cast<size_t>(h + 3) * 3, 0);
  std::vector<uint8_t> out;
  auto nearest = [&](int r, int g, int b) {
    // Moves each channel to the centre of its 4-wide cell, e.g. 101 → 102 and 128 → 130, before
    // the search.
    r = r / 4 * 4 + 2, g = g / 4 * 4 + 2, b = b / 4 * 4 + 2;
    int best = 0, bestD = 1 << 30;
    for (size_t i = 0; i < pal.size(); ++i) {
      const int dr = r - static_cast<int>(pal[i] >> 16 & 255), dg = g - static_cast<int>(pal[i] >> 8 & 255),
                db = b - static_cast<int>(pal[i] & 255);
      // Strict less-than keeps the lower index when two entries are equally near.
      if (dr * dr + dg * dg + db * db < bestD) bestD = dr * dr + dg * dg + db * db, best = static_cast<int>(i);
    }
    return best;
  };
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      int32_t* e = &err[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
      const uint8_t* p = img.Pixel(x, y);
      // Bitmap pixels are stored blue, green, red, while e holds red, green, blue; the pending
      // error is added and the sum clamped to 0–255.
      const int r = std::clamp(p[2] + e[0], 0, 255), g = std::clamp(p[1] + e[1], 0, 255),
                b = std::clamp(p[0] + e[2], 0, 255);
      const int i = nearest(r, g, b);
      out.push_back(static_cast<uint8_t>(i));
      // The error is measured from the clamped value, not from the cell centre.
      const int er = r - static_cast<int>(pal[static_cast<size_t>(i)] >> 16 & 255),
                eg = g - static_cast<int>(pal[static_cast<size_t>(i)] >> 8 & 255),
                eb = b - static_cast<int>(pal[static_cast<size_t>(i)] & 255);
      for (const T& t : taps) {
        if (y + t.dy >= h || x + t.dx < 0 || x + t.dx >= w) continue;
        int32_t* d = &err[(static_cast<size_t>(y + t.dy) * static_cast<size_t>(w) + static_cast<size_t>(x + t.dx)) * 3];
        // Each share is truncated toward zero on its own, so up to div − 1 of the error can be
        // lost per tap; e.g. 100 × 7 / 16 = 43.
        d[0] += er * t.w / div, d[1] += eg * t.w / div, d[2] += eb * t.w / div;
      }
    }
  return out;
}

}  // namespace

TEST(GifWriter, ParallelDiffusionGivesThePlainLoopsResultAtAnyThreadCount) {
  // Wider than the 80-column smallest tile and taller than several 16-row tile rows; an odd size,
  // and a single column and a single row.
  const std::pair<int32_t, int32_t> sizes[] = {{301, 90}, {97, 33}, {1, 40}, {40, 1}};
  std::vector<uint32_t> pal;
  // Twenty fixed colours from multiples modulo 256, so no entry is an exact match for the
  // gradient.
  for (uint32_t i = 0; i < 20; ++i) pal.push_back((i * 53 % 256) << 16 | (i * 97 % 256) << 8 | (i * 29 % 256));
  for (const auto& [w, h] : sizes) {
    Bitmap img = Gradient(w, h);
    uint32_t seed = 5;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        // A fixed linear congruential sequence XORs 0–15 into the green byte, so the picture is
        // noisy yet the same on every run.
        seed = seed * 1664525u + 1013904223u;
        img.Pixel(x, y)[1] = static_cast<uint8_t>(img.Pixel(x, y)[1] ^ (seed >> 28));
      }
    for (int32_t d : {0, 1, 2, 3, 4, 5, 6}) {
      const std::vector<uint8_t> want = PlainDiffusion(img, pal, d);
      for (int threads : {1, 8}) {
        // Kept alive for the call below, so the same input is diffused once with 1 thread and once
        // with 8.
        ParallelRowsThreads limit(threads);
        EXPECT_EQ(DitherToPalette(img, pal, d).index, want) << w << "x" << h << " dither " << d << " threads " << threads;
      }
    }
  }
}

TEST(GifWriter, ErrorDiffusionSpreadsTheError) {
  const std::vector<uint32_t> bw = {0x000000, 0xFFFFFF};
  // One row of grey 100 on black and white, Floyd–Steinberg: 100 → 0 (error 100, 7/16 = 43 right),
  // 143 → 255 (error −112, −49 right), 51 → 0, 122 → 0, 153 → 255, 56 → 0.
  {
    Bitmap row;
    row.SetSize(6, 1, 100, 100, 100);
    EXPECT_EQ(DitherToPalette(row, bw, gdFloydSteinberg).index, (std::vector<uint8_t>{0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(DitherToPalette(row, bw, gdNearest).index, std::vector<uint8_t>(6, 0));
  }
  // A flat mid grey: nearest colour makes it all white; every diffusion keeps about half the pixels
  // black, as the mean demands.
  Bitmap flat;
  flat.SetSize(32, 32, 128, 128, 128);
  // 128 is 127 levels from white and 128 from black, so without diffusion every pixel turns white.
  EXPECT_EQ(DitherToPalette(flat, bw, gdNearest).index, std::vector<uint8_t>(1024, 1));
  // Runs every mode from gdFloydSteinberg to gdBurkes. The bounds work out to more than 460 and
  // fewer than 563 white pixels out of 1024.
  for (int32_t d = gdFloydSteinberg; d <= gdBurkes; ++d) {
    const IndexedImage q = DitherToPalette(flat, bw, d);
    int white = 0;
    for (uint8_t i : q.index) white += i;
    EXPECT_GT(white, 1024 * 45 / 100) << "dither " << d;
    EXPECT_LT(white, 1024 * 55 / 100) << "dither " << d;
  }
}
