/*
 * Checks the colour dialog's helpers without a window: the side strip's click mapping against its
 * painted bitmap, hex and hint texts, number-field parsing, grey ramps and channel bars, the HLS
 * factor fields, strips and track positions, and the lookup of colour slots by key. Bitmaps hold
 * their bytes as blue, green, red, and the helpers below turn them back into an Rgb, so whole
 * colours can be compared with EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include "app/color_dialog.h"
#include "base/pixel.h"

using namespace kavrin;

namespace {
struct Rgb {
  int32_t r, g, b;
  bool operator==(const Rgb&) const = default;
};
Rgb Strip(int32_t x, int32_t y) {
  Rgb c{};
  SideStripColor(x, y, c.r, c.g, c.b);
  return c;
}
// Pixel bytes run blue, green, red, so they are reordered here into red, green, blue.
Rgb At(const Bitmap& bmp, int32_t x, int32_t y) {
  const uint8_t* p = bmp.Pixel(x, y);
  return {p[2], p[1], p[0]};
}
// Goes through the program's own HlsToRgb, so expected colours follow the same rounding as the
// dialog's bitmaps.
Rgb FromHls(const HlsValue& v) {
  Rgb c{};
  HlsToRgb(v.Hue, v.Lightness, v.Saturation, c.r, c.g, c.b);
  return c;
}
}  // namespace

// Columns 0 to 30 run from black through the pure hue at 15 to white at 30, and the row sets the
// hue, so row 60 is hue 120, green. From column 31 a grey ramp runs from black at the top to white
// at the bottom, 128 at row 90.
TEST(DialogColors, SideStripClickPoints) {
  EXPECT_EQ(Strip(30, 0), (Rgb{255, 255, 255}));  // lightness 100
  EXPECT_EQ(Strip(15, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(Strip(35, 179), (Rgb{255, 255, 255}));
  EXPECT_EQ(Strip(35, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(Strip(31, 90), (Rgb{128, 128, 128}));  // the grey ramp starts right after column 30
  for (int32_t y : {0, 45, 179}) EXPECT_EQ(Strip(0, y), (Rgb{0, 0, 0})) << y;
  EXPECT_EQ(Strip(15, 60), (Rgb{0, 255, 0}));  // hue 120
  // The painted strip and the click mapping agree everywhere.
  const Bitmap strip = SideStrip();
  ASSERT_EQ(strip.Width(), 40);
  ASSERT_EQ(strip.Height(), 180);
  // Every seventh row of the painted 40 × 180 strip is compared, column by column, with the click
  // mapping.
  for (int32_t y = 0; y < 180; y += 7)
    for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(At(strip, x, y), Strip(x, y)) << x << "," << y;
}

TEST(DialogColors, Texts) {
  EXPECT_EQ(ColorHexText(255, 128, 0), "#FF8000");
  EXPECT_EQ(ColorHexText(10, 171, 255), "#0AABFF");
  EXPECT_EQ(GreyHexText(0), "#000000");
  EXPECT_EQ(GreyHexText(128), "#808080");
  EXPECT_EQ(GreyHexText(255), "#FFFFFF");
  EXPECT_EQ(PaintSwatchHint(TColorSlot{0, 0, 0}), "ペイント RGB (0, 0, 0)");
  EXPECT_EQ(PaintSwatchHint(255, 128, 7), "ペイント RGB (255, 128, 7)");
  EXPECT_EQ(MaskSwatchHint(200), "マスク (200)");
}

// An optional sign and surrounding spaces are accepted. Any other character, a bare sign, a value
// outside the 32-bit range or a full-width digit gives 0, while −2147483648 itself is kept.
TEST(DialogColors, NumberFieldText) {
  const std::pair<const char*, int32_t> cases[] = {
      {"300", 300}, {"x", 0},   {"", 0},    {"-5", -5},          {"+7", 7},           {" 12 ", 12},
      {"1x", 0},    {"-", 0},   {"0", 0},   {"2147483647", 2147483647}, {"2147483648", 0}, {"99999999999", 0},
      {"-2147483648", -2147483647 - 1}, {"1 2", 0}, {"１", 0}};
  for (const auto& [text, want] : cases) EXPECT_EQ(EditNumber(text), want) << '"' << text << '"';
}

// The ramp is 180 wide and as tall as asked, with 128 at column 90. ChannelBar sweeps the chosen
// channel (0 red, 2 blue) from 0 to 255 across 180 columns, four rows high, and holds the other
// two channels at the values given for them.
TEST(DialogColors, RampsAndChannelBars) {
  const Bitmap ramp = GreyRamp(12);
  ASSERT_EQ(ramp.Width(), 180);
  ASSERT_EQ(ramp.Height(), 12);
  EXPECT_EQ(At(ramp, 0, 11), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(ramp, 90, 5), (Rgb{128, 128, 128}));
  EXPECT_EQ(At(ramp, 179, 0), (Rgb{255, 255, 255}));
  const Bitmap red = ChannelBar(0, 9, 128, 200);
  const Bitmap blue = ChannelBar(2, 9, 128, 200);
  ASSERT_EQ(red.Height(), 4);
  EXPECT_EQ(At(red, 0, 0), (Rgb{0, 128, 200}));
  EXPECT_EQ(At(red, 179, 3), (Rgb{255, 128, 200}));
  EXPECT_EQ(At(blue, 90, 1), (Rgb{9, 128, 128}));
}

// With the lightness factor a click keeps the lightness and maps x to hue and y to saturation. The
// hue factor keeps the hue and maps y to lightness and x to saturation.
TEST(DialogColors, FactorFieldClicks) {
  // Lightness factor at lightness 50: the bottom-right corner is hue 360, saturation 100 = red.
  HlsValue v = FactorFieldClick(cfLightness, 179, 99, HlsValue{10, 50, 0});
  EXPECT_EQ(v.Hue, 360);
  EXPECT_EQ(v.Lightness, 50);
  EXPECT_EQ(v.Saturation, 100);
  EXPECT_EQ(FromHls(v), (Rgb{255, 0, 0}));
  // Hue factor: the top row is lightness 0 = black whatever the column; the hue is kept.
  for (int32_t x : {0, 90, 179}) {
    v = FactorFieldClick(cfHue, x, 0, HlsValue{240, 50, 100});
    EXPECT_EQ(v.Hue, 240);
    EXPECT_EQ(FromHls(v), (Rgb{0, 0, 0})) << x;
  }
  v = FactorFieldClick(cfHue, 90, 50, HlsValue{240, 0, 0});
  EXPECT_EQ(v.Lightness, 50);    // 50 × 100 / 99
  EXPECT_EQ(v.Saturation, 50);   // 90 × 100 / 179
  v = FactorFieldClick(cfSaturation, 60, 98, HlsValue{0, 0, 33});
  EXPECT_EQ(v.Hue, 120);        // 60 × 360 / 179
  EXPECT_EQ(v.Lightness, 98);   // 98 × 100 / 99
  EXPECT_EQ(v.Saturation, 33);
}

// Each field is 180 × 100. In the hue field the row sets the lightness and the column the
// saturation, so row 0 is black in every column, and column 0 at row 50 has saturation 0 and gives
// grey 127, not 128.
TEST(DialogColors, FactorViews) {
  const Bitmap hue = FactorField(cfHue, HlsValue{0, 50, 100});
  ASSERT_EQ(hue.Width(), 180);
  ASSERT_EQ(hue.Height(), 100);
  for (int32_t x : {0, 100, 179}) EXPECT_EQ(At(hue, x, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(hue, 179, 50), FromHls({0, 50, 99}));  // saturation 179 × 100 / 180
  EXPECT_EQ(At(hue, 0, 50), (Rgb{127, 127, 127}));
  const Bitmap light = FactorField(cfLightness, HlsValue{0, 50, 0});
  EXPECT_EQ(At(light, 60, 99), FromHls({120, 50, 99}));
  const Bitmap sat = FactorField(cfSaturation, HlsValue{0, 0, 100});
  EXPECT_EQ(At(sat, 0, 50), FromHls({0, 50, 100}));
  EXPECT_EQ(At(FactorStrip(cfHue), 60, 11), (Rgb{0, 255, 0}));
  EXPECT_EQ(At(FactorStrip(cfLightness), 179, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(FactorStrip(cfSaturation), 0, 0), FromHls({0, 50, 0}));
}

// The hue track ends at 359, so hue 360 lands there too. Going back, position 359 is the full 100
// for lightness and position 180 is 50 for saturation. FactorFromText gives −1 for a name that is
// no factor.
TEST(DialogColors, FactorTrack) {
  EXPECT_EQ(FactorStripPosition(179), 359);
  EXPECT_EQ(FactorStripPosition(178), 356);
  EXPECT_EQ(FactorStripPosition(0), 0);
  EXPECT_EQ(FactorTrackPosition(cfHue, HlsValue{359.9, 0, 0}), 359);
  EXPECT_EQ(FactorTrackPosition(cfHue, HlsValue{360, 0, 0}), 359);  // the track bar stops at 359
  EXPECT_EQ(FactorTrackPosition(cfLightness, HlsValue{0, 50.9, 0}), 180);
  EXPECT_EQ(FactorTrackPosition(cfSaturation, HlsValue{0, 0, 100}), 359);
  EXPECT_EQ(FactorTrackPosition(cfSaturation, HlsValue{0, 0, 33.3}), 118);
  EXPECT_EQ(FactorComponentFromTrack(cfHue, 200), 200);
  EXPECT_EQ(FactorComponentFromTrack(cfLightness, 359), 100);
  EXPECT_EQ(FactorComponentFromTrack(cfSaturation, 180), 50);
  EXPECT_EQ(FactorFromText("明度"), cfLightness);
  EXPECT_EQ(FactorFromText("彩度"), cfSaturation);
  EXPECT_EQ(FactorFromText("赤"), -1);
}

// Keys match exactly: a different case, a key with no slot such as maskF, or an empty key gives a
// null pointer.
TEST(DialogColors, SlotKeysCompareExactly) {
  MainState m;
  EXPECT_EQ(ColorSlotFor(m, "paintF"), &m.ColorPaintF);
  EXPECT_EQ(ColorSlotFor(m, "paintB"), &m.ColorPaintB);
  EXPECT_EQ(ColorSlotFor(m, "new"), &m.ColorNew);
  EXPECT_EQ(ColorSlotFor(m, "imgVarietyH"), &m.ColorImgVarietyH);
  EXPECT_EQ(ColorSlotFor(m, "effModel"), &m.ColorEffModel);
  EXPECT_EQ(ColorSlotFor(m, "PaintF"), nullptr);
  EXPECT_EQ(ColorSlotFor(m, "maskF"), nullptr);
  EXPECT_EQ(ColorSlotFor(m, ""), nullptr);
}
