// Random line and rain trace: pictures torn or rippled by random draws. Both seed the shared
// generator from the clock at the start of every run.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <emmintrin.h>

#include "base/numeric.h"
#include "base/random.h"
#include "base/parallel_rows.h"
#include "filters/video/video.h"
#include "filters/video/video_common.h"

namespace kavrin {
namespace {

using video::Clamp64;
using video::Copy3;

// ---- Random line -----------------------------------------------------------------------------

struct LineShift {
  int32_t amp, period, half, range;
  bool zigzag;  // "ランダムライン 2"
  LineShift(int32_t a, int32_t p, int32_t r, bool z) : amp(a), range(r), zigzag(z) {
    period = video::MakeEven(p);
    if (period < 2) period = 2;
    half = period / 2;
  }
  // Draws the random term first, then computes the shift of line k.
  int64_t Draw(int32_t k) const { return Shift(k, RandomBelow(range)); }
  // The shift of line k with the random term r. 64-bit, so that no slot value overflows.
  int64_t Shift(int32_t k, int64_t r) const {
    const int32_t m = PosMod(k, period);
    const int64_t a = amp;
    if (!zigzag) return m <= half - 1 ? a + r : -a - r;
    const int64_t q = (a * (half - m)) / half;
    return m <= half - 1 ? r + q - a / 2 : -q - a / 2 - r;
  }
};

enum class Dir { Horz, Vert, Both };

// The one-way members draw one shift per line, in line order, before any pixel moves; the two-way
// member draws two per pixel in scan order, so its rows run in bands from the generator state
// jumped ahead by the rows above.
void RandomLine(EffectState& st, bool zigzag, Dir dir) {
  const int32_t p1 = st.P(1), p2 = st.P(2), p3 = st.P(3), p4 = st.P(4), p5 = st.P(5);
  RandomSeedFromClock();
  RunFrame f(st, 1);  // the result; the source rows are the unchanged input
  const int32_t W = f.Width(), H = f.Height();
  const std::vector<const uint8_t*> input = video::InputRows(st);
  const uint8_t* const* src = input.data();
  if (dir == Dir::Horz || dir == Dir::Vert) {
    const LineShift ls(p1, p2, p3, zigzag);
    const int32_t lines = dir == Dir::Horz ? H : W;
    std::vector<int64_t> shift(static_cast<size_t>(lines > 0 ? lines : 0));
    for (int32_t k = 0; k < lines; ++k) shift[static_cast<size_t>(k)] = ls.Draw(k);
    ParallelRows(st, H, [&](int32_t y) {
      uint8_t* out = f.Row(0, y);
      if (dir == Dir::Horz) {
        const int64_t s = shift[static_cast<size_t>(y)];
        for (int32_t x = 0; x < W; ++x)
          Copy3(out + static_cast<size_t>(x) * 3, src[y] + static_cast<size_t>(Clamp64(x + s, W)) * 3);
      } else {
        for (int32_t x = 0; x < W; ++x)
          Copy3(out + static_cast<size_t>(x) * 3,
                src[Clamp64(y + shift[static_cast<size_t>(x)], H)] + static_cast<size_t>(x) * 3);
      }
    });
  } else {
    const LineShift vert(p2, p3, p5, zigzag);  // by column
    const LineShift horz(p1, p4, p5, zigzag);  // by row
    const uint64_t perRow = p5 > 0 ? 2 * static_cast<uint64_t>(W) : 0;
    const uint64_t start = RandomGetState();
    std::atomic<int64_t> rowsDone{0};
    ParallelRows(st, H, [&](int32_t y) {
      RowRandom rnd{RandomStateAfter(start, static_cast<uint64_t>(y) * perRow)};
      uint8_t* out = f.Row(0, y);
      for (int32_t x = 0; x < W; ++x) {
        const int64_t dy = vert.Shift(x, rnd.Below(p5));
        const int64_t dx = horz.Shift(y, rnd.Below(p5));
        Copy3(out + static_cast<size_t>(x) * 3,
              src[Clamp64(y + dy, H)] + static_cast<size_t>(Clamp64(x + dx, W)) * 3);
      }
      rowsDone.fetch_add(1, std::memory_order_relaxed);
    });
    RandomSetState(RandomStateAfter(start, static_cast<uint64_t>(rowsDone.load()) * perRow));
  }
  f.WriteBack(0);
}

// ---- Rain trace 1: a droplet texture and its slope -------------------------------------------


// The next n draws of the shared generator from state s, into out: four interleaved chains, each
// stepping four draws at a time, so the multiplications do not wait on each other.
void DrawRow(uint64_t s, size_t n, int32_t* out) {
  static const uint64_t add4 = RandomStateAfter(0, 4), mul4 = RandomStateAfter(1, 4) - add4;
  uint64_t l0 = RandomStateAfter(s, 1), l1 = RandomStateAfter(s, 2), l2 = RandomStateAfter(s, 3),
           l3 = RandomStateAfter(s, 4);
  auto value = [](uint64_t v) { return static_cast<int32_t>((v >> 32) & 0x7fffffffu); };
  size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    out[k] = value(l0);
    out[k + 1] = value(l1);
    out[k + 2] = value(l2);
    out[k + 3] = value(l3);
    l0 = l0 * mul4 + add4;
    l1 = l1 * mul4 + add4;
    l2 = l2 * mul4 + add4;
    l3 = l3 * mul4 + add4;
  }
  const uint64_t rest[3] = {l0, l1, l2};
  for (size_t j = 0; k < n; ++k, ++j) out[k] = value(rest[j]);
}

// The texture's three channels start equal and every pass treats them alike (the same drop, the
// same neighbours), so they stay equal: each texture is kept as one plane of a byte per pixel, and
// a pixel's channel sum is three times its plane value.
void RainTrace1(EffectState& st, bool hq) {
  const int32_t p1 = st.P(1), p2 = AtLeast1(st.P(2)), passes = st.P(3);
  RandomSeedFromClock();
  RunFrame f(st, 1);  // the result; the source S is the unchanged input
  const int32_t W = f.Width(), H = f.Height();
  const int32_t N = W * H;
  const size_t width = static_cast<size_t>(W > 0 ? W : 0);
  std::vector<uint8_t> planes[2] = {std::vector<uint8_t>(width * static_cast<size_t>(H > 0 ? H : 0)),
                                    std::vector<uint8_t>(width * static_cast<size_t>(H > 0 ? H : 0))};
  auto row = [&](int k, int32_t y) { return planes[k].data() + static_cast<size_t>(y) * width; };
  // Every pixel of the texture draws once, and every inner pixel of a pass once, in scan order:
  // the rows run in parallel bands, each from the generator state jumped ahead by the draws above
  // it, and the shared state ends where the one-thread run leaves it.
  const FixedRemainder modN(static_cast<uint32_t>(N > 0 ? N : 1));
  ScratchPerThread<std::vector<int32_t>> draws([&] { return std::vector<int32_t>(width); });
  std::atomic<int64_t> rowsDone{0};
  uint64_t start = RandomGetState();
  ParallelRows(st, H, [&](int32_t y) {
    int32_t* r = draws.local().data();
    DrawRow(RandomStateAfter(start, static_cast<uint64_t>(y) * static_cast<uint64_t>(W)), width, r);
    uint8_t* a = row(0, y);
    uint8_t* b = row(1, y);
    for (size_t x = 0; x < width; ++x)
      a[x] = b[x] = static_cast<int32_t>(modN(static_cast<uint32_t>(r[x]))) <= p1 ? 255 : 0;
    rowsDone.fetch_add(1, std::memory_order_relaxed);
  });
  RandomSetState(RandomStateAfter(start, static_cast<uint64_t>(rowsDone.load()) * static_cast<uint64_t>(W)));
  // A pass sets each inner value of B to |(d + its eight neighbours in A) / 4 − B|, then A := B.
  // B equals A when a pass starts (and the border never changes), so a pass reads A alone and
  // writes the inner pixels of the other plane; the two planes then swap roles.
  int cur = 0, next = 1;
  const uint64_t inner = W > 2 ? static_cast<uint64_t>(W - 2) : 0;  // draws per row of a pass
  ScratchPerThread<std::vector<uint8_t>> drops([&] { return std::vector<uint8_t>(width); });
  // A picture of two rows or fewer has no inner row: the passes draw nothing and change nothing.
  for (int32_t pass = 0; pass < passes && H > 2 && !f.Cancelled(); ++pass) {
    rowsDone = 0;
    start = RandomGetState();
    ParallelSteps(st, H - 2, H, [](int32_t i) { return i + 1; }, [&](int32_t i) {
      const int32_t y = i + 1;
      int32_t* r = draws.local().data();  // the draw of pixel x at r[x − 1]
      DrawRow(RandomStateAfter(start, static_cast<uint64_t>(i) * inner), inner, r);
      uint8_t* d = drops.local().data();  // the drop (240 or 0) of each pixel
      for (size_t x = 1; x + 1 < width; ++x) d[x] = static_cast<int32_t>(modN(static_cast<uint32_t>(r[x - 1]))) <= p1 ? 240 : 0;
      const uint8_t* up = row(cur, y - 1);
      const uint8_t* mid = row(cur, y);
      const uint8_t* down = row(cur, y + 1);
      uint8_t* b = row(next, y);
      // Pixels 1 .. W − 2, 16 at a time in 16-bit lanes: the sum is at most 240 + 8 × 255, and
      // |sum / 4 − value| < 571 has its remainder by 256 in its low byte.
      const size_t end = width > 1 ? width - 1 : 0;
      size_t m = 1;
      const __m128i zero = _mm_setzero_si128(), lowByte = _mm_set1_epi16(0xff);
      auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
      for (; m + 16 <= end; m += 16) {
        const __m128i terms[9] = {load(d + m),        load(up + m - 1),   load(up + m),
                                  load(up + m + 1),   load(mid + m - 1),  load(mid + m + 1),
                                  load(down + m - 1), load(down + m),     load(down + m + 1)};
        __m128i lo = zero, hi = zero;
        for (const __m128i& t : terms) {
          lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(t, zero));
          hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(t, zero));
        }
        const __m128i c = load(mid + m);
        lo = _mm_sub_epi16(_mm_srli_epi16(lo, 2), _mm_unpacklo_epi8(c, zero));
        hi = _mm_sub_epi16(_mm_srli_epi16(hi, 2), _mm_unpackhi_epi8(c, zero));
        lo = _mm_and_si128(_mm_max_epi16(lo, _mm_sub_epi16(zero, lo)), lowByte);
        hi = _mm_and_si128(_mm_max_epi16(hi, _mm_sub_epi16(zero, hi)), lowByte);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + m), _mm_packus_epi16(lo, hi));
      }
      for (; m < end; ++m) {
        const int32_t sum = d[m] + up[m - 1] + up[m] + up[m + 1] + mid[m - 1] + mid[m + 1] + down[m - 1] + down[m] +
                            down[m + 1];
        const int32_t v = std::abs(sum / 4 - mid[m]);
        b[m] = static_cast<uint8_t>(v % 256);
      }
      rowsDone.fetch_add(1, std::memory_order_relaxed);
    });
    RandomSetState(RandomStateAfter(start, static_cast<uint64_t>(rowsDone.load()) * inner));
    if (f.Cancelled()) break;
    std::swap(cur, next);
  }
  if (f.Cancelled()) return f.WriteBack(0);  // a cancelled run keeps no texture

  const std::vector<const uint8_t*> input = video::InputRows(st);
  const uint8_t* const* src = input.data();
  ParallelRows(st, H, [&](int32_t y) {
    const uint8_t* a = row(cur, y);
    const uint8_t* below = y < H - 1 ? row(cur, y + 1) : nullptr;
    uint8_t* out = f.Row(0, y);
    for (int32_t x = 0; x < W; ++x) {
      const size_t px = static_cast<size_t>(x) * 3;
      const int32_t here = 3 * a[x];
      const bool hasRight = x < W - 1, hasBelow = below != nullptr;
      const int32_t gx = hasRight ? 3 * a[x + 1] - here : 0;
      const int32_t gy = hasBelow ? 3 * below[x] - here : 0;
      if (hq) {
        const double vx = hasRight ? (gx * (1.0 / 3.0)) / p2 + x : x;
        const double vy = hasBelow ? (gy * (1.0 / 3.0)) / p2 + y : y;
        SampleBilinear(src, W, H, vx, vy, out + px);
      } else {
        const int32_t sx = hasRight ? x + (gx / 3) / p2 : x;
        const int32_t sy = hasBelow ? y + (gy / 3) / p2 : y;
        Copy3(out + px, SampleNearest(src, W, H, sx, sy));
      }
    }
  });
  f.WriteBack(0);
}

// ---- Rain trace 2: random circular ripples ---------------------------------------------------

enum class Wave { Cos, Sin, Tan };

void RainTrace2(EffectState& st, Wave wave, bool hq) {
  const int32_t count = st.P(1), p2 = st.P(2);
  const double a = st.P(3) * 0.01;
  const double lambda = AtLeast1(st.P(4)) * 0.01;
  const double phi = st.P(5) * 0.01;
  RandomSeedFromClock();
  RunFrame f(st, 2);  // 0: source S, 1: result D
  const int32_t W = f.Width(), H = f.Height();
  const size_t stride = f.Copy(0).Stride();
  const uint8_t* const* src = f.Rows(0);
  for (int32_t k = 0; k < count && !f.Cancelled(); ++k) {
    const int32_t cx = RandomBelow(W), cy = RandomBelow(H);
    const int32_t ox = RandomBelow(p2), oy = RandomBelow(p2);
    const int32_t ex = static_cast<int32_t>(std::min<int64_t>(int64_t{cx} + ox, W - 1));
    const int32_t ey = static_cast<int32_t>(std::min<int64_t>(int64_t{cy} + oy, H - 1));
    const double R = std::hypot(std::abs(ex - cx), std::abs(ey - cy));
    // Only pixels on or inside the circle move; the rest of D already equals S.
    const int32_t span = static_cast<int32_t>(R) + 1;
    const int32_t x0 = std::max(0, cx - span), x1 = std::min(W - 1, cx + span);
    for (int32_t y = 0; y < H; ++y) {
      if (y >= cy - span && y <= cy + span) {
        uint8_t* out = f.Row(1, y);
        for (int32_t x = x0; x <= x1; ++x) {
          const double dx = x - cx, dy = y - cy;
          const double r = std::sqrt(dx * dx + dy * dy);
          if (!(r <= R) || R == 0.0) continue;  // outside, or the centre of a ripple of radius 0
          const double angle = r / lambda * video::kTwoPi + phi;
          const double L = a * (wave == Wave::Cos ? std::cos(angle) : wave == Wave::Sin ? std::sin(angle) : std::tan(angle));
          const double tx = cx + (dx + L), ty = cy + (dy + L);
          const double vx = x + (R - r) * (tx - x) / R;
          const double vy = y + (R - r) * (ty - y) / R;
          uint8_t* o = out + static_cast<size_t>(x) * 3;
          if (hq)
            SampleBilinear(src, W, H, vx, vy, o);
          else
            Copy3(o, SampleNearest(src, W, H, ToInt(vx), ToInt(vy)));
        }
      }
      y = f.StepUp(y, H);
    }
    if (f.Cancelled()) break;
    for (int32_t y = std::max(0, cy - span); y <= std::min(H - 1, cy + span); ++y)
      if (stride) std::memcpy(f.Row(0, y), f.Row(1, y), stride);
    for (int32_t y = 0; y < H; ++y) y = f.StepUp(y, H);
  }
  f.WriteBack(1);
}

}  // namespace

void FilterRandomLine1HorzOnly(EffectState& st) { RandomLine(st, false, Dir::Horz); }
void FilterRandomLine1VertOnly(EffectState& st) { RandomLine(st, false, Dir::Vert); }
void FilterRandomLine1(EffectState& st) { RandomLine(st, false, Dir::Both); }
void FilterRandomLine2HorzOnly(EffectState& st) { RandomLine(st, true, Dir::Horz); }
void FilterRandomLine2VertOnly(EffectState& st) { RandomLine(st, true, Dir::Vert); }
void FilterRandomLine2(EffectState& st) { RandomLine(st, true, Dir::Both); }

void FilterRainTrace1(EffectState& st) { RainTrace1(st, false); }
void FilterRainTrace1HQ(EffectState& st) { RainTrace1(st, true); }
void FilterRainTrace2Cos(EffectState& st) { RainTrace2(st, Wave::Cos, false); }
void FilterRainTrace2CosHQ(EffectState& st) { RainTrace2(st, Wave::Cos, true); }
void FilterRainTrace2Sin(EffectState& st) { RainTrace2(st, Wave::Sin, false); }
void FilterRainTrace2SinHQ(EffectState& st) { RainTrace2(st, Wave::Sin, true); }
void FilterRainTrace2Tan(EffectState& st) { RainTrace2(st, Wave::Tan, false); }
void FilterRainTrace2TanHQ(EffectState& st) { RainTrace2(st, Wave::Tan, true); }

}  // namespace kavrin
