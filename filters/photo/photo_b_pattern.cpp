/*
 * Turns pictures into ordered-dither patterns, overpainted patterns and black-and-white images.
 * Ordered patterns tile a 16×16 threshold table over the picture, with row y and column x reading
 * entry (y & 15, x & 15), and compare each channel, or the channel mean, against it row by row in
 * parallel. The diffusions run a carry along each row that turns a pixel white whenever the carry
 * reaches 255. Error diffusion first works out each row's starting carry, and random diffusion
 * works out each row's generator state, so the rows can still run in parallel. The line-art
 * variants join these tests with a fixed edge taken from P1.
 */
#include "filters/photo/photo_b_pattern.h"

#include <cstdint>
#include <vector>

#include "base/pixel.h"
#include "base/random.h"
#include "filters/photo/photo_b_common.h"

namespace kavrin {

namespace {

// Pattern forces every channel to 0 or 255. BlackFirst only blackens channels below the threshold,
// PureColorFirst only whitens channels above it, and both leave the other channels unchanged.
enum class PatternRule { Pattern, BlackFirst, PureColorFirst };

void RunPattern(EffectState& st, const ThresholdTable16& table, PatternRule rule) {
  RunRowsInParallel(st, [&](uint8_t* p, int32_t w, int32_t y) {
    // The table is read as 16 rows of 16 thresholds, so the tile repeats every 16 rows and 16
    // columns. Example: y = 18 and x = 35 read entry 2·16 + 3 = 35.
    const int32_t* trow = table.data() + static_cast<size_t>((y & 15) * 16);
    for (int32_t x = 0; x < w; ++x, p += 3) {
      const int32_t t = trow[x & 15];
      for (int c = 0; c < 3; ++c) {
        const int32_t v = p[c];
        switch (rule) {
          // A channel equal to its threshold turns white here. PureColorFirst needs it strictly
          // above, and BlackFirst keeps it.
          case PatternRule::Pattern: p[c] = v >= t ? 255 : 0; break;
          case PatternRule::BlackFirst: if (v < t) p[c] = 0; break;
          case PatternRule::PureColorFirst: if (v > t) p[c] = 255; break;
        }
      }
    }
  });
}

inline void SetBw(uint8_t* p, bool white) { p[0] = p[1] = p[2] = white ? 255 : 0; }
// The grey value that the black-and-white threshold tests compare, as GrayAverage computes it from
// the three channels.
inline int32_t Mean(const uint8_t* p) { return GrayAverage(p[2], p[1], p[0]); }

// Plain pattern: white when the mean reaches the threshold.
void BwPattern(EffectState& st, const ThresholdTable16& table) {
  RunRowsInParallel(st, [&](uint8_t* p, int32_t w, int32_t y) {
    const int32_t* trow = table.data() + static_cast<size_t>((y & 15) * 16);
    // The same value goes to all three channels, so the output is pure black or white. A mean
    // equal to the threshold gives white.
    for (int32_t x = 0; x < w; ++x, p += 3) SetBw(p, Mean(p) >= trow[x & 15]);
  });
}

// Line art with a pattern: variant 1 white when either is above, variant 2 when both are.
void BwLineArtPattern(EffectState& st, const ThresholdTable16& table, bool either) {
  const int32_t edge = st.P(1);
  RunRowsInParallel(st, [&](uint8_t* p, int32_t w, int32_t y) {
    const int32_t* trow = table.data() + static_cast<size_t>((y & 15) * 16);
    for (int32_t x = 0; x < w; ++x, p += 3) {
      const int32_t m = Mean(p);
      // Both tests are strict, so a mean equal to the tile threshold or to the edge does not count
      // as above. Example: mean 100, tile 90 and edge 120 give a true and b false, so variant 1 is
      // white and variant 2 is black.
      const bool a = m > trow[x & 15], b = m > edge;
      SetBw(p, either ? (a || b) : (a && b));
    }
  });
}

// Which line-art threshold joins a diffusion: none, either (variant 1) or both (variant 2).
enum class Join { None, Either, Both };

// Combines the diffusion's decision with the line-art test m > edge. Any value other than None and
// Either falls to the "and" case.
inline bool Joined(Join j, bool diffusion, bool lineArt) {
  switch (j) {
    case Join::None: return diffusion;
    case Join::Either: return diffusion || lineArt;
    default: return diffusion && lineArt;
  }
}

// The carry stays below 255 and each mean is at most 255, so one subtraction is all a pixel can
// take: the carry before a pixel is the sum of the means before it, modulo 255. A first pass sums
// each row's means (modulo 255), the carries at the row starts follow in one short loop, and the
// rows then run in parallel from their own carries.
void BwErrorDiffusion(EffectState& st, Join join) {
  const int32_t edge = st.P(1);
  RunFrame f(st, 1);
  const int32_t w = f.Width(), h = f.Height();
  // carry[y] becomes the carry at the start of row y. The extra slot lets the first pass write
  // carry[y + 1], while carry[0] stays 0 for the first row. With h = 0 neither pass has rows.
  std::vector<int32_t> carry(static_cast<size_t>(h) + 1, 0);
  ParallelRows(
      st, h,
      [&](int32_t y) {
        const uint8_t* p = f.Row(0, y);
        int64_t sum = 0;
        for (int32_t x = 0; x < w; ++x, p += 3) sum += Mean(p);
        // Only the remainder is kept, because the carry matters only modulo 255. The row sum is
        // gathered in int64 before the remainder is taken.
        carry[static_cast<size_t>(y) + 1] = static_cast<int32_t>(sum % 255);
      },
      RowProgress::PumpOnly);
  // A serial prefix sum modulo 255 between the two parallel passes, because each row's start
  // depends on every row above it. Example: row sums of 200 and 100 give carry[1] = 200 and
  // carry[2] = (200 + 100) % 255 = 45.
  for (size_t y = 1; y < carry.size(); ++y) carry[y] = (carry[y - 1] + carry[y]) % 255;
  ParallelRows(st, h, [&](int32_t y) {
    uint8_t* p = f.Row(0, y);
    int32_t acc = carry[static_cast<size_t>(y)];
    for (int32_t x = 0; x < w; ++x, p += 3) {
      const int32_t m = Mean(p);
      acc += m;
      bool white = false;
      // acc is at most 254 before the add and the mean is at most 255, so acc stays below 510 and
      // one subtraction returns it to 0..254. Example: a carry of 200 and a mean of 100 give 300,
      // a white pixel and a carry of 45.
      if (acc >= 255) {
        white = true;
        acc -= 255;
      }
      SetBw(p, Joined(join, white, m > edge));
    }
  });
  f.WriteBack(0);
}

// A draw modulo a (C remainder: 0 .. |a| - 1); no draw at all when a is 0.
inline int64_t Noise(RowRandom& rnd, int32_t a) {
  if (a == 0) return 0;
  return static_cast<int64_t>(rnd.Next()) % a;
}

// Every row draws its starting carry and, with a non-zero amplitude, two values per pixel: each
// row starts from the generator state after the rows above it, so the rows run in parallel and
// the shared generator ends where the row-by-row run leaves it.
void BwRandomDiffusion(EffectState& st, Join join, int32_t amplitude) {
  const int32_t edge = st.P(1);
  // Reseeding from the clock gives a different result on each run. start is the state from which
  // every row's generator is derived.
  RandomSeedFromClock();
  const uint64_t start = RandomGetState();
  RunFrame f(st, 1);
  const int32_t w = f.Width(), h = f.Height();
  // Draws per row: one for the starting carry, plus two per pixel when the amplitude is non-zero,
  // because Noise makes no draw at amplitude 0. Example: w = 100 and amplitude 5 give 201 draws
  // per row, so row 3 starts after 603 draws.
  const uint64_t perRow = 1 + (amplitude != 0 ? 2 * static_cast<uint64_t>(w) : 0);
  ParallelRows(st, h, [&](int32_t y) {
    uint8_t* p = f.Row(0, y);
    RowRandom rnd{RandomStateAfter(start, perRow * static_cast<uint64_t>(y))};
    // The starting carry is the row's first draw, taken before any noise. Changing this order or
    // the number of draws per pixel breaks the match with perRow.
    int64_t acc = rnd.Next() % 255;
    for (int32_t x = 0; x < w; ++x, p += 3) {
      const int64_t r = Noise(rnd, amplitude);
      // The accumulator adds this lightness grey, while the line-art test below uses the channel
      // mean.
      const int32_t l = GrayLightness(p[2], p[1], p[0]);
      const int64_t s = Noise(rnd, amplitude);
      const int32_t m = Mean(p);
      acc += l + r - s;
      bool white = false;
      if (acc >= 255) {
        white = true;
        acc -= 255;
      }
      SetBw(p, Joined(join, white, m > edge));
    }
  });
  // Leaves the shared generator where a row-by-row run over h rows would leave it, so later draws
  // continue from the same point however the rows were split across threads.
  RandomSetState(RandomStateAfter(start, perRow * static_cast<uint64_t>(h)));
  f.WriteBack(0);
}

}  // namespace

// Every call reseeds and draws a new table. Each Random filter run therefore tiles one table over
// the whole picture, and a second run gives a different result.
ThresholdTable16 RandomThresholdTable() {
  RandomSeedFromClock();
  ThresholdTable16 t{};
  for (int32_t& v : t) v = RandomNext() % 255;
  return t;
}

// Each Pattern filter pairs one 16×16 table with the Pattern rule. The Random variant builds its
// table once per run.
void FilterPatternBayer(EffectState& st) { RunPattern(st, BayerMatrix16, PatternRule::Pattern); }
void FilterPatternLine(EffectState& st) { RunPattern(st, LineScreenMatrix16, PatternRule::Pattern); }
void FilterPatternRandom(EffectState& st) { RunPattern(st, RandomThresholdTable(), PatternRule::Pattern); }
void FilterPatternSpiral(EffectState& st) { RunPattern(st, SpiralMatrix16, PatternRule::Pattern); }
void FilterPatternHalftoneDot(EffectState& st) { RunPattern(st, HalftoneDotMatrix16, PatternRule::Pattern); }
// Overpaint filters use the same tables, but only move the channels on one side of the threshold.
void FilterPatternOverpaintBayerBlackFirst(EffectState& st) { RunPattern(st, BayerMatrix16, PatternRule::BlackFirst); }
void FilterPatternOverpaintBayerPureColorFirst(EffectState& st) { RunPattern(st, BayerMatrix16, PatternRule::PureColorFirst); }
void FilterPatternOverpaintLineBlackFirst(EffectState& st) { RunPattern(st, LineScreenMatrix16, PatternRule::BlackFirst); }
void FilterPatternOverpaintLinePureColorFirst(EffectState& st) { RunPattern(st, LineScreenMatrix16, PatternRule::PureColorFirst); }
void FilterPatternOverpaintRandomBlackFirst(EffectState& st) { RunPattern(st, RandomThresholdTable(), PatternRule::BlackFirst); }
void FilterPatternOverpaintRandomPureColorFirst(EffectState& st) { RunPattern(st, RandomThresholdTable(), PatternRule::PureColorFirst); }
void FilterPatternOverpaintSpiralBlackFirst(EffectState& st) { RunPattern(st, SpiralMatrix16, PatternRule::BlackFirst); }
void FilterPatternOverpaintSpiralPureColorFirst(EffectState& st) { RunPattern(st, SpiralMatrix16, PatternRule::PureColorFirst); }
void FilterPatternOverpaintHalftoneDotBlackFirst(EffectState& st) { RunPattern(st, HalftoneDotMatrix16, PatternRule::BlackFirst); }
void FilterPatternOverpaintHalftoneDotPureColorFirst(EffectState& st) { RunPattern(st, HalftoneDotMatrix16, PatternRule::PureColorFirst); }

// Grey patterns: the channel mean is compared against the tile, and the pixel is white at or above
// the threshold.
void FilterBlackWhitePatternBayer(EffectState& st) { BwPattern(st, BayerMatrix16); }
void FilterBlackWhitePatternLine(EffectState& st) { BwPattern(st, LineScreenMatrix16); }
void FilterBlackWhitePatternRandom(EffectState& st) { BwPattern(st, RandomThresholdTable()); }
void FilterBlackWhitePatternSpiral(EffectState& st) { BwPattern(st, SpiralMatrix16); }
void FilterBlackWhitePatternHalftoneDot(EffectState& st) { BwPattern(st, HalftoneDotMatrix16); }
// Line-art patterns: suffix 1 whitens when the mean is above either the tile threshold or P1,
// suffix 2 only when it is above both.
void FilterBlackWhiteLineArtPatternBayer1(EffectState& st) { BwLineArtPattern(st, BayerMatrix16, true); }
void FilterBlackWhiteLineArtPatternBayer2(EffectState& st) { BwLineArtPattern(st, BayerMatrix16, false); }
void FilterBlackWhiteLineArtPatternLine1(EffectState& st) { BwLineArtPattern(st, LineScreenMatrix16, true); }
void FilterBlackWhiteLineArtPatternLine2(EffectState& st) { BwLineArtPattern(st, LineScreenMatrix16, false); }
void FilterBlackWhiteLineArtPatternRandom1(EffectState& st) { BwLineArtPattern(st, RandomThresholdTable(), true); }
void FilterBlackWhiteLineArtPatternRandom2(EffectState& st) { BwLineArtPattern(st, RandomThresholdTable(), false); }
void FilterBlackWhiteLineArtPatternSpiral1(EffectState& st) { BwLineArtPattern(st, SpiralMatrix16, true); }
void FilterBlackWhiteLineArtPatternSpiral2(EffectState& st) { BwLineArtPattern(st, SpiralMatrix16, false); }
void FilterBlackWhiteLineArtPatternHalftoneDot1(EffectState& st) { BwLineArtPattern(st, HalftoneDotMatrix16, true); }
void FilterBlackWhiteLineArtPatternHalftoneDot2(EffectState& st) { BwLineArtPattern(st, HalftoneDotMatrix16, false); }
// Here P1 is the edge and P2 is the noise amplitude.
void FilterBlackWhiteLineArtRandomDiffusion1(EffectState& st) { BwRandomDiffusion(st, Join::Either, st.P(2)); }
void FilterBlackWhiteLineArtRandomDiffusion2(EffectState& st) { BwRandomDiffusion(st, Join::Both, st.P(2)); }
void FilterBlackWhiteLineArtErrorDiffusion1(EffectState& st) { BwErrorDiffusion(st, Join::Either); }
void FilterBlackWhiteLineArtErrorDiffusion2(EffectState& st) { BwErrorDiffusion(st, Join::Both); }

// White where the mean is strictly above P1, black elsewhere, with no pattern and no carry.
void FilterBlackWhiteLineArt(EffectState& st) {
  const int32_t edge = st.P(1);
  photob::RunPixelsInPlace(st, [&](uint8_t* p) { SetBw(p, Mean(p) > edge); });
}

// P1 serves as the amplitude. BwRandomDiffusion also reads P1 as the edge, but Join::None ignores
// that test.
void FilterBlackWhiteRandomDiffusion(EffectState& st) { BwRandomDiffusion(st, Join::None, st.P(1)); }
// Join::None ignores the edge test, so P1 has no effect on this filter.
void FilterBlackWhiteErrorDiffusion(EffectState& st) { BwErrorDiffusion(st, Join::None); }

}  // namespace kavrin
