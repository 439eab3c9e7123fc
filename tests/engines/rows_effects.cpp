// The engine table's rows of the effect dialogs' engines.
#include <atomic>
#include <string>
#include <vector>

#include "base/effect_state.h"
#include "base/tone_range.h"
#include "catalogue/effect_apply.h"
#include "catalogue/slider_layout.h"
#include "effects/art_edge.h"
#include "effects/edge_create.h"
#include "effects/effect_frame.h"
#include "effects/jpeg_noise.h"
#include "effects/mark.h"
#include "effects/mix.h"
#include "effects/motion_blur.h"
#include "effects/outline.h"
#include "effects/painting.h"
#include "effects/pattern.h"
#include "effects/radial_blur.h"
#include "effects/ripple.h"
#include "effects/shape_deform.h"
#include "engines/engine_rows.h"

namespace kavrin::engines {

namespace {

// ---- Effect dialogs ----------------------------------------------------------------------------------

struct EffectInput {
  Bitmap mask;    // mask128 or empty
  bool useMask;   // the mask box ticked with a mask
  int32_t mode;   // the mix list's item
};
// Every run gets a mask of the picture's size: Mask128 with useMask set for the "mask128" and
// "dot31" runs (both have mask true), otherwise an all-255 picture with useMask false, so the mask
// field is never empty here. Only the "dot31" run picks bmDotNoise; every other run blends with
// bmNormal.
EffectInput InputOf(const Bitmap& pic, const Setting& s) {
  return {s.mask ? Mask128(pic.Width(), pic.Height()) : Filled(pic.Width(), pic.Height(), 255), s.mask,
          s.dot ? static_cast<int32_t>(bmDotNoise) : bmNormal};
}

// Wraps an operation as a row of the effect table. takesMask keeps its default true and blends is
// set, so SettingsOf yields default, one run per move, mask128 and dot31. For moves {"moved",
// "weighting3"} the op sees moved = 0, 1, 2, 0, 0. The Outcome's mask stays empty.
EngineRow EffectRow(std::string name, std::vector<std::string> moves, std::function<Bitmap(const Bitmap&, const EffectInput&, int)> op) {
  EngineRow r;
  r.name = std::move(name);
  r.moves = std::move(moves);
  r.blends = true;
  // op is captured by value so the stored function stays usable after EffectRow returns. InputOf
  // is rebuilt on each call from the run's picture size.
  r.run = [op](const Bitmap& pic, const Setting& s) { return Outcome{op(pic, InputOf(pic, s), s.moved), {}}; };
  return r;
}

// The art and edge dialogs: the dialog's first filter with its slider positions, the
// pre-processing chain, the filter, and the blend over the document.
Bitmap RunArtEdge(ArtEdgeDialog d, const Bitmap& pic, const EffectInput& in, int moved) {
  // Both the working image and the source start as the document picture; the filter reads and
  // writes the EffectState in place.
  EffectState st;
  st.EffectImage = pic;
  st.EffectSource = pic;
  st.EffectName = std::string(DialogInitialName(d));
  // The slider values are the layout's own positions for this picture size. Only the first
  // layout.count entries of EffectParams are set; the others keep their defaults.
  const SliderPanelLayout layout = DialogSliderLayout(d, st.EffectName, pic.Width(), pic.Height());
  for (int32_t k = 0; k < layout.count; ++k) st.EffectParams[static_cast<size_t>(k)] = layout.rows[static_cast<size_t>(k)].position;
  PreprocessSettings pre;
  // Only the first moved setting turns the pre-processing chain on. Every other run passes a
  // default PreprocessSettings.
  if (moved == 1) {
    pre.smooth = pre.sharp = true;
    pre.gamma = 140;
    pre.bright = -30;
    pre.contrast = 40;
  }
  RunArtEdgeEffect(d, st, pre);
  // The filtered image is blended back over the untouched picture with the run's mask and mode.
  // This is why the picture is passed separately rather than read from st.EffectSource.
  BlendResult(st.EffectImage, pic, in.mask, in.mode, in.useMask);
  return std::move(st.EffectImage);
}

}  // namespace

std::vector<EngineRow> EffectRows() {
  std::vector<EngineRow> rows;
  // A single null sink shared by the rows that take a sink argument. Several other rows pass
  // NullProgressSink::Instance() directly.
  ProgressSink& sink = NullProgressSink::Instance();
  // finishOf stores &weights in each PixelFinish and is called only when a row runs, after
  // EffectRows has returned. Being static keeps the weights alive, and the lambdas can use it
  // without capturing it. Each call to EffectRows rebuilds it with the bounds 85 and 170.
  static ToneRangeWeights weights;
  BuildToneRangeWeights(85, 170, weights);
  rows.push_back(EffectRow("effects/art", {"preprocessed"}, [](const Bitmap& p, const EffectInput& in, int k) {
    return RunArtEdge(ArtEdgeDialog::Art, p, in, k);
  }));
  rows.push_back(EffectRow("effects/edge", {"preprocessed"}, [](const Bitmap& p, const EffectInput& in, int k) {
    return RunArtEdge(ArtEdgeDialog::Edge, p, in, k);
  }));
  // One painting row per outline kind, named after its caption. The caption is copied into the
  // lambda; the kind is reached through info.
  for (const OutlineKindInfo& kind : OutlineKinds()) {
    const std::string caption(kind.caption);
    const OutlineKindInfo* info = &kind;
    rows.push_back(EffectRow("effects/painting/" + caption, {"moved"}, [caption, info](const Bitmap& p, const EffectInput& in, int k) {
      EffectState st;
      st.EffectImage = p;
      st.EffectSource = p;
      st.EffectName = "ガッシュ";
      st.EffectParams = {8, 100, 0, 20, 4, 0};
      PaintingSettings s;
      s.outline_kind = caption;
      // The default run uses each of the kind's three slider defaults.
      s.outline = {info->rows[0].def, info->rows[1].def, info->rows[2].def};
      s.apply = true;
      if (k == 1) {
        for (int i = 0; i < 3; ++i) {
          const OutlineSliderRow& r = info->rows[static_cast<size_t>(i)];
          int32_t& v = i == 0 ? s.outline.v1 : i == 1 ? s.outline.v2 : s.outline.v3;
          // The moved value lies a third of the way from default to maximum, by integer division.
          // For example, def 10 and max 41 give 10 + 31 / 3 = 20.
          v = r.def + (r.max - r.def) / 3;
        }
        s.outline_mix = OutlineMixMode(20);
        s.texture_mix = 2;
        s.texture_transparency = 80;
        s.texture_gray = false;
        s.smooth = true;
      }
      // The same pattern call as the pattern row's default run (rate 100, 0, no flags), sized to
      // the picture.
      const Bitmap pattern = BuildPattern(Texture(), 100, 0, false, false, p.Width(), p.Height());
      RunPainting(st, s, &pattern);
      BlendResult(st.EffectImage, p, in.mask, in.mode, in.useMask);
      return std::move(st.EffectImage);
    }));
  }
  // Builds the per-pixel finish for the radial, motion and ripple rows. Every run carries the
  // blend mode and the mask flag. Only k == 1 adds channel shares 100/60/30, the tone weights and
  // the midtone range. The shares array is static because f keeps only a pointer to it.
  auto finishOf = [](const EffectInput& in, int k) {
    PixelFinish f;
    f.mode = in.mode;
    f.use_mask = in.useMask;
    if (k == 1) {
      static const int32_t shares[3] = {100, 60, 30};
      f.channel_alpha = shares;
      f.tone = &weights;
      f.tone_range = trMidtone;
    }
    return f;
  };
  rows.push_back(EffectRow("effects/radial", {"moved"}, [finishOf](const Bitmap& p, const EffectInput& in, int k) {
    RadialParams r;
    r.cx = p.Width() / 2;
    r.cy = p.Height() / 2;
    if (k == 1) {
      // The moved centre (10, 40) is fixed rather than derived from the picture, so its position
      // relative to the picture depends on the picture's size.
      r.cx = 10, r.cy = 40, r.precision = 37, r.strength = 80, r.bias1 = 20, r.bias2 = 3000;
    }
    // A local flag that nothing in this call sets, handed to RowControl with the null sink for the
    // length of the blur.
    std::atomic<uint8_t> never{0};
    return RadialBlur(p, in.mask, r, finishOf(in, k), RowControl{never, NullProgressSink::Instance()});
  }));
  for (bool symmetric : {false, true})
    rows.push_back(EffectRow(symmetric ? "effects/motion/symmetric" : "effects/motion/one-way", {"moved"},
                             [finishOf, symmetric](const Bitmap& p, const EffectInput& in, int k) {
                               MotionParams m;
                               m.x1 = m.x2 = p.Width() / 2;
                               m.y1 = m.y2 = p.Height() / 2;
                               m.symmetric = symmetric;
                               if (k == 1) {
                                 // The moved run puts the first point at a negative x. The rest
                                 // are fixed numbers independent of the picture size.
                                 m.x1 = -12, m.y1 = 8, m.x2 = 30, m.y2 = 50, m.steps = 9, m.angle = -1205;
                                 m.background[0] = 10, m.background[1] = 200;
                               }
                               std::atomic<uint8_t> never{0};
                               return MotionBlur(p, in.mask, m, finishOf(in, k), RowControl{never, NullProgressSink::Instance()});
                             }));
  for (int32_t function = 1; function <= 3; ++function) {
    // Index 0 is an empty placeholder, so fn[function] gives "cos", "sin" and "tan" for 1, 2 and
    // 3.
    const char* fn[] = {"", "cos", "sin", "tan"};
    rows.push_back(EffectRow(std::string("effects/ripple/") + fn[function], {"moved", "weighting3"},
                             [finishOf, function](const Bitmap& p, const EffectInput& in, int k) {
                               // The default sliders are zeros followed by the picture's width and
                               // height, with only the function set.
                               RippleSliders s{0, 0, p.Width(), p.Height()};
                               s.function = function;
                               if (k == 1) {
                                 s = RippleSliders{30, 10, 60, 44, 700, 850, 4500, function, 1};
                               }
                               // The second move keeps the default sliders and changes only the
                               // weighting to 3.
                               if (k == 2) s.weighting = 3;
                               std::atomic<uint8_t> never{0};
                               // The weighting3 run (k == 2) is mapped to 0, so only the first
                               // move gets the channel shares and tone range.
                               return Ripple(p, in.mask, RippleRunParams(s, p.Width(), p.Height()), finishOf(in, k == 1 ? 1 : 0),
                                             RowControl{never, NullProgressSink::Instance()});
                             }));
  }
  // This engine takes the blend mode and mask flag in its own NoiseParameters rather than through
  // finishOf, so no move touches channels or tone range.
  rows.push_back(EffectRow("effects/jpeg-noise", {"moved"}, [](const Bitmap& p, const EffectInput& in, int k) {
    NoiseParameters n;
    n.BlendMode = in.mode;
    n.UseMask = in.useMask;
    if (k == 1) {
      n.RedThreshold = 40, n.GreenThreshold = 20, n.BlueThreshold = 60, n.Passes = 3;
      n.EdgeLowPercent = 10, n.EdgeHighPercent = 60;
    }
    std::atomic<uint8_t> never{0};
    return RemoveJpegNoise(p, in.mask, n, RowControl{never, NullProgressSink::Instance()});
  }));
  rows.push_back(EffectRow("effects/border", {"pattern-turned-shifted"}, [&sink](const Bitmap& p, const EffectInput& in, int k) {
    PictureFill fill;
    fill.mode = in.mode;
    fill.use_mask = in.useMask;
    fill.color[0] = 200, fill.color[1] = 30, fill.color[2] = 60;
    // The default geometry is the picture's width and height with two zeros. The moved run uses
    // width − 9, height + 5, 6 and −4.
    FrameGeometry g{p.Width(), p.Height(), 0, 0};
    if (k == 1) {
      // The moved run switches the border fill from the solid colour (200, 30, 60) to the turned
      // pattern at transparency 20.
      fill.pattern = fill.turn = true;
      fill.trans = 20;
      g = FrameGeometry{p.Width() - 9, p.Height() + 5, 6, -4};
    }
    const Bitmap pattern = BuildPattern(Texture(), 100, 0, false, false, p.Width(), p.Height());
    return EdgeCreateFramed(p, in.mask, FramePicture(), g, pattern, fill, sink);
  }));
  const struct {
    const char* name;
    MarkFillKind kind;
  } marks[] = {{"hold", MarkFillKind::Hold}, {"colour", MarkFillKind::Colour}, {"pattern", MarkFillKind::Pattern}};
  for (const auto& mk : marks) {
    const MarkFillKind kind = mk.kind;
    rows.push_back(EffectRow(std::string("effects/marks/") + mk.name, {"centre-whole-trans30"},
                             [kind, &sink](const Bitmap& p, const EffectInput& in, int k) {
                               MarkSettings s;
                               s.kind = kind;
                               s.fill.mode = in.mode;
                               s.fill.use_mask = in.useMask;
                               s.fill.pattern = kind == MarkFillKind::Pattern;
                               s.fill.color[0] = 20, s.fill.color[1] = 220, s.fill.color[2] = 120;
                               // The default stamp is 31 × 23 placed at RightBottom with the key
                               // colour on. The moved run centres an 80 × 14 stamp with the key
                               // off and transparency 30.
                               int32_t w = 31, h = 23;
                               MarkBase base = MarkBase::RightBottom;
                               if (k == 1) {
                                 s.key = false;
                                 s.fill.trans = 30;
                                 base = MarkBase::Centre;
                                 w = 80, h = 14;
                               }
                               const Bitmap stamp = ResampleMark(MarkPicture(), w, h, s.key, &sink);
                               MarkOrigin at = MarkPosition(base, p.Width(), p.Height(), w, h);
                               // Every run moves the computed origin 3 pixels left of where
                               // MarkPosition puts it.
                               at.left -= 3;
                               // StampMark writes into a copy, so the picture passed in is left as
                               // it was.
                               Bitmap out = p;
                               const Bitmap pattern = BuildPattern(Texture(), 100, 0, false, false, p.Width(), p.Height());
                               StampMark(out, in.mask, stamp, pattern, at, s, sink);
                               return out;
                             }));
  }
  for (bool byRows : {true, false})
    rows.push_back(EffectRow(byRows ? "effects/shape/rows" : "effects/shape/columns", {"turned-pattern-trans25"},
                             [byRows, &sink](const Bitmap& p, const EffectInput& in, int k) {
                               ShapeSettings s;
                               s.rows = byRows;
                               s.fill.mode = in.mode;
                               s.fill.use_mask = in.useMask;
                               // The solid fill colour applies in the default run. The moved run
                               // replaces it with the turned pattern at transparency 25, with spin
                               // 1 and a horizontal flip of the shape.
                               s.fill.color[0] = 90, s.fill.color[1] = 10, s.fill.color[2] = 240;
                               if (k == 1) {
                                 s.spin = 1;
                                 s.flipH = true;
                                 s.fill.pattern = s.fill.turn = true;
                                 s.fill.trans = 25;
                               }
                               const Bitmap pattern = BuildPattern(Texture(), 100, 0, false, false, p.Width(), p.Height());
                               // The generated ShapePicture is the shape each column or row is
                               // compressed into, whatever the picture's size.
                               return ShapeDeform(p, in.mask, ShapePicture(), pattern, s, sink);
                             }));
  // The filter mix of the document with two filtered versions of it (here: channel turns).
  for (bool texture : {false, true})
    rows.push_back(EffectRow(texture ? "effects/mix/texture" : "effects/mix/percent", {"moved"},
                             [texture, &sink](const Bitmap& p, const EffectInput& in, int k) {
                               Bitmap base = p, top = p;
                               for (int32_t y = 0; y < p.Height(); ++y)
                                 for (int32_t x = 0; x < p.Width(); ++x) {
                                   // Rotating the three channels left puts channel 1 first. For
                                   // example, (10, 20, 30) becomes (20, 30, 10).
                                   std::rotate(base.Pixel(x, y), base.Pixel(x, y) + 1, base.Pixel(x, y) + 3);
                                   uint8_t* t = top.Pixel(x, y);
                                   // The top layer inverts channel 0 only, for example 10 becomes
                                   // 245, and keeps the other two.
                                   t[0] = static_cast<uint8_t>(255 - t[0]);
                                 }
                               MixSettings s;
                               s.texture = texture;
                               s.mode = in.mode;
                               s.use_mask = in.useMask;
                               if (k == 1) {
                                 s.percent = 20;
                                 s.gray = false;
                                 s.channel = 2;
                                 s.turn = true;
                               }
                               const Bitmap pattern = BuildPattern(Texture(), 100, 0, false, false, p.Width(), p.Height());
                               // base and top are the two filtered versions, and p is the document
                               // they are mixed over with the run's mask and mode.
                               return MixPictures(base, top, &pattern, p, in.mask, s, sink);
                             }));
  // The pattern row builds the tiled texture alone, sized to the picture, and ignores its pixels.
  // takesMask is false and blends stays false, so its runs are default and the two moves only.
  EngineRow pattern;
  pattern.name = "effects/pattern";
  pattern.moves = {"rate37-turned-flipped", "rate250-turned"};
  pattern.takesMask = false;
  pattern.run = [](const Bitmap& p, const Setting& s) {
    const int32_t rate = s.moved == 1 ? 37 : s.moved == 2 ? 250 : 100;
    // Default uses rate 100 with 0 and no flags. Move 1 uses rate 37 with 1 and both flags set.
    // Move 2 uses rate 250 with 3 and both flags clear.
    return Outcome{BuildPattern(Texture(), rate, s.moved == 1 ? 1 : s.moved == 2 ? 3 : 0, s.moved == 1, s.moved == 1, p.Width(),
                                p.Height()),
                   {}};
  };
  rows.push_back(pattern);
  return rows;
}


}  // namespace kavrin::engines
