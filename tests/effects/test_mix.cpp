// The filter mix: percentage and texture proportions, the mask blend over the document.
#include <gtest/gtest.h>

#include "base/pixel.h"
#include "effects/mix.h"
#include "support/filter_test.h"

namespace kavrin {
namespace {

using test::Coords;
using test::RecordingSink;

Bitmap Solid(int32_t w, int32_t h, uint8_t v) {
  Bitmap b;
  b.SetSize(w, h, v, v, v);
  return b;
}

Bitmap Mix(const Bitmap& base, const Bitmap& top, const Bitmap* pattern, const Bitmap& doc, const Bitmap& mask,
           const MixSettings& s) {
  NullProgressSink sink;
  return MixPictures(base, top, pattern, doc, mask, s, sink);
}

TEST(Mix, PercentageIsTheTopPicturesShare) {
  struct Case {
    int32_t percent;
    uint8_t expect;
  };
  // Top 200, base 101: (P × 200 + (100 − P) × 101) / 100.
  const Case cases[] = {{50, 150}, {0, 101}, {100, 200}, {33, 133}, {-20, 101}, {250, 200}};
  const Bitmap doc = Solid(3, 2, 9);
  for (const Case& c : cases) {
    MixSettings s;
    s.percent = c.percent;
    const Bitmap out = Mix(Solid(3, 2, 101), Solid(3, 2, 200), nullptr, doc, Bitmap(), s);
    EXPECT_EQ(out.Pixel(2, 1)[0], c.expect) << c.percent;
    EXPECT_EQ(out.Pixel(0, 0)[2], c.expect) << c.percent;
  }
}

TEST(Mix, BothPicturesUnchangedGiveTheDocument) {
  const Bitmap doc = Coords(37, 11);
  for (int32_t p : {0, 1, 37, 99, 100}) {
    MixSettings s;
    s.percent = p;
    EXPECT_EQ(Mix(doc, doc, nullptr, doc, Bitmap(), s), doc) << p;
  }
}

TEST(Mix, TextureProportions) {
  struct Case {
    uint8_t b, g, r;
    bool gray;
    int32_t channel;
    bool turn;
    int32_t t;
  };
  const Case cases[] = {
      {255, 255, 255, true, 0, false, 100},  // white: the top picture
      {0, 0, 0, true, 0, false, 0},          // black: the base picture
      {128, 128, 128, true, 0, false, 50},   // (128 × 10000) / 25500
      {0, 0, 255, true, 0, false, 29},       // red alone weighs 2990
      {0, 0, 128, false, 0, false, 50},      // red 12800 / 255
      {0, 0, 128, false, 0, true, 50},
      {0, 0, 255, false, 0, true, 0},
      {200, 0, 255, false, 2, false, 78},    // blue
      {0, 51, 255, false, 1, false, 20},     // green
  };
  for (const Case& c : cases) {
    const uint8_t px[3] = {c.b, c.g, c.r};
    EXPECT_EQ(TextureProportion(px, c.gray, c.channel, c.turn), c.t) << int(c.b) << "," << int(c.g) << "," << int(c.r);
  }
  // Through a run: the three pixels of a pattern choose top, base and their middle.
  Bitmap pattern(3, 1);
  pattern.Pixel(0, 0)[0] = pattern.Pixel(0, 0)[1] = pattern.Pixel(0, 0)[2] = 255;
  pattern.Pixel(2, 0)[0] = pattern.Pixel(2, 0)[1] = pattern.Pixel(2, 0)[2] = 128;
  MixSettings s;
  s.texture = true;
  const Bitmap out = Mix(Solid(3, 1, 100), Solid(3, 1, 200), &pattern, Solid(3, 1, 0), Bitmap(), s);
  EXPECT_EQ(out.Pixel(0, 0)[1], 200);
  EXPECT_EQ(out.Pixel(1, 0)[1], 100);
  EXPECT_EQ(out.Pixel(2, 0)[1], 150);
  // A pattern of another size is repeated; none counts as white (the top picture).
  Bitmap big = Mix(Solid(6, 2, 100), Solid(6, 2, 200), &pattern, Solid(6, 2, 0), Bitmap(), s);
  EXPECT_EQ(big.Pixel(3, 1)[0], 200);
  EXPECT_EQ(big.Pixel(4, 1)[0], 100);
  EXPECT_EQ(Mix(Solid(2, 2, 100), Solid(2, 2, 200), nullptr, Solid(2, 2, 0), Bitmap(), s).Pixel(1, 1)[2], 200);
}

TEST(Mix, MaskLevelsBlendTheMixOverTheDocument) {
  // Four pixels of mask level 255, 0, 128, 200 over a document of 10 and a mix of 210.
  Bitmap mask(4, 1);
  const uint8_t levels[4] = {255, 0, 128, 200};
  for (int x = 0; x < 4; ++x) mask.Pixel(x, 0)[0] = levels[x];
  MixSettings s;
  s.percent = 100;
  s.use_mask = true;
  const Bitmap doc = Solid(4, 1, 10);
  const Bitmap out = Mix(Solid(4, 1, 50), Solid(4, 1, 210), nullptr, doc, mask, s);
  EXPECT_EQ(out.Pixel(0, 0)[0], 10);   // 255: the document
  EXPECT_EQ(out.Pixel(1, 0)[0], 210);  // 0: the mix
  EXPECT_EQ(out.Pixel(2, 0)[0], 110);  // T = 50: (50 × 10 + 50 × 210) / 100
  EXPECT_EQ(out.Pixel(3, 0)[0], 54);   // T = 78: (78 × 10 + 22 × 210) / 100
  // No mask use: every pixel takes the mix.
  s.use_mask = false;
  EXPECT_EQ(Mix(Solid(4, 1, 50), Solid(4, 1, 210), nullptr, doc, mask, s).Pixel(0, 0)[0], 210);
}

TEST(Mix, OtherModesGoThroughBlendPixel) {
  MixSettings s;
  s.mode = bmScreen;
  s.percent = 30;
  Bitmap base = Coords(5, 3), top = Solid(5, 3, 90);
  const Bitmap out = Mix(base, top, nullptr, Solid(5, 3, 0), Bitmap(), s);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      int32_t r = 90, g = 90, b = 90;
      const uint8_t* p = base.Pixel(x, y);
      BlendPixel(bmScreen, 30, p[2], p[1], p[0], r, g, b);
      EXPECT_EQ(out.Pixel(x, y)[0], b);
      EXPECT_EQ(out.Pixel(x, y)[1], g);
      EXPECT_EQ(out.Pixel(x, y)[2], r);
    }
}

TEST(Mix, PicturesOfAnotherSizeAreBroughtToTheDocument) {
  // The base came back 2 × 1 from a filter that shrinks, the top 6 × 4: the result has the
  // document's size; where the base has no pixel the document stands in for it.
  MixSettings s;
  s.percent = 0;  // the base alone
  const Bitmap doc = Coords(4, 3);
  const Bitmap out = Mix(Solid(2, 1, 250), Solid(6, 4, 0), nullptr, doc, Bitmap(), s);
  ASSERT_EQ(out.Width(), 4);
  ASSERT_EQ(out.Height(), 3);
  EXPECT_EQ(out.Pixel(1, 0)[0], 250);
  EXPECT_EQ(out.Pixel(2, 0)[0], 2);
  EXPECT_EQ(out.Pixel(0, 2)[1], 2);
  s.percent = 100;
  EXPECT_EQ(Mix(Solid(2, 1, 250), Solid(6, 4, 0), nullptr, doc, Bitmap(), s), Solid(4, 3, 0));
  // A mask smaller than the document counts as no mask where it has no pixel.
  s.use_mask = true;
  EXPECT_EQ(Mix(doc, Solid(4, 3, 0), nullptr, doc, Solid(1, 1, 255), s).Pixel(3, 2)[0], 0);
  EXPECT_TRUE(Mix(doc, doc, nullptr, Bitmap(), Bitmap(), s).Empty());
  // A picture with rows but no columns (a thumbnail of a tall, narrow document) has nothing to
  // bring: the document stands in for all of it.
  s.use_mask = false;
  s.percent = 0;
  EXPECT_EQ(Mix(Bitmap(0, 3), Bitmap(0, 3), nullptr, doc, Bitmap(), s), doc);
}

TEST(Mix, ReportsEveryRow) {
  RecordingSink sink;
  MixSettings s;
  MixPictures(Solid(2, 3, 0), Solid(2, 3, 0), nullptr, Solid(2, 3, 0), Bitmap(), s, sink);
  const std::vector<std::pair<int32_t, int32_t>> rows = {{3, 0}, {3, 1}, {3, 2}};
  EXPECT_EQ(sink.reports, rows);
  EXPECT_EQ(sink.pumps, 3);
}

}  // namespace
}  // namespace kavrin
