// Colour reduction for GIF files: at most 256 colours.
//
// A picture that already has at most 256 colours keeps them exactly. Otherwise the palette is chosen
// by median cut on a 6-bit-per-channel histogram: the box whose best split removes the most squared
// error is split next, along the axis and at the place where that error falls most, until there are
// 256 boxes; each box gives the mean colour of its pixels. Pixels are then mapped to the nearest
// palette colour (Euclidean in R, G, B, looked up per 4 × 4 × 4 cell), directly or with one of the
// error diffusions of the save dialog; errors are spread left to right, each share truncated.
#include <algorithm>
#include <array>
#include <cstring>

#include "files/image_files.h"
#include "base/numeric.h"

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

// Nearest palette entry per 4 × 4 × 4 cell, searched for the cell's centre on first use.
class NearestCache {
 public:
  explicit NearestCache(const std::vector<uint32_t>& pal) : pal_(pal), cache_(kCells, -1) {}
  int Find(int r, int g, int b) {
    const int cell = CellOf(r, g, b);
    int16_t& c = cache_[static_cast<size_t>(cell)];
    if (c < 0) c = static_cast<int16_t>(Search((r / 4) * 4 + 2, (g / 4) * 4 + 2, (b / 4) * 4 + 2));
    return c;
  }

 private:
  int Search(int r, int g, int b) const {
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
    return best;
  }
  const std::vector<uint32_t>& pal_;
  std::vector<int16_t> cache_;
};

struct Tap {
  int dx, dy, w;
};
struct Kernel {
  std::vector<Tap> taps;
  int div;
};

Kernel KernelOf(int32_t dither) {
  switch (dither) {
    case gdFloydSteinberg:
      return {{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}, 16};
    case gdStucki:
      return {{{1, 0, 8}, {2, 0, 4},
               {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
               {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}}, 42};
    case gdSierra:
      return {{{1, 0, 5}, {2, 0, 3},
               {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
               {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}}, 32};
    case gdJaJuNI:
      return {{{1, 0, 7}, {2, 0, 5},
               {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
               {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}}, 48};
    case gdSteveArche:
      return {{{2, 0, 32},
               {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16},
               {-2, 2, 12}, {0, 2, 26}, {2, 2, 12},
               {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}}, 200};
    case gdBurkes:
      return {{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}, 32};
    default:
      return {{}, 1};  // nearest colour
  }
}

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
  NearestCache nearest(out.palette);
  const Kernel k = KernelOf(dither);
  const int32_t w = out.width, h = out.height;
  uint8_t* o = out.index.data();
  if (k.taps.empty()) {
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* s = image.ScanLine(y);
      for (int32_t x = 0; x < w; ++x, s += 3) *o++ = static_cast<uint8_t>(nearest.Find(s[2], s[1], s[0]));
    }
    return out;
  }
  // Error rows: 4 rows (the current one and three below) of R, G, B with 3 columns of margin each side.
  constexpr int kMargin = 3, kRows = 4;
  const size_t row_len = (static_cast<size_t>(w) + 2 * kMargin) * 3;
  std::vector<int32_t> err(row_len * kRows, 0);
  auto row = [&](int32_t y) { return err.data() + row_len * static_cast<size_t>(y % kRows); };
  for (int32_t y = 0; y < h; ++y) {
    int32_t* cur = row(y);
    const uint8_t* s = image.ScanLine(y);
    for (int32_t x = 0; x < w; ++x, s += 3) {
      int32_t* e = cur + (static_cast<size_t>(x) + kMargin) * 3;
      const int32_t r = ClampInt(s[2] + e[0], 0, 255);
      const int32_t g = ClampInt(s[1] + e[1], 0, 255);
      const int32_t b = ClampInt(s[0] + e[2], 0, 255);
      const int idx = nearest.Find(r, g, b);
      *o++ = static_cast<uint8_t>(idx);
      const uint32_t c = out.palette[static_cast<size_t>(idx)];
      const int32_t er = r - static_cast<int32_t>((c >> 16) & 255);
      const int32_t eg = g - static_cast<int32_t>((c >> 8) & 255);
      const int32_t eb = b - static_cast<int32_t>(c & 255);
      for (const Tap& t : k.taps) {
        if (y + t.dy >= h) continue;
        const int32_t tx = x + t.dx;
        if (tx < 0 || tx >= w) continue;
        int32_t* d = row(y + t.dy) + (static_cast<size_t>(tx) + kMargin) * 3;
        d[0] += er * t.w / k.div;
        d[1] += eg * t.w / k.div;
        d[2] += eb * t.w / k.div;
      }
    }
    std::fill(cur, cur + row_len, 0);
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
