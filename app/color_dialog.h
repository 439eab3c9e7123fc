// The arithmetic of the colour dialogs and the colour controls of the main window: the colour
// chooser's factor field and strip, the channel and grey bars, the side bar's colour strip, the
// texts of the swatches and the number fields. No window code here.
#pragma once

#include <cstdint>
#include <string>

#include "base/bitmap.h"
#include "app/main_state.h"

namespace kavrin {

// ---------------------------------------------------------------------------------------------
// Texts

// "#" and the three channels as two upper-case hexadecimal digits each: (255, 128, 0) → "#FF8000".
// Channels are taken modulo 256 (the low byte), as a colour value holds them.
std::string ColorHexText(int32_t r, int32_t g, int32_t b);
// The grey text: "#808080" for 128.
inline std::string GreyHexText(int32_t g) { return ColorHexText(g, g, g); }
// Hint of a paint swatch: "ペイント RGB (r, g, b)".
std::string PaintSwatchHint(int32_t r, int32_t g, int32_t b);
inline std::string PaintSwatchHint(const TColorSlot& c) { return PaintSwatchHint(c.R, c.G, c.B); }
// Hint of a mask swatch: "マスク (v)".
std::string MaskSwatchHint(int32_t v);

// The number a number field holds: an optional sign and decimal digits, blanks around allowed;
// anything else (also a number beyond the 32-bit range) is 0.
int32_t EditNumber(const std::string& text);
// The same, telling whether the text is a number at all.
bool ParseEditNumber(const std::string& text, int32_t& value);

// ---------------------------------------------------------------------------------------------
// Bars and ramps (180 pixels wide)

inline constexpr int32_t kBarWidth = 180;
// Level of column x of a 180-wide ramp: x × 255 / 179 (0, 128 at 90, 255 at 179).
inline int32_t RampLevel(int32_t x) { return x * 255 / 179; }
// A grey ramp 180 × height: column x has grey RampLevel(x).
Bitmap GreyRamp(int32_t height);
// A channel bar 180 × 4 for channel 0 (red), 1 (green) or 2 (blue): in column x the channel is
// RampLevel(x), the other two are the colour's own.
Bitmap ChannelBar(int32_t channel, int32_t red, int32_t green, int32_t blue);

// ---------------------------------------------------------------------------------------------
// The side bar's colour strip (40 × 180)

inline constexpr int32_t kSideStripWidth = 40;
inline constexpr int32_t kSideStripHeight = 180;
// Colour at (x, y) of the strip: for x > 30 the grey y × 255 / 179; else HlsToRgb(hue 2y,
// lightness x × 100 / 30 (integer), saturation 100).
void SideStripColor(int32_t x, int32_t y, int32_t& r, int32_t& g, int32_t& b);
// The whole strip, painted by the same mapping.
Bitmap SideStrip();

// ---------------------------------------------------------------------------------------------
// The colour chooser

enum TColorFactor : uint8_t { cfHue = 0, cfLightness = 1, cfSaturation = 2 };

struct HlsValue {
  double Hue = 0.0;         // 0..360
  double Lightness = 0.0;   // 0..100
  double Saturation = 0.0;  // 0..100
};

inline constexpr int32_t kFactorFieldHeight = 100;
inline constexpr int32_t kFactorStripHeight = 12;
// The factor field (180 × 100) for the factor: row y counted from the top.
//   hue:        (Hue, y, x × 100 / 180)
//   lightness:  (2x, Lightness, y)
//   saturation: (2x, y, Saturation)
Bitmap FactorField(uint8_t factor, const HlsValue& hls);
// The factor strip (180 × 12): column x shows (2x, 50, 100), (0, x × 100 / 179, 0) or
// (0, 50, x × 100 / 179) by the factor.
Bitmap FactorStrip(uint8_t factor);
// A click in the field at (x, y): the two components the field spans are set from the click
// (integer quotients), the factor's own component is kept.
HlsValue FactorFieldClick(uint8_t factor, int32_t x, int32_t y, const HlsValue& hls);
// The factor track bar's position for the colour: the truncated hue, or the truncated lightness or
// saturation × 360 / 100; at most 359.
int32_t FactorTrackPosition(uint8_t factor, const HlsValue& hls);
// The track position a click on the strip at column x gives: 2x, 359 for the last column.
inline int32_t FactorStripPosition(int32_t x) { return x == kBarWidth - 1 ? 359 : 2 * x; }
// The factor's component for track position p: the hue p, or p × 100 / 359 (integer).
int32_t FactorComponentFromTrack(uint8_t factor, int32_t p);
// The factor named by the list text "色相", "明度", "彩度"; -1 when it names none.
int32_t FactorFromText(const std::string& text);
const char* FactorText(uint8_t factor);

// The colour slot the colour chooser edits for a key ("paintF", "paintB", "new", "imgExpand",
// "imgRoll", "imgVarietyW", "imgVarietyH", "effEdgeCr", "effMark", "effModel"); nullptr for any
// other key. Keys compare exactly.
TColorSlot* ColorSlotFor(ColorState& c, const std::string& key);

}  // namespace kavrin
