// The engine table's rows of the geometry engines, the floating selection and colour correction.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/geometry_commands.h"
#include "app/main_state.h"
#include "base/tone_range.h"
#include "correction/correction.h"
#include "correction/correction_settings.h"
#include "correction/tone_curve.h"
#include "correction/tone_levels.h"
#include "engines/engine_rows.h"
#include "geometry/expand.h"
#include "geometry/floating.h"
#include "geometry/resample.h"
#include "geometry/rotate.h"
#include "geometry/shear.h"
#include "tools/tool_settings.h"

namespace kavrin::engines {

namespace {

// ---- Geometry --------------------------------------------------------------------------------------

// A geometry engine on the document: without a mask (nullptr), or with the mask128 disc.
EngineRow GeometryRow(std::string name, std::vector<std::string> moves,
                      std::function<PicturePair(const Bitmap& pic, const Bitmap* mask, int moved)> op) {
  EngineRow r;
  r.name = std::move(name);
  r.moves = std::move(moves);
  // Each run builds the mask128 disc at the picture's size but passes it only when s.mask is set,
  // and otherwise passes nullptr; s.moved goes through unchanged as the op's third argument.
  r.run = [op](const Bitmap& pic, const Setting& s) {
    // The disc is a local of the run and lives until op returns, so the pointer handed to op stays
    // valid for the whole call.
    const Bitmap mask = Mask128(pic.Width(), pic.Height());
    PicturePair p = op(pic, s.mask ? &mask : nullptr, s.moved);
    return Outcome{std::move(p.image), std::move(p.mask)};
  };
  return r;
}

}  // namespace

// Each lambda gets s.moved as k: 0 is the unmoved setting and 1 upward picks the row's moves in
// order, so a row with moves {"shrink", "enlarge"} is run with k 0, 1 and 2.
std::vector<EngineRow> GeometryRows() {
  std::vector<EngineRow> rows;
  ProgressSink& sink = NullProgressSink::Instance();
  for (const ScaleMethodInfo& info : kScaleMethods) {
    const TScaleMethod method = info.method;
    // The name is looked up by the method's value, so the four names must follow the order of
    // TScaleMethod's values.
    const char* names[] = {"nearest", "linear", "cubic", "lar"};
    rows.push_back(GeometryRow(std::string("geometry/resample/") + names[method], {"shrink", "enlarge"},
                               [method, &sink](const Bitmap& pic, const Bitmap* mask, int k) {
                                 // k 1 shrinks to 29 × 20 and k 2 enlarges to 97 × 71, while k 0
                                 // asks for the picture's own size.
                                 const int32_t w = k == 1 ? 29 : k == 2 ? 97 : pic.Width();
                                 const int32_t h = k == 1 ? 20 : k == 2 ? 71 : pic.Height();
                                 return ResampleDocument(pic, mask, w, h, method, sink);
                               }));
  }
  rows.push_back(GeometryRow("geometry/expand", {"margins"}, [&sink](const Bitmap& pic, const Bitmap* mask, int k) {
    // Only the "margins" move widens the canvas, by {3, 5, 2, 4}; the unmoved setting passes
    // default-constructed margins, and the new area takes the colour {250, 120, 10}.
    const ExpandMargins m = k == 1 ? ExpandMargins{3, 5, 2, 4} : ExpandMargins{};
    return ExpandCanvas(pic, mask, m, TColorSlot{250, 120, 10}, sink);
  }));
  const struct {
    const char* name;
    TurnKind kind;
  } turns[] = {{"cw90", TurnKind::Clockwise90}, {"ccw90", TurnKind::Anticlockwise90}, {"180", TurnKind::Rotate180},
               {"flip-horizontal", TurnKind::FlipHorizontal}, {"flip-vertical", TurnKind::FlipVertical}};
  for (const auto& t : turns) {
    const TurnKind kind = t.kind;
    // The turn rows have no moves, so the moved argument is ignored.
    rows.push_back(GeometryRow(std::string("geometry/turn/") + t.name, {}, [kind, &sink](const Bitmap& pic, const Bitmap* mask, int) {
      // TurnDocument takes a mask bitmap rather than a pointer, so without a mask it gets a bitmap
      // of the picture's size filled with 255.
      const Bitmap none = Filled(pic.Width(), pic.Height(), 255);
      TurnedDocument d = TurnDocument(pic, mask ? *mask : none, kind, sink);
      return PicturePair{std::move(d.image), std::move(d.mask)};
    }));
  }
  // Each pair is whole degrees and hundredths, so {347, 25} is 347.25 degrees.
  const int32_t angles[][2] = {{30, 0}, {60, 0}, {150, 0}, {240, 0}, {330, 0}, {347, 25}};
  for (bool quality : {true, false}) {
    std::vector<std::string> moves;
    for (const auto& a : angles) {
      char label[16];
      // For example, {30, 0} formats as "30.00°", and the labels keep the order of angles so that
      // move k is angles[k - 1].
      std::snprintf(label, sizeof label, "%d.%02d°", a[0], a[1]);
      moves.push_back(label);
    }
    rows.push_back(GeometryRow(quality ? "geometry/rotate/quality" : "geometry/rotate/plain", moves,
                               [quality, angles, &sink](const Bitmap& pic, const Bitmap* mask, int k) {
                                 RotateOptions o;
                                 o.quality = quality;
                                 o.colour = TColorSlot{30, 200, 120};
                                 // At k 0 the RotateOptions keep their default angle; at k 6 the
                                 // rotation is 347 degrees and 25 hundredths.
                                 if (k > 0) {
                                   o.degrees = angles[k - 1][0];
                                   o.hundredths = angles[k - 1][1];
                                 }
                                 return RotateDocument(pic, mask, o, sink);
                               }));
  }
  // Four rows, one for each axis and quality pair, such as "geometry/shear/vertical/quality"; k 1
  // shears by 37, k 2 by −23 and k 0 by 0.
  for (ShearAxis axis : {ShearAxis::Vertical, ShearAxis::Horizontal})
    for (bool quality : {true, false}) {
      const std::string name = std::string("geometry/shear/") + (axis == ShearAxis::Vertical ? "vertical/" : "horizontal/") +
                               (quality ? "quality" : "plain");
      rows.push_back(GeometryRow(name, {"+37", "-23"}, [axis, quality, &sink](const Bitmap& pic, const Bitmap* mask, int k) {
        ShearOptions o;
        o.axis = axis;
        o.amount = k == 1 ? 37 : k == 2 ? -23 : 0;
        o.quality = quality;
        o.colour = TColorSlot{0, 90, 255};
        return ShearDocument(pic, mask, o, sink);
      }));
    }
  return rows;
}

namespace {


// The floating selection: lifted by the mask (a disc at level 0, or the mask128 disc), moved
// (7, −4) and composited in each move state, or transformed first.
Outcome RunFloating(const Bitmap& pic, const Setting& s, int16_t state, const std::function<void(TVarietySettings&)>& transform,
                    int moved) {
  // A fresh MainState for each run, so no settings or document state carry over from one run to
  // the next.
  auto m = std::make_unique<MainState>();
  const int32_t w = pic.Width(), h = pic.Height();
  m->DocImage = pic;
  m->DocMask = Mask128(w, h);
  // Without s.mask the pixels whose first channel is 128 have all three channels set to 0, which
  // turns the mask128 disc into a disc at level 0.
  if (!s.mask)
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        if (m->DocMask.Pixel(x, y)[0] == 128) std::fill(m->DocMask.Pixel(x, y), m->DocMask.Pixel(x, y) + 3, uint8_t{0});
  m->MaskState = mdImageOnly;
  m->ImageWidth = w;
  m->ImageHeight = h;
  // The tool code follows whether a transform is given, and the transform rows get 1101.
  m->ToolCode = transform ? 1101 : 1001;
  // The three tool records are reset before State and the other overrides are written, so those
  // overrides land on freshly reset records.
  ResetToolSettings(*m, 1103);
  ResetToolSettings(*m, 1102);
  ResetToolSettings(*m, 1101);
  m->ToolVarietyAll.State = state;
  // Move 1 is "screen-trans35": the screen blend at transparency 35.
  if (moved == 1) {
    m->ToolVarietyAll.Trans = 35;
    m->ToolVarietyAll.Mixup = bmScreen;
  }
  // The dot settings are written after the move's, so with s.dot at move 1 the blend is bmDotNoise
  // at 50 rather than screen at 35.
  if (s.dot) {
    m->ToolVarietyAll.Mixup = bmDotNoise;
    m->ToolVarietyAll.Trans = 50;
  }
  ProgressSink& sink = NullProgressSink::Instance();
  // The run fails, rather than compositing, when LiftSelection returns false.
  if (!LiftSelection(*m, sink)) throw std::runtime_error("nothing lifted");
  // The order matters: the transform's settings are changed first, the quad is computed from them,
  // and only then is the lifted selection rendered through it.
  if (transform) {
    transform(m->ToolVarietyAll);
    ComputeTransformQuad(*m);
    RenderTransform(*m, sink);
  }
  m->FloatMoveFrom = {20, 20};
  m->FloatMoveTo = {27, 16};
  CompositeFloating(*m, sink);
  // The result is the document's image and mask after CompositeFloating.
  return {std::move(m->DocImage), std::move(m->DocMask)};
}

}  // namespace

std::vector<EngineRow> FloatingRows() {
  std::vector<EngineRow> rows;
  // One row for each move state from 0 to 5, all without a transform.
  for (int16_t state = 0; state <= 5; ++state) {
    EngineRow r;
    r.name = "geometry/floating/move/state" + std::to_string(state);
    r.moves = {"screen-trans35"};
    r.blends = true;
    // An empty std::function tests false in RunFloating, so these rows take tool code 1001 and
    // skip the transform steps.
    r.run = [state](const Bitmap& pic, const Setting& s) { return RunFloating(pic, s, state, {}, s.moved); };
    rows.push_back(r);
  }
  const struct {
    const char* name;
    std::function<void(TVarietySettings&)> set;
  } transforms[] = {
      {"expand", [](TVarietySettings& v) { v.ExpaW = 160, v.ExpaH = 70; }},
      {"incline", [](TVarietySettings& v) { v.InclT = 9, v.InclR = -6; }},
      {"distance", [](TVarietySettings& v) { v.DistT = 60, v.DistL = 130; }},
  };
  for (const auto& t : transforms) {
    EngineRow r;
    r.name = std::string("geometry/floating/transform/") + t.name;
    r.moves = {"screen-trans35"};
    r.blends = true;
    // The std::function is copied out because the transforms array is local to FloatingRows, and
    // the lambda must own its setter once that array is gone.
    const auto set = t.set;
    // The transform rows all run at move state 0.
    r.run = [set](const Bitmap& pic, const Setting& s) { return RunFloating(pic, s, 0, set, s.moved); };
    rows.push_back(r);
  }
  return rows;
}

namespace {


// ---- Colour correction -----------------------------------------------------------------------------

// Each slider a quarter of the way from its neutral value towards its far limit (at least a step).
CorrectionValues MovedValues(TCorrectionDialog id) {
  CorrectionValues v = NeutralCorrectionValues(id);
  const CorrectionDialogDef& d = CorrectionDialog(id);
  for (size_t i = 0; i < d.sliders.size(); ++i) {
    const CorrectionSlider& s = d.sliders[i];
    const int32_t up = s.max - s.neutral, down = s.neutral - s.min;
    // For example, with neutral 0, min −100 and max 100, up equals down, so the tie moves upward
    // to 25; with neutral 0, min 0 and max 3, up / 4 is 0, so the std::max makes it 1.
    v.set[i] = up >= down ? s.neutral + std::max(1, up / 4) : s.neutral - std::max(1, down / 4);
  }
  return v;
}

// The table run of the tone curve and levels dialogs, over the mask128 disc with s.mask.
Outcome TablesRun(const ChannelTables& tables, const Bitmap& pic, const Setting& s) {
  // No tone range weights are passed (nullptr), unlike the dialog rows in CorrectionRows.
  const CorrectionRun run{trAll, true, s.mask, nullptr};
  // Without s.mask an empty Bitmap is passed as the mask.
  const Bitmap mask = s.mask ? Mask128(pic.Width(), pic.Height()) : Bitmap();
  Bitmap out;
  RunChannelTables(tables, run, pic, mask, out, nullptr);
  // The correction changes only the picture, so the Outcome's mask is left empty.
  return Outcome{out, {}};
}

}  // namespace

std::vector<EngineRow> CorrectionRows() {
  std::vector<EngineRow> rows;
  // The weights are static so the row lambdas can use them without capturing, and they stay alive
  // after CorrectionRows returns; each call to CorrectionRows rebuilds them with the bounds 85 and
  // 170.
  static ToneRangeWeights weights;
  BuildToneRangeWeights(85, 170, weights);
  // Indexed by the dialog id, so CorrectionDialogCount must not exceed these six names and they
  // must follow the ids' order.
  const char* names[] = {"colour-balance", "image-balance", "channel-mix", "hue", "posterize", "threshold"};
  for (int32_t id = 0; id < CorrectionDialogCount; ++id) {
    EngineRow r;
    r.name = std::string("correction/") + names[id];
    r.moves = {"moved", "moved-highlight", "moved-shadow"};
    const TCorrectionDialog dialog = static_cast<TCorrectionDialog>(id);
    r.run = [dialog](const Bitmap& pic, const Setting& s) {
      // Neutral values are used only at moved 0 without the mask; with the mask, even moved 0 uses
      // MovedValues.
      const CorrectionValues v = s.moved == 0 && !s.mask ? NeutralCorrectionValues(dialog) : MovedValues(dialog);
      // Moves 2 and 3 limit the correction to highlights or shadows; move 1 and the unmoved
      // setting cover every tone.
      const CorrectionRun run{s.moved == 2 ? trHighlight : s.moved == 3 ? trShadow : trAll, true, s.mask, &weights};
      const Bitmap mask = s.mask ? Mask128(pic.Width(), pic.Height()) : Bitmap();
      Bitmap out;
      RunCorrection(dialog, v, run, pic, mask, out, nullptr);
      return Outcome{out, {}};
    };
    rows.push_back(r);
  }
  const char* kinds[] = {"straight", "quadratic-spline", "catmull-rom"};
  for (int32_t kind = 0; kind < 3; ++kind) {
    EngineRow r;
    r.name = std::string("correction/curve/") + kinds[kind];
    r.moves = {"bent"};
    r.run = [kind](const Bitmap& pic, const Setting& s) {
      ToneCurves c;
      // The bent curves are used at move 1 and whenever the mask is on; otherwise the ToneCurves
      // stay at their default points.
      if (s.moved == 1 || s.mask) {
        c.CurvePoints[ccAll] = {CurvePointXY{0, 0}, {64, 100}, {190, 150}, {255, 255}};
        // The slots after the four given points are cleared to CurvePointXY{}.
        for (int32_t i = 4; i < CurveSlots; ++i) c.CurvePoints[ccAll][static_cast<size_t>(i)] = CurvePointXY{};
        c.CurvePoints[ccRed] = {CurvePointXY{0, 30}, {128, 90}, {255, 220}};
        for (int32_t i = 3; i < CurveSlots; ++i) c.CurvePoints[ccRed][static_cast<size_t>(i)] = CurvePointXY{};
      }
      // All four channels are rebuilt with this kind, including those left unbent, so every
      // channel's table comes from the row's interpolation kind.
      for (int32_t ch = 0; ch < 4; ++ch) c.Rebuild(ch, kind);
      return TablesRun(CurveTables(c), pic, s);
    };
    rows.push_back(r);
  }
  EngineRow levels;
  levels.name = "correction/levels";
  levels.moves = {"moved", "crossed"};
  levels.run = [](const Bitmap& pic, const Setting& s) {
    ToneLevels l;
    // Each field holds four per-channel values; move 1 and the masked runs share these limits.
    if (s.moved == 1 || s.mask) {
      l.InMin = {20, 30, 0, 5};
      l.InMax = {230, 200, 255, 250};
      l.OutMin = {10, 0, 40, 0};
      l.OutMax = {240, 255, 255, 200};
    }
    if (s.moved == 2) {  // a minimum above its maximum, as the run adjusts it
      l.InMin = {200, 255, 0, 0};
      l.InMax = {100, 254, 255, 255};
    }
    // LevelTables builds the channel tables and TablesRun applies them, masked by the disc when
    // s.mask is set.
    return TablesRun(LevelTables(l), pic, s);
  };
  rows.push_back(levels);
  return rows;
}


}  // namespace kavrin::engines
