#include "effects/jpeg_noise.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/pixel.h"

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

// Row loops of one run: after a cancel every later loop still runs its first row.
struct Loops {
  const RowControl& ctl;
  // Runs body(y) for each row; stops after the row in which the flag was found set.
  template <typename F>
  void Rows(int32_t h, F&& body) const {
    for (int32_t y = 0; y < h; ++y) {
      body(y);
      if (!ctl.EndRow(y, h)) break;
    }
  }
};

void CopyRows(const Loops& loops, const Bitmap& from, Bitmap& to) {
  loops.Rows(from.Height(), [&](int32_t y) { std::memcpy(to.ScanLine(y), from.ScanLine(y), from.Stride()); });
}

}  // namespace

Bitmap RemoveJpegNoise(const Bitmap& picture, const Bitmap& mask, const NoiseParameters& p, const RowControl& ctl) {
  Bitmap work = picture;
  const int32_t w = picture.Width(), h = picture.Height();
  if (w <= 0 || h <= 0) return work;
  Bitmap scratch(w, h);
  const Loops loops{ctl};
  const NoiseLimits limits = DeriveNoiseLimits(p);
  const int32_t thresholds[3] = {p.BlueThreshold, p.GreenThreshold, p.RedThreshold};
  const std::vector<const uint8_t*> wr = RowTable(static_cast<const Bitmap&>(work));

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
    loops.Rows(h, [&](int32_t y) {
      const uint8_t* up = y > 0 ? wr[static_cast<size_t>(y - 1)] : nullptr;
      const uint8_t* mid = wr[static_cast<size_t>(y)];
      const uint8_t* down = y < h - 1 ? wr[static_cast<size_t>(y + 1)] : nullptr;
      uint8_t* o = scratch.ScanLine(y);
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
          o[i + c] = static_cast<uint8_t>(sum / n);
        }
      }
    });
    CopyRows(loops, scratch, work);
  }

  // 2. Centre-weighted median.
  loops.Rows(h, [&](int32_t y) {
    const uint8_t* up = y > 0 ? wr[static_cast<size_t>(y - 1)] : nullptr;
    const uint8_t* mid = wr[static_cast<size_t>(y)];
    const uint8_t* down = y < h - 1 ? wr[static_cast<size_t>(y + 1)] : nullptr;
    uint8_t* o = scratch.ScanLine(y);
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
  CopyRows(loops, scratch, work);

  // 3. Edge restore against the unprocessed picture.
  loops.Rows(h, [&](int32_t y) {
    const uint8_t* orig = picture.ScanLine(y);
    uint8_t* o = work.ScanLine(y);
    for (size_t i = 0; i < static_cast<size_t>(w) * 3; ++i)
      o[i] = static_cast<uint8_t>(EdgeRestoreValue(o[i], orig[i], limits));
  });

  // 4. The blend over the unprocessed picture.
  const bool useMask = p.UseMask && mask.Width() == w && mask.Height() == h;
  loops.Rows(h, [&](int32_t y) {
    const uint8_t* orig = picture.ScanLine(y);
    const uint8_t* m = useMask ? mask.ScanLine(y) : nullptr;
    uint8_t* o = work.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(x) * 3;
      const int32_t t = m ? MaskTransparency(m[i]) : 0;
      int32_t r = orig[i + 2], g = orig[i + 1], b = orig[i];
      BlendPixel(p.BlendMode, t, o[i + 2], o[i + 1], o[i], r, g, b);
      o[i] = static_cast<uint8_t>(b);
      o[i + 1] = static_cast<uint8_t>(g);
      o[i + 2] = static_cast<uint8_t>(r);
    }
  });
  return work;
}

}  // namespace kavrin
