// Random line and rain trace: pictures torn or rippled by random draws. Both seed the shared
// generator from the clock at the start of every run.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/random.h"
#include "filters/parallel_rows.h"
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
  // 64-bit, so that no slot value overflows.
  int64_t Draw(int32_t k) const {
    const int64_t r = RandomBelow(range);
    const int32_t m = PosMod(k, period);
    const int64_t a = amp;
    if (!zigzag) return m <= half - 1 ? a + r : -a - r;
    const int64_t q = (a * (half - m)) / half;
    return m <= half - 1 ? r + q - a / 2 : -q - a / 2 - r;
  }
};

enum class Dir { Horz, Vert, Both };

void RandomLine(EffectState& st, bool zigzag, Dir dir) {
  const int32_t p1 = st.P(1), p2 = st.P(2), p3 = st.P(3), p4 = st.P(4), p5 = st.P(5);
  RandomSeedFromClock();
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  const uint8_t* const* src = f.Rows(0);
  if (dir == Dir::Horz) {
    const LineShift ls(p1, p2, p3, zigzag);
    for (int32_t y = 0; y < H; ++y) {
      const int64_t s = ls.Draw(y);
      uint8_t* out = f.Row(1, y);
      for (int32_t x = 0; x < W; ++x)
        Copy3(out + static_cast<size_t>(x) * 3, src[y] + static_cast<size_t>(Clamp64(x + s, W)) * 3);
      y = f.StepUp(y, H);
    }
  } else if (dir == Dir::Vert) {
    const LineShift ls(p1, p2, p3, zigzag);
    for (int32_t x = 0; x < W; ++x) {
      const int64_t s = ls.Draw(x);
      for (int32_t y = 0; y < H; ++y)
        Copy3(f.Row(1, y) + static_cast<size_t>(x) * 3, src[Clamp64(y + s, H)] + static_cast<size_t>(x) * 3);
      x = f.StepUp(x, W);
    }
  } else {
    const LineShift vert(p2, p3, p5, zigzag);  // by column
    const LineShift horz(p1, p4, p5, zigzag);  // by row
    for (int32_t y = 0; y < H; ++y) {
      uint8_t* out = f.Row(1, y);
      for (int32_t x = 0; x < W; ++x) {
        const int64_t dy = vert.Draw(x);
        const int64_t dx = horz.Draw(y);
        Copy3(out + static_cast<size_t>(x) * 3,
              src[Clamp64(y + dy, H)] + static_cast<size_t>(Clamp64(x + dx, W)) * 3);
      }
      y = f.StepUp(y, H);
    }
  }
  f.WriteBack(1);
}

// ---- Rain trace 1: a droplet texture and its slope -------------------------------------------

void RainTrace1(EffectState& st, bool hq) {
  const int32_t p1 = st.P(1), p2 = AtLeast1(st.P(2)), passes = st.P(3);
  RandomSeedFromClock();
  RunFrame f(st, 3);  // 0: source S, 1: texture A, 2: texture B (and the result)
  const int32_t W = f.Width(), H = f.Height();
  const int32_t N = W * H;
  const size_t stride = f.Copy(0).Stride();
  // Every pixel of the texture draws once, and every inner pixel of a pass once, in scan order:
  // the rows run in parallel bands, each from the generator state jumped ahead by the draws above
  // it, and the shared state ends where the one-thread run leaves it.
  std::atomic<int64_t> rowsDone{0};
  uint64_t start = RandomGetState();
  ParallelRows(st, H, [&](int32_t y) {
    RowRandom rnd{RandomStateAfter(start, static_cast<uint64_t>(y) * static_cast<uint64_t>(W))};
    uint8_t* a = f.Row(1, y);
    uint8_t* b = f.Row(2, y);
    for (int32_t x = 0; x < W; ++x) {
      const uint8_t v = rnd.Below(N) <= p1 ? 255 : 0;
      std::memset(a + static_cast<size_t>(x) * 3, v, 3);
      std::memset(b + static_cast<size_t>(x) * 3, v, 3);
    }
    rowsDone.fetch_add(1, std::memory_order_relaxed);
  });
  RandomSetState(RandomStateAfter(start, static_cast<uint64_t>(rowsDone.load()) * static_cast<uint64_t>(W)));
  const uint64_t inner = W > 2 ? static_cast<uint64_t>(W - 2) : 0;  // draws per row of a pass
  for (int32_t pass = 0; pass < passes && !f.Cancelled(); ++pass) {
    rowsDone = 0;
    start = RandomGetState();
    ParallelSteps(st, H > 2 ? H - 2 : 0, H, [](int32_t i) { return i + 1; }, [&](int32_t i) {
      const int32_t y = i + 1;
      RowRandom rnd{RandomStateAfter(start, static_cast<uint64_t>(i) * inner)};
      const uint8_t* up = f.Row(1, y - 1);
      const uint8_t* mid = f.Row(1, y);
      const uint8_t* down = f.Row(1, y + 1);
      uint8_t* b = f.Row(2, y);
      for (int32_t x = 1; x < W - 1; ++x) {
        const int32_t d = rnd.Below(N) <= p1 ? 240 : 0;
        for (int c = 0; c < 3; ++c) {
          const size_t l = static_cast<size_t>(x - 1) * 3 + c, m = l + 3, r = m + 3;
          const int32_t s = d + up[l] + up[m] + up[r] + mid[l] + mid[r] + down[l] + down[m] + down[r];
          const int32_t v = std::abs(s / 4 - b[m]);
          b[m] = static_cast<uint8_t>(v % 256);
        }
      }
      rowsDone.fetch_add(1, std::memory_order_relaxed);
    });
    RandomSetState(RandomStateAfter(start, static_cast<uint64_t>(rowsDone.load()) * inner));
    if (f.Cancelled()) break;
    ParallelRows(st, H, [&](int32_t y) {
      if (stride) std::memcpy(f.Row(1, y), f.Row(2, y), stride);
    });
  }
  if (f.Cancelled()) return f.WriteBack(2);

  const uint8_t* const* src = f.Rows(0);
  ParallelRows(st, H, [&](int32_t y) {
    const uint8_t* a = f.Row(1, y);
    const uint8_t* below = y < H - 1 ? f.Row(1, y + 1) : nullptr;
    uint8_t* out = f.Row(2, y);
    for (int32_t x = 0; x < W; ++x) {
      const size_t px = static_cast<size_t>(x) * 3;
      const int32_t here = a[px] + a[px + 1] + a[px + 2];
      const bool hasRight = x < W - 1, hasBelow = below != nullptr;
      const int32_t gx = hasRight ? (a[px + 3] + a[px + 4] + a[px + 5]) - here : 0;
      const int32_t gy = hasBelow ? (below[px] + below[px + 1] + below[px + 2]) - here : 0;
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
  f.WriteBack(2);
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
