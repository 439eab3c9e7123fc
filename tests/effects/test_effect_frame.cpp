// The 180-box frame shared by the effect dialogs: fitted thumbnail, view places, preview window,
// per-pixel tail, estimate and wheel.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/effect_frame.h"

namespace kavrin {
namespace {

TEST(EffectFrame, ThumbnailSizesKeepAZeroSide) {
  const struct {
    int32_t w, h, tw, th;
  } cases[] = {{181, 90, 180, 89},   {90, 181, 89, 180}, {1000, 1001, 180, 180}, {1800, 1200, 180, 120},
               {1000, 700, 180, 126}, {100, 50, 100, 50}, {180, 180, 180, 180},  {2000, 10, 180, 0}};
  for (const auto& c : cases) {
    Bitmap image(c.w, c.h), mask, ti, tm;
    FitEffectThumbnail(image, mask, ti, tm);
    EXPECT_EQ(ti.Width(), c.th == 0 ? 0 : c.tw) << c.w << "x" << c.h;
    EXPECT_EQ(ti.Height(), c.th) << c.w << "x" << c.h;
    EXPECT_EQ(tm.Width(), ti.Width());
    EXPECT_EQ(tm.Height(), ti.Height());
  }
}

TEST(EffectFrame, ThumbnailPixelsAreBilinearAndTheMaskNearest) {
  // 200 × 200 → 180 × 180: sx = x × 200 / 180 has fractions; the last column takes p00.
  Bitmap image(200, 200), mask(200, 200);
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 200; ++x) {
      uint8_t* p = image.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>((x * 7 + y * 3) & 255);
      uint8_t* m = mask.Pixel(x, y);
      m[0] = m[1] = m[2] = static_cast<uint8_t>(x < 100 ? 0 : 255);
    }
  Bitmap ti, tm;
  FitEffectThumbnail(image, mask, ti, tm);
  ASSERT_EQ(ti.Width(), 180);
  for (int32_t x : {0, 1, 5, 89, 90, 179}) {
    const int32_t y = x / 2;
    const double sx = x * 200.0 / 180, sy = y * 200.0 / 180;
    const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
    const double fx = sx - ix, fy = sy - iy;
    auto at = [&](int px, int py, int c) { return image.Pixel(px, py)[c]; };
    const int ix1 = ix < 199 ? ix + 1 : ix, iy1 = iy < 199 ? iy + 1 : iy;
    for (int c = 0; c < 3; ++c) {
      const double top = at(ix, iy, c) * (1 - fx) + at(ix1, iy, c) * fx;
      const double bottom = at(ix, iy1, c) * (1 - fx) + at(ix1, iy1, c) * fx;
      EXPECT_EQ(ti.Pixel(x, y)[c], static_cast<int>(top * (1 - fy) + bottom * fy + 0.5)) << x << " " << c;
    }
    // Nearest: column x × 200 / 180.
    EXPECT_EQ(tm.Pixel(x, y)[0], x * 200 / 180 < 100 ? 0 : 255) << x;
  }
}

TEST(EffectFrame, ViewsSitInTheirBevels) {
  // A 100 × 50 document: before view at 52, 93 (bevel 8, 24 plus 4).
  EXPECT_EQ(EffectViewSpan(12, 100).start, 52);
  EXPECT_EQ(EffectViewSpan(28, 50).start, 93);
  EXPECT_EQ(EffectViewSpan(28, 50).extent, 50);
  EXPECT_EQ(EffectViewSpan(248, 180).start, 248);
  EXPECT_EQ(EffectViewSpan(248, 400).extent, 180);
}

TEST(EffectFrame, CataloguePreviewWindowAndFrameFollowTheFrameRules) {
  // Window: start = point × image / thumb − 90, kept inside; short sides whole.
  const struct {
    int32_t px, py, w, h, tw, th;
    PreviewWindow win;
  } cases[] = {
      {90, 63, 1000, 700, 180, 126, {410, 260, 180, 180}},
      {0, 0, 1000, 700, 180, 126, {0, 0, 180, 180}},
      {179, 125, 1000, 700, 180, 126, {820, 520, 180, 180}},
      {90, 10, 180, 100, 180, 100, {0, 0, 180, 100}},
      {50, 20, 100, 50, 100, 50, {0, 0, 100, 50}},
  };
  for (const auto& c : cases) {
    const PreviewWindow w = PreviewWindowFor(c.px, c.py, c.w, c.h, c.tw, c.th);
    EXPECT_EQ(w.x, c.win.x) << c.px;
    EXPECT_EQ(w.y, c.win.y) << c.py;
    EXPECT_EQ(w.width, c.win.width);
    EXPECT_EQ(w.height, c.win.height);
  }
  // Frame: half = 180 × 90 / 1000 = 16; pushed inward at both edges; whole for a small side.
  EXPECT_EQ(PreviewFrameSpan(0, 1000, 180).first, 0);
  EXPECT_EQ(PreviewFrameSpan(0, 1000, 180).second, 32);
  EXPECT_EQ(PreviewFrameSpan(179, 1000, 180).first, 147);
  EXPECT_EQ(PreviewFrameSpan(179, 1000, 180).second, 179);
  EXPECT_EQ(PreviewFrameSpan(40, 180, 180).first, 0);
  EXPECT_EQ(PreviewFrameSpan(40, 180, 180).second, 179);
}

TEST(EffectFrame, PixelTail) {
  const uint8_t processed[3] = {200, 100, 50};  // B, G, R
  const uint8_t unprocessed[3] = {0, 50, 250};
  uint8_t out[3];
  PixelFinish f;
  RowRandom rnd{1};
  // Mask levels: none, 128 → 50 %, 255 → the unprocessed pixel.
  EXPECT_EQ(MaskTransparency(128), 50);
  EXPECT_EQ(MaskTransparency(255), 100);
  FinishPixel(f, processed, unprocessed, -1, out, rnd);
  EXPECT_EQ(out[0], 200);
  EXPECT_EQ(out[2], 50);
  FinishPixel(f, processed, unprocessed, 255, out, rnd);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 250);
  // Typed text in the mix list: mode −1 keeps the unprocessed colour.
  f.mode = -1;
  FinishPixel(f, processed, unprocessed, -1, out, rnd);
  EXPECT_EQ(out[1], 50);
  // Channel transparency: R 100 keeps the blend, G 0 restores, B 30 mixes in integers.
  f.mode = 0;
  const int32_t alpha[3] = {100, 0, 30};
  f.channel_alpha = alpha;
  FinishPixel(f, processed, unprocessed, -1, out, rnd);
  EXPECT_EQ(out[2], 50);
  EXPECT_EQ(out[1], 50);
  EXPECT_EQ(out[0], (200 * 30 + 0 * 70) / 100);
  EXPECT_EQ(ChannelTransparency(255, 0, 33), 84);
  // Tone range: highlights only, with the default weights.
  ToneRangeWeights w;
  BuildToneRangeWeights(85, 170, w);
  f.channel_alpha = nullptr;
  f.tone = &w;
  f.tone_range = trHighlight;
  FinishPixel(f, processed, unprocessed, -1, out, rnd);
  EXPECT_EQ(out[2], ApplyToneRange(w, 1, 250, 50));
  EXPECT_EQ(out[0], ApplyToneRange(w, 1, 0, 200));
  // The dialog's live choice wins over the value read at the start of the run.
  std::atomic<int32_t> live{trAll};
  f.live_tone_range = &live;
  FinishPixel(f, processed, unprocessed, -1, out, rnd);
  EXPECT_EQ(out[2], 50);
  live = trShadow;
  FinishPixel(f, processed, unprocessed, -1, out, rnd);
  EXPECT_EQ(out[2], ApplyToneRange(w, 3, 250, 50));
  // "点ノイズ" takes one draw of the row's generator per pixel and nothing from the shared one:
  // at mask level 128 (T 50) the pixel keeps its own colour when 50 > draw % 100.
  f = PixelFinish{};
  f.mode = bmDotNoise;
  EXPECT_EQ(f.DrawsPerRow(180), 180u);
  EXPECT_EQ(PixelFinish{}.DrawsPerRow(180), 0u);
  RandomSeed(5);
  const uint64_t shared = RandomGetState();
  RowRandom row{12345}, copy{12345};
  for (int i = 0; i < 20; ++i) {
    FinishPixel(f, processed, unprocessed, 128, out, row);
    const bool keep = 50 > copy.Next() % 100;
    EXPECT_EQ(out[2], keep ? 250 : 50) << i;
  }
  EXPECT_EQ(row.s, copy.s);
  EXPECT_EQ(RandomGetState(), shared);
}

TEST(EffectFrame, Estimate) {
  using std::chrono::microseconds;
  using std::chrono::milliseconds;
  EXPECT_EQ(EffectEstimateMs(milliseconds(50), 1800, 1200, 180, 120), 5500);
  // A document inside the box previews whole: time × 108 / 100 + 100.
  EXPECT_EQ(EffectEstimateMs(milliseconds(50), 100, 50, 100, 50), 154);
  // No after view yet (a cancelled first preview): no estimate.
  EXPECT_FALSE(EffectEstimateMs(milliseconds(50), 1800, 1200, 0, 0).has_value());
  // 32 bits would overflow: 3000 ms × 40000 / 180 = 666666, × 30000 / 180 = 111111000,
  // × 108 / 100 = 119999880, + 100.
  EXPECT_EQ(EffectEstimateMs(milliseconds(3000), 40000, 30000, 180, 180), 119999980);
  // The time counts in whole milliseconds, truncated: 2.5 ms and 2.999 ms are 2 ms (66, 2200,
  // 2376, + 100), as the catalogue counts them.
  EXPECT_EQ(EffectEstimateMs(microseconds(2500), 6000, 4000, 180, 120), 2476);
  EXPECT_EQ(EffectEstimateMs(microseconds(2999), 6000, 4000, 180, 120), 2476);
  EXPECT_EQ(EffectEstimateMs(microseconds(999), 6000, 4000, 180, 120), 100);
  const auto t = TimingTexts(50, 5500);
  EXPECT_EQ(t.first, "処理時間 50m/s");
  EXPECT_EQ(t.second, "全体で約 5500m/s");
  EXPECT_EQ(TimingTexts(50, std::nullopt).second, "");
}

TEST(EffectFrame, WheelMovesTheBarBySixPerNotch) {
  EXPECT_EQ(WheelPosition(0, -120, 28), 6);
  EXPECT_EQ(WheelPosition(10, 120, 28), 4);
  EXPECT_EQ(WheelPosition(2, 120, 28), 0);
  EXPECT_EQ(WheelPosition(26, -120, 28), 28);
  EXPECT_EQ(WheelPosition(5, -19, 28), 5);  // less than 20 does not move
}

}  // namespace
}  // namespace kavrin
