// Streak noise: a per-channel sample-and-hold along the lines of one direction. A channel takes
// the picture's value only where it differs from the held one by more than its threshold; the
// held values carry over from one line to the next. The "add" members move each new value by a
// random amount drawn at the change and seed the shared generator from the clock.
#include <array>
#include <cstdlib>
#include <vector>

#include "base/random.h"
#include "base/parallel_rows.h"
#include "filters/streak/streak.h"
#include "filters/streak/streak_common.h"

namespace kavrin {
namespace {

using streak::LineScan;
using streak::Travel;

inline uint8_t Store(int64_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

inline bool Changes(int32_t v, int32_t held, int32_t threshold) { return std::abs(v - held) > threshold; }

// What one line does to one channel's held value, for every value 0..255 it may start with: the
// held value at its end and the number of changes on the way. The 256 starting values are
// followed together as classes of equal present values; classes that change at the same position
// become one (the later ones point to the first and keep the difference of their counts to its
// count), so after a few positions usually a single class is left and runs on alone.
struct LineTransfer {
  uint8_t end[256];
  uint32_t changes[256];

  // `at` and `step` walk the line's `len` positions; `byte` is the channel's byte in a pixel.
  void Find(const uint8_t* in, ptrdiff_t at, ptrdiff_t step, int32_t len, int byte, int32_t threshold) {
    uint8_t cur[256], parent[256], active[256];
    uint32_t cnt[256];
    int64_t off[256];
    int32_t m = 256;  // active classes, listed in `active`
    for (int32_t h = 0; h < 256; ++h) {
      cur[h] = parent[h] = active[h] = static_cast<uint8_t>(h);
      cnt[h] = 0, off[h] = 0;
    }
    int32_t k = 0;
    for (; k < len && m > 1; ++k, at += step) {
      const int32_t v = in[at + byte];
      int32_t first = -1, n = 0;
      for (int32_t j = 0; j < m; ++j) {
        const uint8_t id = active[j];
        if (!Changes(v, cur[id], threshold)) {
          active[n++] = id;
          continue;
        }
        cur[id] = static_cast<uint8_t>(v);
        ++cnt[id];
        if (first < 0) {
          first = id;
          active[n++] = id;
        } else {  // the same value as `first` from now on: joins it
          parent[id] = static_cast<uint8_t>(first);
          off[id] = int64_t{cnt[id]} - int64_t{cnt[first]};
        }
      }
      m = n;
    }
    if (m == 1) {  // one class left: it runs on alone
      const uint8_t id = active[0];
      int32_t last = cur[id];
      uint32_t more = 0;
      for (; k < len; ++k, at += step) {
        const int32_t v = in[at + byte];
        if (Changes(v, last, threshold)) last = v, ++more;
      }
      cur[id] = static_cast<uint8_t>(last), cnt[id] += more;
    }
    for (int32_t h = 0; h < 256; ++h) {
      int32_t id = h;
      int64_t o = 0;
      while (parent[id] != id) o += off[id], id = parent[id];
      end[h] = cur[id];
      changes[h] = static_cast<uint32_t>(int64_t{cnt[id]} + o);
    }
  }
};

// The lines run in parallel. The held values carry from line to line, so every line's effect on
// them is found first for every value it may start with (LineTransfer, lines in parallel); the
// lines are then chained in order at the cost of a table look-up each, giving every line its
// held values and the draws made before it (one sign and one amount per change in the "add"
// members); every line then runs from those. An "add" line writes a channel only from its first
// change on; the positions before it show the value carried in from the lines before, written
// last, in line order.
void StreakNoise(EffectState& st, Travel travel, bool add) {
  // Per channel in the order red, green, blue.
  const int32_t threshold[3] = {st.P(1), st.P(2), st.P(3)};
  const int32_t size = add ? st.P(4) : 0;
  if (add) RandomSeedFromClock();
  RunFrame f(st, 2);  // 0: input, 1: output
  const int32_t W = f.Width(), H = f.Height();
  if (W <= 0 || H <= 0) return f.WriteBack(1);
  const LineScan scan(travel, W, H);
  const uint8_t* in = f.Copy(0).Bits();
  uint8_t* out = f.Copy(1).Bits();
  const int32_t lines = scan.lines, len = scan.len;

  const auto transfer = streak::Scratch<std::array<LineTransfer, 3>>(static_cast<size_t>(lines));
  ParallelRows(st, lines, [&](int32_t line) {
    for (int c = 0; c < 3; ++c)
      transfer[static_cast<size_t>(line)][static_cast<size_t>(c)].Find(in, scan.Start(line), scan.step, len, 2 - c,
                                                                       threshold[c]);
  }, RowProgress::PumpOnly);

  const uint64_t perChange = add ? (size > 0 ? 2 : 1) : 0;
  std::vector<std::array<uint8_t, 3>> startHeld(static_cast<size_t>(lines));
  std::vector<uint64_t> drawsBefore(static_cast<size_t>(lines) + 1);
  {
    uint8_t held[3] = {0, 0, 0};
    uint64_t draws = 0;
    for (int32_t line = 0; line < lines; ++line) {
      const auto& t = transfer[static_cast<size_t>(line)];
      drawsBefore[static_cast<size_t>(line)] = draws;
      for (int c = 0; c < 3; ++c) {
        startHeld[static_cast<size_t>(line)][static_cast<size_t>(c)] = held[c];
        draws += uint64_t{t[static_cast<size_t>(c)].changes[held[c]]} * perChange;
        held[c] = t[static_cast<size_t>(c)].end[held[c]];
      }
    }
    drawsBefore[static_cast<size_t>(lines)] = draws;
  }

  const uint64_t s0 = RandomGetState();
  RandomSetState(RandomStateAfter(s0, drawsBefore.back()));
  std::vector<std::array<int32_t, 3>> firstChange(static_cast<size_t>(lines));
  std::vector<std::array<int64_t, 3>> lastValue(static_cast<size_t>(lines));
  const bool done = ParallelRows(st, lines, [&](int32_t line) {
    RowRandom rnd{RandomStateAfter(s0, drawsBefore[static_cast<size_t>(line)])};
    int32_t held[3];
    int64_t value[3] = {0, 0, 0};  // the add members' output values, unclamped
    int32_t first[3] = {len, len, len};
    for (int c = 0; c < 3; ++c) held[c] = startHeld[static_cast<size_t>(line)][static_cast<size_t>(c)];
    ptrdiff_t pos = scan.Start(line);
    for (int32_t k = 0; k < len; ++k, pos += scan.step) {
      const uint8_t* ip = in + pos;
      uint8_t* op = out + pos;
      for (int c = 0; c < 3; ++c) {
        const int32_t v = ip[2 - c];
        if (Changes(v, held[c], threshold[c])) {
          held[c] = v;
          if (add) {
            const bool plus = rnd.Next() % 2 != 0;
            const int32_t amount = rnd.Below(size);
            value[c] = plus ? int64_t{v} + amount : int64_t{v} - amount;
            if (first[c] == len) first[c] = k;
          }
        }
        if (!add) op[2 - c] = static_cast<uint8_t>(held[c]);
        else if (first[c] < len) op[2 - c] = Store(value[c]);
      }
    }
    for (int c = 0; c < 3; ++c) {
      firstChange[static_cast<size_t>(line)][static_cast<size_t>(c)] = first[c];
      lastValue[static_cast<size_t>(line)][static_cast<size_t>(c)] = value[c];
    }
  });
  if (add && done) {
    int64_t carry[3] = {0, 0, 0};
    for (int32_t line = 0; line < lines; ++line) {
      for (int c = 0; c < 3; ++c) {
        const int32_t first = firstChange[static_cast<size_t>(line)][static_cast<size_t>(c)];
        const uint8_t v = Store(carry[c]);
        ptrdiff_t pos = scan.Start(line) + 2 - c;
        for (int32_t k = 0; k < first; ++k, pos += scan.step) out[pos] = v;
        if (first < len) carry[c] = lastValue[static_cast<size_t>(line)][static_cast<size_t>(c)];
      }
    }
  }
  f.WriteBack(1);
}

}  // namespace

void FilterStreakNoiseRightToLeft(EffectState& st) { StreakNoise(st, Travel::RightToLeft, false); }
void FilterStreakNoiseBottomToTop(EffectState& st) { StreakNoise(st, Travel::BottomToTop, false); }
void FilterStreakNoiseLeftToRight(EffectState& st) { StreakNoise(st, Travel::LeftToRight, false); }
void FilterStreakNoiseTopToBottom(EffectState& st) { StreakNoise(st, Travel::TopToBottom, false); }
void FilterStreakNoiseAddRightToLeft(EffectState& st) { StreakNoise(st, Travel::RightToLeft, true); }
void FilterStreakNoiseAddBottomToTop(EffectState& st) { StreakNoise(st, Travel::BottomToTop, true); }
void FilterStreakNoiseAddLeftToRight(EffectState& st) { StreakNoise(st, Travel::LeftToRight, true); }
void FilterStreakNoiseAddTopToBottom(EffectState& st) { StreakNoise(st, Travel::TopToBottom, true); }

}  // namespace kavrin
