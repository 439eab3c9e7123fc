// The catalogue's preview crop, the blend of a result with mix method and mask, the frame on the
// before view and the filter-mix thumbnails.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "base/parallel_rows.h"
#include "base/pixel.h"
#include "base/random.h"
#include "catalogue/effect_apply.h"

namespace kavrin {
namespace {

// Every pixel tells its place: B = x % 256, G = y % 256, R = (x + y) % 256.
Bitmap Coordinates(int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x % 256);
      p[1] = static_cast<uint8_t>(y % 256);
      p[2] = static_cast<uint8_t>((x + y) % 256);
    }
  return b;
}

Bitmap Solid(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r) {
  Bitmap bmp;
  bmp.SetSize(w, h, b, g, r);
  return bmp;
}

std::vector<int> Bgr(const Bitmap& b, int32_t x, int32_t y) {
  const uint8_t* p = b.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

TEST(PreviewCrop, CopiesTheWindowOfImageAndMask) {
  // 1000 × 800 with its 180 × 144 thumbnail: point (90, 72) is the window 410..589 × 310..489.
  const Bitmap image = Coordinates(1000, 800);
  Bitmap mask = Solid(1000, 800, 255, 255, 255);
  mask.Pixel(410, 310)[0] = 7;
  mask.Pixel(589, 489)[0] = 9;
  const PreviewWindow win = PreviewWindowFor(90, 72, 1000, 800, 180, 144);
  EXPECT_EQ(win.x, 410);
  EXPECT_EQ(win.y, 310);
  EXPECT_EQ(win.width, 180);
  EXPECT_EQ(win.height, 180);

  EffectState st;
  CropPreviewInput(image, mask, win, st);
  ASSERT_EQ(st.EffectImage.Width(), 180);
  ASSERT_EQ(st.EffectImage.Height(), 180);
  EXPECT_EQ(Bgr(st.EffectImage, 0, 0), (std::vector<int>{410 % 256, 310 % 256, 720 % 256}));
  EXPECT_EQ(Bgr(st.EffectImage, 179, 179), (std::vector<int>{589 % 256, 489 % 256, 1078 % 256}));
  EXPECT_EQ(st.EffectSource, st.EffectImage);
  EXPECT_EQ(st.EffectMask.Pixel(0, 0)[0], 7);
  EXPECT_EQ(st.EffectMask.Pixel(179, 179)[0], 9);
  EXPECT_EQ(st.EffectMask.Pixel(1, 0)[0], 255);

  // A document smaller than the window is taken whole.
  const PreviewWindow small = PreviewWindowFor(70, 30, 100, 50, 100, 50);
  EXPECT_EQ(small.x, 0);
  EXPECT_EQ(small.y, 0);
  EXPECT_EQ(small.width, 100);
  EXPECT_EQ(small.height, 50);
}

TEST(PreviewCrop, MissingMaskPixelsAreNotSelected) {
  const Bitmap image = Coordinates(200, 200);
  EffectState st;
  CropPreviewInput(image, Bitmap(), {10, 10, 180, 180}, st);
  EXPECT_EQ(st.EffectMask.Width(), 180);
  EXPECT_EQ(Bgr(st.EffectMask, 179, 179), (std::vector<int>{255, 255, 255}));
  // A mask smaller than the image: the part it covers is copied, the rest is 255.
  Bitmap mask = Solid(100, 100, 0, 0, 0);
  CropPreviewInput(image, mask, {10, 10, 180, 180}, st);
  EXPECT_EQ(st.EffectMask.Pixel(89, 89)[0], 0);
  EXPECT_EQ(st.EffectMask.Pixel(90, 0)[0], 255);
  EXPECT_EQ(st.EffectMask.Pixel(0, 90)[0], 255);
}

TEST(Blend, MaskLevelGivesTheTransparency) {
  EXPECT_EQ(MaskTransparency(255), 100);
  EXPECT_EQ(MaskTransparency(200), 78);
  EXPECT_EQ(MaskTransparency(128), 50);
  EXPECT_EQ(MaskTransparency(0), 0);

  // "標準" keeps T % of the unprocessed colour: (base × T + processed × (100 − T)) / 100.
  struct Case {
    uint8_t level;
    bool use_mask;
    std::vector<int> bgr;
  };
  const Bitmap base = Solid(1, 1, 50, 100, 200);  // R 200, G 100, B 50
  for (const Case& c :
       {Case{200, true, {45, 82, 158}}, Case{255, true, {50, 100, 200}}, Case{0, true, {30, 20, 10}},
        Case{128, true, {40, 60, 105}}, Case{200, false, {30, 20, 10}}}) {
    Bitmap processed = Solid(1, 1, 30, 20, 10);  // R 10, G 20, B 30
    BlendResult(processed, base, Solid(1, 1, c.level, c.level, c.level), bmNormal, c.use_mask);
    EXPECT_EQ(Bgr(processed, 0, 0), c.bgr) << int(c.level) << " " << c.use_mask;
  }
}

TEST(Blend, EveryModeWithoutMaskEqualsTransparencyZero) {
  // The unmasked blend and a blend through a mask of level 0 must agree in every mode.
  const Bitmap base = Coordinates(7, 5);
  Bitmap top = Coordinates(7, 5);
  for (int32_t y = 0; y < 5; ++y)
    for (size_t i = 0; i < top.Stride(); ++i)
      top.ScanLine(y)[i] = static_cast<uint8_t>(top.ScanLine(y)[i] * 37 + 11);
  const Bitmap zero = Solid(7, 5, 0, 0, 0);
  for (int32_t mode = 0; mode < BlendModeCount; ++mode) {
    Bitmap plain = top, masked = top;
    BlendResult(plain, base, zero, mode, false);
    BlendResult(masked, base, zero, mode, true);
    EXPECT_EQ(plain, masked) << BlendModeCaptions[static_cast<size_t>(mode)];
    // and each pixel is what BlendPixel makes of it
    int32_t r = base.Pixel(3, 2)[2], g = base.Pixel(3, 2)[1], b = base.Pixel(3, 2)[0];
    BlendPixel(mode, 0, top.Pixel(3, 2)[2], top.Pixel(3, 2)[1], top.Pixel(3, 2)[0], r, g, b);
    EXPECT_EQ(Bgr(plain, 3, 2), (std::vector<int>{b, g, r})) << mode;
  }
}

TEST(Blend, DotNoiseTakesTheScanOrderDrawsAtAnyThreadCount) {
  // "点ノイズ" draws once per blended pixel, in scan order: the picture and the generator state
  // after the blend are those of the plain loop, whatever the thread count.
  const int32_t w = 333, h = 257;
  const Bitmap base = Coordinates(w, h);
  Bitmap top = Coordinates(w, h), mask = Coordinates(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (size_t i = 0; i < top.Stride(); ++i) {
      top.ScanLine(y)[i] = static_cast<uint8_t>(top.ScanLine(y)[i] * 37 + 11);
      mask.ScanLine(y)[i] = static_cast<uint8_t>(mask.ScanLine(y)[i] * 13 + 5);
    }
  RandomSetState(12345);
  Bitmap expected = top;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = expected.Pixel(x, y);
      int32_t r = base.Pixel(x, y)[2], g = base.Pixel(x, y)[1], b = base.Pixel(x, y)[0];
      BlendPixel(bmDotNoise, MaskTransparency(mask.Pixel(x, y)[0]), p[2], p[1], p[0], r, g, b);
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(r);
    }
  const uint64_t after = RandomGetState();
  for (int threads : {1, 2, 4, 8}) {
    ParallelRowsThreads limit(threads);
    for (int run = 0; run < 5; ++run) {
      RandomSetState(12345);
      Bitmap got = top;
      BlendResult(got, base, mask, bmDotNoise, true);
      EXPECT_EQ(got, expected) << threads;
      EXPECT_EQ(RandomGetState(), after) << threads;
    }
  }
}

TEST(Blend, ResultOfAnotherSizeStaysInsideEveryPicture) {
  // A wider result (a circle deformation of a tall picture): the extra column keeps its
  // processed colour; the shared part is blended through the mask.
  Bitmap wide = Solid(3, 2, 0, 0, 0);
  BlendResult(wide, Solid(2, 2, 100, 100, 100), Solid(2, 2, 255, 255, 255), bmNormal, true);
  EXPECT_EQ(wide.Width(), 3);
  EXPECT_EQ(Bgr(wide, 0, 0), (std::vector<int>{100, 100, 100}));
  EXPECT_EQ(Bgr(wide, 1, 1), (std::vector<int>{100, 100, 100}));
  EXPECT_EQ(Bgr(wide, 2, 1), (std::vector<int>{0, 0, 0}));

  // A smaller result over a larger picture and a mask smaller than both: outside the mask T = 0.
  Bitmap small = Solid(2, 3, 0, 0, 0);
  BlendResult(small, Solid(4, 4, 100, 100, 100), Solid(1, 1, 255, 255, 255), bmNormal, true);
  EXPECT_EQ(small.Width(), 2);
  EXPECT_EQ(small.Height(), 3);
  EXPECT_EQ(Bgr(small, 0, 0), (std::vector<int>{100, 100, 100}));
  EXPECT_EQ(Bgr(small, 1, 0), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Bgr(small, 0, 2), (std::vector<int>{0, 0, 0}));

  // Empty pictures change nothing.
  Bitmap empty;
  BlendResult(empty, Solid(2, 2, 1, 1, 1), Bitmap(), bmSubtractiveMix, true);
  EXPECT_TRUE(empty.Empty());
}

TEST(Blend, DocumentMaskFollowsANewSize) {
  Bitmap mask = Solid(2, 2, 0, 0, 0);
  FitMaskToImage(mask, 3, 1);
  EXPECT_EQ(mask.Width(), 3);
  EXPECT_EQ(mask.Height(), 1);
  EXPECT_EQ(mask.Pixel(1, 0)[0], 0);
  EXPECT_EQ(mask.Pixel(2, 0)[0], 255);
  Bitmap none;
  FitMaskToImage(none, 2, 2);
  EXPECT_EQ(Bgr(none, 1, 1), (std::vector<int>{255, 255, 255}));
}

TEST(Frame, InvertsEveryOutlinePixelOnce) {
  // The frame of point (5, 140) on the 180 × 144 thumbnail of a 1000 × 800 document.
  Bitmap pic = Solid(180, 144, 0, 0, 0);
  InvertFrame(pic, 0, 111, 32, 143);
  int inverted = 0;
  for (int32_t y = 0; y < 144; ++y)
    for (int32_t x = 0; x < 180; ++x) inverted += pic.Pixel(x, y)[0] == 255;
  EXPECT_EQ(inverted, 2 * 33 + 2 * 31);
  for (auto [x, y] : std::initializer_list<std::pair<int32_t, int32_t>>{
           {0, 111}, {32, 111}, {32, 143}, {0, 143}, {16, 111}, {0, 127}})
    EXPECT_EQ(Bgr(pic, x, y), (std::vector<int>{255, 255, 255})) << x << "," << y;
  EXPECT_EQ(pic.Pixel(1, 112)[0], 0);
  // Drawing it again restores the picture (an inverting pen).
  InvertFrame(pic, 0, 111, 32, 143);
  EXPECT_EQ(pic, Solid(180, 144, 0, 0, 0));
  // A frame partly or wholly outside the picture touches only the pixels inside it.
  Bitmap one = Solid(3, 1, 0, 0, 0);
  InvertFrame(one, -5, 0, 40, 0);
  InvertFrame(one, 100, 100, 200, 200);
  EXPECT_EQ(one.Width(), 3);
}

TEST(MixThumbnail, SizesFromTheDocument) {
  struct Case {
    int32_t w, h, tw, th;
  };
  for (const Case& c : {Case{1000, 800, 180, 144}, Case{800, 1000, 144, 180}, Case{1000, 1001, 180, 180},
                        Case{100000, 1, 180, 1}}) {
    const ThumbnailSize s = MixThumbnailSize(c.w, c.h);
    EXPECT_EQ(s.width, c.tw) << c.w << "x" << c.h;
    EXPECT_EQ(s.height, c.th) << c.w << "x" << c.h;
  }
  const Bitmap small = Coordinates(150, 100);
  Bitmap out;
  FitMixThumbnail(small, 150, 100, false, out);
  EXPECT_EQ(out, small);
}

TEST(MixThumbnail, BaseAndTopSampleDifferentColumns) {
  // Column 179 of a 1000-wide picture: the base samples 994.44 (994 and 995), the top 993.45
  // (993 and 994).
  Bitmap src = Solid(1000, 800, 0, 0, 0);
  for (int32_t y = 0; y < 800; ++y) src.Pixel(995, y)[0] = 100;
  for (int32_t y = 0; y < 800; ++y) src.Pixel(994, y)[1] = 100;
  Bitmap base, top;
  FitMixThumbnail(src, 1000, 800, false, base);
  FitMixThumbnail(src, 1000, 800, true, top);
  ASSERT_EQ(base.Width(), 180);
  ASSERT_EQ(base.Height(), 144);
  EXPECT_EQ(base.Pixel(179, 0)[0], 44);  // 0.44 × 100
  EXPECT_EQ(base.Pixel(179, 0)[1], 56);  // 0.56 × 100
  EXPECT_EQ(top.Pixel(179, 0)[0], 0);    // column 995 is not reached
  EXPECT_EQ(top.Pixel(179, 0)[1], 45);   // 0.45 × 100
}

// The document copies of a catalogue apply: whole, over a target of another size, and none at all
// once the user's Cancel has come.
TEST(CopyUnlessCancelled, WholeCopiesAndACancelledOne) {
  Bitmap big(1500, 1000);  // 4.5 MB: two bands
  for (int32_t y = 0; y < big.Height(); ++y)
    for (int32_t x = 0; x < big.Width(); ++x) {
      uint8_t* p = big.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>(x / 256 + y / 256 * 8);
    }
  for (const Bitmap& from : {big, Bitmap(), Bitmap(1, 1)}) {
    EffectState st;
    Bitmap to(7, 3);
    EXPECT_TRUE(CopyUnlessCancelled(to, from, st)) << from.Width();
    EXPECT_EQ(to, from) << from.Width();
    st.RequestCancel();
    Bitmap untouched(7, 3);
    EXPECT_FALSE(CopyUnlessCancelled(untouched, from, st)) << from.Width();
    EXPECT_EQ(untouched, Bitmap(7, 3)) << from.Width();
  }
}

}  // namespace
}  // namespace kavrin
