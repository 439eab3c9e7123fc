// Colour reduction for GIF files: at most 256 colours.
//
// A picture that already has at most 256 colours keeps them exactly. Otherwise the palette is chosen
// by median cut on a 6-bit-per-channel histogram: the box whose best split removes the most squared
// error is split next, along the axis and at the place where that error falls most, until there are
// 256 boxes; each box gives the mean colour of its pixels. Pixels are then mapped to the nearest
// palette colour (Euclidean in R, G, B, looked up per 4 × 4 × 4 cell), directly or with one of the
// error diffusions of the save dialog; errors are spread left to right, each share truncated. The
// diffusion runs on all cores as a wavefront of tiles (Diffusion below) with the result of the
// plain row-by-row loop.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

#include "base/numeric.h"
#include "base/parallel_rows.h"
#include "base/steady_rows.h"
#include "files/image_files.h"

namespace kavrin {
namespace {

constexpr int kBits = 6;
constexpr int kSide = 1 << kBits;  // 64 cells per channel
constexpr int kCells = kSide * kSide * kSide;

inline int CellOf(int r, int g, int b) { return ((r / 4) * kSide + g / 4) * kSide + b / 4; }

// Exact colour count: returns true and fills palette/index when the picture has at most 256 colours.
bool ExactPalette(const Bitmap& image, IndexedImage& out) {
  constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  constexpr size_t kSlots = 1024;  // power of two, well above 256
  std::array<uint32_t, kSlots> keys;
  std::array<uint8_t, kSlots> vals{};
  keys.fill(kEmpty);
  out.palette.clear();
  auto lookup = [&](uint32_t c, bool insert) -> int {
    size_t h = (c * 2654435761u) >> 22;
    for (;;) {
      h &= kSlots - 1;
      if (keys[h] == c) return vals[h];
      if (keys[h] == kEmpty) {
        if (!insert || out.palette.size() >= 256) return -1;
        keys[h] = c;
        vals[h] = static_cast<uint8_t>(out.palette.size());
        out.palette.push_back(c);
        return vals[h];
      }
      ++h;
    }
  };
  const int32_t w = image.Width(), hgt = image.Height();
  out.index.resize(static_cast<size_t>(w) * static_cast<size_t>(hgt));
  uint8_t* o = out.index.data();
  uint32_t last = kEmpty;
  int last_idx = 0;
  for (int32_t y = 0; y < hgt; ++y) {
    const uint8_t* s = image.ScanLine(y);
    for (int32_t x = 0; x < w; ++x, s += 3) {
      const uint32_t c = (static_cast<uint32_t>(s[2]) << 16) | (static_cast<uint32_t>(s[1]) << 8) | s[0];
      if (c != last) {
        last_idx = lookup(c, true);
        if (last_idx < 0) return false;
        last = c;
      }
      *o++ = static_cast<uint8_t>(last_idx);
    }
  }
  return true;
}

struct Histogram {
  std::vector<uint32_t> count;
  std::vector<uint64_t> sum;  // 3 per cell: R, G, B sums of the 8-bit values
};

struct Box {
  int lo[3], hi[3];  // inclusive cell bounds per axis (R, G, B)
  uint64_t count = 0;
  uint64_t sum[3] = {0, 0, 0};
  double gain = 0;  // squared error removed by the best split
  int split_axis = -1, split_at = 0;
};

void Measure(const Histogram& h, Box& b) {
  // Marginal counts and sums of each axis inside the box.
  uint64_t cnt[3][kSide] = {}, sm[3][kSide] = {};
  b.count = 0;
  b.sum[0] = b.sum[1] = b.sum[2] = 0;
  for (int r = b.lo[0]; r <= b.hi[0]; ++r)
    for (int g = b.lo[1]; g <= b.hi[1]; ++g) {
      const int base = (r * kSide + g) * kSide;
      for (int bl = b.lo[2]; bl <= b.hi[2]; ++bl) {
        const int cell = base + bl;
        const uint32_t c = h.count[static_cast<size_t>(cell)];
        if (!c) continue;
        const uint64_t* s = &h.sum[static_cast<size_t>(cell) * 3];
        const int pos[3] = {r, g, bl};
        for (int a = 0; a < 3; ++a) {
          cnt[a][pos[a]] += c;
          sm[a][pos[a]] += s[a];
        }
        b.count += c;
        b.sum[0] += s[0];
        b.sum[1] += s[1];
        b.sum[2] += s[2];
      }
    }
  b.gain = 0;
  b.split_axis = -1;
  if (b.count == 0) return;
  for (int a = 0; a < 3; ++a) {
    const double whole = static_cast<double>(b.sum[a]) * static_cast<double>(b.sum[a]) / static_cast<double>(b.count);
    uint64_t lc = 0, ls = 0;
    for (int t = b.lo[a]; t < b.hi[a]; ++t) {
      lc += cnt[a][t];
      ls += sm[a][t];
      if (lc == 0 || lc == b.count) continue;
      const uint64_t rc = b.count - lc, rs = b.sum[a] - ls;
      const double g = static_cast<double>(ls) * static_cast<double>(ls) / static_cast<double>(lc) +
                       static_cast<double>(rs) * static_cast<double>(rs) / static_cast<double>(rc) - whole;
      if (g > b.gain) {
        b.gain = g;
        b.split_axis = a;
        b.split_at = t;
      }
    }
  }
}

std::vector<uint32_t> MedianCutPalette(const Bitmap& image) {
  Histogram h;
  h.count.assign(kCells, 0);
  h.sum.assign(static_cast<size_t>(kCells) * 3, 0);
  for (int32_t y = 0; y < image.Height(); ++y) {
    const uint8_t* s = image.ScanLine(y);
    for (int32_t x = 0; x < image.Width(); ++x, s += 3) {
      const size_t cell = static_cast<size_t>(CellOf(s[2], s[1], s[0]));
      ++h.count[cell];
      h.sum[cell * 3] += s[2];
      h.sum[cell * 3 + 1] += s[1];
      h.sum[cell * 3 + 2] += s[0];
    }
  }
  std::vector<Box> boxes;
  Box all;
  for (int a = 0; a < 3; ++a) {
    all.lo[a] = 0;
    all.hi[a] = kSide - 1;
  }
  Measure(h, all);
  boxes.push_back(all);
  while (boxes.size() < 256) {
    size_t best = boxes.size();
    for (size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i].split_axis >= 0 && (best == boxes.size() || boxes[i].gain > boxes[best].gain)) best = i;
    if (best == boxes.size()) break;
    Box a = boxes[best], b = boxes[best];
    a.hi[a.split_axis] = a.split_at;
    b.lo[b.split_axis] = b.split_at + 1;
    Measure(h, a);
    Measure(h, b);
    boxes[best] = a;
    boxes.push_back(b);
  }
  std::vector<uint32_t> pal;
  for (const Box& b : boxes) {
    if (b.count == 0) continue;
    uint32_t c = 0;
    for (int a = 0; a < 3; ++a) c = (c << 8) | static_cast<uint32_t>((b.sum[a] + b.count / 2) / b.count);
    pal.push_back(c);
  }
  if (pal.empty()) pal.push_back(0);
  return pal;
}

// Nearest palette entry per 4 × 4 × 4 cell, searched for the cell's centre (Euclidean in R, G, B;
// the first entry on a tie) on first use. Threads that meet a new cell at once may both search it;
// they find the same entry.
class NearestTable {
 public:
  explicit NearestTable(const std::vector<uint32_t>& pal) : pal_(pal), table_(new std::atomic<int16_t>[kCells]) {
    for (int i = 0; i < kCells; ++i) table_[i].store(-1, std::memory_order_relaxed);
  }
  int Find(int r, int g, int b) const {
    std::atomic<int16_t>& c = table_[CellOf(r, g, b)];
    int16_t v = c.load(std::memory_order_relaxed);
    if (v < 0) {
      v = Search((r / 4) * 4 + 2, (g / 4) * 4 + 2, (b / 4) * 4 + 2);
      c.store(v, std::memory_order_relaxed);
    }
    return v;
  }

 private:
  int16_t Search(int r, int g, int b) const {
    int best = 0;
    int32_t best_d = 0x7FFFFFFF;
    for (size_t i = 0; i < pal_.size(); ++i) {
      const int32_t dr = r - static_cast<int32_t>((pal_[i] >> 16) & 255);
      const int32_t dg = g - static_cast<int32_t>((pal_[i] >> 8) & 255);
      const int32_t db = b - static_cast<int32_t>(pal_[i] & 255);
      const int32_t d = dr * dr + dg * dg + db * db;
      if (d < best_d) {
        best_d = d;
        best = static_cast<int>(i);
      }
    }
    return static_cast<int16_t>(best);
  }
  const std::vector<uint32_t>& pal_;
  std::unique_ptr<std::atomic<int16_t>[]> table_;
};

// The error diffusions: each tap gives (error × w) / div, truncated, to the pixel dx right and dy
// down.
struct Tap {
  int dx, dy, w;
};
struct FloydSteinberg {
  static constexpr int div = 16;
  static constexpr Tap taps[] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
};
struct Stucki {
  static constexpr int div = 42;
  static constexpr Tap taps[] = {{1, 0, 8},  {2, 0, 4},  {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4},
                                 {2, 1, 2},  {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4},  {1, 2, 2}, {2, 2, 1}};
};
struct Sierra {
  static constexpr int div = 32;
  static constexpr Tap taps[] = {{1, 0, 5},  {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5},
                                 {1, 1, 4},  {2, 1, 2}, {-1, 2, 2}, {0, 2, 3},  {1, 2, 2}};
};
struct JaJuNI {
  static constexpr int div = 48;
  static constexpr Tap taps[] = {{1, 0, 7},  {2, 0, 5},  {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5},
                                 {2, 1, 3},  {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5},  {1, 2, 3}, {2, 2, 1}};
};
struct SteveArche {
  static constexpr int div = 200;
  static constexpr Tap taps[] = {{2, 0, 32},  {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16}, {-2, 2, 12},
                                 {0, 2, 26},  {2, 2, 12},  {-3, 3, 5},  {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}};
};
struct Burkes {
  static constexpr int div = 32;
  static constexpr Tap taps[] = {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}};
};

// The diffusion in parallel, as a wavefront of tiles. A pixel needs the errors of every pixel
// before it in row order that reaches it: the row above up to 3 columns to its right, two and three
// rows up as far (all taps reach at most 3 columns and 3 rows). Rows are cut into tiles of kTileRows
// rows whose columns lean left by 4 a row (row r of tile j covers jB − 4r .. (j+1)B − 4r − 1), so
// within a tile each row finds the row above done far enough, and the first row of tile (Y, j)
// finds it in tile (Y − 1, j + 1). Tile (Y, j) runs in step j + 2Y: all tiles of a step are
// independent, and tiles of one step lie at least B − 4 kTileRows columns apart, farther than any
// tap. Errors are integers, so the order in which a pixel's shares arrive cannot change its sum:
// the result is the one-row-after-the-other result, bit for bit, at any number of threads. The
// tile width depends on the picture only.
constexpr int32_t kTileRows = 16;
constexpr int32_t kTilesPerRow = 16;
constexpr int32_t kMargin = 3;  // error cells beside each row: no tap reaches farther

class Diffusion {
 public:
  Diffusion(const Bitmap& image, const std::vector<uint32_t>& palette, const NearestTable& nearest, IndexedImage& out)
      : image_(image), palette_(palette), nearest_(nearest), out_(out), w_(image.Width()), h_(image.Height()) {
    lean_ = 4;
    width_ = std::max((w_ + lean_ * (kTileRows - 1) + kTilesPerRow - 1) / kTilesPerRow, lean_ * kTileRows + 16);
    tiles_ = (w_ + lean_ * (kTileRows - 1) + width_ - 1) / width_;
    tileRows_ = (h_ + kTileRows - 1) / kTileRows;
    // Rows not yet fully read span at most tiles_ / 2 + 2 tile rows, and taps reach 3 rows below.
    ring_ = static_cast<int32_t>(std::min<int64_t>((tiles_ / 2 + 3) * int64_t{kTileRows} + 4, int64_t{h_} + 3));
    rowLen_ = (static_cast<size_t>(w_) + 2 * kMargin) * 3;
    err_.assign(rowLen_ * static_cast<size_t>(ring_), 0);
  }

  template <class K>
  void Run() {
    const int32_t steps = tiles_ - 1 + 2 * (tileRows_ - 1) + 1;
    for (int32_t s = 0; s < steps; ++s) {
      // Tiles (Y, s − 2Y) with 0 <= s − 2Y < tiles_.
      const int32_t yLow = std::max(0, (s - tiles_ + 2) / 2), yHigh = std::min(tileRows_ - 1, s / 2);
      if (yHigh < yLow) continue;
      EveryRowQuiet(yHigh - yLow + 1, [&](int32_t k) { Tile<K>(yLow + k, s - 2 * (yLow + k)); });
    }
  }

 private:
  int32_t* ErrRow(int32_t y) { return err_.data() + rowLen_ * static_cast<size_t>(y % ring_); }

  template <class K>
  void Tile(int32_t tileRow, int32_t j) {
    for (int32_t r = 0; r < kTileRows; ++r) {
      const int32_t y = tileRow * kTileRows + r;
      if (y >= h_) return;
      const int32_t x0 = std::max(0, j * width_ - lean_ * r), x1 = std::min(w_, (j + 1) * width_ - lean_ * r);
      if (x0 < x1) Span<K>(y, x0, x1);
    }
  }

  template <class K, bool Checked, size_t... I>
  void Spread(int32_t* const* rows, int32_t x, int32_t er, int32_t eg, int32_t eb, std::index_sequence<I...>) {
    // Unrolled with constant weights, so equal shares are worked out once.
    (Share<K::taps[I], K::div, Checked>(rows, x, w_, er, eg, eb), ...);
  }
  template <Tap T, int Div, bool Checked>
  static void Share(int32_t* const* rows, int32_t x, int32_t w, int32_t er, int32_t eg, int32_t eb) {
    int32_t* row = rows[T.dy];
    if (!row) return;
    if (Checked && (x + T.dx < 0 || x + T.dx >= w)) return;
    int32_t* d = row + static_cast<ptrdiff_t>(x + T.dx) * 3;
    d[0] += er * T.w / Div;
    d[1] += eg * T.w / Div;
    d[2] += eb * T.w / Div;
  }

  template <class K>
  void Span(int32_t y, int32_t x0, int32_t x1) {
    int32_t* rows[4];
    for (int dy = 0; dy < 4; ++dy) rows[dy] = y + dy < h_ ? ErrRow(y + dy) + kMargin * 3 : nullptr;
    const uint8_t* s = image_.ScanLine(y) + static_cast<size_t>(x0) * 3;
    uint8_t* o = out_.index.data() + static_cast<size_t>(y) * static_cast<size_t>(w_);
    constexpr auto taps = std::make_index_sequence<std::size(K::taps)>();
    for (int32_t x = x0; x < x1; ++x, s += 3) {
      int32_t* e = rows[0] + static_cast<size_t>(x) * 3;
      const int32_t r = ClampInt(s[2] + e[0], 0, 255);
      const int32_t g = ClampInt(s[1] + e[1], 0, 255);
      const int32_t b = ClampInt(s[0] + e[2], 0, 255);
      e[0] = e[1] = e[2] = 0;  // read once: the cell is clean for the row that uses it next
      const int idx = nearest_.Find(r, g, b);
      o[x] = static_cast<uint8_t>(idx);
      const uint32_t c = palette_[static_cast<size_t>(idx)];
      const int32_t er = r - static_cast<int32_t>((c >> 16) & 255);
      const int32_t eg = g - static_cast<int32_t>((c >> 8) & 255);
      const int32_t eb = b - static_cast<int32_t>(c & 255);
      if (x >= kMargin && x < w_ - kMargin)
        Spread<K, false>(rows, x, er, eg, eb, taps);
      else
        Spread<K, true>(rows, x, er, eg, eb, taps);
    }
  }

  const Bitmap& image_;
  const std::vector<uint32_t>& palette_;
  const NearestTable& nearest_;
  IndexedImage& out_;
  int32_t w_, h_;
  int32_t lean_ = 4, width_ = 0, tiles_ = 0, tileRows_ = 0;
  int32_t ring_ = 0;
  size_t rowLen_ = 0;
  std::vector<int32_t> err_;
};

}  // namespace

IndexedImage QuantizeForGif(const Bitmap& image, int32_t dither) {
  IndexedImage out;
  out.width = image.Width();
  out.height = image.Height();
  if (image.Empty()) throw ImageFileError(ImageFileErrorKind::Invalid, "GIF: empty picture");
  if (ExactPalette(image, out)) return out;
  return DitherToPalette(image, MedianCutPalette(image), dither);
}

IndexedImage DitherToPalette(const Bitmap& image, const std::vector<uint32_t>& palette, int32_t dither) {
  if (image.Empty()) throw ImageFileError(ImageFileErrorKind::Invalid, "GIF: empty picture");
  if (palette.empty() || palette.size() > 256) throw ImageFileError(ImageFileErrorKind::Invalid, "GIF: bad palette");
  IndexedImage out;
  out.width = image.Width();
  out.height = image.Height();
  out.palette = palette;
  out.index.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  const NearestTable nearest(out.palette);
  const int32_t w = out.width, h = out.height;
  if (dither < gdFloydSteinberg || dither > gdBurkes) {
    uint8_t* o = out.index.data();
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* s = image.ScanLine(y);
      for (int32_t x = 0; x < w; ++x, s += 3) *o++ = static_cast<uint8_t>(nearest.Find(s[2], s[1], s[0]));
    }
    return out;
  }
  Diffusion diffusion(image, out.palette, nearest, out);
  switch (dither) {
    case gdFloydSteinberg: diffusion.Run<FloydSteinberg>(); break;
    case gdStucki: diffusion.Run<Stucki>(); break;
    case gdSierra: diffusion.Run<Sierra>(); break;
    case gdJaJuNI: diffusion.Run<JaJuNI>(); break;
    case gdSteveArche: diffusion.Run<SteveArche>(); break;
    default: diffusion.Run<Burkes>(); break;
  }
  return out;
}

Bitmap IndexedToBitmap(const IndexedImage& img) {
  Bitmap out(img.width, img.height);
  const uint8_t* s = img.index.data();
  for (int32_t y = 0; y < img.height; ++y) {
    uint8_t* o = out.ScanLine(y);
    for (int32_t x = 0; x < img.width; ++x, o += 3) {
      const uint8_t i = *s++;
      const uint32_t c = i < img.palette.size() ? img.palette[i] : 0;
      o[0] = static_cast<uint8_t>(c);
      o[1] = static_cast<uint8_t>(c >> 8);
      o[2] = static_cast<uint8_t>(c >> 16);
    }
  }
  return out;
}

}  // namespace kavrin
