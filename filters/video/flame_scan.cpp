// Flame brush and flames (a repeated sway, then an upward smear and, for the flames, a tint and a
// gamma curve), and the scan lines.
#include <cmath>
#include <cstring>
#include <vector>

#include "app/pixel.h"
#include "filters/video/video.h"
#include "filters/video/video_common.h"

namespace kavrin {
namespace {

using video::Clamp64;

enum class Flame { Brush, Weighted, Average, Lightness };

void FlameFilter(EffectState& st, Flame kind) {
  const bool brush = kind == Flame::Brush;
  const int32_t gammaSlot = brush ? 0 : st.P(1);
  const int32_t hue = brush ? 0 : st.P(2);
  const int32_t smear = st.P(brush ? 1 : 3);
  const int32_t fineX = st.P(brush ? 2 : 4), fineY = st.P(brush ? 3 : 5);
  const int32_t passes = st.P(brush ? 4 : 6);
  int32_t table[256];
  if (!brush) {
    const double gamma = gammaSlot * 0.01;
    for (int i = 0; i < 256; ++i) table[i] = Clamp255(ToInt(std::pow(i * (1.0 / 255.0), gamma) * 255));
  }
  RunFrame f(st, 2);  // 0: S, 1: D
  const int32_t W = f.Width(), H = f.Height();
  const size_t stride = f.Copy(0).Stride();
  const uint8_t* const* src = f.Rows(0);

  // The sway field is the same in every pass (both phases restart at 0): compute it once.
  const int32_t wx = AtLeast1(video::MakeEven(video::Sat32(int64_t{fineX} + 100)));
  const int32_t wy = AtLeast1(video::MakeEven(video::Sat32(int64_t{fineY} + 100)));
  const double cx = (10.0 * video::kTwoPi) / (10.0 * wx), cy = (10.0 * video::kTwoPi) / (10.0 * wy);
  std::vector<int32_t> rowShift(static_cast<size_t>(H > 0 ? H : 0));
  std::vector<int16_t> colShift;
  if (passes > 0 && W > 0 && H > 0) {
    colShift.resize(static_cast<size_t>(W) * static_cast<size_t>(H));
    double phiRow = 0.0, sinRow = 0.0, phiCol = 0.0, sinCol = 0.0;
    size_t i = 0;
    for (int32_t y = 0; y < H; ++y) {
      const double nr = phiRow + cy, snr = std::sin(nr);
      rowShift[static_cast<size_t>(y)] = ToInt(1000 * (snr - sinRow));
      phiRow = nr;
      sinRow = snr;
      for (int32_t x = 0; x < W; ++x, ++i) {
        const double nc = phiCol + cx, snc = std::sin(nc);
        colShift[i] = static_cast<int16_t>(ToInt(1000 * (snc - sinCol)));
        phiCol = nc;
        sinCol = snc;
      }
    }
  }
  for (int32_t pass = 0; pass < passes && !f.Cancelled(); ++pass) {
    for (int32_t y = 0; y < H; ++y) {
      uint8_t* out = f.Row(1, y);
      const int32_t hr = rowShift[static_cast<size_t>(y)];
      const int16_t* vc = colShift.data() + static_cast<size_t>(y) * static_cast<size_t>(W);
      for (int32_t x = 0; x < W; ++x) {
        const int32_t sx = Clamp64(video::Tenths(x, hr), W), sy = Clamp64(video::Tenths(y, vc[x]), H);
        video::Copy3(out + static_cast<size_t>(x) * 3, src[sy] + static_cast<size_t>(sx) * 3);
      }
      y = f.StepUp(y, H);
    }
    if (f.Cancelled()) break;
    for (int32_t y = 0; y < H; ++y)
      if (stride) std::memcpy(f.Row(0, y), f.Row(1, y), stride);
  }
  if (f.Cancelled()) return f.WriteBack(1);

  // Smear: the mean of each pixel and the rows below it (up to `smear` rows), by sliding sums.
  const int32_t n0 = AtLeast1(smear);
  std::vector<int32_t> sum(stride, 0);
  int32_t top = 0, bottom = -1;
  for (int32_t y = 0; y < H; ++y) {
    const int32_t last = (int64_t{y} + n0 < H) ? y + n0 - 1 : H - 1;
    while (bottom < last) {
      ++bottom;
      const uint8_t* r = src[bottom];
      for (size_t i = 0; i < stride; ++i) sum[i] += r[i];
    }
    while (top < y) {
      const uint8_t* r = src[top];
      for (size_t i = 0; i < stride; ++i) sum[i] -= r[i];
      ++top;
    }
    const int32_t n = last - y + 1;
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < W; ++x) {
      const size_t px = static_cast<size_t>(x) * 3;
      const int32_t b = sum[px] / n, g = sum[px + 1] / n, r = sum[px + 2] / n;
      if (brush) {
        out[px] = static_cast<uint8_t>(b);
        out[px + 1] = static_cast<uint8_t>(g);
        out[px + 2] = static_cast<uint8_t>(r);
        continue;
      }
      int32_t q;
      switch (kind) {
        case Flame::Weighted: q = GrayWeightedExt(r, g, b); break;
        case Flame::Average: q = GrayAverage(r, g, b); break;
        default: q = GrayLightness(r, g, b); break;
      }
      double h, l, s;
      RgbToHls(q, q, q, h, l, s);
      s = s + (100 - s) * 45 * 0.01;
      int32_t rr, gg, bb;
      HlsToRgb(hue, l, s, rr, gg, bb);
      rr = table[Clamp255(rr)];
      gg = table[Clamp255(gg)];
      bb = table[Clamp255(bb)];
      ClampChannels(rr, gg, bb, 0, 255, 0, 255, 0, 255);
      out[px] = static_cast<uint8_t>(bb);
      out[px + 1] = static_cast<uint8_t>(gg);
      out[px + 2] = static_cast<uint8_t>(rr);
    }
    y = f.StepUp(y, H);
  }
  f.WriteBack(1);
}

// ---- Scan line -------------------------------------------------------------------------------

enum class ScanDir { Horz, Vert, Rising, Falling };

void ScanLine(EffectState& st, bool ratio, ScanDir dir) {
  const int32_t p1 = st.P(1), p2 = st.P(2), p3 = st.P(3);
  const int32_t outer[3] = {st.P(6), st.P(5), st.P(4)};  // B, G, R
  const int32_t inner[3] = {st.P(9), st.P(8), st.P(7)};
  const int64_t period64 = int64_t{p1} + 2 * int64_t{p2} + p3;
  RunFrame f(st, 2);
  const int32_t W = f.Width(), H = f.Height();
  // A period below 1 (slots scaled to 0) leaves the picture as it is.
  if (period64 < 1 || period64 > 2147483647) return f.WriteBack(1);
  const int32_t T = static_cast<int32_t>(period64);
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* in = f.Row(0, y);
    uint8_t* out = f.Row(1, y);
    for (int32_t x = 0; x < W; ++x) {
      int64_t pos;
      switch (dir) {
        case ScanDir::Horz: pos = y; break;
        case ScanDir::Vert: pos = x; break;
        case ScanDir::Rising: pos = int64_t{x} + y; break;
        default: pos = x >= y ? int64_t{x} - y : int64_t{y} - x + p1; break;
      }
      const int32_t l = static_cast<int32_t>(pos % T);
      const int32_t* amount = nullptr;
      if (l >= p1) amount = (l < int64_t{p1} + p2 || l >= int64_t{p1} + p2 + p3) ? outer : inner;
      const size_t px = static_cast<size_t>(x) * 3;
      int32_t c[3] = {in[px], in[px + 1], in[px + 2]};
      if (amount) {
        for (int i = 0; i < 3; ++i)
          c[i] = video::Sat32(ratio ? int64_t{c[i]} * amount[i] / 100 : int64_t{c[i]} + amount[i]);
      }
      ClampChannels(c[2], c[1], c[0], 0, 255, 0, 255, 0, 255);
      out[px] = static_cast<uint8_t>(c[0]);
      out[px + 1] = static_cast<uint8_t>(c[1]);
      out[px + 2] = static_cast<uint8_t>(c[2]);
    }
    y = f.StepUp(y, H);
  }
  f.WriteBack(1);
}

}  // namespace

void FilterFlameBrush(EffectState& st) { FlameFilter(st, Flame::Brush); }
void FilterFlameWeighted(EffectState& st) { FlameFilter(st, Flame::Weighted); }
void FilterFlameAverage(EffectState& st) { FlameFilter(st, Flame::Average); }
void FilterFlameLightness(EffectState& st) { FlameFilter(st, Flame::Lightness); }

void FilterScanLineRatioHorz(EffectState& st) { ScanLine(st, true, ScanDir::Horz); }
void FilterScanLineRatioVert(EffectState& st) { ScanLine(st, true, ScanDir::Vert); }
void FilterScanLineRatioBottomLeftToTopRight(EffectState& st) { ScanLine(st, true, ScanDir::Rising); }
void FilterScanLineRatioTopLeftToBottomRight(EffectState& st) { ScanLine(st, true, ScanDir::Falling); }
void FilterScanLineValueHorz(EffectState& st) { ScanLine(st, false, ScanDir::Horz); }
void FilterScanLineValueVert(EffectState& st) { ScanLine(st, false, ScanDir::Vert); }
void FilterScanLineValueBottomLeftToTopRight(EffectState& st) { ScanLine(st, false, ScanDir::Rising); }
void FilterScanLineValueTopLeftToBottomRight(EffectState& st) { ScanLine(st, false, ScanDir::Falling); }

}  // namespace kavrin
