/*
 * Runs the painting sequence and serves the painting dialog's lists. RunPainting draws the outline
 * on a copy of the input, then runs the pre-processing filters and the art filter on EffectImage,
 * and finally blends the painted picture, and an optional tiled texture, into the outline copy.
 * EffectState is shared by all the steps: its cancel flag is read between steps, and
 * EffectParams[0] is overwritten for some pre-processing filters and put back afterwards. The
 * remaining functions map combo items to blend modes, clamp the transparency text and pass the art
 * dialog's catalogue queries through under ArtEdgeDialog::Art.
 */
#include "effects/painting.h"

#include <stdexcept>

#include "app/color_dialog.h"
#include "base/pixel.h"
#include "effects/art_edge.h"
#include "effects/effect_frame.h"

namespace kavrin {

namespace {

// cmb_mix1: the mix methods without "標準", "色", "色相", "彩度", the RGB and alias pairs and
// "点ノイズ", in TBlendMode order.
constexpr std::array<int32_t, OutlineMixCount> kOutlineMixModes{
    bmAdditiveMix, 2,  3,  4,  5,  6,  7,  8,  9,  10, bmPatternize2,
    bmLuminance1,  20, 21, 22, 23, 24, 25, 26, 27, 28, 29, bmColorBurn,
    bmColorFilter, 33, 34, 35, bmLightUp2};

// Each caption is looked up through the mode value, so the captions follow kOutlineMixModes'
// order; for example, item 11 gets the caption of bmLuminance1.
std::array<std::string_view, OutlineMixCount> MakeOutlineMixCaptions() {
  std::array<std::string_view, OutlineMixCount> c{};
  for (size_t i = 0; i < c.size(); ++i) c[i] = BlendModeCaptions[static_cast<size_t>(kOutlineMixModes[i])];
  return c;
}

// A name that is not in the catalogue is treated as a programming error and throws, rather than
// skipping the step silently.
void RunStep(std::string_view name, EffectState& st) {
  const FilterFunc f = FindFilterFunction(name);
  if (!f) throw std::logic_error("pre-processing filter missing: " + std::string(name));
  f(st);
}

// Only the value 1 counts as a cancel.
bool Cancelled(const EffectState& st) { return st.EffectCancel.load(std::memory_order_relaxed) == 1; }

// The pre-processing steps; a step is not started once a cancel is in force.
void Preprocess(EffectState& st, const PaintingSettings& s) {
  // The guard's destructor writes the saved P1 back on every exit from Preprocess, including an
  // exception thrown by a step.
  struct Restore {
    EffectState& st;
    int32_t saved;
    ~Restore() { st.EffectParams[0] = saved; }
  } restore{st, st.EffectParams[0]};
  if (s.noise && !Cancelled(st)) RunStep("ノイズ除去 (メディアン 8近傍)", st);
  if (s.smooth && !Cancelled(st)) {
    st.EffectParams[0] = 20;
    RunStep("ノイズ除去 (ソーベル 8近傍 重み重視)", st);
  }
  if (s.sharp && !Cancelled(st)) {
    st.EffectParams[0] = 100;
    RunStep("鮮鋭化", st);
  }
  if (s.apply && !Cancelled(st)) RunStep("ノイズ除去 (メディアン + 平均値 8近傍 中央を重く)", st);
}

// Each result overwrites the outline picture in place. The outline blend is applied to the painted
// pixel first, and the texture is then blended over that result.
void MixLoop(Bitmap& outline, const Bitmap& painted, const Bitmap* pattern, const PaintingSettings& s,
             const RowControl& rc) {
  const int32_t w = outline.Width(), h = outline.Height();
  // Both pictures are read at the same x and y, so their sizes must match.
  if (painted.Width() != w || painted.Height() != h)
    throw std::runtime_error("painted picture of another size than the outline");
  const bool has_pattern = pattern && !pattern->Empty();
  // pw and ph stay 0 without a pattern, and the modulo that uses them only runs when texture is
  // true, so they are never divisors.
  const int32_t pw = has_pattern ? pattern->Width() : 0, ph = has_pattern ? pattern->Height() : 0;
  const int32_t tex_mode = s.texture_mix == 1 ? bmOverlay : (s.texture_mix == 2 ? bmHardLight : -1);
  const bool texture = has_pattern && tex_mode >= 0;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* o = outline.ScanLine(y);
    const uint8_t* pa = painted.ScanLine(y);
    // The pattern repeats vertically; for example, with ph 100, row 250 reads pattern row 50.
    const uint8_t* pt = texture ? pattern->ScanLine(y % ph) : nullptr;
    for (int32_t x = 0; x < w; ++x, o += 3, pa += 3) {
      // The pixel bytes are stored blue, green, red, so index 2 holds red.
      int32_t r = pa[2], g = pa[1], b = pa[0];
      BlendPixel(s.outline_mix, 0, o[2], o[1], o[0], r, g, b);
      if (texture) {
        const uint8_t* p = pt + static_cast<size_t>(x % pw) * 3;
        int32_t pr = p[2], pg = p[1], pb = p[0];
        if (s.texture_gray) pr = pg = pb = GrayLevel(pr, pg, pb);
        BlendPixel(tex_mode, s.texture_transparency, pr, pg, pb, r, g, b);
      }
      o[0] = static_cast<uint8_t>(b);
      o[1] = static_cast<uint8_t>(g);
      o[2] = static_cast<uint8_t>(r);
    }
    // When EndRow returns false, the remaining rows keep their plain outline pixels.
    if (!rc.EndRow(y, h)) break;
  }
}

}  // namespace

std::span<const std::string_view> OutlineMixCaptions() {
  static const std::array<std::string_view, OutlineMixCount> captions = MakeOutlineMixCaptions();
  return captions;
}

int32_t OutlineMixMode(int32_t item) {
  if (item < 0 || item >= OutlineMixCount) return -1;
  return kOutlineMixModes[static_cast<size_t>(item)];
}

int32_t TextureTransparency(const std::string& text) {
  int32_t v = 0;
  if (!ParseEditNumber(text, v)) return TextureTransparencyDefault;
  // For example, "120" gives 99, "50" gives 75, and text that does not parse gives 95.
  return v < TextureTransparencyMin ? TextureTransparencyMin : (v > TextureTransparencyMax ? TextureTransparencyMax : v);
}

std::vector<std::string_view> PaintingKinds() { return DialogKinds(ArtEdgeDialog::Art); }

std::vector<std::string_view> PaintingFilterNames(std::string_view kind) {
  return DialogFilterNames(ArtEdgeDialog::Art, kind);
}

FilterFunc PaintingFilterFunction(std::string_view name) {
  // Only the art dialog's names are accepted, so other catalogue filters with valid names are not
  // run from here.
  if (!IsDialogFilter(ArtEdgeDialog::Art, name)) return nullptr;
  return FindFilterFunction(name);
}

SliderPanelLayout PaintingSliderLayout(std::string_view name, int32_t image_width, int32_t image_height) {
  return DialogSliderLayout(ArtEdgeDialog::Art, name, image_width, image_height, PaintingSliderViewport);
}

bool PaintingRunFilter(EffectState& st) {
  // The cancel is cleared before the lookup, so it is cleared even when the name has no filter.
  st.ClearCancel();
  const FilterFunc f = PaintingFilterFunction(st.EffectName);
  if (!f) return false;
  f(st);
  return true;
}

void RunPainting(EffectState& st, const PaintingSettings& s, const Bitmap* pattern) {
  const RowControl rc = ControlOf(st);
  Bitmap outline = st.EffectImage;  // EffectImage keeps the input for the painting
  // An unknown kind caption leaves the copy unchanged.
  if (const OutlineKindInfo* kind = FindOutlineKind(s.outline_kind))
    kind->method(outline, s.outline, st.EffectCancel, st.Sink());
  if (Cancelled(st)) return;
  Preprocess(st, s);
  if (Cancelled(st)) return;
  PaintingRunFilter(st);  // a Cancel given from here on is a request, which the clearing keeps
  if (Cancelled(st)) return;
  MixLoop(outline, st.EffectImage, pattern, s, rc);
  // After a cancel during mixing, EffectImage keeps the painted picture and the partly mixed
  // outline is dropped.
  if (!Cancelled(st)) st.EffectImage = std::move(outline);
}

}  // namespace kavrin
