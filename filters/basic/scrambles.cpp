// Picture scrambles: a channel rotation, three block shuffles by a fixed table, a top-bit flip,
// three band mirrorings and the negative. Most of them undo themselves when run again.
#include <cstring>

#include "base/numeric.h"
#include "filters/basic/basic_filters.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {

namespace {

// Where the line at position j of a full block of 16 goes. The table pairs its positions, so on a
// full block it is its own inverse.
constexpr int32_t kWinShuffleTable[16] = {12, 8, 6, 15, 9, 13, 2, 11, 1, 4, 14, 7, 0, 5, 10, 3};

// A mirroring band of twice a half-size: a half-size below 1 counts as 1, and a huge one is held
// where doubling it cannot overflow (a band never needs to exceed the picture).
int32_t GlassBand(int32_t half) { return 2 * ClampInt(half, 1, 1 << 29); }

// The one-copy recodings share their loop: each row's bytes pass through `op`. Rows are
// independent and run in parallel bands.
template <typename Op>
void RecodeRows(EffectState& st, Op op) {
  RunFrame f(st, 1);
  const int32_t w = f.Width(), h = f.Height();
  ParallelRows(st, h, [&](int32_t y) {
    uint8_t* p = f.Row(0, y);
    for (int32_t x = 0; x < w; ++x, p += 3) op(p);
  });
  f.WriteBack(0);
}

// A pass over bands of `band` rows (the last one shorter), in parallel: each band reads only the
// input copy and writes only its own rows of the output; progress at each band's top row.
template <typename Body>
void Bands(EffectState& st, int32_t h, int32_t band, Body body) {
  const int32_t count = h <= 0 ? 0 : static_cast<int32_t>((int64_t{h} + band - 1) / band);
  ParallelSteps(
      st, count, h, [band](int32_t i) { return static_cast<int32_t>(int64_t{i} * band); },
      [&](int32_t i) {
        const int32_t top = static_cast<int32_t>(int64_t{i} * band);
        body(top, h - top < band ? h - top : band);
      });
}

}  // namespace

int32_t WinShuffleDest(int32_t j, int32_t n) {
  const int32_t t = kWinShuffleTable[j];
  return t < n ? t : t % n;
}

void FilterRgbSwap(EffectState& st) {
  RecodeRows(st, [](uint8_t* p) {
    const uint8_t b = p[0], g = p[1], r = p[2];
    p[0] = r;
    p[1] = b;
    p[2] = g;
  });
}

void FilterXor80(EffectState& st) {
  RecodeRows(st, [](uint8_t* p) {
    p[0] ^= 0x80;
    p[1] ^= 0x80;
    p[2] ^= 0x80;
  });
}

void FilterNegaPosi(EffectState& st) {
  RecodeRows(st, [](uint8_t* p) {
    p[0] = static_cast<uint8_t>(255 - p[0]);
    p[1] = static_cast<uint8_t>(255 - p[1]);
    p[2] = static_cast<uint8_t>(255 - p[2]);
  });
}

// Whole rows move inside their band of 16; a later line that maps to the same row wins.
void FilterWinHorzOnly(EffectState& st) {
  RunFrame f(st, 2);
  const int32_t w = f.Width(), h = f.Height();
  const size_t bytes = static_cast<size_t>(w) * 3;
  Bands(st, h, 16, [&](int32_t top, int32_t n) {
    if (bytes > 0)
      for (int32_t j = 0; j < n; ++j) std::memcpy(f.Row(1, top + WinShuffleDest(j, n)), f.Row(0, top + j), bytes);
  });
  f.WriteBack(1);
}

// Whole columns move inside their block of 16, row by row.
void FilterWinVertOnly(EffectState& st) {
  RunFrame f(st, 2);
  const int32_t w = f.Width(), h = f.Height();
  ParallelRows(st, h, [&](int32_t y) {
    const uint8_t* src = f.Row(0, y);
    uint8_t* dst = f.Row(1, y);
    for (int32_t left = 0; left < w; left += 16) {
      const int32_t n = w - left < 16 ? w - left : 16;
      for (int32_t j = 0; j < n; ++j) {
        const uint8_t* s = src + static_cast<size_t>(left + j) * 3;
        uint8_t* d = dst + static_cast<size_t>(left + WinShuffleDest(j, n)) * 3;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    }
  });
  f.WriteBack(1);
}

// Blocks of 16 × 16 (fewer at the right and bottom edges): rows and columns both shuffled.
void FilterWinBoth(EffectState& st) {
  RunFrame f(st, 2);
  const int32_t w = f.Width(), h = f.Height();
  Bands(st, h, 16, [&](int32_t top, int32_t nr) {
    for (int32_t left = 0; left < w; left += 16) {
      const int32_t nc = w - left < 16 ? w - left : 16;
      for (int32_t i = 0; i < nr; ++i) {
        const uint8_t* src = f.Row(0, top + i);
        uint8_t* dst = f.Row(1, top + WinShuffleDest(i, nr));
        for (int32_t j = 0; j < nc; ++j) {
          const uint8_t* s = src + static_cast<size_t>(left + j) * 3;
          uint8_t* d = dst + static_cast<size_t>(left + WinShuffleDest(j, nc)) * 3;
          d[0] = s[0];
          d[1] = s[1];
          d[2] = s[2];
        }
      }
    }
  });
  f.WriteBack(1);
}

// Bands of 2 × P1 rows, each turned upside down.
void FilterGlassHorzOnly(EffectState& st) {
  RunFrame f(st, 2);
  const int32_t band = GlassBand(st.P(1));
  const int32_t w = f.Width(), h = f.Height();
  const size_t bytes = static_cast<size_t>(w) * 3;
  Bands(st, h, band, [&](int32_t top, int32_t n) {
    if (bytes > 0)
      for (int32_t i = 0; i < n; ++i) std::memcpy(f.Row(1, top + n - 1 - i), f.Row(0, top + i), bytes);
  });
  f.WriteBack(1);
}

// Blocks of 2 × P1 columns, each mirrored left to right, row by row.
void FilterGlassVertOnly(EffectState& st) {
  RunFrame f(st, 2);
  const int32_t block = GlassBand(st.P(1));
  const int32_t w = f.Width(), h = f.Height();
  ParallelRows(st, h, [&](int32_t y) {
    const uint8_t* src = f.Row(0, y);
    uint8_t* dst = f.Row(1, y);
    for (int32_t left = 0; left < w; left += block) {
      const int32_t m = w - left < block ? w - left : block;
      const uint8_t* s = src + static_cast<size_t>(left) * 3;
      uint8_t* d = dst + static_cast<size_t>(left + m - 1) * 3;
      for (int32_t j = 0; j < m; ++j, s += 3, d -= 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    }
  });
  f.WriteBack(1);
}

// Blocks of 2 × P1 columns by 2 × P2 rows, each turned by half a turn.
void FilterGlassBoth(EffectState& st) {
  RunFrame f(st, 2);
  const int32_t block = GlassBand(st.P(1));
  const int32_t band = GlassBand(st.P(2));
  const int32_t w = f.Width(), h = f.Height();
  Bands(st, h, band, [&](int32_t top, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t* src = f.Row(0, top + i);
      uint8_t* dst = f.Row(1, top + n - 1 - i);
      for (int32_t left = 0; left < w; left += block) {
        const int32_t m = w - left < block ? w - left : block;
        const uint8_t* s = src + static_cast<size_t>(left) * 3;
        uint8_t* d = dst + static_cast<size_t>(left + m - 1) * 3;
        for (int32_t j = 0; j < m; ++j, s += 3, d -= 3) {
          d[0] = s[0];
          d[1] = s[1];
          d[2] = s[2];
        }
      }
    }
  });
  f.WriteBack(1);
}

}  // namespace kavrin
