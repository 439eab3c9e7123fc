// Helpers shared by the filter tests: a progress sink that records the reports and can set the
// cancel flag, coordinate-encoded pictures and a one-call filter runner.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "base/bitmap.h"
#include "base/effect_state.h"
#include "base/progress.h"

namespace kavrin::test {

// Records the progress reports; sets the cancel flag during report number `cancelAt` (1-based).
class RecordingSink : public ProgressSink {
 public:
  explicit RecordingSink(EffectState* st = nullptr, int cancelAt = -1) : st_(st), cancelAt_(cancelAt) {}
  void ReportProgress(int32_t total, int32_t current) override {
    reports.emplace_back(total, current);
    if (st_ && static_cast<int>(reports.size()) == cancelAt_) st_->EffectCancel = 1;
  }
  void Pump() override { ++pumps; }
  int Count() const { return static_cast<int>(reports.size()); }
  std::vector<std::pair<int32_t, int32_t>> reports;
  int pumps = 0;

 private:
  EffectState* st_;
  int cancelAt_;
};

// Blue byte = column, green byte = row (both taken modulo 256), red = 7.
inline Bitmap Coords(int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 7;
    }
  return b;
}

// Positions up to 4095: column = blue + 256 × (red & 15), row = green + 256 × (red >> 4).
inline Bitmap WideCoords(int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x & 255);
      p[1] = static_cast<uint8_t>(y & 255);
      p[2] = static_cast<uint8_t>(((x >> 8) & 15) | ((y >> 8) << 4));
    }
  return b;
}
inline int WideCol(const Bitmap& b, int x, int y) { return b.Pixel(x, y)[0] | ((b.Pixel(x, y)[2] & 15) << 8); }
inline int WideRow(const Bitmap& b, int x, int y) { return b.Pixel(x, y)[1] | ((b.Pixel(x, y)[2] >> 4) << 8); }

// A picture of one colour, given as B, G, R.
inline Bitmap FlatBgr(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r) {
  Bitmap bmp;
  bmp.SetSize(w, h, b, g, r);
  return bmp;
}

// Runs a filter on `in` with P1.. set from `params` (the other slots 0) and returns the result.
inline Bitmap ApplyFilter(void (*fn)(EffectState&), Bitmap in, const std::vector<int32_t>& params) {
  EffectState st;
  st.EffectImage = std::move(in);
  for (size_t i = 0; i < params.size() && i < st.EffectParams.size(); ++i) st.EffectParams[i] = params[i];
  fn(st);
  return std::move(st.EffectImage);
}

}  // namespace kavrin::test
