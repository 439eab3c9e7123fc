// Flame brush and flames (a repeated sway, then an upward smear and, for the flames, a tint and a
// gamma curve), and the scan lines.
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "base/pixel.h"
#include "base/parallel_rows.h"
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
  // The flames' colour depends on the grey q alone: tint, saturation and gamma curve per q.
  uint8_t tint[256][3];
  if (!brush) {
    int32_t table[256];
    const double gamma = gammaSlot * 0.01;
    for (int i = 0; i < 256; ++i) table[i] = Clamp255(ToInt(std::pow(i * (1.0 / 255.0), gamma) * 255));
    for (int32_t q = 0; q < 256; ++q) {
      double h, l, s;
      RgbToHls(q, q, q, h, l, s);
      s = s + (100 - s) * 45 * 0.01;
      int32_t rr, gg, bb;
      HlsToRgb(hue, l, s, rr, gg, bb);
      rr = table[Clamp255(rr)];
      gg = table[Clamp255(gg)];
      bb = table[Clamp255(bb)];
      ClampChannels(rr, gg, bb, 0, 255, 0, 255, 0, 255);
      tint[q][0] = static_cast<uint8_t>(bb);
      tint[q][1] = static_cast<uint8_t>(gg);
      tint[q][2] = static_cast<uint8_t>(rr);
    }
  }
  RunFrame f(st, 2);  // 0: S, 1: D
  const int32_t W = f.Width(), H = f.Height();
  const size_t stride = f.Copy(0).Stride();

  // The sway field is the same in every pass (both phases restart at 0): compute it once. The
  // column phase runs on through the whole picture in scan order: its value at the start of each
  // row comes from one pass of sums, then the rows take their sines in bands.
  const int32_t wx = AtLeast1(video::MakeEven(video::Sat32(int64_t{fineX} + 100)));
  const int32_t wy = AtLeast1(video::MakeEven(video::Sat32(int64_t{fineY} + 100)));
  const double cx = (10.0 * video::kTwoPi) / (10.0 * wx), cy = (10.0 * video::kTwoPi) / (10.0 * wy);
  std::vector<int32_t> rowShift(static_cast<size_t>(H > 0 ? H : 0));
  std::vector<int16_t> colShift;
  if (passes > 0 && W > 0 && H > 0) {
    colShift.resize(static_cast<size_t>(W) * static_cast<size_t>(H));
    std::vector<double> rowPhase(static_cast<size_t>(H));
    double phiRow = 0.0, sinRow = 0.0, phiCol = 0.0;
    for (int32_t y = 0; y < H; ++y) {
      const double nr = phiRow + cy, snr = std::sin(nr);
      rowShift[static_cast<size_t>(y)] = ToInt(1000 * (snr - sinRow));
      phiRow = nr;
      sinRow = snr;
      rowPhase[static_cast<size_t>(y)] = phiCol;
      for (int32_t x = 0; x < W; ++x) phiCol = phiCol + cx;
    }
    ParallelRows(st, H, [&](int32_t y) {
      double phi = rowPhase[static_cast<size_t>(y)];
      double sinCol = std::sin(phi);  // sin 0 = 0 at the start
      int16_t* vc = colShift.data() + static_cast<size_t>(y) * static_cast<size_t>(W);
      for (int32_t x = 0; x < W; ++x) {
        const double nc = phi + cx, snc = std::sin(nc);
        vc[x] = static_cast<int16_t>(ToInt(1000 * (snc - sinCol)));
        phi = nc;
        sinCol = snc;
      }
    }, RowProgress::PumpOnly);
  }
  // Each pass reads the previous pass's result and writes every pixel of the other copy.
  int from = 0, to = 1;
  for (int32_t pass = 0; pass < passes && !f.Cancelled(); ++pass) {
    const uint8_t* const* src = f.Rows(from);
    uint8_t* const* dst = f.Rows(to);
    const bool done = ParallelRows(st, H, [&](int32_t y) {
      uint8_t* out = dst[y];
      const int32_t hr = rowShift[static_cast<size_t>(y)];
      const int16_t* vc = colShift.data() + static_cast<size_t>(y) * static_cast<size_t>(W);
      for (int32_t x = 0; x < W; ++x) {
        const int32_t sx = Clamp64(video::Tenths(x, hr), W), sy = Clamp64(video::Tenths(y, vc[x]), H);
        video::Copy3(out + static_cast<size_t>(x) * 3, src[sy] + static_cast<size_t>(sx) * 3);
      }
    });
    if (!done) break;
    std::swap(from, to);
  }
  if (f.Cancelled()) return f.WriteBack(to);

  // Smear: the mean of each pixel and the rows below it (up to `smear` rows), by sliding sums,
  // in bands of rows that each start their sums afresh.
  const uint8_t* const* src = f.Rows(from);
  uint8_t* const* dst = f.Rows(to);
  const int32_t n0 = AtLeast1(smear);
  const int32_t band = n0 < H ? (n0 > 64 ? n0 : 64) : (H > 0 ? H : 1);
  const int32_t bands = H > 0 ? static_cast<int32_t>((int64_t{H} + band - 1) / band) : 0;
  ParallelSteps(st, bands, H, [band](int32_t i) { return i * band; }, [&](int32_t i) {
    const int32_t y0 = i * band, y1 = static_cast<int32_t>(int64_t{y0} + band < H ? y0 + band : H);
    std::vector<int32_t> sum(stride, 0);
    int32_t top = y0, bottom = y0 - 1;
    for (int32_t y = y0; y < y1; ++y) {
      const int32_t last = (int64_t{y} + n0 < H) ? y + n0 - 1 : H - 1;
      while (bottom < last) {
        ++bottom;
        const uint8_t* r = src[bottom];
        for (size_t k = 0; k < stride; ++k) sum[k] += r[k];
      }
      while (top < y) {
        const uint8_t* r = src[top];
        for (size_t k = 0; k < stride; ++k) sum[k] -= r[k];
        ++top;
      }
      const int32_t n = last - y + 1;
      uint8_t* out = dst[y];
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
        const uint8_t* c = tint[Clamp255(q)];
        out[px] = c[0];
        out[px + 1] = c[1];
        out[px + 2] = c[2];
      }
    }
  });
  f.WriteBack(to);
}

// ---- Scan line -------------------------------------------------------------------------------

enum class ScanDir { Horz, Vert, Rising, Falling };

void ScanLine(EffectState& st, bool ratio, ScanDir dir) {
  const int32_t p1 = st.P(1), p2 = st.P(2), p3 = st.P(3);
  const int32_t outer[3] = {st.P(6), st.P(5), st.P(4)};  // B, G, R
  const int32_t inner[3] = {st.P(9), st.P(8), st.P(7)};
  const int64_t period64 = int64_t{p1} + 2 * int64_t{p2} + p3;
  RunFrame f(st, 1);  // the result; the source rows are the unchanged input
  const std::vector<const uint8_t*> input = video::InputRows(st);
  const uint8_t* const* src = input.data();
  const int32_t W = f.Width(), H = f.Height();
  // A period below 1 (slots scaled to 0) leaves the picture as it is.
  if (period64 < 1 || period64 > 2147483647) return f.WriteBack(0);
  const int32_t T = static_cast<int32_t>(period64);
  // Per band (0 blank, 1 outer, 2 inner), channel and value: the channel's new value.
  uint8_t map[3][3][256];
  for (int band = 0; band < 3; ++band)
    for (int i = 0; i < 3; ++i)
      for (int32_t v = 0; v < 256; ++v) {
        int32_t c[3] = {v, v, v};
        const int32_t* amount = band == 0 ? nullptr : (band == 1 ? outer : inner);
        if (amount) c[i] = video::Sat32(ratio ? int64_t{c[i]} * amount[i] / 100 : int64_t{c[i]} + amount[i]);
        ClampChannels(c[2], c[1], c[0], 0, 255, 0, 255, 0, 255);
        map[band][i][v] = static_cast<uint8_t>(c[i]);
      }
  auto bandAt = [&](int64_t pos) -> int {
    const int32_t l = static_cast<int32_t>(pos % T);
    if (l < p1) return 0;
    return (l < int64_t{p1} + p2 || l >= int64_t{p1} + p2 + p3) ? 1 : 2;
  };
  // The vertical stripes' bands by column.
  std::vector<uint8_t> colBand(dir == ScanDir::Vert ? static_cast<size_t>(W) : 0);
  for (size_t x = 0; x < colBand.size(); ++x) colBand[x] = static_cast<uint8_t>(bandAt(static_cast<int64_t>(x)));
  ParallelRows(st, H, [&](int32_t y) {
    const uint8_t* in = src[y];
    uint8_t* out = f.Row(0, y);
    const int rowBand = dir == ScanDir::Horz ? bandAt(y) : 0;
    for (int32_t x = 0; x < W; ++x) {
      int band;
      switch (dir) {
        case ScanDir::Horz: band = rowBand; break;
        case ScanDir::Vert: band = colBand[static_cast<size_t>(x)]; break;
        case ScanDir::Rising: band = bandAt(int64_t{x} + y); break;
        default: band = bandAt(x >= y ? int64_t{x} - y : int64_t{y} - x + p1); break;
      }
      const size_t px = static_cast<size_t>(x) * 3;
      out[px] = map[band][0][in[px]];
      out[px + 1] = map[band][1][in[px + 1]];
      out[px + 2] = map[band][2][in[px + 2]];
    }
  });
  f.WriteBack(0);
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
