// The fill tools (1701 flat, 1702 gradation, 1703 pattern, 1704 same colour, 1705 near colour):
// each paints the whole document (or the part of it that matches a clicked colour) in one step
// when the left button is released.
//
// The fill frame every fill shares:
//   1. Working copies: the image copy (BackupImage, the picture as it was at the press) and the
//      mask copy (DocMask); DocMask itself is read for the weights. The document is not touched.
//   2. Rows top to bottom, columns left to right. A fill decides per pixel whether it paints and
//      with which colour p (image) and g (mask, three channels):
//      - image step (ptImageOnly, ptImageAndMask): r = BlendPixel(Mixup, Trans, p, o), o the
//        image copy's pixel;
//      - mask weight (ptImageOnly with a mask only): (o·m + (255 − m)·r) / 255 per channel, m the
//        blue byte of DocMask: level 255 keeps o, 0 takes r;
//      - mask step (ptImageAndMask with bmNormal, ptMaskOnly with Mixup): q′ = BlendPixel(mode,
//        Trans, g, q), stored as GrayLevel(q′) in all three bytes.
//   3. ReportProgress(height, y) and Pump() after each row (no cancel: a fill always completes).
//   4. The result is returned in a FillOutput; CommitFill moves it into DocImage and DocMask, so
//      the document changes in one assignment each, after the run, and an exception on the way
//      leaves it as it was. A picture the target does not paint is not copied (its output stays
//      empty) and keeps its document picture.
//
// A mask whose size differs from the image counts as no mask (all 255). "A mask exists" means
// MaskState != mdNoMask.
//
//   FillOutput out = FillWhole(m, sink);   // may run on a worker thread: reads m only
//   CommitFill(m, std::move(out));         // ui thread, then the window's CommitAndRedraw
//
// InstallFillEngines puts the five fills into the canvas engine table: each entry runs the fill
// through the given runner (the window's RunLongOperation), commits it, sets rkContent / urPush
// and calls `commit` (the window's CommitAndRedraw; the gesture's own end stores the undo step).
#pragma once

#include <cstdint>
#include <functional>

#include "base/bitmap.h"
#include "app/main_state.h"
#include "base/pixel.h"
#include "base/progress.h"

namespace kavrin {

struct ToolEngines;

struct FillOutput {
  bool Changed = false;  // false: nothing to commit (a click outside the picture)
  Bitmap Image;          // empty: the image is not painted
  Bitmap Mask;           // empty: the mask is not painted
};

// BlendPixel with the normal mode worked out in line (the same integers).
inline void FillBlend(int32_t mode, int32_t T, int32_t r, int32_t g, int32_t b, int32_t& R, int32_t& G,
                      int32_t& B) {
  if (mode != 0) {
    BlendPixel(mode, T, r, g, b, R, G, B);
    return;
  }
  const int32_t U = 100 - T;
  R = (R * T + r * U) / 100;
  G = (G * T + g * U) / 100;
  B = (B * T + b * U) / 100;
}

struct FillRgb {
  int32_t r = 0, g = 0, b = 0;
};

// What the frame reads of the main window, taken once at the start.
struct FillFrameSetup {
  const Bitmap* Source = nullptr;  // BackupImage
  const Bitmap* Mask = nullptr;    // DocMask
  TPaintTarget Target = ptImageOnly;
  bool HasMask = false;
  int32_t Mixup = 0, Trans = 0;
};
FillFrameSetup FrameSetupFor(const MainState& m, int32_t mixup, int32_t trans);

// The working copies of the frame (image copy and mask copy of the source's size), each only
// when the target paints it.
FillOutput MakeFillCopies(const FillFrameSetup& f);
inline bool PaintsImage(TPaintTarget t) { return t == ptImageOnly || t == ptImageAndMask; }
inline bool PaintsMask(TPaintTarget t) { return t == ptImageAndMask || t == ptMaskOnly; }
// Whether DocMask can weight pixels of this frame (a mask exists and has the image's size).
bool FrameWeighted(const FillFrameSetup& f);

// The frame of steps 1 to 3 above. colour(x, y, p, g) fills p (image) and g (mask) and returns
// whether the pixel is painted; p and g are passed as null when their step does not run.
template <typename Colour>
FillOutput RunFillFrame(const FillFrameSetup& f, ProgressSink& sink, Colour&& colour) {
  FillOutput out = MakeFillCopies(f);
  const int32_t w = f.Source->Width(), h = f.Source->Height();
  const bool image = PaintsImage(f.Target);
  const bool mask = PaintsMask(f.Target);
  const bool weighted = f.Target == ptImageOnly && FrameWeighted(f);
  const int32_t maskMode = f.Target == ptMaskOnly ? f.Mixup : 0;
  FillRgb p, g;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = image ? out.Image.ScanLine(y) : nullptr;
    uint8_t* mrow = mask ? out.Mask.ScanLine(y) : nullptr;
    const uint8_t* wrow = weighted ? f.Mask->ScanLine(y) : nullptr;
    for (int32_t x = 0; x < w; ++x) {
      if (!colour(x, y, image ? &p : nullptr, mask ? &g : nullptr)) continue;
      if (image) {
        uint8_t* o = row + 3 * static_cast<size_t>(x);
        int32_t R = o[2], G = o[1], B = o[0];
        FillBlend(f.Mixup, f.Trans, p.r, p.g, p.b, R, G, B);
        if (wrow) {
          const int32_t lv = wrow[3 * static_cast<size_t>(x)];
          R = (o[2] * lv + (255 - lv) * R) / 255;
          G = (o[1] * lv + (255 - lv) * G) / 255;
          B = (o[0] * lv + (255 - lv) * B) / 255;
        }
        o[0] = static_cast<uint8_t>(B);
        o[1] = static_cast<uint8_t>(G);
        o[2] = static_cast<uint8_t>(R);
      }
      if (mask) {
        uint8_t* q = mrow + 3 * static_cast<size_t>(x);
        int32_t R = q[2], G = q[1], B = q[0];
        FillBlend(maskMode, f.Trans, g.r, g.g, g.b, R, G, B);
        const uint8_t grey = static_cast<uint8_t>(GrayLevel(R, G, B));
        q[0] = q[1] = q[2] = grey;
      }
    }
    sink.ReportProgress(h, y);
    sink.Pump();
  }
  out.Changed = true;
  return out;
}

// Every pixel takes ColorPaintF (mask: ColorMaskF); ToolCrushNormal's Trans and Mixup.
FillOutput FillWhole(const MainState& m, ProgressSink& sink);
// Every pixel takes PatternImage's pixel at the same place (mask: the same colour, then its
// grey); ToolCrushPattern's Trans and Mixup. Pixels the pattern does not cover stay unchanged.
FillOutput FillPattern(const MainState& m, ProgressSink& sink);

// The colour-similarity fills at the clicked pixel StrokeFrom (ToolCrushIdentical /
// ToolCrushNear: Range, Fade, Trans, Mixup).
// - Reference: the image pixel at the click, or with ptMaskOnly the GrayLevel g of the mask
//   pixel there. A pixel matches when each channel lies within Range of the reference.
// - S = the sum of the three channel differences, before painting. A painted channel with value
//   o before and v after the blend becomes, in integers: δ = v − o, a = (Range − S/3)·δ,
//   b = a / Range, (b·Fade + (100 − Fade)·δ) / 100 + o. Fade is held in 0..100; with Range 0
//   only S = 0 matches and b = δ.
// - Image target: blend ColorPaintF, fade, mask weight (ptImageOnly with a mask); with
//   ptImageAndMask the mask pixel there takes ColorMaskF by bmNormal, faded with the image's S,
//   as its grey. ptMaskOnly: the search runs on the mask, painting ColorMaskF by Mixup.
// FillSameColor paints every matching pixel (with ptMaskOnly every mask pixel is rewritten as
// its own grey). FillNearColor paints the 4-connected region of matching pixels around the click
// (tools/flood_fill.h), each pixel once; progress is one ReportProgress(10, 5).
// A click outside the picture paints nothing (Changed false).
FillOutput FillSameColor(const MainState& m, ProgressSink& sink);
FillOutput FillNearColor(const MainState& m, ProgressSink& sink);

// The fade rule above for one channel (o before, v after the blend).
inline int32_t FadeChannel(int32_t o, int32_t v, int32_t range, int32_t s, int32_t fade) {
  const int32_t d = v - o;
  const int32_t b = range > 0 ? (range - s / 3) * d / range : d;
  return (b * fade + (100 - fade) * d) / 100 + o;
}

// DocImage and DocMask take the output (nothing happens when it did not change).
void CommitFill(MainState& m, FillOutput&& out);

using FillJob = std::function<void(ProgressSink&)>;
// Runs a job, giving it the sink to report to (the window: on its worker thread).
using FillRunner = std::function<void(MainState&, const FillJob&)>;

// The five fill entries of `e`. `run` empty: the job runs at once with a silent sink.
// `preparePattern` runs on the calling thread before FillPattern when PatternImage is smaller
// than the document (the window rebuilds it with LoadTexture).
void InstallFillEngines(ToolEngines& e, FillRunner run, std::function<void(MainState&)> commit,
                        std::function<void(MainState&)> preparePattern = {});

}  // namespace kavrin
