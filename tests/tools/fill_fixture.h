// A small document for the fill tests: backup and document image of one colour, a mask of 255,
// and a progress sink that records its calls.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/main_state.h"
#include "base/progress.h"

namespace kavrin::testing_fill {

// Keeps every (total, current) pair in call order, so a test can compare the whole progress
// sequence at once; Pump is only counted.
struct RecordingSink : ProgressSink {
  std::vector<std::pair<int32_t, int32_t>> calls;
  int pumps = 0;
  void ReportProgress(int32_t total, int32_t current) override { calls.emplace_back(total, current); }
  void Pump() override { ++pumps; }
};

// The backup starts equal to the document image, and the fills read their source from it. The
// all-255 mask with mdNoMask means no mask weights apply. SetSize takes its colour bytes in B, G,
// R order.
inline std::unique_ptr<MainState> MakeDoc(int32_t w, int32_t h, uint8_t b = 100, uint8_t g = 100, uint8_t r = 100) {
  auto m = std::make_unique<MainState>();
  m->DocImage.SetSize(w, h, b, g, r);
  m->BackupImage = m->DocImage;
  m->DocMask.SetSize(w, h, 255, 255, 255);
  m->BackupMask = m->DocMask;
  m->ProcessTarget = ptImageOnly;
  m->MaskState = mdNoMask;
  return m;
}

// The arguments come in R, G, B order but are stored as bytes B, G, R. Each value is cut to 8 bits
// by the cast.
inline void SetPixel(Bitmap& bmp, int32_t x, int32_t y, int32_t r, int32_t g, int32_t b) {
  uint8_t* p = bmp.Pixel(x, y);
  p[0] = static_cast<uint8_t>(b);
  p[1] = static_cast<uint8_t>(g);
  p[2] = static_cast<uint8_t>(r);
}

// Uses int32_t fields so it compares directly with computed values such as GrayLevel results.
struct Rgb {
  int32_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// Reads three bytes per pixel from the scan line and swaps the stored B, G, R back into R, G, B.
inline Rgb At(const Bitmap& bmp, int32_t x, int32_t y) {
  const uint8_t* p = bmp.ScanLine(y) + 3 * static_cast<size_t>(x);
  return {p[2], p[1], p[0]};
}

// Lets gtest print a mismatching Rgb as (r,g,b).
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

}  // namespace kavrin::testing_fill
