/*
 * Builds the small pictures and texts of the colour controls. Bars, ramps, the side strip and the
 * chooser's field and strip are filled pixel by pixel in B, G, R byte order, mostly by mapping a
 * column or row through HlsToRgb. The chooser functions convert both ways between HLS values and
 * field clicks or track positions, and the number-field parser backs EditNumber.
 */
#include "app/color_dialog.h"

#include <cctype>
#include <cstdio>

#include "base/numeric.h"
#include "base/pixel.h"

namespace kavrin {

std::string ColorHexText(int32_t r, int32_t g, int32_t b) {
  // Eight bytes hold the '#', six digits and the closing NUL. Masking each channel to its low byte
  // keeps it to two digits.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<unsigned>(r) & 0xFFu, static_cast<unsigned>(g) & 0xFFu,
                static_cast<unsigned>(b) & 0xFFu);
  return buf;
}

std::string PaintSwatchHint(int32_t r, int32_t g, int32_t b) {
  return "ペイント RGB (" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ")";
}

std::string MaskSwatchHint(int32_t v) { return "マスク (" + std::to_string(v) + ")"; }

bool ParseEditNumber(const std::string& text, int32_t& value) {
  // value is zeroed first, so every failing parse leaves it at 0.
  value = 0;
  // Leading and trailing blanks are cut by moving i and n inward. Each byte is cast to unsigned
  // char because isspace is undefined for negative values other than EOF, and UTF-8 bytes would be
  // negative.
  size_t i = 0, n = text.size();
  while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  while (n > i && std::isspace(static_cast<unsigned char>(text[n - 1]))) --n;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Blank text or a lone sign is not a number.
  if (i == n) return false;
  int64_t v = 0;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // The limit is one past INT32_MAX so that "-2147483648" parses. The positive "2147483648" is
    // then rejected once the sign is applied.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  value = static_cast<int32_t>(v);
  return true;
}

int32_t EditNumber(const std::string& text) {
  int32_t v = 0;
  return ParseEditNumber(text, v) ? v : 0;
}

Bitmap GreyRamp(int32_t height) {
  Bitmap bmp(kBarWidth, height);
  for (int32_t y = 0; y < bmp.Height(); ++y) {
    uint8_t* row = bmp.ScanLine(y);
    for (int32_t x = 0; x < kBarWidth; ++x) {
      const uint8_t v = static_cast<uint8_t>(RampLevel(x));
      row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
    }
  }
  return bmp;
}

Bitmap ChannelBar(int32_t channel, int32_t red, int32_t green, int32_t blue) {
  Bitmap bmp(kBarWidth, 4);
  for (int32_t y = 0; y < 4; ++y) {
    uint8_t* row = bmp.ScanLine(y);
    for (int32_t x = 0; x < kBarWidth; ++x) {
      // The colour is reset for each pixel, and an out-of-range channel counts as red. Channel 1
      // at column 90 gives green 128, written as the middle byte.
      int32_t rgb[3] = {red, green, blue};
      rgb[channel < 0 || channel > 2 ? 0 : channel] = RampLevel(x);
      row[3 * x] = static_cast<uint8_t>(rgb[2]);
      row[3 * x + 1] = static_cast<uint8_t>(rgb[1]);
      row[3 * x + 2] = static_cast<uint8_t>(rgb[0]);
    }
  }
  return bmp;
}

void SideStripColor(int32_t x, int32_t y, int32_t& r, int32_t& g, int32_t& b) {
  if (x > 30) {
    // Columns 31..39 are grey: row 179 gives 255 and row 90 gives 128.
    r = g = b = y * 255 / 179;
    return;
  }
  // The lightness is an integer quotient taken before conversion to double: column 15 gives 50 and
  // column 16 gives 53.
  HlsToRgb(2.0 * y, static_cast<double>(x * 100 / 30), 100.0, r, g, b);
}

Bitmap SideStrip() {
  Bitmap bmp(kSideStripWidth, kSideStripHeight);
  for (int32_t y = 0; y < kSideStripHeight; ++y) {
    uint8_t* row = bmp.ScanLine(y);
    for (int32_t x = 0; x < kSideStripWidth; ++x) {
      int32_t r, g, b;
      SideStripColor(x, y, r, g, b);
      row[3 * x] = static_cast<uint8_t>(b);
      row[3 * x + 1] = static_cast<uint8_t>(g);
      row[3 * x + 2] = static_cast<uint8_t>(r);
    }
  }
  return bmp;
}

namespace {
inline void PutHls(uint8_t* px, double h, double l, double s) {
  int32_t r, g, b;
  HlsToRgb(h, l, s, r, g, b);
  px[0] = static_cast<uint8_t>(b);
  px[1] = static_cast<uint8_t>(g);
  px[2] = static_cast<uint8_t>(r);
}
}  // namespace

Bitmap FactorField(uint8_t factor, const HlsValue& hls) {
  Bitmap bmp(kBarWidth, kFactorFieldHeight);
  for (int32_t y = 0; y < kFactorFieldHeight; ++y) {
    uint8_t* row = bmp.ScanLine(y);
    for (int32_t x = 0; x < kBarWidth; ++x) {
      uint8_t* px = row + 3 * x;
      switch (factor) {
        // In the hue field the row is used directly as the lightness 0..99, and the column gives
        // the saturation x × 100 / 180.
        case cfHue: PutHls(px, hls.Hue, y, x * 100 / 180); break;
        case cfLightness: PutHls(px, 2 * x, hls.Lightness, y); break;
        default: PutHls(px, 2 * x, y, hls.Saturation); break;
      }
    }
  }
  return bmp;
}

Bitmap FactorStrip(uint8_t factor) {
  Bitmap bmp(kBarWidth, kFactorStripHeight);
  for (int32_t x = 0; x < kBarWidth; ++x) {
    // Each column's colour is computed once into px and then copied down all rows.
    uint8_t px[3];
    switch (factor) {
      case cfHue: PutHls(px, 2 * x, 50, 100); break;
      case cfLightness: PutHls(px, 0, x * 100 / 179, 0); break;
      default: PutHls(px, 0, 50, x * 100 / 179); break;
    }
    for (int32_t y = 0; y < kFactorStripHeight; ++y) {
      uint8_t* q = bmp.Pixel(x, y);
      q[0] = px[0];
      q[1] = px[1];
      q[2] = px[2];
    }
  }
  return bmp;
}

HlsValue FactorFieldClick(uint8_t factor, int32_t x, int32_t y, const HlsValue& hls) {
  HlsValue v = hls;
  switch (factor) {
    case cfHue:
      // Clicking the hue field's bottom-right pixel (179, 99) sets both lightness and saturation
      // to 100.
      v.Lightness = y * 100 / 99;
      v.Saturation = x * 100 / 179;
      break;
    case cfLightness:
      v.Hue = x * 360 / 179;
      v.Saturation = y * 100 / 99;
      break;
    default:
      v.Hue = x * 360 / 179;
      v.Lightness = y * 100 / 99;
      break;
  }
  return v;
}

int32_t FactorTrackPosition(uint8_t factor, const HlsValue& hls) {
  int32_t p;
  switch (factor) {
    case cfHue: p = ToInt(hls.Hue); break;
    // Lightness 50 gives 180. Lightness 100 gives 360, which the clamp lowers to 359.
    case cfLightness: p = ToInt(hls.Lightness) * 360 / 100; break;
    default: p = ToInt(hls.Saturation) * 360 / 100; break;
  }
  return ClampInt(p, 0, 359);
}

// This is the inverse of the track scale: 359 gives 100, and 180 gives 50 (18000 / 359,
// truncated).
int32_t FactorComponentFromTrack(uint8_t factor, int32_t p) { return factor == cfHue ? p : p * 100 / 359; }

int32_t FactorFromText(const std::string& text) {
  // Compares only against FactorText for 0..2, so an empty text never matches.
  for (uint8_t f = 0; f < 3; ++f)
    if (text == FactorText(f)) return f;
  return -1;
}

const char* FactorText(uint8_t factor) {
  switch (factor) {
    case cfHue: return "色相";
    case cfLightness: return "明度";
    case cfSaturation: return "彩度";
    default: return "";
  }
}

TColorSlot* ColorSlotFor(ColorState& c, const std::string& key) {
  // The returned pointer points into c and is valid as long as c is.
  if (key == "paintF") return &c.ColorPaintF;
  if (key == "paintB") return &c.ColorPaintB;
  if (key == "new") return &c.ColorNew;
  if (key == "imgExpand") return &c.ColorImgExpand;
  if (key == "imgRoll") return &c.ColorImgRoll;
  if (key == "imgVarietyW") return &c.ColorImgVarietyW;
  if (key == "imgVarietyH") return &c.ColorImgVarietyH;
  if (key == "effEdgeCr") return &c.ColorEffEdgeCr;
  if (key == "effMark") return &c.ColorEffMark;
  if (key == "effModel") return &c.ColorEffModel;
  return nullptr;
}

}  // namespace kavrin
