/*
 * Runs the whole, pattern, same-colour and near-colour fills against the gesture's backup picture
 * and wraps each fill, with the gradation fill, into a canvas engine entry. FrameSetupFor gathers
 * source, mask, target and blend settings; MakeFillCopies makes the output copies; a fill writes
 * only into its FillOutput, and CommitFill moves that into DocImage and DocMask. FillEntry runs a
 * fill through the given runner, commits only a changed result, then asks for the content redraw
 * and an undo push. A replaced picture of the same size is kept as a spare whose memory the next
 * image copy reuses.
 */
#include "tools/fill.h"

#include <mutex>
#include <utility>

#include "base/numeric.h"
#include "tools/canvas_controller.h"
#include "tools/flood_fill.h"
#include "tools/gradation.h"

namespace kavrin {

// The source is BackupImage, the copy the press takes, so a fill reads the picture as it was
// before the gesture, while the mask is the live DocMask.
FillFrameSetup FrameSetupFor(const MainState& m, int32_t mixup, int32_t trans) {
  FillFrameSetup f;
  f.Source = &m.BackupImage;
  f.Mask = &m.DocMask;
  f.Target = m.ProcessTarget;
  f.HasMask = m.MaskState != mdNoMask;
  f.Mixup = mixup;
  f.Trans = trans;
  return f;
}

// A mask of another size counts as absent, both for weighting and for copying.
static bool MaskFits(const FillFrameSetup& f) {
  return f.Mask && f.Mask->Width() == f.Source->Width() && f.Mask->Height() == f.Source->Height();
}

bool FrameWeighted(const FillFrameSetup& f) { return f.HasMask && MaskFits(f); }

namespace {

// The picture a commit replaced, kept for the next fill's image copy: copying into memory that is
// already mapped spares the system's work of handing out tens of megabytes of fresh pages on every
// fill. One run at a time uses it; the lock only guards against misuse.
std::mutex spareLock;
Bitmap spareImage;

Bitmap TakeSpare() {
  std::lock_guard<std::mutex> lock(spareLock);
  return std::move(spareImage);
}

void KeepSpare(Bitmap&& b) {
  std::lock_guard<std::mutex> lock(spareLock);
  // A new spare replaces any earlier one.
  spareImage = std::move(b);
}

}  // namespace

FillOutput MakeFillCopies(const FillFrameSetup& f) {
  FillOutput out;
  if (PaintsImage(f.Target)) {
    out.Image = TakeSpare();
    out.Image = *f.Source;  // reuses the spare's memory when it is large enough
  }
  if (PaintsMask(f.Target)) {
    // Without a fitting mask the output mask is a new source-sized picture set to 255, 255, 255.
    if (MaskFits(f))
      out.Mask = *f.Mask;
    else
      out.Mask.SetSize(f.Source->Width(), f.Source->Height(), 255, 255, 255);
  }
  return out;
}

FillOutput FillWhole(const MainState& m, ProgressSink& sink) {
  const FillFrameSetup f = FrameSetupFor(m, m.ToolCrushNormal.Mixup, m.ToolCrushNormal.Trans);
  const FillRgb paint{m.ColorPaintF.R, m.ColorPaintF.G, m.ColorPaintF.B};
  // FillRgb holds R, G, B; the mask grey is ColorMaskF in all three.
  const FillRgb grey{m.ColorMaskF, m.ColorMaskF, m.ColorMaskF};
  return RunFillFrame(f, sink, [&](int32_t, int32_t, FillRgb* p, FillRgb* g) {
    // The callback writes only through whichever of p and g is non-null.
    if (p) *p = paint;
    if (g) *g = grey;
    return true;
  });
}

FillOutput FillPattern(const MainState& m, ProgressSink& sink) {
  const FillFrameSetup f = FrameSetupFor(m, m.ToolCrushPattern.Mixup, m.ToolCrushPattern.Trans);
  const Bitmap& pattern = m.PatternImage;
  const int32_t pw = pattern.Width(), ph = pattern.Height();
  return RunFillFrame(f, sink, [&](int32_t x, int32_t y, FillRgb* p, FillRgb* g) {
    if (x >= pw || y >= ph) return false;  // not covered: left as it was
    const uint8_t* s = pattern.ScanLine(y) + 3 * static_cast<size_t>(x);
    // Pattern bytes are B, G, R, so s[2] is red; the mask receives the same three values.
    const FillRgb c{s[2], s[1], s[0]};
    if (p) *p = c;
    if (g) *g = c;
    return true;
  });
}

// ---- Same and near colour ---------------------------------------------------------------------

namespace {

struct ColourMatch {
  TPaintTarget target = ptImageOnly;
  bool weighted = false;
  int32_t range = 8, fade = 0, trans = 0, mixup = 0;
  int32_t ref[3] = {0, 0, 0};  // B, G, R of the reference (the grey three times for the mask)
  int32_t paint[3] = {0, 0, 0};  // ColorPaintF as R, G, B
  int32_t maskF = 0;

  // Whether the pixel (B, G, R bytes) matches; s receives the distance.
  bool Match(const uint8_t* px, int32_t& s) const {
    // Each channel must lie within range of the reference; s sums the three distances for the
    // fade. Reference (100, 100, 100) and pixel (105, 97, 100) with range 8 match, with s = 8.
    const int32_t d0 = AbsDiff(ref[0], px[0]), d1 = AbsDiff(ref[1], px[1]), d2 = AbsDiff(ref[2], px[2]);
    s = d0 + d1 + d2;
    return d0 <= range && d1 <= range && d2 <= range;
  }

  static int32_t AbsDiff(int32_t a, int32_t b) { return a > b ? a - b : b - a; }

  // Blends the ColorMaskF grey into the mask pixel with the given mode, fades each channel by s,
  // then writes the grey level of the result to all three bytes.
  void PaintMask(uint8_t* q, int32_t mode, int32_t s) const {
    int32_t R = q[2], G = q[1], B = q[0];
    FillBlend(mode, trans, maskF, maskF, maskF, R, G, B);
    R = FadeChannel(q[2], R, range, s, fade);
    G = FadeChannel(q[1], G, range, s, fade);
    B = FadeChannel(q[0], B, range, s, fade);
    q[0] = q[1] = q[2] = static_cast<uint8_t>(GrayLevel(R, G, B));
  }

  // Paints a matching pixel: o the output image pixel (still unpainted), q the output mask
  // pixel, w the weight pixel (null without weighting).
  void Paint(uint8_t* o, uint8_t* q, const uint8_t* w, int32_t s) const {
    // A mask-only target paints just the mask, with the record's mixup.
    if (target == ptMaskOnly) {
      PaintMask(q, mixup, s);
      return;
    }
    int32_t R = o[2], G = o[1], B = o[0];
    FillBlend(mixup, trans, paint[0], paint[1], paint[2], R, G, B);
    R = FadeChannel(o[2], R, range, s, fade);
    G = FadeChannel(o[1], G, range, s, fade);
    B = FadeChannel(o[0], B, range, s, fade);
    if (w) {
      const int32_t lv = w[0];
      // The blue byte of the mask weights the result: 255 keeps the original, 0 takes the painted
      // value. Original R 200, painted 100, lv 51: (200 × 51 + 204 × 100) / 255 = 120.
      R = (o[2] * lv + (255 - lv) * R) / 255;
      G = (o[1] * lv + (255 - lv) * G) / 255;
      B = (o[0] * lv + (255 - lv) * B) / 255;
    }
    o[0] = static_cast<uint8_t>(B);
    o[1] = static_cast<uint8_t>(G);
    o[2] = static_cast<uint8_t>(R);
    // With both targets the mask is painted with mode 0 instead of mixup.
    if (target == ptImageAndMask) PaintMask(q, 0, s);
  }
};

// The copies and the reference; false when the click lies outside the picture.
bool PrepareColourFill(const MainState& m, const TCrushColorSettings& rec, FillFrameSetup& f, FillOutput& out,
                       ColourMatch& cm) {
  f = FrameSetupFor(m, rec.Mixup, rec.Trans);
  const Bitmap& src = *f.Source;
  const int32_t xs = m.StrokeFrom.x, ys = m.StrokeFrom.y;
  // StrokeFrom is read as a picture point here; a click outside the backup returns before any copy
  // is made.
  if (src.Empty() || xs < 0 || ys < 0 || xs >= src.Width() || ys >= src.Height()) return false;
  out = MakeFillCopies(f);
  cm.target = f.Target;
  // Weighting applies only to the image-only target with a fitting mask.
  cm.weighted = f.Target == ptImageOnly && FrameWeighted(f);
  cm.range = rec.Range;
  // Fade is held to 0..100; range is used as given.
  cm.fade = ClampInt(rec.Fade, 0, 100);
  cm.trans = rec.Trans;
  cm.mixup = rec.Mixup;
  cm.paint[0] = m.ColorPaintF.R;
  cm.paint[1] = m.ColorPaintF.G;
  cm.paint[2] = m.ColorPaintF.B;
  cm.maskF = m.ColorMaskF;
  if (f.Target == ptMaskOnly) {
    const uint8_t* q = out.Mask.Pixel(xs, ys);
    // The mask reference is the grey of the output mask copy, so with no fitting mask it is the
    // grey of the 255, 255, 255 copy.
    const int32_t g = GrayLevel(q[2], q[1], q[0]);
    cm.ref[0] = cm.ref[1] = cm.ref[2] = g;
  } else {
    const uint8_t* o = src.ScanLine(ys) + 3 * static_cast<size_t>(xs);
    cm.ref[0] = o[0];
    cm.ref[1] = o[1];
    cm.ref[2] = o[2];
  }
  return true;
}

}  // namespace

FillOutput FillSameColor(const MainState& m, ProgressSink& sink) {
  FillFrameSetup f;
  FillOutput out;
  ColourMatch cm;
  // A click outside the picture returns an empty FillOutput.
  if (!PrepareColourFill(m, m.ToolCrushIdentical, f, out, cm)) return FillOutput{};
  const int32_t w = f.Source->Width(), h = f.Source->Height();
  const bool onMask = cm.target == ptMaskOnly;
  const bool image = PaintsImage(cm.target), mask = PaintsMask(cm.target);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = image ? out.Image.ScanLine(y) : nullptr;
    uint8_t* mrow = mask ? out.Mask.ScanLine(y) : nullptr;
    const uint8_t* wrow = cm.weighted ? f.Mask->ScanLine(y) : nullptr;
    for (int32_t x = 0; x < w; ++x) {
      const size_t i = 3 * static_cast<size_t>(x);
      int32_t s = 0;
      // Each pixel is tested before it is painted, so the match always reads the unpainted copy:
      // the output mask with ptMaskOnly, the output image otherwise.
      if (cm.Match(onMask ? mrow + i : row + i, s)) {
        cm.Paint(row ? row + i : nullptr, mrow ? mrow + i : nullptr, wrow ? wrow + i : nullptr, s);
      } else if (onMask) {
        uint8_t* q = mrow + i;
        q[0] = q[1] = q[2] = static_cast<uint8_t>(GrayLevel(q[2], q[1], q[0]));
      }
    }
    sink.ReportProgress(h, y);
    sink.Pump();
  }
  // Changed is set even when no pixel matched, so any click inside the picture leads to a commit
  // and an undo step.
  out.Changed = true;
  return out;
}

FillOutput FillNearColor(const MainState& m, ProgressSink& sink) {
  FillFrameSetup f;
  FillOutput out;
  ColourMatch cm;
  if (!PrepareColourFill(m, m.ToolCrushNear, f, out, cm)) return FillOutput{};
  // The near fill reports one halfway step before the flood and none during it.
  sink.ReportProgress(10, 5);
  sink.Pump();
  // The search reads the unpainted pictures: the backup, or with ptMaskOnly the document's mask
  // (the output mask while it is still the copy made before painting).
  const bool onMask = cm.target == ptMaskOnly;
  // blank is copied before the flood because the spans paint out.Mask, and the search must not see
  // painted pixels.
  const Bitmap blank = onMask && !MaskFits(f) ? out.Mask : Bitmap();
  const Bitmap& search = onMask ? (MaskFits(f) ? *f.Mask : blank) : *f.Source;
  const bool image = PaintsImage(cm.target), mask = PaintsMask(cm.target);
  FloodRegion flood(f.Source->Width(), f.Source->Height());
  // The first callback decides whether a cell joins the region; the second paints each span it
  // reports, x0 through x1 inclusive.
  flood.Fill(
      m.StrokeFrom.x, m.StrokeFrom.y,
      [&](int32_t x, int32_t y) {
        int32_t s = 0;
        return cm.Match(search.ScanLine(y) + 3 * static_cast<size_t>(x), s);
      },
      [&](int32_t y, int32_t x0, int32_t x1) {
        uint8_t* row = image ? out.Image.ScanLine(y) : nullptr;
        uint8_t* mrow = mask ? out.Mask.ScanLine(y) : nullptr;
        const uint8_t* srow = search.ScanLine(y);
        const uint8_t* wrow = cm.weighted ? f.Mask->ScanLine(y) : nullptr;
        for (int32_t x = x0; x <= x1; ++x) {
          const size_t i = 3 * static_cast<size_t>(x);
          int32_t s = 0;
          // The match is run again only to get s for the fade; its result is not needed, since the
          // flood has already accepted the span.
          cm.Match(srow + i, s);
          cm.Paint(row ? row + i : nullptr, mrow ? mrow + i : nullptr, wrow ? wrow + i : nullptr, s);
        }
      });
  out.Changed = true;
  return out;
}

void CommitFill(MainState& m, FillOutput&& out) {
  // A result without Changed leaves the document untouched.
  if (!out.Changed) return;
  if (!out.Image.Empty()) {
    Bitmap old = std::move(m.DocImage);
    m.DocImage = std::move(out.Image);
    // The old picture becomes the spare only when its size equals the new one; otherwise it is
    // released when old goes out of scope.
    if (old.Width() == m.DocImage.Width() && old.Height() == m.DocImage.Height()) KeepSpare(std::move(old));
  }
  // The mask is replaced only when the fill produced one, so an image-only fill keeps DocMask.
  if (!out.Mask.Empty()) m.DocMask = std::move(out.Mask);
}

// ---- The canvas entries -----------------------------------------------------------------------

namespace {

using FillFn = FillOutput (*)(const MainState&, ProgressSink&);

PlainEngine FillEntry(FillFn fill, FillRunner run, std::function<void(MainState&)> commit,
                      std::function<void(MainState&)> prepare) {
  return [fill, run = std::move(run), commit = std::move(commit), prepare = std::move(prepare)](MainState& m) {
    // prepare runs before the fill and outside the runner.
    if (prepare) prepare(m);
    FillOutput out;
    // The job writes out by reference and out is read right after run returns, so a runner must
    // finish the job before it returns.
    const FillJob job = [&](ProgressSink& sink) { out = fill(m, sink); };
    if (run)
      run(m, job);
    else
      job(NullProgressSink::Instance());
    // Unlike CommittingStroke, an unchanged fill asks for neither redraw nor undo step.
    if (!out.Changed) return;
    CommitFill(m, std::move(out));
    m.RedrawKind = rkContent;
    m.UndoRequest = urPush;
    if (commit) commit(m);
  };
}

}  // namespace

void InstallFillEngines(ToolEngines& e, FillRunner run, std::function<void(MainState&)> commit,
                        std::function<void(MainState&)> preparePattern) {
  std::function<void(MainState&)> pattern;
  if (preparePattern) {
    pattern = [preparePattern](MainState& m) {
      // The pattern is prepared again only when it is smaller than the backup, the picture the
      // fills read, in either direction.
      if (m.PatternImage.Width() < m.BackupImage.Width() || m.PatternImage.Height() < m.BackupImage.Height())
        preparePattern(m);
    };
  }
  // Only the pattern entry gets a preparation step; the other four entries pass none.
  e.FillWhole = FillEntry(FillWhole, run, commit, {});
  e.FillGradation = FillEntry(FillGradation, run, commit, {});
  e.FillPattern = FillEntry(FillPattern, run, commit, pattern);
  e.FillSameColor = FillEntry(FillSameColor, run, commit, {});
  e.FillNearColor = FillEntry(FillNearColor, run, commit, {});
}

}  // namespace kavrin
