#include "effects/radial_blur.h"

#include <algorithm>

#include "base/numeric.h"
#include "base/parallel_rows.h"

namespace kavrin {

std::vector<int32_t> RadialWeights(const RadialParams& p) {
  const int32_t n = p.precision + 1;
  const int32_t last = AtLeast1(n - 1);  // P >= 1 by the slider; guarded anyway
  std::vector<int32_t> w(static_cast<size_t>(AtLeast1(n)));
  for (int32_t i = 0; i < n; ++i) {
    if (p.bias1 < p.bias2)
      w[static_cast<size_t>(i)] = i * (p.bias2 - p.bias1) / last + 1;
    else
      w[static_cast<size_t>(i)] = p.bias1 - i * (p.bias1 - p.bias2) / last + 1;
  }
  return w;
}

void RadialOffsets(int32_t v, int32_t centre, int32_t size, const RadialParams& p, int32_t* out) {
  const int32_t n = AtLeast1(p.precision + 1);
  // 64-bit products: a far centre times 500 samples leaves 32 bits.
  const int64_t d = int64_t{v} - centre;
  for (int32_t i = 0; i < n; ++i) {
    const int64_t s = int64_t{v} + (int64_t{i} * d / n) * p.strength / 100;
    out[i] = static_cast<int32_t>(s < 0 ? 0 : (s > size - 1 ? size - 1 : s));
  }
}

Bitmap RadialBlur(const Bitmap& src, const Bitmap& mask, const RadialParams& params, const PixelFinish& finish,
                  const RowControl& ctl) {
  // P is held to the slider's 1 .. 500: the column table below has W × (P + 1) entries.
  RadialParams p = params;
  p.precision = std::clamp(params.precision, 1, 500);
  Bitmap out = src;
  const int32_t w = src.Width(), h = src.Height();
  if (w <= 0 || h <= 0) return out;
  const int32_t n = AtLeast1(p.precision + 1);
  const std::vector<int32_t> weights = RadialWeights(p);
  int32_t wsum = 0;
  for (int32_t v : weights) wsum += v;
  const int32_t divisor = AtLeast1(wsum);  // biases >= 1 keep every weight >= 1
  // Column positions of every sample, made once: W × N entries (as byte offsets).
  std::vector<int32_t> cols(static_cast<size_t>(w) * static_cast<size_t>(n));
  for (int32_t x = 0; x < w; ++x) {
    int32_t* c = &cols[static_cast<size_t>(x) * static_cast<size_t>(n)];
    RadialOffsets(x, p.cx, w, p, c);
    for (int32_t i = 0; i < n; ++i) c[i] *= 3;
  }
  const std::vector<const uint8_t*> srcRows = RowTable(src);
  const bool useMask = MaskUsable(mask, src, finish);

  // Rows are independent: each writes its own row of `out` from the unchanged source and draws
  // the blend's values from its own generator state.
  ParallelRowsDrawing(ctl, h, finish.DrawsPerRow(w), [&](int32_t y, RowRandom& rnd) {
    std::vector<int32_t> rowsOf(static_cast<size_t>(n));
    std::vector<const uint8_t*> rowPtr(static_cast<size_t>(n));
    RadialOffsets(y, p.cy, h, p, rowsOf.data());
    for (int32_t i = 0; i < n; ++i) rowPtr[static_cast<size_t>(i)] = srcRows[static_cast<size_t>(rowsOf[static_cast<size_t>(i)])];
    const uint8_t* own = srcRows[static_cast<size_t>(y)];
    const uint8_t* mrow = useMask ? mask.ScanLine(y) : nullptr;
    uint8_t* o = out.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      const int32_t* c = cols.data() + static_cast<size_t>(x) * static_cast<size_t>(n);
      const uint8_t* const* rp = rowPtr.data();
      const int32_t* wp = weights.data();
      int32_t sb = 0, sg = 0, sr = 0;
      for (int32_t i = 0; i < n; ++i) {
        const uint8_t* q = rp[i] + c[i];
        const int32_t wt = wp[i];
        sb += wt * q[0];
        sg += wt * q[1];
        sr += wt * q[2];
      }
      const uint8_t blurred[3] = {static_cast<uint8_t>(sb / divisor), static_cast<uint8_t>(sg / divisor),
                                  static_cast<uint8_t>(sr / divisor)};
      const size_t k = static_cast<size_t>(x) * 3;
      FinishPixel(finish, blurred, own + k, mrow ? mrow[k] : -1, o + k, rnd);
    }
  });
  return out;
}

}  // namespace kavrin
