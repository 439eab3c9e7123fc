#include "mask/mask_hole.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/parallel_rows.h"
#include "base/steady_rows.h"
#include "mask/mask_planes.h"

namespace kavrin {

namespace {

inline uint8_t Min(uint8_t a, uint8_t b) { return a < b ? a : b; }
inline uint8_t Max(uint8_t a, uint8_t b) { return a < b ? b : a; }
inline uint8_t Med3(uint8_t a, uint8_t b, uint8_t c) { return Max(Min(a, b), Min(Max(a, b), c)); }

// The median rule for any count of gathered values (edges and corners).
uint8_t Median(uint8_t* v, int n) {
  for (int i = 1; i < n; ++i)  // at most 9 values
    for (int j = i; j > 0 && v[j - 1] > v[j]; --j) std::swap(v[j - 1], v[j]);
  if (n % 2 != 0) return v[n / 2];
  return static_cast<uint8_t>((v[n / 2 - 1] + v[n / 2]) / 2);
}

// A pixel at an edge: itself and the neighbours that exist (up or dn null outside the picture).
uint8_t Gathered(const uint8_t* up, const uint8_t* cur, const uint8_t* dn, int32_t w, int32_t x, bool n8) {
  uint8_t v[9];
  int n = 0;
  for (const uint8_t* row : {up, cur, dn}) {
    if (!row) continue;
    const bool centre = row == cur;
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const int32_t xx = x + dx;
      if (xx < 0 || xx >= w || (!n8 && !centre && dx != 0)) continue;
      v[n++] = row[xx];
    }
  }
  return Median(v, n);
}

// Each column of three rows sorted into its low, middle and high value. The three results are
// buffers of their own, apart from the rows read (said so, the loop runs on vectors).
void SortColumns(const uint8_t* __restrict up, const uint8_t* __restrict cur, const uint8_t* __restrict dn,
                 uint8_t* __restrict lo, uint8_t* __restrict mid, uint8_t* __restrict hi, int32_t w) {
  for (int32_t x = 0; x < w; ++x) {
    const uint8_t a = up[x], b = cur[x], c = dn[x];
    const uint8_t mn = Min(a, b), mx = Max(a, b);
    lo[x] = Min(mn, c);
    hi[x] = Max(mx, c);
    mid[x] = Max(mn, Min(mx, c));
  }
}

class Pass {
 public:
  Pass(int32_t w, bool n8) : w_(w), n8_(n8), lo_(static_cast<size_t>(w)), mid_(static_cast<size_t>(w)), hi_(static_cast<size_t>(w)) {}

  // One row from the rows above, at and below it (up / dn null outside the picture).
  void Row(const uint8_t* up, const uint8_t* cur, const uint8_t* dn, uint8_t* out) {
    const int32_t w = w_;
    if (!up || !dn || w < 3) {
      for (int32_t x = 0; x < w; ++x) out[x] = Gathered(up, cur, dn, w, x, n8_);
      return;
    }
    out[0] = Gathered(up, cur, dn, w, 0, n8_);
    out[w - 1] = Gathered(up, cur, dn, w, w - 1, n8_);
    if (n8_) {
      // Sorted columns first; the median of 9 is then the median of the largest low, the middle
      // middle and the smallest high of three neighbouring columns.
      uint8_t* lo = lo_.data();
      uint8_t* mid = mid_.data();
      uint8_t* hi = hi_.data();
      SortColumns(up, cur, dn, lo, mid, hi, w);
      for (int32_t x = 1; x < w - 1; ++x) {
        const uint8_t l = Max(Max(lo[x - 1], lo[x]), lo[x + 1]);
        const uint8_t u = Min(Min(hi[x - 1], hi[x]), hi[x + 1]);
        const uint8_t m = Med3(mid[x - 1], mid[x], mid[x + 1]);
        out[x] = Med3(l, m, u);
      }
    } else {
      for (int32_t x = 1; x < w - 1; ++x) {
        const uint8_t a = cur[x - 1], b = cur[x + 1], c = up[x], d = dn[x], e = cur[x];
        const uint8_t f = Max(Min(a, b), Min(c, d));
        const uint8_t g = Min(Max(a, b), Max(c, d));
        out[x] = Med3(e, f, g);
      }
    }
  }

 private:
  int32_t w_;
  bool n8_;
  std::vector<uint8_t> lo_, mid_, hi_;
};

}  // namespace

void RemoveMaskHoles(const Bitmap& mask, Bitmap& out, bool eightNeighbours, int32_t passes, ProgressSink& sink) {
  if (mask.Empty()) {
    out = Bitmap();
    return;
  }
  passes = std::clamp(passes, 1, 20);
  const int32_t w = mask.Width(), h = mask.Height();
  const size_t planes = MaskPlanes(mask);
  const size_t plane = static_cast<size_t>(w) * static_cast<size_t>(h);
  // Passes between the first and the last read and write whole planes (a and b, in turn). Every
  // pass writes all of its plane before the next reads it, so the planes start unfilled (their
  // pages are first touched by the threads of the first pass that writes them).
  const std::unique_ptr<uint8_t[]> a(passes > 1 ? new uint8_t[planes * plane] : nullptr);
  const std::unique_ptr<uint8_t[]> b(passes > 2 ? new uint8_t[planes * plane] : nullptr);
  out.SetSize(w, h);
  // Each thread keeps its own window of mask rows (the first pass), median buffers and result rows.
  struct Worker {
    MaskRows first;
    Pass pass;
    std::vector<std::vector<uint8_t>> buffers;
    std::vector<uint8_t*> rows;
    Worker(const Bitmap& m, size_t n, bool n8)
        : first(m, 4, n), pass(m.Width(), n8), buffers(n, std::vector<uint8_t>(static_cast<size_t>(m.Width()))), rows(n) {}
  };
  WorkersPerThread<Worker> workers;
  auto newWorker = [&] { return std::make_unique<Worker>(mask, planes, eightNeighbours); };
  SteadyRun ctl{sink};  // a mask run cannot be cancelled
  for (int32_t n = 0; n < passes; ++n) {
    const bool last = n == passes - 1;
    uint8_t* from = n % 2 == 1 ? a.get() : b.get();  // pass n > 0 reads what pass n − 1 wrote
    uint8_t* to = n % 2 == 0 ? a.get() : b.get();
    auto at = [&](uint8_t* v, size_t c, int32_t y) { return v + c * plane + static_cast<size_t>(y) * static_cast<size_t>(w); };
    ParallelRows(
        ctl, h,
        [&](int32_t y) {
          Worker& wk = workers.Local(newWorker);
          for (size_t c = 0; c < planes; ++c) {
            const uint8_t *up = nullptr, *cur, *dn = nullptr;
            if (n == 0) {
              if (y > 0) up = wk.first.Row(c, y - 1);
              cur = wk.first.Row(c, y);
              if (y < h - 1) dn = wk.first.Row(c, y + 1);
            } else {
              if (y > 0) up = at(from, c, y - 1);
              cur = at(from, c, y);
              if (y < h - 1) dn = at(from, c, y + 1);
            }
            wk.rows[c] = last ? wk.buffers[c].data() : at(to, c, y);
            wk.pass.Row(up, cur, dn, wk.rows[c]);
          }
          if (last) StoreRow(out, y, wk.rows.data(), planes);
        },
        RowProgress::ReportOnly);
  }
}

Bitmap RemoveMaskHoles(const Bitmap& mask, bool eightNeighbours, int32_t passes, ProgressSink& sink) {
  Bitmap out;
  RemoveMaskHoles(mask, out, eightNeighbours, passes, sink);
  return out;
}

}  // namespace kavrin
