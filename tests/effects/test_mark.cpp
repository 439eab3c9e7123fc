// Marks and stamps: the key-colour resampling, the five placements, the key and fill kinds, the
// clamping of stamp pixels beyond the image, and the pattern read at the stamp's coordinates.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/pixel.h"
#include "effects/mark.h"
#include "geometry/bilinear.h"
#include "support/filter_test.h"

namespace kavrin {
namespace {

using test::Coords;

Bitmap Solid(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r) {
  Bitmap p;
  p.SetSize(w, h, b, g, r);
  return p;
}
bool Is(const uint8_t* p, uint8_t b, uint8_t g, uint8_t r) { return p[0] == b && p[1] == g && p[2] == r; }

// A 6 × 5 mark: background (0, 255, 0) with a 2 × 2 block of (10, 20, 30) at (2, 1) and a black
// pixel at (4, 3).
Bitmap KeyedMark() {
  Bitmap m = Solid(6, 5, 0, 255, 0);
  for (int32_t y = 1; y < 3; ++y)
    for (int32_t x = 2; x < 4; ++x) {
      uint8_t* p = m.Pixel(x, y);
      p[0] = 10;
      p[1] = 20;
      p[2] = 30;
    }
  uint8_t* k = m.Pixel(4, 3);
  k[0] = k[1] = k[2] = 0;
  return m;
}

void Stamp(Bitmap& image, const Bitmap& stamp, MarkOrigin at, const MarkSettings& s, const Bitmap& mask = Bitmap(),
           const Bitmap& pattern = Bitmap()) {
  NullProgressSink sink;
  StampMark(image, mask, stamp, pattern, at, s, sink);
}

TEST(Mark, Placements) {
  struct Case {
    MarkBase base;
    int32_t left, top;
  };
  const Case cases[] = {{MarkBase::LeftTop, 0, 0},
                        {MarkBase::LeftBottom, 0, 260},
                        {MarkBase::RightTop, 350, 0},
                        {MarkBase::RightBottom, 350, 260},
                        {MarkBase::Centre, 175, 130}};
  for (const Case& c : cases) {
    const MarkOrigin o = MarkPosition(c.base, 400, 300, 50, 40);
    EXPECT_EQ(o.left, c.left) << static_cast<int>(c.base);
    EXPECT_EQ(o.top, c.top) << static_cast<int>(c.base);
  }
  // Larger than the image: negative, truncated toward zero.
  EXPECT_EQ(MarkPosition(MarkBase::Centre, 10, 10, 15, 13).left, -2);
  EXPECT_EQ(MarkPosition(MarkBase::Centre, 10, 10, 15, 13).top, -1);
}

TEST(Mark, KeyColourIsLeftOutAndTheRestReplacesTheImage) {
  const Bitmap mark = KeyedMark();
  const Bitmap image = Coords(20, 10);
  Bitmap out = image;
  MarkSettings s;  // key, Hold, 標準
  Stamp(out, mark, {5, 3}, s);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      const bool in = x >= 5 && x < 11 && y >= 3 && y < 8;
      const uint8_t* m = in ? mark.Pixel(x - 5, y - 3) : nullptr;
      const bool background = !in || Is(m, 0, 255, 0);
      const uint8_t* expect = background ? image.Pixel(x, y) : m;
      ASSERT_TRUE(std::equal(expect, expect + 3, out.Pixel(x, y))) << x << "," << y;
    }
  // The whole rectangle without the key.
  out = image;
  s.key = false;
  Stamp(out, mark, {5, 3}, s);
  EXPECT_TRUE(Is(out.Pixel(5, 3), 0, 255, 0));
  EXPECT_TRUE(Is(out.Pixel(7, 4), 10, 20, 30));
  EXPECT_TRUE(std::equal(image.Pixel(11, 3), image.Pixel(11, 3) + 3, out.Pixel(11, 3)));
}

TEST(Mark, ColourFillOfABlackMarkOnWhite) {
  Bitmap mark = Solid(3, 2, 255, 255, 255);
  uint8_t* b = mark.Pixel(1, 1);
  b[0] = b[1] = b[2] = 0;
  MarkSettings s;
  s.kind = MarkFillKind::Colour;
  s.fill.color[0] = 9;
  s.fill.color[1] = 99;
  s.fill.color[2] = 199;
  for (bool key : {true, false}) {
    s.key = key;
    const Bitmap image = Coords(4, 3);
    Bitmap out = image;
    Stamp(out, mark, {0, 0}, s);
    Bitmap expect = image;
    uint8_t* e = expect.Pixel(1, 1);
    e[0] = 199;
    e[1] = 99;
    e[2] = 9;
    EXPECT_EQ(out, expect) << key;  // white pixels: left out, or strength 0
  }
}

TEST(Mark, MaskAndTransparency) {
  const Bitmap mark = Solid(3, 1, 50, 60, 70);
  Bitmap mask = Solid(3, 1, 255, 0, 0);
  mask.Pixel(1, 0)[0] = 0;
  mask.Pixel(2, 0)[0] = 128;
  MarkSettings s;
  s.key = false;
  s.fill.use_mask = true;
  Bitmap out = Solid(3, 1, 200, 200, 200);
  Stamp(out, mark, {0, 0}, s, mask);
  EXPECT_TRUE(Is(out.Pixel(0, 0), 200, 200, 200));  // level 255 keeps its colour
  EXPECT_TRUE(Is(out.Pixel(1, 0), 50, 60, 70));     // level 0 takes the mark
  // level 128: T = 50, (50 × 200 + 50 × 50) / 100 = 125
  EXPECT_EQ(out.Pixel(2, 0)[0], 125);
  for (int32_t mode = 0; mode < BlendModeCount; ++mode) {
    MarkSettings t;
    t.key = false;
    t.fill.mode = mode;
    t.fill.trans = 100;
    const Bitmap image = Coords(5, 4);
    Bitmap o = image;
    Stamp(o, Coords(5, 4), {0, 0}, t);
    EXPECT_EQ(o, image) << mode;
  }
}

TEST(Mark, PixelsBeyondTheEdgeBlendOntoIt) {
  // Right-top with offset X = 10: the rightmost 10 columns land on the image's last column, each
  // blended again over what the previous one left.
  MarkSettings s;
  s.key = false;
  Bitmap mark(30, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 30; ++x) {
      uint8_t* p = mark.Pixel(x, y);
      p[0] = static_cast<uint8_t>(100 + x);
      p[1] = p[2] = 0;
    }
  const Bitmap image = Solid(50, 4, 1, 1, 1);
  Bitmap out = image;
  MarkOrigin at = MarkPosition(MarkBase::RightTop, 50, 4, 30, 2);
  at.left += 10;
  Stamp(out, mark, at, s);
  EXPECT_EQ(out.Pixel(30, 0)[0], 100);
  EXPECT_EQ(out.Pixel(48, 0)[0], 118);
  EXPECT_EQ(out.Pixel(49, 0)[0], 129);  // the last stamp column wins in 標準
  EXPECT_EQ(out.Pixel(29, 0)[0], 1);
  // In 50 % transparency each landing mixes again: x = 19..29 over 1.
  s.fill.trans = 50;
  Bitmap half = image;
  Stamp(half, mark, at, s);
  int32_t v = 1;
  for (int32_t x = 19; x < 30; ++x) v = (v * 50 + 50 * (100 + x)) / 100;
  EXPECT_EQ(half.Pixel(49, 0)[0], v);
  // Far outside on every side: only the edge pixels are written, nothing past them.
  Bitmap small = Solid(2, 2, 5, 5, 5);
  Stamp(small, Solid(3, 3, 7, 7, 7), {-20, 30}, s);
  EXPECT_EQ(small.Pixel(0, 1)[0], 6);  // nine landings of 7 at 50 %: 5 -> 6 -> 6 ...
  EXPECT_EQ(small.Pixel(1, 0)[0], 5);
}

TEST(Mark, PatternReadAtTheStampsOwnCoordinatesRepeated) {
  MarkSettings s;
  s.key = false;
  s.kind = MarkFillKind::Pattern;
  const Bitmap pattern = Coords(4, 3);
  Bitmap out = Solid(10, 8, 200, 200, 200);
  Stamp(out, Solid(6, 5, 0, 0, 0), {3, 2}, s, Bitmap(), pattern);
  EXPECT_TRUE(Is(out.Pixel(3, 2), 0, 0, 7));   // stamp (0, 0) -> pattern (0, 0)
  EXPECT_TRUE(Is(out.Pixel(8, 6), 1, 1, 7));   // stamp (5, 4) -> pattern (1, 1)
  s.fill.turn = true;
  Stamp(out, Solid(6, 5, 0, 0, 0), {3, 2}, s, Bitmap(), pattern);
  EXPECT_TRUE(Is(out.Pixel(4, 2), 254, 255, 248));
}

TEST(Mark, KeyResamplingKeepsTheBackgroundExact) {
  const Bitmap mark = KeyedMark();
  NullProgressSink sink;
  const Bitmap big = ResampleMark(mark, 24, 20, true, &sink);
  const Bitmap plain = ResampleBilinear(mark, 24, 20);
  int32_t key = 0, bleeding = 0;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 24; ++x) {
      const uint8_t* p = big.Pixel(x, y);
      const uint8_t* q = plain.Pixel(x, y);
      const uint8_t* src = mark.Pixel(x / 4, y / 4);
      if (Is(src, 0, 255, 0)) {
        ASSERT_TRUE(Is(p, 0, 255, 0)) << x << "," << y;  // the background stays the key
        ++key;
      } else if (!std::equal(p, p + 3, q)) {
        ++bleeding;
        // The key's green does not bleed into the mark: green stays at the mark's own values.
        EXPECT_LE(p[1], 20) << x << "," << y;
      }
    }
  EXPECT_GT(key, 300);
  EXPECT_GT(bleeding, 0);  // plain bilinear does bleed
  // The block's own inside pixels are the bilinear ones.
  EXPECT_TRUE(Is(big.Pixel(8, 4), 10, 20, 30));
  // Without the key: plain bilinear.
  EXPECT_EQ(ResampleMark(mark, 24, 20, false, &sink), plain);
  EXPECT_TRUE(ResampleMark(Bitmap(), 4, 4, true, &sink).Empty());
  EXPECT_TRUE(ResampleMark(mark, 0, 4, true, &sink).Empty());
}

TEST(Mark, KeyReplacementIsPerChannel) {
  // K = (0, 255, 0) at (0, 0); p00 = (40, 100, 40) and its neighbour (90, 255, 90), which shares
  // only the key's green: that channel alone is replaced by p00's.
  Bitmap k = Solid(3, 1, 0, 255, 0);
  const uint8_t a[3] = {40, 100, 40}, b[3] = {90, 255, 90};
  std::copy(a, a + 3, k.Pixel(1, 0));
  std::copy(b, b + 3, k.Pixel(2, 0));
  NullProgressSink sink;
  const Bitmap out = ResampleMark(k, 6, 1, true, &sink);
  // x = 3 samples at 1.5: p00 = (40, 100, 40), p10 = (90, 255 -> 100, 90).
  EXPECT_TRUE(Is(out.Pixel(3, 0), 65, 100, 65));
  EXPECT_TRUE(Is(out.Pixel(0, 0), 0, 255, 0));
}

TEST(Mark, PreviewStampSize) {
  // 100 × 70 mark on a 1000 × 700 document, thumbnail 180 × 126: 18 × 12.
  EXPECT_EQ(PreviewLength(180, 100, 1000), 18);
  EXPECT_EQ(PreviewLength(126, 70, 700), 12);
}

TEST(Mark, EmptyPicturesChangeNothing) {
  const Bitmap image = Coords(3, 3);
  Bitmap out = image;
  Stamp(out, Bitmap(), {0, 0}, MarkSettings{});
  EXPECT_EQ(out, image);
  Bitmap none;
  Stamp(none, Coords(2, 2), {0, 0}, MarkSettings{});
  EXPECT_TRUE(none.Empty());
}

}  // namespace
}  // namespace kavrin
