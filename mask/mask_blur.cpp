#include "mask/mask_blur.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/parallel_rows.h"
#include "base/steady_rows.h"
#include "mask/mask_planes.h"

namespace kavrin {

int32_t BlurBaseWeight(int32_t sort, int32_t r) {
  const long double twoR2 = 2.0L * r * r;
  if (sort == 1 || sort == 3) return static_cast<int32_t>(std::sqrt(static_cast<double>(2 * r * r)) + 1);
  if (sort == 2) {
    const long double s = std::sqrt(twoR2);
    return static_cast<int32_t>(s * s + 1.0L);
  }
  return 1;
}

std::vector<int32_t> BlurWeights(int32_t sort, int32_t r) {
  const int32_t n = 2 * r - 1, a = BlurBaseWeight(sort, r);
  std::vector<int32_t> w(static_cast<size_t>(n) * static_cast<size_t>(n), 1);
  if (sort < 1 || sort > 3) return w;
  for (int32_t k = -(r - 1); k <= r - 1; ++k) {
    for (int32_t l = -(r - 1); l <= r - 1; ++l) {
      int32_t v = a;
      const int32_t d2 = l * l + k * k;
      if (l == 0 && k == 0) {
        v = a;
      } else if (l == 0 || k == 0) {
        const int32_t d = std::abs(l + k);  // the other one is 0
        v = sort == 1 ? a / d : sort == 2 ? a - d * d : a - d;
      } else if (sort == 1) {
        v = static_cast<int32_t>(std::floor(a / std::sqrt(static_cast<double>(d2))));
      } else if (sort == 2) {
        const double u = std::sqrt(static_cast<double>(d2));
        const long double uu = static_cast<long double>(u) * static_cast<long double>(u);
        v = static_cast<int32_t>(std::floor(static_cast<long double>(a) - uu));
      } else {
        v = static_cast<int32_t>(std::floor(a - std::sqrt(static_cast<double>(d2))));
      }
      w[static_cast<size_t>(k + r - 1) * static_cast<size_t>(n) + static_cast<size_t>(l + r - 1)] = v;
    }
  }
  return w;
}

namespace {

// The final mix of the mean with the pixel's own byte.
// The sums stay below 2^31: at most 39² weights of at most 801 times 255.
inline uint8_t Mix(int32_t s, int32_t t, int32_t keep, uint8_t v) {
  const int32_t mean = s / (t < 1 ? 1 : t);
  return static_cast<uint8_t>(((100 - keep) * mean + keep * int32_t{v}) / 100);
}

// Plain mean, running sums: column sums over the valid rows, then a prefix sum along the row. The
// column sums run on from the row before; a row that does not follow it starts them afresh.
class BoxRows {
 public:
  BoxRows(MaskRows& p, int32_t r) : p_(p), r_(r), pre_(static_cast<size_t>(p.Width()) + 1, 0) {}

  void Row(int32_t y, int32_t keep, std::vector<uint8_t*>& out) {
    const int32_t w = p_.Width(), h = p_.Height();
    const int32_t y0 = std::max(0, y - r_ + 1), y1 = std::min(h - 1, y + r_ - 1);
    const int32_t rows = y1 - y0 + 1;
    const bool afresh = y != next_;
    next_ = y + 1;
    for (size_t c = 0; c < p_.Planes(); ++c) {
      auto& sums = cols_[c];
      if (afresh) {
        sums.assign(static_cast<size_t>(w), 0);
        for (int32_t yy = y0; yy <= y1; ++yy) Add(sums, p_.Row(c, yy), 1);
      } else {
        if (y + r_ - 1 < h) Add(sums, p_.Row(c, y + r_ - 1), 1);
        if (y - r_ >= 0) Add(sums, p_.Row(c, y - r_), -1);
      }
      for (int32_t x = 0; x < w; ++x) pre_[static_cast<size_t>(x) + 1] = pre_[static_cast<size_t>(x)] + sums[static_cast<size_t>(x)];
      const uint8_t* self = p_.Row(c, y);
      uint8_t* dst = out[c];
      for (int32_t x = 0; x < w; ++x) {
        const int32_t x0 = std::max(0, x - r_ + 1), x1 = std::min(w - 1, x + r_ - 1);
        const int32_t s = static_cast<int32_t>(pre_[static_cast<size_t>(x1) + 1] - pre_[static_cast<size_t>(x0)]);
        dst[x] = Mix(s, rows * (x1 - x0 + 1), keep, self[x]);
      }
    }
  }

 private:
  static void Add(std::vector<int32_t>& sums, const uint8_t* row, int32_t sign) {
    const size_t n = sums.size();
    if (sign > 0)
      for (size_t x = 0; x < n; ++x) sums[x] += row[x];
    else
      for (size_t x = 0; x < n; ++x) sums[x] -= row[x];
  }
  MaskRows& p_;
  int32_t r_;
  int32_t next_ = -1;  // the row the column sums are ready for
  std::vector<int64_t> pre_;
  std::vector<int32_t> cols_[3];
};

// Weighted mean: for each pair of window rows and columns, one multiply-add pass along the row.
class WeightedRows {
 public:
  WeightedRows(MaskRows& p, int32_t r, std::vector<int32_t> weights)
      : p_(p), r_(r), n_(2 * r - 1), w_(std::move(weights)), acc_(static_cast<size_t>(p.Width())),
        total_(static_cast<size_t>(p.Width())), colW_(static_cast<size_t>(n_)), pair_(static_cast<size_t>(p.Width())) {}

  void Row(int32_t y, int32_t keep, std::vector<uint8_t*>& out) {
    const int32_t w = p_.Width(), h = p_.Height();
    const int32_t k0 = -std::min(y, r_ - 1), k1 = std::min(r_, h - y) - 1;
    // T for each column: the valid rows' weights summed per column offset, then over the valid
    // offsets of the column (the full sum everywhere but near the left and right edges).
    std::fill(colW_.begin(), colW_.end(), 0);
    for (int32_t k = k0; k <= k1; ++k)
      for (int32_t l = 0; l < n_; ++l) colW_[static_cast<size_t>(l)] += Weight(k, l - (r_ - 1));
    int32_t full = 0;
    for (int32_t v : colW_) full += v;
    for (int32_t x = 0; x < w; ++x) {
      const int32_t l0 = -std::min(x, r_ - 1), l1 = std::min(r_, w - x) - 1;
      if (l0 == -(r_ - 1) && l1 == r_ - 1) {
        total_[static_cast<size_t>(x)] = full;
        continue;
      }
      int32_t s = 0;
      for (int32_t l = l0; l <= l1; ++l) s += colW_[static_cast<size_t>(l + r_ - 1)];
      total_[static_cast<size_t>(x)] = s;
    }
    // The weights are even in k and in l: rows k and −k are added first, then columns l and −l,
    // so each weight multiplies once per pair (the same integer sums in another order).
    for (size_t c = 0; c < p_.Planes(); ++c) {
      std::fill(acc_.begin(), acc_.end(), 0);
      int32_t* acc = acc_.data();
      uint16_t* row = pair_.data();
      for (int32_t k = 0; k <= r_ - 1; ++k) {
        const bool below = k <= k1, above = k > 0 && -k >= k0;
        if (!below && !above) continue;
        if (below && above) {
          const uint8_t* a = p_.Row(c, y + k);
          const uint8_t* b = p_.Row(c, y - k);
          for (int32_t x = 0; x < w; ++x) row[x] = static_cast<uint16_t>(a[x] + b[x]);
        } else {
          const uint8_t* a = p_.Row(c, below ? y + k : y - k);
          for (int32_t x = 0; x < w; ++x) row[x] = a[x];
        }
        const int32_t w0 = Weight(k, 0);
        for (int32_t x = 0; x < w; ++x) acc[x] += w0 * row[x];
        for (int32_t l = 1; l <= r_ - 1; ++l) {
          const int32_t wt = Weight(k, l);
          const int32_t both0 = l, both1 = w - l;  // x − l and x + l inside
          for (int32_t x = both0; x < both1; ++x) acc[x] += wt * (row[x - l] + row[x + l]);
          for (int32_t x = 0, e = std::min(l, w - l); x < e; ++x) acc[x] += wt * row[x + l];
          for (int32_t x = std::max(l, w - l); x < w; ++x) acc[x] += wt * row[x - l];
        }
      }
      const uint8_t* self = p_.Row(c, y);
      uint8_t* dst = out[c];
      for (int32_t x = 0; x < w; ++x) dst[x] = Mix(acc[x], total_[static_cast<size_t>(x)], keep, self[x]);
    }
  }

 private:
  int32_t Weight(int32_t k, int32_t l) const {
    return w_[static_cast<size_t>(k + r_ - 1) * static_cast<size_t>(n_) + static_cast<size_t>(l + r_ - 1)];
  }
  MaskRows& p_;
  int32_t r_, n_;
  std::vector<int32_t> w_;
  std::vector<int32_t> acc_, total_, colW_;
  std::vector<uint16_t> pair_;
};

// The rows run in parallel bands; each thread keeps its own window of mask rows, blur buffers and
// result rows, and every row is reported in order from the calling thread.
template <typename Rows, typename Make>
void RunRows(const Bitmap& mask, int32_t window, Make make, Bitmap& out, int32_t keep, ProgressSink& sink) {
  const size_t planes = MaskPlanes(mask);
  struct Worker {
    MaskRows src;
    Rows rows;
    std::vector<std::vector<uint8_t>> buffers;
    std::vector<uint8_t*> dst;
    Worker(const Bitmap& m, int32_t win, size_t n, const Make& mk)
        : src(m, win, n), rows(mk(src)), buffers(n, std::vector<uint8_t>(static_cast<size_t>(m.Width()))), dst(n) {
      for (size_t c = 0; c < n; ++c) dst[c] = buffers[c].data();
    }
  };
  WorkersPerThread<Worker> workers;
  auto newWorker = [&] { return std::make_unique<Worker>(mask, window, planes, make); };
  SteadyRun ctl{sink};  // a mask run cannot be cancelled
  ParallelRows(
      ctl, out.Height(),
      [&](int32_t y) {
        Worker& wk = workers.Local(newWorker);
        wk.rows.Row(y, keep, wk.dst);
        StoreRow(out, y, wk.dst.data(), planes);
      },
      RowProgress::ReportOnly);
}

}  // namespace

void BlurMask(const Bitmap& mask, Bitmap& out, int32_t sort, int32_t r, int32_t t, ProgressSink& sink) {
  if (mask.Empty()) {
    out = Bitmap();
    return;
  }
  r = std::clamp(r, 1, 20);
  t = std::clamp(t, 0, 100);
  out.SetSize(mask.Width(), mask.Height());
  if (sort >= 1 && sort <= 3) {
    const std::vector<int32_t> weights = BlurWeights(sort, r);
    RunRows<WeightedRows>(mask, 2 * r + 1, [&](MaskRows& src) { return WeightedRows(src, r, weights); }, out, t, sink);
  } else {
    RunRows<BoxRows>(mask, 2 * r + 1, [&](MaskRows& src) { return BoxRows(src, r); }, out, t, sink);
  }
}

Bitmap BlurMask(const Bitmap& mask, int32_t sort, int32_t r, int32_t t, ProgressSink& sink) {
  Bitmap out;
  BlurMask(mask, out, sort, r, t, sink);
  return out;
}

}  // namespace kavrin
