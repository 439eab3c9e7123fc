// "点ノイズ" in the effect engines whose rows run in parallel bands (radial blur, rotational motion
// blur, circular ripple): the blend draws once per pixel, and the pixels take their draws in scan
// order, so the picture and the generator state after the run are those of the one-thread scan at
// any thread count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/parallel_rows.h"
#include "base/random.h"
#include "effects/motion_blur.h"
#include "effects/radial_blur.h"
#include "effects/ripple.h"

namespace kavrin {
namespace {

Bitmap Picture() {
  Bitmap b(180, 180);
  for (int32_t y = 0; y < 180; ++y)
    for (int32_t x = 0; x < 180; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 3 + y);
      p[1] = static_cast<uint8_t>(x ^ (y * 5));
      p[2] = static_cast<uint8_t>((x * y) >> 5);
    }
  return b;
}

using Engine = std::function<Bitmap(const Bitmap& src, const Bitmap& mask, const PixelFinish& f, const RowControl& ctl)>;

struct Case {
  std::string name;
  Engine run;
};

// The dialogs' opening values on a 180 × 180 document.
std::vector<Case> Cases() {
  RadialParams radial;
  radial.cx = radial.cy = 90;
  MotionParams motion;
  motion.x1 = motion.x2 = motion.y1 = motion.y2 = 90;
  const RippleParams ripple = RippleRunParams(RippleSliders{0, 0, 180, 180}, 180, 180);
  return {
      {"radial", [=](const Bitmap& s, const Bitmap& m, const PixelFinish& f, const RowControl& c) { return RadialBlur(s, m, radial, f, c); }},
      {"motion", [=](const Bitmap& s, const Bitmap& m, const PixelFinish& f, const RowControl& c) { return MotionBlur(s, m, motion, f, c); }},
      {"ripple", [=](const Bitmap& s, const Bitmap& m, const PixelFinish& f, const RowControl& c) { return Ripple(s, m, ripple, f, c); }},
  };
}

TEST(DotNoiseThreads, ScanOrderDrawsAtAnyThreadCount) {
  const Bitmap src = Picture();
  Bitmap mask;
  mask.SetSize(180, 180, 128, 128, 128);  // Transparency 50
  std::atomic<uint8_t> never{0};
  NullProgressSink sink;
  const RowControl ctl{never, sink};
  for (const Case& c : Cases()) {
    // The processed colours: "標準" without the mask is the engine's own colour.
    Bitmap processed;
    {
      ParallelRowsThreads one(1);
      processed = c.run(src, Bitmap(), PixelFinish{}, ctl);
    }
    // Row by row, column by column: the pixel keeps its own colour when 50 > draw % 100.
    RowRandom draws{12345};
    Bitmap want = src;
    for (int32_t y = 0; y < 180; ++y)
      for (int32_t x = 0; x < 180; ++x)
        if (!(50 > draws.Next() % 100)) std::copy(processed.Pixel(x, y), processed.Pixel(x, y) + 3, want.Pixel(x, y));
    ASSERT_NE(want, src) << c.name;
    ASSERT_NE(want, processed) << c.name;

    PixelFinish dot;
    dot.mode = bmDotNoise;
    dot.use_mask = true;
    for (int threads : {1, 2, 4, 8}) {
      ParallelRowsThreads limit(threads);
      for (int run = 0; run < 20; ++run) {
        RandomSetState(12345);
        const Bitmap got = c.run(src, mask, dot, ctl);
        ASSERT_EQ(got, want) << c.name << " at " << threads << " threads, run " << run;
        ASSERT_EQ(RandomGetState(), RandomStateAfter(12345, 180 * 180))
            << c.name << " at " << threads << " threads, run " << run;
      }
    }
  }
}

// A cancel seen behind row k of the one-thread run leaves the generator after the rows that ran.
TEST(DotNoiseThreads, CancelLeavesTheDrawsOfTheRowsThatRan) {
  class CancelAt : public ProgressSink {
   public:
    CancelAt(std::atomic<uint8_t>& flag, int32_t row) : flag_(flag), row_(row) {}
    void ReportProgress(int32_t, int32_t current) override {
      if (current == row_) flag_ = 1;
    }
    void Pump() override {}

   private:
    std::atomic<uint8_t>& flag_;
    int32_t row_;
  };
  ParallelRowsThreads one(1);
  const Bitmap src = Picture();
  PixelFinish dot;
  dot.mode = bmDotNoise;
  for (const Case& c : Cases()) {
    std::atomic<uint8_t> cancel{0};
    CancelAt sink(cancel, 9);
    RandomSetState(777);
    c.run(src, Bitmap(), dot, RowControl{cancel, sink});
    EXPECT_EQ(RandomGetState(), RandomStateAfter(777, 11 * 180)) << c.name;  // rows 0 .. 10
  }
}

}  // namespace
}  // namespace kavrin
