// Shared pieces of the streak and scatter filters.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/numeric.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin::streak {

inline void Copy3(uint8_t* dst, const uint8_t* src) {
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
}

// A 64-bit value into 0 .. n-1.
inline int32_t ClampIndex(int64_t v, int32_t n) {
  return v < 0 ? 0 : (v > n - 1 ? n - 1 : static_cast<int32_t>(v));
}

// A slot value plus one without overflow (a modulus "P + 1").
inline int32_t PlusOne(int32_t p) { return p < INT32_MAX ? p + 1 : p; }

// A scratch array of n values, left unset (its users write every value before they read it): no
// time spent clearing memory that is written anyway.
template <class T>
std::unique_ptr<T[]> Scratch(size_t n) {
  return std::make_unique_for_overwrite<T[]>(n);
}

// Draws below a fixed n as RowRandom::Below does (n <= 0: 0 without a draw), the remainder taken
// through FixedRemainder (base/numeric.h) instead of a division.
struct DrawBelow {
  int32_t n;
  FixedRemainder mod;
  explicit DrawBelow(int32_t n_) : n(n_), mod(n_ > 0 ? static_cast<uint32_t>(n_) : 0u) {}
  int32_t operator()(RowRandom& rnd) const {
    if (n <= 0) return 0;
    return static_cast<int32_t>(mod(static_cast<uint32_t>(rnd.Next())));
  }
};

// The four directions in which the line filters walk a picture.
enum class Travel { RightToLeft, BottomToTop, LeftToRight, TopToBottom };

// Where the pixels of a line lie in a picture of W × H (tightly packed, 3 bytes a pixel): line
// `l` (a row for the horizontal directions, a column for the vertical ones, counted from the top
// or the left) starts at byte Start(l) and position k of it, counted in the direction of travel,
// is at Start(l) + k × step. Only for a picture that is not empty.
struct LineScan {
  int32_t lines = 0;  // number of lines, also the progress total
  int32_t len = 0;    // positions in a line
  ptrdiff_t lineStep = 0, first = 0, step = 0;

  LineScan(Travel t, int32_t w, int32_t h) {
    const ptrdiff_t stride = static_cast<ptrdiff_t>(w) * 3;
    switch (t) {
      case Travel::RightToLeft:
        lines = h, len = w, lineStep = stride, first = static_cast<ptrdiff_t>(w - 1) * 3, step = -3;
        break;
      case Travel::LeftToRight:
        lines = h, len = w, lineStep = stride, first = 0, step = 3;
        break;
      case Travel::BottomToTop:
        lines = w, len = h, lineStep = 3, first = static_cast<ptrdiff_t>(h - 1) * stride, step = -stride;
        break;
      case Travel::TopToBottom:
        lines = w, len = h, lineStep = 3, first = 0, step = stride;
        break;
    }
  }
  ptrdiff_t Start(int32_t l) const { return first + static_cast<ptrdiff_t>(l) * lineStep; }
};

// The step flags of every line for FlaggedLineStates: flag k of a line (k = 0 .. len − 2; the last
// position has no next pixel) is isStep(value(p_k), value(p_k+1)) for the pixels at positions k and
// k + 1. The lines run in parallel; the run only pumps.
template <class Value, class IsStep>
std::unique_ptr<uint8_t[]> LineStepFlags(EffectState& st, const LineScan& scan, const uint8_t* in, Value&& value,
                                         IsStep&& isStep) {
  const int32_t positions = scan.len - 1;
  auto flags = Scratch<uint8_t>(static_cast<size_t>(scan.lines) * static_cast<size_t>(positions));
  ParallelRows(st, scan.lines, [&](int32_t line) {
    uint8_t* fl = flags.get() + static_cast<size_t>(line) * static_cast<size_t>(positions);
    ptrdiff_t at = scan.Start(line);
    auto lp = value(in + at);
    for (int32_t k = 0; k < positions; ++k) {
      at += scan.step;
      const auto next = value(in + at);
      fl[k] = isStep(lp, next) ? 1 : 0;
      lp = next;
    }
  }, RowProgress::PumpOnly);
  return flags;
}

// The generator states of lines whose draws happen at events: a line of `positions` positions
// draws only at a position whose flag (flags[line × positions + k], 0 or 1) is 1 and that no
// streak covers. onEvent(line, k, rnd) makes the draws of the event at position k and returns
// how many positions after k its streak covers (0: none; below 0: the rest of the line). The
// flags come from the picture alone, so a run can find them in parallel, walk the lines here in
// order at little cost, and then run the lines in parallel from the states found (entry `line`
// for a line, the last entry for the state after the run).
template <class OnEvent>
std::vector<uint64_t> FlaggedLineStates(uint64_t s, int32_t lines, int32_t positions, const uint8_t* flags,
                                        OnEvent&& onEvent) {
  std::vector<uint64_t> states(static_cast<size_t>(lines) + 1);
  RowRandom rnd{s};
  for (int32_t line = 0; line < lines; ++line) {
    states[static_cast<size_t>(line)] = rnd.s;
    const uint8_t* fl = flags + static_cast<size_t>(line) * static_cast<size_t>(positions);
    int64_t k = 0;
    while (k < positions) {
      const void* hit = std::memchr(fl + k, 1, static_cast<size_t>(positions - k));
      if (!hit) break;
      k = static_cast<const uint8_t*>(hit) - fl;
      const int64_t covered = onEvent(line, static_cast<int32_t>(k), rnd);
      if (covered < 0) break;
      k += covered + 1;
    }
  }
  states[static_cast<size_t>(lines)] = rnd.s;
  return states;
}

// Copies every pixel of `src` to a target drawn for it, in scan order, into `out` (a later pixel
// overwrites an earlier one at the same target), with the bands of target rows in parallel.
// target(rnd, x, y, tx, ty) makes pixel (x, y)'s draws from rnd (each row draws perRow values,
// from state s0 on) and sets its target; a target row lies within clamp(y + lo) .. clamp(y + hi)
// (clamp: into 0 .. H − 1). A band walks, in order, every source row that can reach it, makes the
// row's draws anew and copies the pixels whose target is in the band: every target gets the same
// pixels in the same order as in one walk over the picture. Progress counts target rows.
template <class Target>
bool ScatterRows(EffectState& st, int32_t W, int32_t H, int64_t lo, int64_t hi, uint64_t s0, uint64_t perRow,
                 const uint8_t* const* src, uint8_t* const* out, Target&& target) {
  constexpr int32_t kBand = 32;
  const int32_t bands = (H + kBand - 1) / kBand;
  return ParallelSteps(
      st, bands, H, [&](int32_t i) { return std::min(H - 1, i * kBand + kBand - 1); },
      [&](int32_t band) {
        const int32_t t0 = band * kBand, t1 = std::min(H, t0 + kBand);
        for (int32_t y = 0; y < H; ++y) {
          if (ClampIndex(y + hi, H) < t0 || ClampIndex(y + lo, H) >= t1) continue;
          RowRandom rnd{RandomStateAfter(s0, perRow * static_cast<uint64_t>(y))};
          const uint8_t* s = src[y];
          for (int32_t x = 0; x < W; ++x) {
            int32_t tx, ty;
            target(rnd, x, y, tx, ty);
            if (ty >= t0 && ty < t1) Copy3(out[ty] + static_cast<size_t>(tx) * 3, s + static_cast<size_t>(x) * 3);
          }
        }
      });
}

}  // namespace kavrin::streak
