// The filter mix: two versions of the document (base and top) mixed by a fixed percentage or by
// a proportion read from a texture, then laid over the document through the selection mask.
//
//   MixSettings s;  s.mode = bmNormal;  s.percent = 50;
//   Bitmap result = MixPictures(base, top, nullptr, doc, mask, s, sink);
//
// For every pixel of the document, with b, t, d the base, top and document pixels and k the
// mask's blue byte (all integer, every division truncating):
//   1. the proportion T (0 .. 100): percentage mix: T = percent. Texture mix, with s = (R, G, B)
//      the pattern pixel at the same place: grey: T = (R × 2990 + G × 5870 + B × 1140) / 25500;
//      else T = channel × 100 / 255 (channel 0 red, 1 green, 2 blue); turn: T := 100 − T.
//   2. m = BlendPixel(mode, T, processed b, unprocessed t); for bmNormal (T × t + (100 − T) × b) / 100,
//      so T is the top picture's share (white texture: top, black: base).
//   3. use_mask (the caller passes "mask box ticked and the document has a mask"):
//      result = BlendPixel(bmNormal, k × 100 / 255, processed m, unprocessed d): level 255 keeps
//      the document, 0 takes the mix. Otherwise result = m.
// The result has the document's size. A base or top picture of another size (a filter that
// changed the size) is first brought to the document's size: the overlap kept, the rest taken
// from the document. A pattern of another size is repeated from the top-left corner; an empty
// one counts as white. Mask positions outside the mask count as no mask (T = 0).
// After each row: ReportProgress(height, row), then Pump(). The run cannot be cancelled.
#pragma once

#include <cstdint>

#include "base/bitmap.h"
#include "base/progress.h"

namespace kavrin {

struct MixSettings {
  bool texture = false;  // false: "単純な割合合成" (percent); true: "模様を利用した合成"
  int32_t mode = 0;      // blend mode (TBlendMode)
  int32_t percent = 50;  // 0 .. 100, the share of the top picture
  bool gray = true;      // texture proportion from the grey level
  int32_t channel = 0;   // 0 red, 1 green, 2 blue (when gray is off)
  bool turn = false;     // texture proportion inverted
  bool use_mask = false;
};

// The texture proportion of one pattern pixel.
int32_t TextureProportion(const uint8_t* bgr, bool gray, int32_t channel, bool turn);

Bitmap MixPictures(const Bitmap& base, const Bitmap& top, const Bitmap* pattern, const Bitmap& doc,
                   const Bitmap& mask, const MixSettings& s, ProgressSink& sink);

}  // namespace kavrin
