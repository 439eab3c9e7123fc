#include "filters/photo/photo_a_blur.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/numeric.h"
#include "base/pixel.h"
#include "filters/photo/gauss_steps.h"
#include "filters/photo/photo_a_rank.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"
#include "base/work_memory.h"

namespace kavrin {

// ---- Gaussian blur ------------------------------------------------------------------------------

double GaussianSpread(int32_t r) {
  const long double third = 1.0L / 3.0L;
  return static_cast<double>(((static_cast<long double>(r) * 2.0L * third) * r) * third);
}

double GaussianWeight(double spread, int32_t k) {
  const long double kk = static_cast<long double>(k) * k;
  return static_cast<double>(std::exp(-kk / static_cast<long double>(spread)));
}

namespace {

// The horizontal result: a picture-sized buffer that is written whole before it is read. A buffer
// kept for the dialog's runs (base/work_memory.h) when there is one, else fresh picture memory
// that is left uninitialised (no clearing pass before the horizontal pass writes it).
class GaussianTarget {
 public:
  explicit GaussianTarget(size_t bytes) : kept_(TakeWorkBuffer(bytes)) {
    if (kept_.ByteSize() >= bytes && bytes > 0) {
      base_ = kept_.Bits();
    } else {
      freshBytes_ = bytes > 0 ? bytes : 1;
      base_ = static_cast<uint8_t*>(AllocatePictureMemory(freshBytes_));
      fresh_ = true;
    }
  }
  ~GaussianTarget() {
    if (fresh_) FreePictureMemory(base_, freshBytes_);
    ReturnWorkBuffer(std::move(kept_));
  }
  GaussianTarget(const GaussianTarget&) = delete;
  GaussianTarget& operator=(const GaussianTarget&) = delete;
  uint8_t* Base() { return base_; }

 private:
  Bitmap kept_;
  uint8_t* base_ = nullptr;
  size_t freshBytes_ = 0;
  bool fresh_ = false;
};

// The several-thread form of the blur (see FilterGaussianBlur): horizontalInto(s, d) writes the
// horizontal result of the picture row s into d, verticalInto(y, top, d) the vertical result of
// row y into d from horizontal rows n3 bytes apart, the first of them (row y − min(y, reach)) at
// top.
template <class Horizontal, class Vertical>
void BandedGaussian(EffectState& st, int32_t H, int32_t reach, size_t n3, const std::vector<uint8_t*>& pic,
                    const Horizontal& horizontalInto, const Vertical& verticalInto) {
  // Bands of at least 64 rows and 8 reaches, so that the rows within reach of their ends stay few.
  const int32_t hb = std::max(64, 8 * reach);
  const int32_t bands = (H + hb - 1) / hb;
  // The rows a neighbouring band reads: the first `reach` rows of every band but the first, the
  // last `reach` of every band but the last (only the last band may be shorter than a reach).
  std::vector<int32_t> slot(static_cast<size_t>(H), -1);
  int32_t kept = 0;
  for (int32_t b = 0; b < bands; ++b) {
    const int32_t y0 = b * hb, y1 = std::min(H, y0 + hb);
    for (int32_t y = y0; y < y1; ++y)
      if ((b > 0 && y < y0 + reach) || (b + 1 < bands && y >= y1 - reach)) slot[static_cast<size_t>(y)] = kept++;
  }
  // The store and one band buffer per thread in one block of picture memory (fresh small blocks
  // cost a page fault per 4 KiB, more than a small reach's sums).
  const size_t bufferBytes = n3 * (static_cast<size_t>(hb) + 2 * static_cast<size_t>(reach));
  const size_t storeBytes = n3 * static_cast<size_t>(kept);
  const int32_t threads = std::max(1, ParallelRowsConcurrency());
  struct Block {
    size_t bytes;
    uint8_t* base = static_cast<uint8_t*>(AllocatePictureMemory(bytes));
    ~Block() { FreePictureMemory(base, bytes); }
  } block{storeBytes + bufferBytes * static_cast<size_t>(threads)};
  auto stored = [&](int32_t y) { return block.base + n3 * static_cast<size_t>(slot[static_cast<size_t>(y)]); };
  auto endOfPass = [&st, H] {
    st.Sink().ReportProgress(H, H);
    st.Sink().Pump();
  };

  // The rows within reach of a band's end, horizontally, while the picture is whole.
  if (!ParallelRows(st, H, [&](int32_t y) {
        if (slot[static_cast<size_t>(y)] >= 0) horizontalInto(pic[static_cast<size_t>(y)], stored(y));
      })) {
    endOfPass();  // the copy pass and the vertical pass end at once; the picture is untouched
    endOfPass();
    return;
  }
  // The copy pass: nothing to copy here, its reports as in the one-thread form.
  for (int32_t y = 0; y < H; ++y) {
    if (st.Cancelled()) {
      endOfPass();
      endOfPass();
      return;
    }
    st.Sink().ReportProgress(H, y);
    st.Sink().Pump();
  }
  // The bands: rows y0 − reach .. y1 + reach − 1 (within the picture) horizontally into the band's
  // buffer, then rows y0 .. y1 − 1 vertically into the picture.
  // A thread beyond the block's count (none while the limit stands) gets a buffer of its own.
  struct Rows {
    uint8_t* bytes;
    std::unique_ptr<uint8_t[]> own;
  };
  std::atomic<int32_t> handedOut{0};
  ScratchPerThread<Rows> buffers([&] {
    const int32_t k = handedOut.fetch_add(1);
    if (k < threads) return Rows{block.base + storeBytes + bufferBytes * static_cast<size_t>(k), nullptr};
    std::unique_ptr<uint8_t[]> own(new uint8_t[bufferBytes]);
    uint8_t* const bytes = own.get();
    return Rows{bytes, std::move(own)};
  });
  ParallelSteps(
      st, bands, H, [&](int32_t b) { return std::min(H, (b + 1) * hb) - 1; },
      [&](int32_t b) {
        const int32_t y0 = b * hb, y1 = std::min(H, y0 + hb);
        const int32_t top = std::max(0, y0 - reach), bottom = std::min(H, y1 + reach);
        uint8_t* const buffer = buffers.local().bytes;
        auto row = [&](int32_t y) { return buffer + n3 * static_cast<size_t>(y - top); };
        for (int32_t y = top; y < bottom; ++y) {
          if (slot[static_cast<size_t>(y)] >= 0)
            std::memcpy(row(y), stored(y), n3);
          else
            horizontalInto(pic[static_cast<size_t>(y)], row(y));
        }
        for (int32_t y = y0; y < y1; ++y) verticalInto(y, row(y - std::min(y, reach)), pic[static_cast<size_t>(y)]);
      });
}

}  // namespace

// On one thread the picture is read by the horizontal pass and written by the vertical pass; the
// horizontal result lies in a separate picture-sized buffer between them. A cancel rebuilds the
// source and target copies the passes would have left and finishes as they would, so the picture
// a cancel leaves is the one of the plain three-pass run.
//
// On several threads no picture-sized buffer is made (its first touch costs as much as a small
// reach's sums): the rows are cut into bands, and each band works out the horizontal result of
// its rows and of the rows within reach beyond its ends in a buffer of its own, then writes its
// vertical result into the picture. The rows within reach of a band's end, which the neighbouring
// band reads before this one overwrites them, are worked out first, into a store of their own
// (the first run of reports); the copy pass reports as before; the bands report their last rows
// (the third run). Every sum is the one of the three passes, in the same order, so the bytes do
// not depend on the thread count. A cancel leaves bands finished or untouched (a cancelled
// picture is never kept).
void FilterGaussianBlur(EffectState& st) {
  Bitmap& img = st.EffectImage;
  const int32_t W = img.Width(), H = img.Height();
  // A reach below 1 would leave every window empty; it counts as 1 (the pixel alone).
  const int32_t r = st.P(1) < 1 ? 1 : st.P(1);
  const double spread = GaussianSpread(r);
  const GaussStepForm form = BestGaussStepForm();
  // Offsets never exceed the picture, so the table stops there even for a huge reach.
  const int32_t longest = std::max(W, H);
  const int32_t reach = std::max(0, std::min(r - 1, longest - 1));
  std::vector<double> wk(static_cast<size_t>(reach) + 1);
  for (int32_t k = 0; k <= reach; ++k) wk[static_cast<size_t>(k)] = GaussianWeight(spread, k);
  auto weight = [&](int32_t k) { return wk[static_cast<size_t>(k < 0 ? -k : k)]; };
  // The whole window, offsets −reach .. reach in order.
  std::vector<double> window(static_cast<size_t>(reach) * 2 + 1);
  for (int32_t k = -reach; k <= reach; ++k) window[static_cast<size_t>(k + reach)] = weight(k);
  auto weightSum = [&](int32_t from, int32_t to) {
    double s = 0.0;
    for (int32_t k = from; k <= to; ++k) s = AddWeight(s, weight(k));
    return s;
  };
  const size_t n3 = W > 0 && H > 0 ? static_cast<size_t>(W) * 3 : 0;
  const bool banded = n3 > 0 && ParallelRowsConcurrency() > 1;
  GaussianTarget target(banded ? 0 : n3 * static_cast<size_t>(H > 0 ? H : 0));
  std::vector<uint8_t*> pic(static_cast<size_t>(H > 0 ? H : 0)), tgt(banded ? 0 : pic.size());
  for (int32_t y = 0; y < H; ++y) {
    pic[static_cast<size_t>(y)] = n3 > 0 ? img.ScanLine(y) : nullptr;
    if (!banded) tgt[static_cast<size_t>(y)] = target.Base() + n3 * static_cast<size_t>(y);
  }

  // Horizontal pass of one row, s -> d. Columns whose window is not cut share one weight sum and
  // are summed as one run (filters/photo/gauss_steps.h); each pixel adds its offsets in ascending
  // order.
  const int32_t xa = reach, xb = W - 1 - reach;
  const double innerSum = weightSum(-reach, reach), innerInverse = 1.0 / innerSum;
  auto horizontalInto = [&](const uint8_t* s, uint8_t* d) {
    if (xb >= xa)
      GaussWindowRun(form, s, 3, window.data(), reach * 2 + 1, d + static_cast<size_t>(xa) * 3,
                     static_cast<size_t>(xb - xa + 1) * 3, innerSum, innerInverse);
    for (int32_t x = 0; x < W; ++x) {
      if (x == xa && xb >= xa) {
        x = xb;
        continue;
      }
      const int32_t L = std::min(x, reach), R = std::min(reach, W - 1 - x);
      double ws = 0.0, sb = 0.0, sg = 0.0, sr = 0.0;
      for (int32_t k = -L; k <= R; ++k) {
        const double w = weight(k);
        const uint8_t* q = s + static_cast<ptrdiff_t>(x + k) * 3;
        ws = AddWeight(ws, w);
        sb = AddWeighted(sb, w, q[0]);
        sg = AddWeighted(sg, w, q[1]);
        sr = AddWeighted(sr, w, q[2]);
      }
      uint8_t* o = d + static_cast<size_t>(x) * 3;
      o[0] = Quotient(sb, ws);
      o[1] = Quotient(sg, ws);
      o[2] = Quotient(sr, ws);
    }
  };
  // Vertical result of row y from the horizontal rows y − T .. y + B, which lie n3 bytes apart
  // from `top` (the row y − T) on.
  auto verticalInto = [&](int32_t y, const uint8_t* top, uint8_t* d) {
    const int32_t T = std::min(y, reach), B = std::min(reach, H - 1 - y);
    const double ws = weightSum(-T, B), inverse = 1.0 / ws;
    GaussWindowRun(form, top, static_cast<ptrdiff_t>(n3), window.data() + (reach - T), T + B + 1, d, n3, ws, inverse);
  };
  if (banded) {
    BandedGaussian(st, H, reach, n3, pic, horizontalInto, verticalInto);
    return;
  }
  auto horizontalRow = [&](int32_t y) { horizontalInto(pic[static_cast<size_t>(y)], tgt[static_cast<size_t>(y)]); };
  // Vertical pass of row y, reading rows `from`, writing row y of `to`: all pixels of a row share
  // one window, summed as one run over the row.
  auto verticalRow = [&](int32_t y, const std::vector<uint8_t*>& from, const std::vector<uint8_t*>& to) {
    // Rows of both buffers lie one after the other, n3 bytes apart.
    verticalInto(y, from[static_cast<size_t>(y - std::min(y, reach))], to[static_cast<size_t>(y)]);
  };
  auto copyRows = [&](const std::vector<uint8_t*>& from, const std::vector<uint8_t*>& to, int32_t y) {
    if (n3 > 0) std::memcpy(to[static_cast<size_t>(y)], from[static_cast<size_t>(y)], n3);
  };

  std::vector<uint8_t> reached(static_cast<size_t>(H > 0 ? H : 0), 0);
  if (!ParallelRows(st, H, [&](int32_t y) {
        horizontalRow(y);
        reached[static_cast<size_t>(y)] = 1;
      })) {
    // Cancelled: the target copy holds the source where the pass did not reach. Then the copy pass
    // and the vertical pass as they stand (each ending after its first row on one thread), the
    // target copy becoming the picture.
    for (int32_t y = 0; y < H; ++y)
      if (!reached[static_cast<size_t>(y)]) copyRows(pic, tgt, y);
    ParallelRows(st, H, [&](int32_t y) { copyRows(tgt, pic, y); });
    ParallelRows(st, H, [&](int32_t y) { verticalRow(y, pic, tgt); });
    for (int32_t y = 0; y < H; ++y) copyRows(tgt, pic, y);
    return;
  }

  // Copy pass. The vertical pass reads the horizontal result where it lies (the target) and
  // writes into the picture (the source copy), so the copy itself is only made for the rows it
  // reached when a cancel stops it.
  for (int32_t y = 0; y < H; ++y) {
    if (st.Cancelled()) {
      for (int32_t r = 0; r <= y; ++r) copyRows(tgt, pic, r);
      st.Sink().ReportProgress(H, H);
      st.Sink().Pump();
      ParallelRows(st, H, [&](int32_t r) { verticalRow(r, pic, tgt); });
      for (int32_t r = 0; r < H; ++r) copyRows(tgt, pic, r);
      return;
    }
    st.Sink().ReportProgress(H, y);
    st.Sink().Pump();
  }

  // Vertical pass, target -> picture. Rows it does not reach (a cancel) keep the horizontal
  // result.
  std::fill(reached.begin(), reached.end(), uint8_t{0});
  if (!ParallelRows(st, H, [&](int32_t y) {
        verticalRow(y, tgt, pic);
        reached[static_cast<size_t>(y)] = 1;
      })) {
    for (int32_t y = 0; y < H; ++y)
      if (!reached[static_cast<size_t>(y)]) copyRows(tgt, pic, y);
  }
}

// ---- Sharpen ------------------------------------------------------------------------------------

namespace {

enum class SharpenRule { Strong, Weak, Whole };

template <SharpenRule Rule>
void RunSharpen(EffectState& st) {
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const int64_t T = Rule == SharpenRule::Whole ? 0 : st.P(1);
  const int64_t A = Rule == SharpenRule::Whole ? st.P(1) : st.P(2);
  uint8_t* const* src = f.Rows(0);
  // Each row reads the unprocessed copy and writes its own row of the other: rows in parallel bands.
  ParallelRows(st, H, [&](int32_t y) {
    const uint8_t* cur = src[y];
    const uint8_t* up = y > 0 ? src[y - 1] : nullptr;
    const uint8_t* dn = y < H - 1 ? src[y + 1] : nullptr;
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < W; ++x) {
      const size_t p = static_cast<size_t>(x) * 3;
      const bool left = x > 0, right = x < W - 1;
      const int32_t k = left + right + (up != nullptr) + (dn != nullptr);
      int32_t res[3];
      for (int c = 0; c < 3; ++c) {
        const int32_t v = cur[p + c];
        int32_t sum = 0;
        if (left) sum += cur[p - 3 + c];
        if (right) sum += cur[p + 3 + c];
        if (up) sum += up[p + c];
        if (dn) sum += dn[p + c];
        const int64_t E = static_cast<int64_t>(k) * v - sum;
        int64_t r = v;
        if constexpr (Rule == SharpenRule::Strong) {
          // Beyond ±2^31 the result saturates whatever A is, so the term is held there.
          if (E >= T)
            r = v + std::clamp<int64_t>((E - T) * 2, -(int64_t{1} << 31), int64_t{1} << 31) * A / 100;
          else if (E <= -T)
            r = v + std::clamp<int64_t>((E + T) * 2, -(int64_t{1} << 31), int64_t{1} << 31) * A / 100;
        } else if constexpr (Rule == SharpenRule::Weak) {
          if (-T < E && E < T) r = v + E * A / 100;
        } else {
          r = v + E * A / 100;
        }
        res[c] = static_cast<int32_t>(std::clamp<int64_t>(r, 0, 255));
      }
      out[p] = static_cast<uint8_t>(res[0]);
      out[p + 1] = static_cast<uint8_t>(res[1]);
      out[p + 2] = static_cast<uint8_t>(res[2]);
    }
  });
  f.WriteBack(1);
}

}  // namespace

void FilterSharpenStrongEdges(EffectState& st) { RunSharpen<SharpenRule::Strong>(st); }
void FilterSharpenWeakEdges(EffectState& st) { RunSharpen<SharpenRule::Weak>(st); }
void FilterSharpenWhole(EffectState& st) { RunSharpen<SharpenRule::Whole>(st); }

// ---- Smooth -------------------------------------------------------------------------------------

namespace {

enum class SmoothPart { Lower, Upper, Middle };

// The values of one channel in the window, counted per value and in 16 coarse bins of 16 with
// their sums: the sum of the k smallest values takes at most 16 + 16 steps. Only values are
// ranked, so this gives what sorting the window would.
class RankHistogram {
 public:
  void Clear() {
    std::fill(std::begin(count_), std::end(count_), 0u);
    std::fill(std::begin(coarseCount_), std::end(coarseCount_), 0u);
    std::fill(std::begin(coarseSum_), std::end(coarseSum_), int64_t{0});
    total_ = 0;
  }
  void Add(uint8_t v) {
    ++count_[v];
    ++coarseCount_[v >> 4];
    coarseSum_[v >> 4] += v;
    total_ += v;
  }
  void Remove(uint8_t v) {
    --count_[v];
    --coarseCount_[v >> 4];
    coarseSum_[v >> 4] -= v;
    total_ -= v;
  }
  int64_t Total() const { return total_; }
  // Sum of the k smallest values (0 ≤ k ≤ the number of values).
  int64_t SumLowest(uint32_t k) const {
    int64_t s = 0;
    int b = 0;
    while (b < 15 && k > coarseCount_[b]) {
      k -= coarseCount_[b];
      s += coarseSum_[b];
      ++b;
    }
    for (int v = b * 16; k > 0 && v < 256; ++v) {
      const uint32_t take = k < count_[v] ? k : count_[v];
      s += static_cast<int64_t>(take) * v;
      k -= take;
    }
    return s;
  }

 private:
  uint32_t count_[256];
  uint32_t coarseCount_[16];
  int64_t coarseSum_[16];
  int64_t total_ = 0;
};

// Mean of the member's part of the ranking of n values; -1 when the part is empty.
template <SmoothPart Part>
inline int32_t PartMean(const RankHistogram& h, uint32_t n) {
  if constexpr (Part == SmoothPart::Lower) {
    const uint32_t k = n / 2;
    if (k == 0) return -1;
    return static_cast<int32_t>(h.SumLowest(k) / k);
  } else if constexpr (Part == SmoothPart::Upper) {
    const uint32_t k = n / 2;
    return static_cast<int32_t>((h.Total() - h.SumLowest(k)) / (n - k));
  } else {
    const uint32_t lo = n / 4, hi = static_cast<uint32_t>(3 * static_cast<uint64_t>(n) / 4);
    if (hi <= lo) return -1;
    return static_cast<int32_t>((h.SumLowest(hi) - h.SumLowest(lo)) / (hi - lo));
  }
}

// Window reach from a slot: -1 when the slot leaves every window empty; never beyond the picture
// (the window is cut there anyway).
inline int32_t Reach(int32_t slot, int32_t extent) {
  if (slot < 1) return -1;
  return std::min(slot - 1, std::max(0, extent - 1));
}

// Mean of the member's part of n values sorted ascending; -1 when the part is empty.
template <SmoothPart Part>
inline int32_t PartMeanSorted(const uint8_t* s, int32_t n) {
  int32_t from = 0, to = 0;
  if constexpr (Part == SmoothPart::Lower) {
    to = n / 2;
  } else if constexpr (Part == SmoothPart::Upper) {
    from = n / 2;
    to = n;
  } else {
    from = n / 4;
    to = 3 * n / 4;
  }
  if (to <= from) return -1;
  int32_t sum = 0;
  for (int32_t i = from; i < to; ++i) sum += s[i];
  return sum / (to - from);
}

// One pixel of a small window (the first and last column of the default 3 × 3 window), sorted
// directly.
template <SmoothPart Part>
void SmoothPixelDirect(uint8_t* const* src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t rx, int32_t ry,
                       uint8_t* o) {
  uint8_t v[3][9];
  int32_t n = 0;
  for (int32_t yy = std::max(0, y - ry); yy <= std::min(h - 1, y + ry); ++yy)
    for (int32_t xx = std::max(0, x - rx); xx <= std::min(w - 1, x + rx); ++xx, ++n)
      for (int c = 0; c < 3; ++c) v[c][n] = src[yy][static_cast<size_t>(xx) * 3 + static_cast<size_t>(c)];
  for (int c = 0; c < 3; ++c) std::sort(v[c], v[c] + n);
  int32_t b = PartMeanSorted<Part>(v[0], n);
  if (b < 0) return;
  int32_t g = PartMeanSorted<Part>(v[1], n), r = PartMeanSorted<Part>(v[2], n);
  ClampChannels(b, g, r);
  o[0] = static_cast<uint8_t>(b);
  o[1] = static_cast<uint8_t>(g);
  o[2] = static_cast<uint8_t>(r);
}

// Ranked members: one histogram per channel slides along each row, a column in and a column out
// per pixel. The default 3 × 3 window ranks the inner pixels of a row with a sorting network.
template <SmoothPart Part>
void RunSmoothRanked(EffectState& st) {
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const int32_t rx = Reach(st.P(1), W), ry = Reach(st.P(2), H);
  uint8_t* const* src = f.Rows(0);
  const bool small = rx == 1 && ry == 1;
  // Every row starts its histograms afresh: rows in parallel bands.
  ParallelRows(st, H, [&](int32_t y) {
    if (rx < 0 || ry < 0 || W == 0) return;
    RankHistogram hist[3];
    auto column = [&](int32_t x, int32_t y0, int32_t y1, bool add) {
      const size_t k = static_cast<size_t>(x) * 3;
      for (int32_t yy = y0; yy <= y1; ++yy) {
        const uint8_t* q = src[yy] + k;
        for (int c = 0; c < 3; ++c) {
          if (add)
            hist[c].Add(q[c]);
          else
            hist[c].Remove(q[c]);
        }
      }
    };
    uint8_t* out = f.Row(1, y);
    if (small && y > 0 && y < H - 1 && W >= 3) {
      rank::Rank9Row(src[y - 1], src[y], src[y + 1], 3, static_cast<size_t>(W - 1) * 3, out,
                     [](const uint8_t* s) { return static_cast<uint8_t>(PartMeanSorted<Part>(s, 9)); });
      SmoothPixelDirect<Part>(src, 0, y, W, H, 1, 1, out);
      SmoothPixelDirect<Part>(src, W - 1, y, W, H, 1, 1, out + static_cast<size_t>(W - 1) * 3);
      return;
    }
    const int32_t y0 = std::max(0, y - ry), y1 = std::min(H - 1, y + ry);
    const uint32_t rows = static_cast<uint32_t>(y1 - y0 + 1);
    for (RankHistogram& h : hist) h.Clear();
    for (int32_t x = 0; x <= std::min(W - 1, rx); ++x) column(x, y0, y1, true);
    for (int32_t x = 0; x < W; ++x) {
      const int32_t x0 = std::max(0, x - rx), x1 = std::min(W - 1, x + rx);
      const uint32_t n = rows * static_cast<uint32_t>(x1 - x0 + 1);
      int32_t b = PartMean<Part>(hist[0], n);
      if (b >= 0) {
        int32_t g = PartMean<Part>(hist[1], n);
        int32_t r = PartMean<Part>(hist[2], n);
        ClampChannels(b, g, r);
        uint8_t* o = out + static_cast<size_t>(x) * 3;
        o[0] = static_cast<uint8_t>(b);
        o[1] = static_cast<uint8_t>(g);
        o[2] = static_cast<uint8_t>(r);
      }  // else an empty part (a window of one value): the pixel keeps its value
      if (x - rx >= 0) column(x - rx, y0, y1, false);
      if (x + 1 + rx < W) column(x + 1 + rx, y0, y1, true);
    }
  });
  f.WriteBack(1);
}

// Box mean with exact running sums: column sums over the window rows, then a prefix over them.
void RunSmoothMean(EffectState& st) {
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const int32_t rx = Reach(st.P(1), W), ry = Reach(st.P(2), H);
  uint8_t* const* src = f.Rows(0);
  const size_t n3 = static_cast<size_t>(W) * 3;
  std::vector<int64_t> col(n3, 0), pre(n3 + 3, 0);
  int32_t top = 0, bottom = -1;
  for (int32_t y = 0; y < H; ++y) {
    if (rx < 0 || ry < 0) {
      y = f.StepUp(y, H);
      continue;
    }
    const int32_t y0 = std::max(0, y - ry), y1 = std::min(H - 1, y + ry);
    while (bottom < y1) {
      const uint8_t* q = src[++bottom];
      for (size_t k = 0; k < n3; ++k) col[k] += q[k];
    }
    while (top < y0) {
      const uint8_t* q = src[top++];
      for (size_t k = 0; k < n3; ++k) col[k] -= q[k];
    }
    for (size_t k = 0; k < n3; ++k) pre[k + 3] = pre[k] + col[k];
    const int64_t rows = y1 - y0 + 1;
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < W; ++x) {
      const int32_t x0 = std::max(0, x - rx), x1 = std::min(W - 1, x + rx);
      const int64_t n = rows * (x1 - x0 + 1);
      const size_t hi = static_cast<size_t>(x1 + 1) * 3, lo = static_cast<size_t>(x0) * 3;
      uint8_t* o = out + static_cast<size_t>(x) * 3;
      for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>((pre[hi + c] - pre[lo + c]) / n);
    }
    y = f.StepUp(y, H);
  }
  f.WriteBack(1);
}

}  // namespace

void FilterSmoothMin(EffectState& st) { RunSmoothRanked<SmoothPart::Lower>(st); }
void FilterSmoothMax(EffectState& st) { RunSmoothRanked<SmoothPart::Upper>(st); }
void FilterSmoothMid(EffectState& st) { RunSmoothRanked<SmoothPart::Middle>(st); }
void FilterSmoothMean(EffectState& st) { RunSmoothMean(st); }

}  // namespace kavrin
