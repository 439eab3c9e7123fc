#include "correction/correction.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "base/numeric.h"
#include "base/parallel_rows.h"
#include "base/steady_rows.h"
#include "base/pixel.h"
#include "catalogue/effect_apply.h"
#include "correction/hls_turn.h"
#include "correction/hls_wide.h"
#include "filters/art_area/posterize.h"

namespace kavrin {
namespace {

// ApplyToneRange on the three channels against (r0, g0, b0), in double.
inline void Weigh(const ToneRangeWeights& w, int32_t k, int32_t r0, int32_t g0, int32_t b0, int32_t& r, int32_t& g,
                  int32_t& b) {
  r = ApplyToneRange(w, k, r0, r);
  g = ApplyToneRange(w, k, g0, g);
  b = ApplyToneRange(w, k, b0, b);
}

// ClampChannels, the weighting against (r0, g0, b0), ClampChannels: the end of every step that
// weights against the unprocessed channels.
inline void EndStep(const ToneRangeWeights& w, int32_t k, int32_t r0, int32_t g0, int32_t b0, int32_t& r, int32_t& g,
                    int32_t& b) {
  ClampChannels(r, g, b);
  Weigh(w, k, r0, g0, b0, r, g, b);
  ClampChannels(r, g, b);
}

// The extended weighting of the HLS dialogs, ApplyToneRangeExt(w, k, o, p), in three forms: none
// (the range "全体"), computed, or looked up in a table of every o and p in 0..255 (a run over a
// large picture; the callers pass p clamped into 0..255, and o is a channel the step began with).
struct NoWeighting {
  int32_t operator()(int32_t, int32_t p) const { return p; }
};
struct ExtWeighting {
  const ToneRangeWeights* w;
  int32_t k;
  int32_t operator()(int32_t o, int32_t p) const { return ApplyToneRangeExt(*w, k, o, p); }
};
struct ExtWeightTable {
  std::vector<int32_t> table;  // [o × 256 + p]
  ExtWeightTable(const ToneRangeWeights& w, int32_t k) : table(size_t{1} << 16) {
    for (int32_t o = 0; o < 256; ++o)
      for (int32_t p = 0; p < 256; ++p) table[static_cast<size_t>(o << 8 | p)] = ApplyToneRangeExt(w, k, o, p);
  }
  // Only where every channel a step begins with stays in 0..255: weights of 0..100 % keep a
  // weighted channel between its old and new value.
  static bool Fits(const ToneRangeWeights& w, int32_t k) {
    for (double x : w[static_cast<size_t>(k - 1)])
      if (!(x >= 0.0 && x <= 100.0)) return false;
    return true;
  }
  int32_t operator()(int32_t o, int32_t p) const { return table[static_cast<size_t>(o << 8 | p)]; }
};

// One HLS step of the colour balance: the round trip (correction/hls_turn.h: RgbToHls, the change
// in extended precision, HlsToRgb), clamp, weight against the channels the step began with.
// Holding hue, lightness and saturation in extended precision between the shared double
// conversions rounds the change once, where HlsToRgb takes it (lightness 100 is then exactly
// white, saturation 0 exactly grey, and a hue turned by a whole circle is the hue it was).
template <typename Weighting, typename Turn>
inline void HlsStep(const Weighting& weigh, const Turn& turn, int32_t& r, int32_t& g, int32_t& b) {
  const int32_t r1 = r, g1 = g, b1 = b;
  turn(r, g, b);
  ClampChannels(r, g, b);
  r = weigh(r1, r);
  g = weigh(g1, g);
  b = weigh(b1, b);
}

// The colour balance's steps; shifted(c, o) is step 1 for channel c (0 R, 1 G, 2 B) of
// unprocessed value o, clamped into 0..255; hue, lightness and saturation the round trips of
// steps 2 to 4, each run only when its value is not 0.
template <typename Shifted, typename Weighting, typename Hue, typename Lightness, typename Saturation>
inline void ColorBalancePixel(const CorrectionValues& v, const Shifted& shifted, const Weighting& weigh, const Hue& hue,
                              const Lightness& lightness, const Saturation& saturation, int32_t& r, int32_t& g,
                              int32_t& b) {
  r = shifted(0, r);
  g = shifted(1, g);
  b = shifted(2, b);
  if (v.set[3] != 0) HlsStep(weigh, hue, r, g, b);
  if (v.set[4] != 0) HlsStep(weigh, lightness, r, g, b);
  if (v.set[5] != 0) HlsStep(weigh, saturation, r, g, b);
}

// Step 1 of one channel: unprocessed value o + d weighted against o, clamped.
inline int32_t ShiftChannel(const ToneRangeWeights& w, int32_t k, int32_t d, int32_t o) {
  return Clamp255(d != 0 ? ApplyToneRangeExt(w, k, o, o + d) : o);
}

template <typename Weighting>
inline void HueWeigh(const Weighting& weigh, int32_t r0, int32_t g0, int32_t b0, int32_t& r, int32_t& g, int32_t& b) {
  ClampChannels(r, g, b);
  r = weigh(r0, r);
  g = weigh(g0, g);
  b = weigh(b0, b);
  ClampChannels(r, g, b);
}

bool HasHlsSteps(const CorrectionValues& v) { return v.set[3] != 0 || v.set[4] != 0 || v.set[5] != 0; }

// The three maps from steps that treat each channel on its own: run them on the grey (v, v, v).
template <typename Steps>
void TablesFrom(ChannelTables& t, Steps steps) {
  for (int32_t i = 0; i < 256; ++i) {
    int32_t r = i, g = i, b = i;
    steps(r, g, b);
    t[0][static_cast<size_t>(i)] = static_cast<uint8_t>(b);
    t[1][static_cast<size_t>(i)] = static_cast<uint8_t>(g);
    t[2][static_cast<size_t>(i)] = static_cast<uint8_t>(r);
  }
}

// The frame over every row, in parallel bands: row(src, dst, width, mask_row, mask_width) turns the
// unprocessed row src into dst (the same row when the picture is processed in place), blending
// with the mask's row where it has one (mask_row is nullptr when the mask is not considered or has
// no such row; mask_width is 0 then). Progress (height, y) for every row, in order.
template <typename Row>
void RunRows(const CorrectionRun& run, const Bitmap& image, const Bitmap& mask, Bitmap& out, ProgressSink* sink,
             Row&& row) {
  const int32_t w = image.Width(), h = image.Height();
  if (&out != &image) out.SetSizeForOverwrite(w, h);
  const bool use_mask = run.consider_mask && run.has_mask;
  const int32_t mw = use_mask ? (mask.Width() < w ? mask.Width() : w) : 0;
  SteadyRun st{sink ? *sink : NullProgressSink::Instance()};  // a correction apply cannot be cancelled
  ParallelRows(
      st, h,
      [&](int32_t y) {
        const uint8_t* m = mw > 0 && y < mask.Height() ? mask.ScanLine(y) : nullptr;
        row(image.ScanLine(y), out.ScanLine(y), w, m, m ? mw : 0);
      },
      RowProgress::ReportOnly);
}

// BlendPixel with bmNormal at the mask's transparency (0 outside the mask), then the store.
inline void StorePixel(uint8_t* dst, const uint8_t* m, int32_t mw, int32_t x, int32_t r0, int32_t g0, int32_t b0,
                       int32_t r, int32_t g, int32_t b) {
  const int32_t t = x < mw ? MaskTransparency(m[static_cast<size_t>(x) * 3]) : 0;
  if (t != 0) {
    r = MaskBlend(t, r, r0);
    g = MaskBlend(t, g, g0);
    b = MaskBlend(t, b, b0);
  }
  dst[0] = static_cast<uint8_t>(b);
  dst[1] = static_cast<uint8_t>(g);
  dst[2] = static_cast<uint8_t>(r);
}

// A row through steps of the whole colour: pixel(r, g, b) on each pixel.
template <typename Pixel>
inline void PixelRow(const uint8_t* src, uint8_t* dst, int32_t w, const uint8_t* m, int32_t mw, Pixel& pixel) {
  for (int32_t x = 0; x < w; ++x, src += 3, dst += 3) {
    const int32_t b0 = src[0], g0 = src[1], r0 = src[2];
    int32_t b = b0, g = g0, r = r0;
    pixel(r, g, b);
    StorePixel(dst, m, mw, x, r0, g0, b0, r, g, b);
  }
}

}  // namespace

void ColorBalanceSteps(const CorrectionValues& v, const ToneRangeWeights& w, int32_t& r, int32_t& g, int32_t& b) {
  const int32_t k = v.tone_range;
  const auto shifted = [&](int32_t c, int32_t o) { return ShiftChannel(w, k, v.set[static_cast<size_t>(c)], o); };
  using namespace hlsturn;
  ColorBalancePixel(v, shifted, ExtWeighting{&w, k}, DirectTurn<HueShift>{{v.set[3]}},
                    DirectTurn<LightnessShift>{{v.set[4]}}, DirectTurn<SaturationShift>{{v.set[5]}}, r, g, b);
}

std::array<int32_t, 256> GammaTable(int32_t gamma_hundredths) {
  std::array<int32_t, 256> t{};
  const double gamma = gamma_hundredths * 0.01;
  for (int32_t i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = ToInt(255.0 * std::pow(i / 255.0, gamma));
  return t;
}

void ImageBalanceSteps(const CorrectionValues& v, const std::array<int32_t, 256>& gamma, const ToneRangeWeights& w,
                       int32_t& r, int32_t& g, int32_t& b) {
  const int32_t k = v.tone_range;
  const int32_t r0 = r, g0 = g, b0 = b;
  auto at = [&gamma](int32_t c) { return gamma[static_cast<size_t>(ClampInt(c, 0, 255))]; };
  r = at(r0);
  g = at(g0);
  b = at(b0);
  EndStep(w, k, r0, g0, b0, r, g, b);
  const int32_t q = v.set[1];
  r += (r - 128) * q / 100;
  g += (g - 128) * q / 100;
  b += (b - 128) * q / 100;
  EndStep(w, k, r0, g0, b0, r, g, b);
  r += v.set[2];
  g += v.set[2];
  b += v.set[2];
  EndStep(w, k, r0, g0, b0, r, g, b);
}

void ChannelMixSteps(const CorrectionValues& v, const ToneRangeWeights& w, int32_t& r, int32_t& g, int32_t& b) {
  const int32_t k = v.tone_range;
  const int32_t r0 = r, g0 = g, b0 = b;
  r = r0 * v.set[0] / 100;
  g = g0 * v.set[1] / 100;
  b = b0 * v.set[2] / 100;
  EndStep(w, k, r0, g0, b0, r, g, b);
  r = r * v.set[3] / 100;
  g = g * v.set[3] / 100;
  b = b * v.set[3] / 100;
  EndStep(w, k, r0, g0, b0, r, g, b);
}

HueMapTable BuildHueMap(const std::array<int32_t, 6>& anchors) {
  HueMapTable map(36001);
  std::array<long double, 6> a{};
  for (size_t j = 0; j < 6; ++j) a[j] = anchors[j] * 100.0L;
  const long double sixth = 1.0L / 6000;
  for (size_t j = 0; j < 5; ++j) {
    const long double d = a[j + 1] - a[j];
    for (int32_t i = 0; i < 6000; ++i)
      map[6000 * j + static_cast<size_t>(i)] = static_cast<double>(d * i * sixth + a[j]);
  }
  const long double d = a[0] + 36000 - a[5];
  for (int32_t i = 0; i < 6000; ++i) {
    long double v = d * i * sixth + a[5];
    if (v >= 36000) v -= 36000;
    map[30000 + static_cast<size_t>(i)] = static_cast<double>(v);
  }
  map[36000] = static_cast<double>(a[0]);
  return map;
}

void HueSteps(const HueMapTable& map, const CorrectionValues& v, const ToneRangeWeights& w, int32_t& r, int32_t& g,
              int32_t& b) {
  const int32_t r0 = r, g0 = g, b0 = b;
  hlsturn::DirectHueTurn16(map, r, g, b);
  HueWeigh(ExtWeighting{&w, v.tone_range}, r0, g0, b0, r, g, b);
}

void PosterizeSteps(const CorrectionValues& v, const ToneRangeWeights& w, int32_t& r, int32_t& g, int32_t& b) {
  const int32_t r0 = r, g0 = g, b0 = b;
  PosterizeChannels(ClampInt(v.set[0], 1, 64), r, g, b);
  EndStep(w, v.tone_range, r0, g0, b0, r, g, b);
}

void ThresholdSteps(const CorrectionValues& v, const ToneRangeWeights& w, int32_t& r, int32_t& g, int32_t& b) {
  const int32_t r0 = r, g0 = g, b0 = b;
  const int32_t t = v.set[0];
  r = r0 > t ? 255 : 0;
  g = g0 > t ? 255 : 0;
  b = b0 > t ? 255 : 0;
  EndStep(w, v.tone_range, r0, g0, b0, r, g, b);
}

bool CorrectionTables(TCorrectionDialog dialog, const CorrectionValues& v, const ToneRangeWeights& w,
                      ChannelTables& tables) {
  switch (dialog) {
    case cdColor:
      if (HasHlsSteps(v)) return false;
      TablesFrom(tables, [&](int32_t& r, int32_t& g, int32_t& b) { ColorBalanceSteps(v, w, r, g, b); });
      return true;
    case cdImage: {
      const std::array<int32_t, 256> gamma = GammaTable(v.set[0]);
      TablesFrom(tables, [&](int32_t& r, int32_t& g, int32_t& b) { ImageBalanceSteps(v, gamma, w, r, g, b); });
      return true;
    }
    case cdMix:
      TablesFrom(tables, [&](int32_t& r, int32_t& g, int32_t& b) { ChannelMixSteps(v, w, r, g, b); });
      return true;
    case cdPost:
      TablesFrom(tables, [&](int32_t& r, int32_t& g, int32_t& b) { PosterizeSteps(v, w, r, g, b); });
      return true;
    case cdThresh:
      TablesFrom(tables, [&](int32_t& r, int32_t& g, int32_t& b) { ThresholdSteps(v, w, r, g, b); });
      return true;
    case cdHue:
      break;
  }
  return false;
}

void RunChannelTables(const ChannelTables& t, const CorrectionRun& run, const Bitmap& image, const Bitmap& mask,
                      Bitmap& out, ProgressSink* sink) {
  const auto& tb = t[0];
  const auto& tg = t[1];
  const auto& tr = t[2];
  RunRows(run, image, mask, out, sink,
          [&](const uint8_t* src, uint8_t* dst, int32_t w, const uint8_t* m, int32_t mw) {
            int32_t x = 0;
            for (; x < mw; ++x, src += 3, dst += 3) {
              const int32_t b0 = src[0], g0 = src[1], r0 = src[2];
              StorePixel(dst, m, mw, x, r0, g0, b0, tr[static_cast<size_t>(r0)], tg[static_cast<size_t>(g0)],
                         tb[static_cast<size_t>(b0)]);
            }
            for (; x < w; ++x, src += 3, dst += 3) {
              const uint8_t b = tb[src[0]], g = tg[src[1]], r = tr[src[2]];
              dst[0] = b;
              dst[1] = g;
              dst[2] = r;
            }
          });
}

namespace {

// From this many pixels on, a run of the colour balance or hue dialog makes its tables once: the
// extended tone weightings for every (o, p) (65536 sums, instead of three to nine per pixel) and
// the round trips' (max, min) tables (32896 pairs per step; correction/hls_turn.h). The previews
// compute directly.
constexpr int64_t kTablesFrom = int64_t{1} << 18;

// Runs pass(weighting) with the run's tone range in the form that suits it.
template <typename Pass>
void WithWeighting(const ToneRangeWeights& w, int32_t k, bool tables, Pass&& pass) {
  if (k == 0) {
    pass(NoWeighting{});
  } else if (tables && ExtWeightTable::Fits(w, k)) {
    const ExtWeightTable table(w, k);
    pass(table);
  } else {
    pass(ExtWeighting{&w, k});
  }
}

// The weight table of the four-pixel kernels: none, the table, or (computed weightings) no kernel.
inline const int32_t* KernelWeights(const NoWeighting&) { return nullptr; }
inline const int32_t* KernelWeights(const ExtWeightTable& t) { return t.table.data(); }
template <typename Weighting>
constexpr bool kKernelWeighting = !std::is_same_v<Weighting, ExtWeighting>;

// Recent colours of one thread's rows and what the steps made of them: a direct-mapped table of
// 65536 entries (colour << 24 | result). A picture that repeats its colours nearby (a photograph,
// a drawing) computes most of them once per stretch. Where a row finds few of its colours (a
// noisy picture), the thread's next rows skip the table, and every 16th row tries it again. The
// results are the steps' own, so the picture does not depend on what the table held.
class ColourMemo {
 public:
  ColourMemo() : entries_(size_t{1} << kBits, kEmpty) {}
  bool Find(uint32_t colour, uint32_t& result) const {
    const uint64_t e = entries_[Slot(colour)];
    result = static_cast<uint32_t>(e & 0xFFFFFF);
    return e >> 24 == colour;
  }
  void Put(uint32_t colour, uint32_t result) { entries_[Slot(colour)] = uint64_t{colour} << 24 | result; }

  // Whether this row looks its colours up; then After(hits, pixels).
  bool Probe() { return skip_ == 0 || (--skip_, false); }
  void After(int32_t hits, int32_t pixels) {
    if (hits * 8 < pixels) skip_ = 15;
  }

 private:
  static constexpr int kBits = 16;
  static constexpr uint64_t kEmpty = ~uint64_t{0};  // no colour reads as 2^40 − 1
  static size_t Slot(uint32_t colour) { return (colour * 0x9E3779B1u) >> (32 - kBits); }
  std::vector<uint64_t> entries_;
  int32_t skip_ = 0;
};

inline uint32_t Packed(int32_t r, int32_t g, int32_t b) {
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// The frame with steps of the whole colour: pixel(r, g, b) for every pixel. A run over a large
// picture (memo) takes its rows in chunks and computes only the colours its thread's ColourMemo
// misses: with a kernel (correction/hls_wide.h) and a processor that runs it, kernel(src, n, r, g,
// b) on them four at a time, pixel on the last few.
template <typename Pixel, typename Kernel = std::nullptr_t>
void RunWholeColour(const CorrectionRun& run, const Bitmap& image, const Bitmap& mask, Bitmap& out,
                    ProgressSink* sink, bool memo, const Pixel& pixel, const Kernel& kernel = nullptr) {
  if (!memo) {
    RunRows(run, image, mask, out, sink,
            [&pixel](const uint8_t* src, uint8_t* dst, int32_t w, const uint8_t* m, int32_t mw) {
              PixelRow(src, dst, w, m, mw, pixel);
            });
    return;
  }
  bool wide = false;
  if constexpr (!std::is_same_v<Kernel, std::nullptr_t>) wide = hlswide::Available();
  ScratchPerThread<ColourMemo> memos;
  RunRows(run, image, mask, out, sink, [&](const uint8_t* src, uint8_t* dst, int32_t w, const uint8_t* m, int32_t mw) {
    ColourMemo& cache = memos.local();
    const bool probe = cache.Probe();
    int32_t hits = 0;
    constexpr int32_t kChunk = 64;
    uint32_t result[kChunk], colour[kChunk];
    int32_t missed[kChunk], r[kChunk], g[kChunk], b[kChunk];
    uint8_t miss_src[kChunk * 3];
    for (int32_t x = 0; x < w; x += kChunk) {
      const int32_t n = std::min(kChunk, w - x);
      const uint8_t* chunk = src + static_cast<size_t>(x) * 3;
      // The colours to compute: the misses, gathered, or the whole chunk where it is not looked up.
      const uint8_t* todo = chunk;
      int32_t count = n;
      if (probe) {
        count = 0;
        for (int32_t i = 0; i < n; ++i) {
          const uint8_t* p = chunk + i * 3;
          colour[i] = Packed(p[2], p[1], p[0]);
          if (cache.Find(colour[i], result[i])) continue;
          std::copy(p, p + 3, miss_src + count * 3);
          missed[count++] = i;
        }
        hits += n - count;
        todo = miss_src;
      }
      int32_t done = 0;
      if constexpr (!std::is_same_v<Kernel, std::nullptr_t>) {
        if (wide && count >= 4) {
          done = count / 4 * 4;
          kernel(todo, done, r, g, b);
        }
      }
      for (int32_t j = done; j < count; ++j) {
        const uint8_t* q = todo + j * 3;
        r[j] = q[2];
        g[j] = q[1];
        b[j] = q[0];
        pixel(r[j], g[j], b[j]);
      }
      for (int32_t j = 0; j < count; ++j) {
        const int32_t i = probe ? missed[j] : j;
        result[i] = Packed(r[j], g[j], b[j]);
        if (probe) cache.Put(colour[i], result[i]);
      }
      // Each unprocessed pixel is read before its place is written (the picture may be processed
      // in place).
      uint8_t* d = dst + static_cast<size_t>(x) * 3;
      for (int32_t i = 0; i < n; ++i, d += 3) {
        const uint8_t* p = chunk + i * 3;
        StorePixel(d, m, mw, x + i, p[2], p[1], p[0], static_cast<int32_t>(result[i] >> 16),
                   static_cast<int32_t>(result[i] >> 8 & 255), static_cast<int32_t>(result[i] & 255));
      }
    }
    if (probe) cache.After(hits, w);
  });
}

void RunHue(const CorrectionValues& v, const ToneRangeWeights& w, const CorrectionRun& run, const Bitmap& image,
            const Bitmap& mask, Bitmap& out, ProgressSink* sink) {
  using namespace hlsturn;
  const HueMapTable map = BuildHueMap(v.set);
  const bool tables = static_cast<int64_t>(image.Width()) * image.Height() >= kTablesFrom;
  WithWeighting(w, v.tone_range, tables, [&](const auto& weigh) {
    const auto run_with = [&](const auto& turn, const auto&... kernel) {
      const auto pixel = [&](int32_t& r, int32_t& g, int32_t& b) {
        const int32_t r0 = r, g0 = g, b0 = b;
        turn(r, g, b);
        HueWeigh(weigh, r0, g0, b0, r, g, b);
      };
      // Memo results are 8-bit: so are the steps' with weights of 0..100 % (or none).
      constexpr bool kMemo = kKernelWeighting<std::decay_t<decltype(weigh)>>;
      RunWholeColour(run, image, mask, out, sink, tables && kMemo, pixel, kernel...);
    };
    if (!tables) {
      run_with([&map](int32_t& r, int32_t& g, int32_t& b) { DirectHueTurn16(map, r, g, b); });
      return;
    }
    const TabledHueTurn16 turn(map);
    if constexpr (kKernelWeighting<std::decay_t<decltype(weigh)>>) {
      const hlswide::HueQuads quads{&map, turn.Table(), KernelWeights(weigh)};
      run_with(turn, [&quads](const uint8_t* src, int32_t n, int32_t* r, int32_t* g, int32_t* b) {
        hlswide::RunHue(quads, src, n, r, g, b);
      });
    } else {
      run_with(turn);
    }
  });
}

void RunColorBalance(const CorrectionValues& v, const ToneRangeWeights& w, const CorrectionRun& run,
                     const Bitmap& image, const Bitmap& mask, Bitmap& out, ProgressSink* sink) {
  using namespace hlsturn;
  // Step 1 as three maps of the unprocessed value.
  std::array<std::array<uint8_t, 256>, 3> shifts;
  for (size_t c = 0; c < 3; ++c)
    for (int32_t o = 0; o < 256; ++o)
      shifts[c][static_cast<size_t>(o)] = static_cast<uint8_t>(ShiftChannel(w, v.tone_range, v.set[c], o));
  const auto shifted = [&shifts](int32_t c, int32_t o) {
    return static_cast<int32_t>(shifts[static_cast<size_t>(c)][static_cast<size_t>(o)]);
  };
  const HueShift hue{v.set[3]};
  const LightnessShift lightness{v.set[4]};
  const SaturationShift saturation{v.set[5]};
  const bool tables = static_cast<int64_t>(image.Width()) * image.Height() >= kTablesFrom;
  WithWeighting(w, v.tone_range, tables, [&](const auto& weigh) {
    const auto run_with = [&](const auto& h, const auto& l, const auto& s, const auto&... kernel) {
      const auto pixel = [&](int32_t& r, int32_t& g, int32_t& b) {
        ColorBalancePixel(v, shifted, weigh, h, l, s, r, g, b);
      };
      // Memo results are 8-bit: so are the steps' with weights of 0..100 % (or none).
      constexpr bool kMemo = kKernelWeighting<std::decay_t<decltype(weigh)>>;
      RunWholeColour(run, image, mask, out, sink, tables && kMemo, pixel, kernel...);
    };
    if (!tables) {
      run_with(DirectTurn<HueShift>{hue}, DirectTurn<LightnessShift>{lightness},
               DirectTurn<SaturationShift>{saturation});
      return;
    }
    // Only the steps that run make their tables.
    const TabledTurn h(hue, v.set[3] != 0);
    const TabledTurn l(lightness, v.set[4] != 0);
    const TabledTurn s(saturation, v.set[5] != 0);
    if constexpr (kKernelWeighting<std::decay_t<decltype(weigh)>>) {
      const hlswide::ColorBalanceQuads quads{&shifts, h.Table(), v.set[3], l.Table(), s.Table(), KernelWeights(weigh)};
      run_with(h, l, s, [&quads](const uint8_t* src, int32_t n, int32_t* r, int32_t* g, int32_t* b) {
        hlswide::RunColorBalance(quads, src, n, r, g, b);
      });
    } else {
      run_with(h, l, s);
    }
  });
}

}  // namespace

void RunCorrection(TCorrectionDialog dialog, const CorrectionValues& values, const CorrectionRun& run,
                   const Bitmap& image, const Bitmap& mask, Bitmap& out, ProgressSink* sink) {
  static const ToneRangeWeights kNoWeights{};
  CorrectionValues v = values;
  v.tone_range = run.weights ? ClampInt(run.tone_range, 0, 3) : 0;
  const ToneRangeWeights& w = run.weights ? *run.weights : kNoWeights;
  ChannelTables t;
  if (CorrectionTables(dialog, v, w, t))
    RunChannelTables(t, run, image, mask, out, sink);
  else if (dialog == cdHue)
    RunHue(v, w, run, image, mask, out, sink);
  else
    RunColorBalance(v, w, run, image, mask, out, sink);
}

}  // namespace kavrin
