#include "correction/correction.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "base/numeric.h"
#include "base/pixel.h"
#include "catalogue/effect_apply.h"
#include "filters/art_area/posterize.h"

namespace kavrin {
namespace {

// ApplyToneRange on the three channels against (r0, g0, b0); the dialogs with HLS steps form the
// weighted sums in extended precision (ApplyToneRangeExt), the others in double.
template <bool Extended>
inline void Weigh(const ToneRangeWeights& w, int32_t k, int32_t r0, int32_t g0, int32_t b0, int32_t& r, int32_t& g,
                  int32_t& b) {
  constexpr auto apply = Extended ? ApplyToneRangeExt : ApplyToneRange;
  r = apply(w, k, r0, r);
  g = apply(w, k, g0, g);
  b = apply(w, k, b0, b);
}

// ClampChannels, the weighting against (r0, g0, b0), ClampChannels: the end of every step that
// weights against the unprocessed channels.
template <bool Extended = false>
inline void EndStep(const ToneRangeWeights& w, int32_t k, int32_t r0, int32_t g0, int32_t b0, int32_t& r,
                    int32_t& g, int32_t& b) {
  ClampChannels(r, g, b);
  Weigh<Extended>(w, k, r0, g0, b0, r, g, b);
  ClampChannels(r, g, b);
}

// One HLS step of the colour balance: convert, change, convert back, clamp, weight against the
// channels the step began with. The shared conversions give and take doubles; between them hue,
// lightness and saturation are held and changed in extended precision, so that the change is
// rounded once, where HlsToRgb takes it (lightness 100 is then exactly white, saturation 0
// exactly grey, and a hue turned by a whole circle is the hue it was).
template <typename Change>
void HlsStep(const ToneRangeWeights& w, int32_t k, int32_t& r, int32_t& g, int32_t& b, Change change) {
  const int32_t r1 = r, g1 = g, b1 = b;
  double hd = 0, ld = 0, sd = 0;
  RgbToHls(r1, g1, b1, hd, ld, sd);
  long double h = hd, l = ld, s = sd;
  change(h, l, s);
  HlsToRgb(static_cast<double>(h), static_cast<double>(l), static_cast<double>(s), r, g, b);
  ClampChannels(r, g, b);
  Weigh<true>(w, k, r1, g1, b1, r, g, b);
}

inline long double RaiseOrLower(long double x, int32_t p) {
  return p > 0 ? x + (100 - x) * p * 0.01L : x + p * x * 0.01L;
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

// The mask transparency of each pixel of row y, or nullptr when the mask is not considered.
struct MaskRow {
  const uint8_t* row = nullptr;
  int32_t width = 0;
};

template <typename Pixel>
void RunRows(const CorrectionRun& run, const Bitmap& image, const Bitmap& mask, Bitmap& out, ProgressSink* sink,
             Pixel pixel) {
  const int32_t w = image.Width(), h = image.Height();
  if (&out != &image) out = image;
  const bool use_mask = run.consider_mask && run.has_mask;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = out.ScanLine(y);
    const uint8_t* m = use_mask && y < mask.Height() ? mask.ScanLine(y) : nullptr;
    const int32_t mw = m ? (mask.Width() < w ? mask.Width() : w) : 0;
    for (int32_t x = 0; x < w; ++x, p += 3) {
      const int32_t b0 = p[0], g0 = p[1], r0 = p[2];
      int32_t b = b0, g = g0, r = r0;
      pixel(r, g, b);
      const int32_t t = x < mw ? MaskTransparency(m[static_cast<size_t>(x) * 3]) : 0;
      if (t != 0) {
        // BlendPixel with bmNormal.
        r = MaskBlend(t, r, r0);
        g = MaskBlend(t, g, g0);
        b = MaskBlend(t, b, b0);
      }
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(r);
    }
    if (sink) {
      sink->ReportProgress(h, y);
      sink->Pump();
    }
  }
}

// Steps that depend on the whole colour, remembered per colour for the run: a large picture
// repeats its colours, and every colour's steps then run once. The cache holds 2^24 entries of
// 0 (not yet) or 0x01RRGGBB; calloc leaves untouched pages unallocated.
constexpr int64_t kMemoFromPixels = int64_t{1} << 20;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using ColourCache = std::unique_ptr<uint32_t, FreeDeleter>;

template <typename Steps>
void RunWholeColour(const CorrectionRun& run, const Bitmap& image, const Bitmap& mask, Bitmap& out,
                    ProgressSink* sink, Steps steps) {
  ColourCache cache;
  if (static_cast<int64_t>(image.Width()) * image.Height() >= kMemoFromPixels)
    cache.reset(static_cast<uint32_t*>(std::calloc(size_t{1} << 24, sizeof(uint32_t))));
  if (!cache) {
    RunRows(run, image, mask, out, sink, steps);
    return;
  }
  uint32_t* c = cache.get();
  RunRows(run, image, mask, out, sink, [c, &steps](int32_t& r, int32_t& g, int32_t& b) {
    const uint32_t key = static_cast<uint32_t>(r << 16 | g << 8 | b);
    uint32_t e = c[key];
    if (e == 0) {
      steps(r, g, b);
      e = 0x01000000u | static_cast<uint32_t>(r << 16 | g << 8 | b);
      c[key] = e;
      return;
    }
    r = static_cast<int32_t>(e >> 16 & 255);
    g = static_cast<int32_t>(e >> 8 & 255);
    b = static_cast<int32_t>(e & 255);
  });
}

}  // namespace

void ColorBalanceSteps(const CorrectionValues& v, const ToneRangeWeights& w, int32_t& r, int32_t& g, int32_t& b) {
  const int32_t k = v.tone_range;
  const int32_t r0 = r, g0 = g, b0 = b;
  // 1. Channel shifts, weighted against the unprocessed channel.
  if (v.set[0] != 0) r = ApplyToneRangeExt(w, k, r0, r0 + v.set[0]);
  if (v.set[1] != 0) g = ApplyToneRangeExt(w, k, g0, g0 + v.set[1]);
  if (v.set[2] != 0) b = ApplyToneRangeExt(w, k, b0, b0 + v.set[2]);
  ClampChannels(r, g, b);
  // 2. Hue.
  if (v.set[3] != 0)
    HlsStep(w, k, r, g, b, [&](long double& hh, long double&, long double&) {
      hh += v.set[3];
      if (hh >= 360)
        hh -= 360;
      else if (hh < 0)
        hh += 360;
    });
  // 3. Lightness, 4. saturation.
  if (v.set[4] != 0)
    HlsStep(w, k, r, g, b, [&](long double&, long double& l, long double&) { l = RaiseOrLower(l, v.set[4]); });
  if (v.set[5] != 0)
    HlsStep(w, k, r, g, b, [&](long double&, long double&, long double& s) { s = RaiseOrLower(s, v.set[5]); });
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
  double h = 0, l = 0, s = 0;
  RgbToHls16(r0 * 257, g0 * 257, b0 * 257, h, l, s);
  const double nh = map[static_cast<size_t>(ToIndex(h, 36001))];
  HlsToRgb16(nh, l, s, r, g, b);
  r /= 256;
  g /= 256;
  b /= 256;
  EndStep<true>(w, v.tone_range, r0, g0, b0, r, g, b);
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
  RunRows(run, image, mask, out, sink, [&t](int32_t& r, int32_t& g, int32_t& b) {
    b = t[0][static_cast<size_t>(b)];
    g = t[1][static_cast<size_t>(g)];
    r = t[2][static_cast<size_t>(r)];
  });
}

void RunCorrection(TCorrectionDialog dialog, const CorrectionValues& values, const CorrectionRun& run,
                   const Bitmap& image, const Bitmap& mask, Bitmap& out, ProgressSink* sink) {
  static const ToneRangeWeights kNoWeights{};
  CorrectionValues v = values;
  v.tone_range = run.weights ? ClampInt(run.tone_range, 0, 3) : 0;
  const ToneRangeWeights& w = run.weights ? *run.weights : kNoWeights;
  ChannelTables t;
  if (CorrectionTables(dialog, v, w, t)) {
    RunChannelTables(t, run, image, mask, out, sink);
  } else if (dialog == cdHue) {
    const HueMapTable map = BuildHueMap({v.set[0], v.set[1], v.set[2], v.set[3], v.set[4], v.set[5]});
    RunWholeColour(run, image, mask, out, sink,
                   [&](int32_t& r, int32_t& g, int32_t& b) { HueSteps(map, v, w, r, g, b); });
  } else {
    RunWholeColour(run, image, mask, out, sink,
                   [&](int32_t& r, int32_t& g, int32_t& b) { ColorBalanceSteps(v, w, r, g, b); });
  }
}

}  // namespace kavrin
