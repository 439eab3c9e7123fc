// Needlework: a grid of cells of their mean colour, each bevelled in proportion to how its
// brightness changes from its first pixel to its last (one slope from a grey value, or one per
// channel).
#include "base/pixel.h"
#include "filters/cell/cell.h"
#include "filters/cell/cell_common.h"
#include "base/parallel_rows.h"
#include "filters/run_frame.h"

namespace kavrin {
namespace {

enum class Grey { Weighted, Average, Lightness, PerChannel };

// Edge value of a channel mean under slope s with bevel strength p: light edge (first column or
// row), dark edge (last column or row).
inline int32_t LightEdge(int64_t k, int32_t mean) { return cell::Treatment::Clamp64((k + 100) * mean / 100); }
inline int32_t DarkEdge(int64_t k, int32_t mean) { return cell::Treatment::Clamp64(mean * (100 - k) / 100); }

void Needlework(EffectState& st, Grey grey) {
  const int32_t CW = AtLeast1(st.P(1)), CH = AtLeast1(st.P(2));
  // The slope divisor comes from the slider values (at least 1 for any slots).
  const int64_t dsum = (int64_t{st.P(1)} + st.P(2)) / 2;
  const int32_t D = dsum < 1 ? 1 : (dsum > 2147483647 ? 2147483647 : static_cast<int32_t>(dsum));
  const int32_t strength[3] = {st.P(5), st.P(4), st.P(3)};  // B, G, R

  RunFrame f(st, 1);  // the result; the source rows are the unchanged input
  const int32_t w = f.Width(), h = f.Height();
  const std::vector<const uint8_t*> input = cell::InputRows(st);
  const uint8_t* const* src = input.data();
  uint8_t* const* dst = f.Rows(0);
  const int32_t xstep = cell::CellStep(CW, w), ystep = cell::CellStep(CH, h);

  // Cells never overlap: rows of cells run in bands, each reporting its top row.
  const int32_t rowsOfCells = h > 0 ? static_cast<int32_t>((int64_t{h} - 1) / ystep + 1) : 0;
  ParallelSteps(st, rowsOfCells, h, [ystep](int32_t k) { return k * ystep; }, [&](int32_t k) {
    const int32_t y = k * ystep;
    const int32_t ch = h - y < CH ? h - y : CH;
    for (int32_t x = 0; x < w; x += xstep) {
      const int32_t cw = w - x < CW ? w - x : CW;
      int64_t sum[3] = {0, 0, 0};
      int32_t slope[3] = {0, 0, 0};  // B, G, R (one shared slope in slot 0 for the grey members)
      int32_t prevI[3] = {0, 0, 0};
      long double prevW = 0;
      bool first = true;
      for (int32_t i = 0; i < ch; ++i) {
        const uint8_t* p = src[y + i] + static_cast<size_t>(x) * 3;
        for (int32_t j = 0; j < cw; ++j, p += 3) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
          switch (grey) {
            case Grey::Weighted: {
              const long double g = GrayWeightedExtValue(p[2], p[1], p[0]);
              if (!first) slope[0] = ToInt(static_cast<long double>(slope[0]) + (g - prevW) / D);
              prevW = g;
              break;
            }
            case Grey::Average:
            case Grey::Lightness: {
              const int32_t g = grey == Grey::Average ? GrayAverage(p[2], p[1], p[0]) : GrayLightness(p[2], p[1], p[0]);
              if (!first) slope[0] += (g - prevI[0]) / D;
              prevI[0] = g;
              break;
            }
            case Grey::PerChannel:
              for (int c = 0; c < 3; ++c) {
                if (!first) slope[c] += (p[c] - prevI[c]) / D;
                prevI[c] = p[c];
              }
              break;
          }
          first = false;
        }
      }
      if (grey != Grey::PerChannel) slope[1] = slope[2] = slope[0];
      int32_t mean[3];
      uint8_t inner[3], light[3], dark[3];
      for (int c = 0; c < 3; ++c) {
        mean[c] = static_cast<int32_t>(sum[c] / cw / ch);
        const int64_t k = int64_t{slope[c]} * strength[c] / 100;
        inner[c] = static_cast<uint8_t>(mean[c]);
        light[c] = static_cast<uint8_t>(LightEdge(k, mean[c]));
        dark[c] = static_cast<uint8_t>(DarkEdge(k, mean[c]));
      }
      for (int32_t i = 0; i < ch; ++i) {
        uint8_t* row = dst[y + i] + static_cast<size_t>(x) * 3;
        if (i == 0) {
          cell::FillSpan(row, cw, light[0], light[1], light[2]);
          continue;
        }
        cell::FillSpan(row, 1, light[0], light[1], light[2]);
        const uint8_t* mid = i == ch - 1 ? dark : inner;
        if (cw > 2) cell::FillSpan(row + 3, cw - 2, mid[0], mid[1], mid[2]);
        if (cw > 1) cell::FillSpan(row + static_cast<size_t>(cw - 1) * 3, 1, dark[0], dark[1], dark[2]);
      }
    }
  });
  f.WriteBack(0);
}

}  // namespace

void FilterNeedlework1Weighted(EffectState& st) { Needlework(st, Grey::Weighted); }
void FilterNeedlework1Average(EffectState& st) { Needlework(st, Grey::Average); }
void FilterNeedlework1Lightness(EffectState& st) { Needlework(st, Grey::Lightness); }
void FilterNeedlework2(EffectState& st) { Needlework(st, Grey::PerChannel); }

}  // namespace kavrin
