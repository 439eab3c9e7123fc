// The rows of the engine table (test_engine_table.cpp): one row per engine and variant, the
// settings it runs with and how it runs on a picture. The rows live in three files by floor:
// rows_tools.cpp (painting and mask tools, mask operations), rows_geometry.cpp (geometry, the
// floating selection, colour correction) and rows_effects.cpp (the effect dialogs' engines).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/pixel.h"

namespace kavrin::engines {

// ---- Inputs ---------------------------------------------------------------------------------------

inline Bitmap Filled(int32_t w, int32_t h, uint8_t v) {
  Bitmap b;
  b.SetSize(w, h, v, v, v);
  return b;
}

// The "mask128" mask: a disc selected at level 128, the rest not selected (255).
inline Bitmap Mask128(int32_t w, int32_t h) {
  Bitmap m = Filled(w, h, 255);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int32_t dx = 2 * x - w, dy = 2 * y - h;
      if (dx * dx * h * h + dy * dy * w * w < (w * h) * (w * h) * 3 / 4) std::fill(m.Pixel(x, y), m.Pixel(x, y) + 3, uint8_t{128});
    }
  return m;
}

// A grey mask of every level: the picture's GrayLevel (the mask operations' own input).
inline Bitmap GreyMask(const Bitmap& pic) {
  Bitmap m(pic.Width(), pic.Height());
  for (int32_t y = 0; y < pic.Height(); ++y)
    for (int32_t x = 0; x < pic.Width(); ++x) {
      const uint8_t* p = pic.Pixel(x, y);
      std::fill(m.Pixel(x, y), m.Pixel(x, y) + 3, static_cast<uint8_t>(GrayLevel(p[2], p[1], p[0])));
    }
  return m;
}

// Resource pictures of the overlay dialogs, generated: a texture, a frame dark along its edges, a
// mark on a white key colour and a shape dark inside an ellipse with a hole.
inline Bitmap Texture() {
  Bitmap t(23, 19);
  for (int32_t y = 0; y < 19; ++y)
    for (int32_t x = 0; x < 23; ++x) {
      uint8_t* p = t.Pixel(x, y);
      p[0] = static_cast<uint8_t>(60 + (x * 9 + y * 4) % 150);
      p[1] = static_cast<uint8_t>(90 + ((x ^ y) * 11) % 140);
      p[2] = static_cast<uint8_t>(40 + (x * y * 3) % 200);
    }
  return t;
}

inline Bitmap FramePicture() {
  Bitmap f(41, 29);
  for (int32_t y = 0; y < 29; ++y)
    for (int32_t x = 0; x < 41; ++x) {
      const int32_t edge = std::min({x, y, 40 - x, 28 - y});
      uint8_t* p = f.Pixel(x, y);
      const uint8_t v = static_cast<uint8_t>(edge < 6 ? edge * 30 + (x % 7) * 4 : 255);
      p[0] = v;
      p[1] = static_cast<uint8_t>(edge < 6 ? v / 2 : 255);
      p[2] = v;
    }
  return f;
}

inline Bitmap MarkPicture() {
  Bitmap k = Filled(21, 17, 255);
  for (int32_t y = 2; y < 15; ++y)
    for (int32_t x = 3; x < 19; ++x)
      if ((x - 11) * (x - 11) + (y - 8) * (y - 8) * 2 < 50) {
        uint8_t* p = k.Pixel(x, y);
        p[0] = static_cast<uint8_t>(x * 12);
        p[1] = static_cast<uint8_t>(200 - y * 10);
        p[2] = 30;
      }
  return k;
}

inline Bitmap ShapePicture() {
  Bitmap s = Filled(30, 24, 255);
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 30; ++x) {
      const int32_t dx = x - 15, dy = y - 12;
      const int32_t r = dx * dx * 4 + dy * dy * 6;
      if (r < 900 && r > 120) std::fill(s.Pixel(x, y), s.Pixel(x, y) + 3, static_cast<uint8_t>(x * 3));
    }
  return s;
}

// One run of an engine: which moved setting (0 = its defaults), the mask and the blend mode 31.
struct Setting {
  std::string name;
  int moved = 0;
  bool mask = false;
  bool dot = false;
  bool imageAndMask = false;  // painting tools: ptImageAndMask
};

struct Outcome {
  Bitmap image;
  Bitmap mask;  // empty: the engine makes no mask
};

struct EngineRow {
  std::string name;               // engine/variant
  std::vector<std::string> moves;  // the moved settings' names, in order (moved = 1, 2, ...)
  bool takesMask = true;          // gets the "mask128" run
  bool blends = false;            // gets the "dot31" run
  std::function<Outcome(const Bitmap& picture, const Setting& s)> run;
  bool paints = false;            // a painting tool: gets the "image+mask" run
};

inline std::vector<Setting> SettingsOf(const EngineRow& r) {
  std::vector<Setting> out{{"default"}};
  for (size_t i = 0; i < r.moves.size(); ++i) out.push_back({r.moves[i], static_cast<int>(i) + 1});
  if (r.takesMask) out.push_back({"mask128", 0, true});
  if (r.blends) out.push_back({"dot31", 0, true, true});
  if (r.paints) out.push_back({"image+mask", 0, true, false, true});
  return out;
}

std::vector<EngineRow> ToolRows();
std::vector<EngineRow> MaskRows();
std::vector<EngineRow> GeometryRows();
std::vector<EngineRow> FloatingRows();
std::vector<EngineRow> CorrectionRows();
std::vector<EngineRow> EffectRows();

}  // namespace kavrin::engines
