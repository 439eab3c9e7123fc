#include "filters/photo/photo_b_lightness.h"

#include <cstdint>

#include "base/numeric.h"
#include "base/pixel.h"
#include "base/tone_range.h"
#include "base/parallel_rows.h"
#include "filters/photo/photo_b_common.h"
#include "filters/run_frame.h"

namespace kavrin {

namespace {

inline int32_t Sat(int64_t v) { return v > 255 ? 255 : (v < 0 ? 0 : static_cast<int32_t>(v)); }

// range: 0 highlight, 1 midtone, 2 shadow.
void ToneChange(EffectState& st, int range) {
  ToneRangeWeights defaults;
  const ToneRangeWeights* weights = st.ToneWeights;
  if (!weights) {
    BuildToneRangeWeights(85, 170, defaults);
    weights = &defaults;
  }
  const std::array<double, 256>& w = (*weights)[static_cast<size_t>(range)];
  const long double p1 = st.P(1);
  photob::RunChannelTable(st, photob::MakeClampedTable([&](int32_t v) {
    return ToInt(p1 * static_cast<long double>(w[static_cast<size_t>(v)]) * 0.01L + v);
  }));
}

// Two passes over all rows, each with its own progress run (rows in parallel bands): threshold
// copy 0 in place, then mark into copy 1 where a channel differs from its right or lower
// neighbour. The second pass runs also after a cancel (it stops at its first row then).
template <class Threshold>
void ContourTrace(EffectState& st, Threshold threshold) {
  RunFrame f(st, 2);
  const int32_t w = f.Width(), h = f.Height();
  ParallelRows(st, h, [&](int32_t y) {
    uint8_t* p = f.Row(0, y);
    for (int32_t x = 0; x < w; ++x, p += 3) threshold(p);
  });
  ParallelRows(st, h, [&](int32_t y) {
    const uint8_t* t = f.Row(0, y);
    const uint8_t* below = y + 1 < h ? f.Row(0, y + 1) : nullptr;
    uint8_t* out = f.Row(1, y);
    const int32_t n = w * 3;
    // The last pixel has no right neighbour (dh = 0); the last row has no lower one (dv = 0).
    // Written as plain loops over bytes so that they vectorise.
    auto mark = [](int32_t dh, int32_t dv) {
      int32_t d = dh > dv ? dh : dv;
      if (d > 32) d = 255;
      return static_cast<uint8_t>(255 - d);
    };
    auto diff = [](int32_t a, int32_t b) { return a > b ? a - b : b - a; };
    const int32_t inner = n > 3 ? n - 3 : 0;
    if (below) {
      for (int32_t i = 0; i < inner; ++i) out[i] = mark(diff(t[i], t[i + 3]), diff(t[i], below[i]));
      for (int32_t i = inner; i < n; ++i) out[i] = mark(0, diff(t[i], below[i]));
    } else {
      for (int32_t i = 0; i < inner; ++i) out[i] = mark(diff(t[i], t[i + 3]), 0);
      for (int32_t i = inner; i < n; ++i) out[i] = mark(0, 0);
    }
  });
  f.WriteBack(1);
}

}  // namespace

void FilterWhiten(EffectState& st) {
  const int64_t p1 = st.P(1);
  photob::RunChannelTable(st, photob::MakeClampedTable([&](int32_t v) { return p1 == 0 ? v : Sat(v - p1 * (v - 255) / 100); }));
}

void FilterLightnessInvert(EffectState& st) {
  photob::RunHls16(st, [](double&, double& l, double&) { l = 10000 - l; });
}

void FilterLightnessChangeHighlights(EffectState& st) { ToneChange(st, 0); }
void FilterLightnessChangeMidtones(EffectState& st) { ToneChange(st, 1); }
void FilterLightnessChangeShadows(EffectState& st) { ToneChange(st, 2); }

void FilterLightnessChangeWholeRatio(EffectState& st) {
  const int64_t p1 = st.P(1);
  photob::RunChannelTable(st, photob::MakeClampedTable([&](int32_t v) { return Sat(p1 * v / 100); }));
}

void FilterLightnessChangeWholeValue(EffectState& st) {
  const int64_t p1 = st.P(1);
  photob::RunChannelTable(st, photob::MakeClampedTable([&](int32_t v) { return Sat(v + p1); }));
}

void FilterContourTraceColor(EffectState& st) {
  const int32_t p1 = st.P(1);
  ContourTrace(st, [&](uint8_t* p) {
    for (int c = 0; c < 3; ++c) p[c] = p[c] > p1 ? 255 : 0;
  });
}

void FilterContourTraceBlackWhite(EffectState& st) {
  const int32_t p1 = st.P(1);
  ContourTrace(st, [&](uint8_t* p) { p[0] = p[1] = p[2] = GrayAverage(p[2], p[1], p[0]) > p1 ? 255 : 0; });
}

}  // namespace kavrin
