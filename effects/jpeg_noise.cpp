#include "effects/jpeg_noise.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "base/parallel_rows.h"
#include "base/pixel.h"
#include "base/work_memory.h"

namespace kavrin {

NoiseLimits DeriveNoiseLimits(const NoiseParameters& p) {
  NoiseLimits l;
  l.MeanThreshold = (299 * p.RedThreshold + 587 * p.GreenThreshold + 114 * p.BlueThreshold) / 1000;
  l.EdgeLow = p.EdgeLowPercent * l.MeanThreshold / 100;
  l.EdgeHigh = p.EdgeHighPercent * l.MeanThreshold / 100;
  if (l.EdgeLow == 0) l.EdgeLow = 1;
  if (l.EdgeHigh == 0) l.EdgeHigh = 1;
  if (l.EdgeLow == l.EdgeHigh)
    l.EdgeHigh = l.EdgeLow + 1;
  else if (l.EdgeLow > l.EdgeHigh)
    std::swap(l.EdgeLow, l.EdgeHigh);
  return l;
}

int32_t SelectiveAverageValue(int32_t v, const int32_t* neighbours, int32_t count, int32_t threshold) {
  int32_t sum = v, n = 1;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t d = neighbours[i] - v;
    if ((d < 0 ? -d : d) < threshold) {
      sum += neighbours[i];
      ++n;
    }
  }
  return sum / n;
}

int32_t CenterWeightedMedianValue(int32_t v, const int32_t* neighbours, int32_t count) {
  int32_t list[7] = {v, v, v};
  int32_t n = 3;
  for (int32_t i = 0; i < count && n < 7; ++i) list[n++] = neighbours[i];
  // Insertion sort (the Shell sort's only gap for these lengths).
  for (int32_t i = 1; i < n; ++i)
    for (int32_t j = i; j > 0 && list[j - 1] > list[j]; --j) std::swap(list[j - 1], list[j]);
  if (n == 7) return list[3];
  if (n == 6) return (list[2] + list[3]) / 2;
  if (n == 5) return list[2];
  return list[(n - 1) / 2];  // a picture one pixel wide or high: 4 entries (or 3)
}

int32_t EdgeRestoreValue(int32_t f, int32_t o, const NoiseLimits& l) {
  const int32_t d = f > o ? f - o : o - f;
  if (d > l.EdgeHigh) return o;
  if (d > l.EdgeLow) return (f < o ? f : o) + d * (d - l.EdgeLow) / (l.EdgeHigh - l.EdgeLow);
  return f;
}

namespace {

// sum / n for the selective average: n = 1 .. 9 values of at most 255 each (the quotients
// themselves, so that no row waits on a division per byte).
struct SmallQuotients {
  static constexpr int32_t kMaxSum = 9 * 255;
  std::array<std::array<uint8_t, kMaxSum + 1>, 10> q{};
  constexpr SmallQuotients() {
    for (int32_t n = 1; n <= 9; ++n)
      for (int32_t s = 0; s <= 255 * n; ++s) q[static_cast<size_t>(n)][static_cast<size_t>(s)] = static_cast<uint8_t>(s / n);
  }
  uint8_t operator()(int32_t sum, int32_t n) const { return q[static_cast<size_t>(n)][static_cast<size_t>(sum)]; }
};
constexpr SmallQuotients kQuotient;

// Row y of a picture with the rows above and below it (null outside the picture).
struct RowsAround {
  const uint8_t* up;
  const uint8_t* mid;
  const uint8_t* down;
};
RowsAround Around(const Bitmap& b, int32_t y) {
  return {y > 0 ? b.ScanLine(y - 1) : nullptr, b.ScanLine(y), y < b.Height() - 1 ? b.ScanLine(y + 1) : nullptr};
}

// The rows of every loop run in parallel bands (base/parallel_rows.h): each row reads only the
// picture the loop before left and writes its own row. A loop whose run was cancelled reports its
// end; every later loop then stops at once (one thread: after its first row).
//
// A selective-average pass and the median write a second picture; the loop that hands it over
// swaps the two pictures instead of copying the rows back (the same picture, one full copy less),
// and reports its rows as the copy did.
struct Loops {
  const RowControl& ctl;
  template <typename F>
  void Rows(int32_t h, F&& body) const {
    ParallelRows(ctl, h, body);
  }
  void HandOver(int32_t h, Bitmap*& from, Bitmap*& to) const {
    ParallelRows(ctl, h, [](int32_t) {});
    std::swap(from, to);
  }
};

}  // namespace

Bitmap RemoveJpegNoise(const Bitmap& picture, const Bitmap& mask, const NoiseParameters& p, const RowControl& ctl) {
  const int32_t w = picture.Width(), h = picture.Height();
  if (w <= 0 || h <= 0) return picture;
  // Both pictures start as copies of the input, made in parallel bands (so is their first touch).
  Bitmap work, scratch;
  CopyPictureInto(picture, work);
  CopyPictureInto(picture, scratch);
  Bitmap* cur = &work;     // what the last loop left
  Bitmap* next = &scratch;  // what a pass writes
  const Loops loops{ctl};
  const NoiseLimits limits = DeriveNoiseLimits(p);
  const int32_t thresholds[3] = {p.BlueThreshold, p.GreenThreshold, p.RedThreshold};

  // 1. Selective average, Passes times. Inside pixels take a straight path over their eight
  // neighbours; the border ones look up which neighbours exist.
  auto accept = [](int32_t nv, int32_t v, int32_t t, int32_t& sum, int32_t& n) {
    const int32_t d = nv - v;
    if ((d < 0 ? -d : d) < t) {
      sum += nv;
      ++n;
    }
  };
  auto border = [&](const uint8_t* up, const uint8_t* mid, const uint8_t* down, int32_t x, size_t c) {
    const int32_t v = mid[static_cast<size_t>(x) * 3 + c];
    const int32_t t = thresholds[c];
    int32_t sum = v, n = 1;
    for (const uint8_t* row : {up, mid, down}) {
      if (!row) continue;
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const int32_t nx = x + dx;
        if (nx < 0 || nx >= w || (row == mid && dx == 0)) continue;
        accept(row[static_cast<size_t>(nx) * 3 + c], v, t, sum, n);
      }
    }
    return static_cast<uint8_t>(sum / n);
  };
  for (int32_t pass = 0; pass < p.Passes; ++pass) {
    const Bitmap& in = *cur;
    Bitmap& outPic = *next;
    loops.Rows(h, [&](int32_t y) {
      const auto [up, mid, down] = Around(in, y);
      uint8_t* o = outPic.ScanLine(y);
      const bool inside_rows = up && down;
      for (int32_t x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(x) * 3;
        if (!inside_rows || x == 0 || x == w - 1) {
          for (size_t c = 0; c < 3; ++c) o[i + c] = border(up, mid, down, x, c);
          continue;
        }
        for (size_t c = 0; c < 3; ++c) {
          const int32_t v = mid[i + c], t = thresholds[c];
          int32_t sum = v, n = 1;
          accept(up[i - 3 + c], v, t, sum, n);
          accept(up[i + c], v, t, sum, n);
          accept(up[i + 3 + c], v, t, sum, n);
          accept(mid[i - 3 + c], v, t, sum, n);
          accept(mid[i + 3 + c], v, t, sum, n);
          accept(down[i - 3 + c], v, t, sum, n);
          accept(down[i + c], v, t, sum, n);
          accept(down[i + 3 + c], v, t, sum, n);
          o[i + c] = kQuotient(sum, n);
        }
      }
    });
    loops.HandOver(h, next, cur);
  }

  // 2. Centre-weighted median.
  {
    const Bitmap& in = *cur;
    Bitmap& outPic = *next;
    loops.Rows(h, [&](int32_t y) {
      const auto [up, mid, down] = Around(in, y);
      uint8_t* o = outPic.ScanLine(y);
      for (int32_t x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(x) * 3;
        if (up && down && x > 0 && x < w - 1) {
          // Inside: v, v, v and four neighbours: the 4th smallest is v unless all four lie on one
          // side of it, and then the nearest of them.
          for (size_t c = 0; c < 3; ++c) {
            const int32_t v = mid[i + c];
            const int32_t a = mid[i - 3 + c], b = up[i + c], d = mid[i + 3 + c], e = down[i + c];
            const int32_t lo = std::min(std::min(a, b), std::min(d, e));
            const int32_t hi = std::max(std::max(a, b), std::max(d, e));
            o[i + c] = static_cast<uint8_t>(lo > v ? lo : (hi < v ? hi : v));
          }
          continue;
        }
        for (size_t c = 0; c < 3; ++c) {
          int32_t nb[4];
          int32_t n = 0;
          if (x > 0) nb[n++] = mid[i - 3 + c];
          if (up) nb[n++] = up[i + c];
          if (x < w - 1) nb[n++] = mid[i + 3 + c];
          if (down) nb[n++] = down[i + c];
          o[i + c] = static_cast<uint8_t>(CenterWeightedMedianValue(mid[i + c], nb, n));
        }
      }
    });
    loops.HandOver(h, next, cur);
  }

  // 3. Edge restore against the unprocessed picture, from a table of every pair of values.
  std::vector<uint8_t> restore(256 * 256);
  for (int32_t f = 0; f < 256; ++f)
    for (int32_t o = 0; o < 256; ++o)
      restore[static_cast<size_t>(f) * 256 + static_cast<size_t>(o)] = static_cast<uint8_t>(EdgeRestoreValue(f, o, limits));
  Bitmap& result = *cur;
  const size_t bytes = static_cast<size_t>(w) * 3;
  loops.Rows(h, [&](int32_t y) {
    const uint8_t* orig = picture.ScanLine(y);
    const uint8_t* table = restore.data();
    uint8_t* o = result.ScanLine(y);
    for (size_t i = 0; i < bytes; ++i) o[i] = table[static_cast<size_t>(o[i]) * 256 + orig[i]];
  });

  // 4. The blend over the unprocessed picture; the mode "点ノイズ" draws once per pixel, each row
  // from the generator state after the rows above.
  const bool useMask = p.UseMask && mask.Width() == w && mask.Height() == h;
  const bool draws = BlendModeDraws(p.BlendMode);
  ParallelRowsDrawing(ctl, h, draws ? static_cast<uint64_t>(w) : 0, [&](int32_t y, RowRandom& rnd) {
    const uint8_t* orig = picture.ScanLine(y);
    const uint8_t* m = useMask ? mask.ScanLine(y) : nullptr;
    uint8_t* o = result.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(x) * 3;
      const int32_t t = m ? MaskTransparency(m[i]) : 0;
      int32_t r = orig[i + 2], g = orig[i + 1], b = orig[i];
      BlendPixelWithDraw(p.BlendMode, t, draws ? rnd.Next() : 0, o[i + 2], o[i + 1], o[i], r, g, b);
      o[i] = static_cast<uint8_t>(b);
      o[i + 1] = static_cast<uint8_t>(g);
      o[i + 2] = static_cast<uint8_t>(r);
    }
  });
  return std::move(result);
}

}  // namespace kavrin
