// Camera shake: each pixel becomes the mean of a short straight run of input pixels that starts
// at the pixel and reaches toward the side the movement comes from, the pixel itself counted
// twice. Runs toward the right or the bottom reach the picture's edge; runs toward the left or
// the top stop at column 1 or row 1.
//
// The run sums come from prefix sums along the run's direction (per row for the horizontal runs,
// along the columns or diagonals, kept in a ring of rows, for the others), which give the same
// integer sums as adding the run's pixels one by one.
#include <algorithm>
#include <vector>

#include "base/parallel_rows.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

namespace kavrin {
namespace {

void CameraShake(EffectState& st, int32_t dx, int32_t dy) {
  const int64_t len = st.P(1);
  RunFrame f(st, 2);  // 0: input, 1: output
  const int32_t W = f.Width(), H = f.Height();
  if (W <= 0 || H <= 0) return f.WriteBack(1);

  // The run length of pixel (x, y): the member's limits; a length below 0 counts as 0.
  auto runLength = [&](int32_t x, int32_t y) -> int32_t {
    const int64_t right = x + len > W ? W - x : len;
    const int64_t bottom = y + len > H ? H - y : len;
    const int64_t left = x < len ? x : len;
    const int64_t top = y < len ? y : len;
    const int64_t h = dx > 0 ? right : dx < 0 ? left : -1;
    const int64_t v = dy > 0 ? bottom : dy < 0 ? top : -1;
    const int64_t n = h < 0 ? v : v < 0 ? h : std::min(h, v);
    return static_cast<int32_t>(std::max<int64_t>(n, 0));
  };
  auto write = [](uint8_t* o, const uint8_t* own, const int32_t* sum, int32_t n) {
    for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>((sum[c] + own[c]) / (n + 1));
  };

  if (dy == 0) {
    // pre[i] holds the sums of the row's pixels 0 .. i-1 (one row of sums per thread).
    ScratchPerThread<std::vector<int32_t>> pres([&] { return std::vector<int32_t>(static_cast<size_t>(W + 1) * 3, 0); });
    ParallelRows(st, H, [&](int32_t y) {
      std::vector<int32_t>& pre = pres.local();
      const uint8_t* in = f.Row(0, y);
      uint8_t* out = f.Row(1, y);
      for (size_t i = 0; i < static_cast<size_t>(W) * 3; ++i) pre[i + 3] = pre[i] + in[i];
      for (int32_t x = 0; x < W; ++x) {
        const int32_t n = runLength(x, y);
        // Run x .. x+n-1 to the right, x-n+1 .. x to the left.
        const size_t hi = static_cast<size_t>(dx > 0 ? x + n : x + 1) * 3;
        const size_t lo = static_cast<size_t>(dx > 0 ? x : x + 1 - n) * 3;
        const int32_t sum[3] = {pre[hi] - pre[lo], pre[hi + 1] - pre[lo + 1], pre[hi + 2] - pre[lo + 2]};
        write(out + static_cast<size_t>(x) * 3, in + static_cast<size_t>(x) * 3, sum, n);
      }
    });
    return f.WriteBack(1);
  }

  // Pre(r, x) = in(r, x) + Pre(r - 1, x - e), 0 outside the picture, e = dx × dy: the sum of the
  // pixels of the line through (x, r) from a start row down to row r. A run's sum is the
  // difference of two such sums of the same line, whatever row the line starts at, so every band
  // of rows starts its lines just above the rows its runs reach and the bands run in parallel.
  // Rows are kept in a ring wide enough for every run (the rows y-1 .. y+len-1 or y-len .. y),
  // padded by one zero column on each side.
  const int32_t e = dx * dy;
  const int32_t reach = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(len, 0), H));
  const int32_t cap = reach + 2;
  const size_t rowSize = static_cast<size_t>(W + 2) * 3;
  constexpr int32_t kBand = 64;
  const int32_t bands = (H + kBand - 1) / kBand;
  ScratchPerThread<std::vector<int32_t>> rings([&] { return std::vector<int32_t>(static_cast<size_t>(cap) * rowSize, 0); });
  const std::vector<int32_t> zero(rowSize, 0);
  ParallelSteps(
      st, bands, H, [&](int32_t i) { return std::min(H - 1, i * kBand + kBand - 1); },
      [&](int32_t band) {
        std::vector<int32_t>& ring = rings.local();
        const int32_t y0 = band * kBand, y1 = std::min(H, y0 + kBand);
        // The lines start at row `first`: every run of the band reads rows first - 1 .. on.
        const int32_t first = dy > 0 ? y0 : std::max(0, y0 - reach);
        auto pre = [&](int32_t r) -> const int32_t* {
          return (r < first ? zero.data() : ring.data() + static_cast<size_t>(r % cap) * rowSize) + 3;
        };
        // The ring's padding columns stay 0; a reused ring may hold another band's rows elsewhere.
        int32_t built = first - 1;
        auto build = [&](int32_t upto) {
          for (; built < upto;) {
            ++built;
            const int32_t* prev = pre(built - 1);
            int32_t* row = ring.data() + static_cast<size_t>(built % cap) * rowSize;
            int32_t* cur = row + 3;
            const uint8_t* in = f.Row(0, built);
            const ptrdiff_t shift = -static_cast<ptrdiff_t>(e) * 3;
            for (ptrdiff_t i = 0; i < static_cast<ptrdiff_t>(W) * 3; ++i) cur[i] = in[i] + prev[i + shift];
          }
        };
        for (int32_t y = y0; y < y1; ++y) {
          build(dy > 0 ? static_cast<int32_t>(std::min<int64_t>(int64_t{y} + std::max<int64_t>(len, 1) - 1, H - 1)) : y);
          const uint8_t* in = f.Row(0, y);
          uint8_t* out = f.Row(1, y);
          for (int32_t x = 0; x < W; ++x) {
            const int32_t n = runLength(x, y);
            const int32_t *hiRow, *loRow;
            ptrdiff_t hi, lo;
            if (dy > 0) {  // rows y .. y+n-1, ending at column x + (n-1)·dx
              hiRow = pre(y + n - 1), hi = x + static_cast<ptrdiff_t>(n - 1) * dx;
              loRow = pre(y - 1), lo = x - dx;
            } else {  // rows y-n+1 .. y, starting at column x + (n-1)·dx
              hiRow = pre(y), hi = x;
              loRow = pre(y - n), lo = x + static_cast<ptrdiff_t>(n) * dx;
            }
            hi *= 3, lo *= 3;
            const int32_t sum[3] = {hiRow[hi] - loRow[lo], hiRow[hi + 1] - loRow[lo + 1], hiRow[hi + 2] - loRow[lo + 2]};
            write(out + static_cast<size_t>(x) * 3, in + static_cast<size_t>(x) * 3, sum, n);
          }
        }
      });
  f.WriteBack(1);
}

}  // namespace

void FilterCameraShakeBottomRightToTopLeft(EffectState& st) { CameraShake(st, 1, 1); }
void FilterCameraShakeRightToLeft(EffectState& st) { CameraShake(st, 1, 0); }
void FilterCameraShakeTopRightToBottomLeft(EffectState& st) { CameraShake(st, 1, -1); }
void FilterCameraShakeBottomToTop(EffectState& st) { CameraShake(st, 0, 1); }
void FilterCameraShakeLeftToRight(EffectState& st) { CameraShake(st, -1, 0); }
void FilterCameraShakeBottomLeftToTopRight(EffectState& st) { CameraShake(st, -1, 1); }
void FilterCameraShakeTopLeftToBottomRight(EffectState& st) { CameraShake(st, -1, -1); }
void FilterCameraShakeTopToBottom(EffectState& st) { CameraShake(st, 0, -1); }

}  // namespace kavrin
