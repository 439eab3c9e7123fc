// The filter brushes on small pictures with hand-made tips: worked values of each brush, the
// clipped window, the routing to image and mask, pressure, and strokes that pass twice.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>

#include "app/main_state.h"
#include "base/pixel.h"
#include "base/tone_range.h"
#include "tools/filter_brush.h"
#include "tools/tool_settings.h"

namespace kavrin {
namespace {

using Engine = void (*)(MainState&, int32_t, int32_t, double);

// A grey document (value v everywhere unless set), mask 255, every filter brush at its defaults
// with a square tip of the given ink.
struct Doc {
  MainState m;
  Doc(int32_t w, int32_t h, uint8_t v) {
    m.DocImage.SetSize(w, h, v, v, v);
    m.DocMask.SetSize(w, h, 255, 255, 255);
    m.ImageWidth = w;
    m.ImageHeight = h;
    m.AutoSpaceCheck = 0;
    for (int32_t code = 1501; code <= 1505; ++code) ResetToolSettings(m, code);
    for (TPenHead* head : Heads()) Tip(*head, 1, 255);
    BuildToneRangeWeights(85, 170, m.ToneRangeWeights);
  }
  std::array<TPenHead*, 5> Heads() {
    return {&m.ToolFilterSharp, &m.ToolFilterSmooth, &m.ToolFilterNoise, &m.ToolFilterImage, &m.ToolFilterEye};
  }
  static void Tip(TPenHead& head, int32_t size, int16_t ink) {
    head.PenWidth = head.PenHeight = static_cast<int16_t>(size);
    for (int c = 0; c < 3; ++c)
      for (int32_t j = 0; j < size; ++j)
        for (int32_t k = 0; k < size; ++k) head.Tip->At(c, j, k) = ink;
  }
  void Set(int32_t x, int32_t y, int r, int g, int b) {
    uint8_t* p = m.DocImage.Pixel(x, y);
    p[0] = static_cast<uint8_t>(b);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(r);
  }
  void Set(int32_t x, int32_t y, int v) { Set(x, y, v, v, v); }
  // A whole stroke: press, the moves, release at the last point (the canvas's calls).
  void Stroke(Engine e, std::initializer_list<TPoint> points, double pressure = 0.0) {
    m.MouseHeld = 1;
    m.StampDistance = 100000;
    m.BackupImage = m.DocImage;
    m.BackupMask = m.DocMask;
    m.StrokeTo = *points.begin();
    m.CurPressure = 0.0001;
    for (const TPoint& p : points) e(m, p.x, p.y, pressure);
    e(m, (points.end() - 1)->x, (points.end() - 1)->y, pressure);
    m.MouseHeld = 0;
  }
  int R(int32_t x, int32_t y) const { return m.DocImage.Pixel(x, y)[2]; }
  int G(int32_t x, int32_t y) const { return m.DocImage.Pixel(x, y)[1]; }
  int B(int32_t x, int32_t y) const { return m.DocImage.Pixel(x, y)[0]; }
};

TEST(FilterBrush, KernelWorkedValues) {
  struct Case {
    const char* what;
    Engine engine;
    int32_t w, h;
    TPoint at;
    int centre, others;
    int16_t count;
    bool pen;  // strength 100 at pressure 0.25 of TabletMax 0.5
    int expect;
  };
  const Case cases[] = {
      {"sharpen 100 / 80", StrokeSharpen, 3, 3, {1, 1}, 100, 80, 100, false, 140},
      {"smooth 100 / 82 at 50", StrokeSmooth, 3, 3, {1, 1}, 100, 82, 50, false, 92},
      {"smooth halved by the pen", StrokeSmooth, 3, 3, {1, 1}, 100, 82, 100, true, 92},
      // Corner: centre weight 4 (f = 400 − 240 = 160, 100 + 60 / 4); mean of 4: 340 / 4 = 85.
      {"sharpen corner", StrokeSharpen, 2, 2, {0, 0}, 100, 80, 100, false, 115},
      {"smooth corner", StrokeSmooth, 2, 2, {0, 0}, 100, 80, 100, false, 85},
      // One row: two neighbours, mean (100 + 160) / 3 = 86; sharpen 3·100 − 160 = 140 → 110.
      {"smooth one row", StrokeSmooth, 3, 1, {1, 0}, 100, 80, 100, false, 86},
      {"sharpen one row", StrokeSharpen, 3, 1, {1, 0}, 100, 80, 100, false, 110},
      // Rank: neighbours 59 and the pixel 100: median 59, 100 + (−41 × 255 × 50) / 25500 = 80.
      {"denoise median at 50", StrokeDenoise, 3, 3, {1, 1}, 100, 59, 50, false, 80},
      {"denoise corner", StrokeDenoise, 1, 1, {0, 0}, 100, 0, 100, false, 100},
  };
  for (const Case& c : cases) {
    Doc d(c.w, c.h, static_cast<uint8_t>(c.others));
    d.Set(c.at.x, c.at.y, c.centre);
    d.m.ToolFilterSharp.Count = d.m.ToolFilterSmooth.Count = d.m.ToolFilterNoise.Count = c.count;
    if (c.pen) {
      d.m.PenDetected = 1;
      d.m.TabletMax = 0.5f;
      d.m.ToolFilterSmooth.TabSize = 0;
      d.m.ToolFilterSmooth.TabLevel = 1;
      // The press stamps at 0.00001 (strength 0); the move's stamps have pressure 0.25.
      d.Stroke(c.engine, {{c.at.x - 1, c.at.y}, {c.at.x, c.at.y}}, 0.25);
    } else {
      d.Stroke(c.engine, {c.at});
    }
    EXPECT_EQ(d.R(c.at.x, c.at.y), c.expect) << c.what;
    EXPECT_EQ(d.B(c.at.x, c.at.y), c.expect) << c.what;
  }
}

TEST(FilterBrush, UniformAreaAndRepeatedPassesChangeNothingMore) {
  const Engine engines[] = {StrokeSharpen, StrokeSmooth, StrokeDenoise, StrokeImageAdjust, StrokeRedEye};
  for (const Engine e : engines) {
    // (The red-eye brush's colour conversion may truncate a grey by a level: not a uniform case.)
    Doc flat(6, 6, e == StrokeRedEye ? 0 : 90);
    for (TPenHead* head : flat.Heads()) Doc::Tip(*head, 5, 255);
    flat.m.ToolFilterImage.Contrast = 0;
    flat.Stroke(e, {{0, 0}, {5, 5}});
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 6; ++x) ASSERT_EQ(flat.R(x, y), e == StrokeRedEye ? 0 : 90) << x << "," << y;
    // A spot passed over twice within one stroke equals one pass.
    auto spotted = [&](std::initializer_list<TPoint> path) {
      Doc d(7, 7, 60);
      d.m.ToolFilterImage.Gamma = 200;
      d.Set(3, 3, 220, 30, 40);
      d.Set(2, 3, 250, 10, 10);
      for (TPenHead* head : d.Heads()) Doc::Tip(*head, 3, 200);
      d.Stroke(e, path);
      return d.m.DocImage;
    };
    const Bitmap once = spotted({{3, 3}});
    const Bitmap twice = spotted({{3, 3}, {1, 3}, {5, 3}, {3, 3}});
    const Bitmap again = [&] {
      Doc d(7, 7, 60);
      d.m.DocImage = once;
      d.m.ToolFilterImage.Gamma = 200;
      for (TPenHead* head : d.Heads()) Doc::Tip(*head, 3, 200);
      d.Stroke(e, {{3, 3}});
      return d.m.DocImage;
    }();
    EXPECT_EQ(std::memcmp(once.Pixel(2, 2), twice.Pixel(2, 2), 9), 0);
    EXPECT_EQ(std::memcmp(once.Pixel(2, 3), twice.Pixel(2, 3), 9), 0);
    EXPECT_EQ(std::memcmp(once.Pixel(2, 4), twice.Pixel(2, 4), 9), 0);
    // A second stroke works again on the result (the red-eye brush strengthens, others too).
    EXPECT_NE(std::memcmp(once.Pixel(2, 3), again.Pixel(2, 3), 6), 0);
  }
}

TEST(FilterBrush, RankValuesForEveryType) {
  struct Case {
    std::vector<int32_t> samples;
    int32_t expect[5];  // Type −2 .. +2
  };
  const Case cases[] = {
      {{80, 0, 10, 70, 20, 60, 30, 50, 40}, {30, 35, 40, 45, 50}},
      {{60, 10, 50, 20, 40, 30}, {25, 30, 35, 40, 45}},
      {{41, 10, 30, 20}, {15, 20, 25, 30, 36}},
      {{0, 0, 0, 0, 200, 200, 200, 200, 200}, {0, 100, 200, 200, 200}},
      // Windows of 1 and 2 samples: the position stays inside the window.
      {{7}, {7, 7, 7, 7, 7}},
      {{4, 9}, {4, 4, 7, 9, 9}},
  };
  for (const Case& c : cases)
    for (int32_t type = -2; type <= 2; ++type) {
      std::vector<int32_t> a = c.samples;
      EXPECT_EQ(RankValue(a.data(), static_cast<int32_t>(a.size()), type), c.expect[type + 2])
          << c.samples.size() << " samples, Type " << type;
    }
  std::vector<int32_t> a{1, 2, 3};
  EXPECT_EQ(RankValue(a.data(), 3, 9), 3);  // Type held at +2: q = 2
}

TEST(FilterBrush, RedEyeTakesSaturationFromReddishHuesOnly) {
  struct Case {
    int r, g, b;
    int16_t count;
    int er, eg, eb;
  };
  const Case cases[] = {
      {255, 0, 0, 100, 127, 127, 127},   // pure red becomes the grey of lightness 50
      {255, 255, 0, 100, 255, 255, 0},   // 60°: keeps its saturation
      {255, 0, 255, 100, 255, 0, 255},   // 300°
      {0, 0, 255, 100, 0, 0, 255},       // blue
  };
  for (const Case& c : cases) {
    Doc d(1, 1, 0);
    d.Set(0, 0, c.r, c.g, c.b);
    d.m.ToolFilterEye.Count = c.count;
    d.Stroke(StrokeRedEye, {{0, 0}});
    EXPECT_EQ((std::array<int, 3>{d.R(0, 0), d.G(0, 0), d.B(0, 0)}), (std::array<int, 3>{c.er, c.eg, c.eb}))
        << c.r << "," << c.g << "," << c.b;
  }
  // Grey keeps no saturation to lose: it stays grey (the conversion's truncation may take a level).
  Doc grey(1, 1, 90);
  grey.Stroke(StrokeRedEye, {{0, 0}});
  EXPECT_EQ(grey.R(0, 0), grey.G(0, 0));
  EXPECT_EQ(grey.G(0, 0), grey.B(0, 0));
  EXPECT_GE(grey.R(0, 0), 89);
  // Half strength keeps half the saturation: lightness 50, saturation 50.
  Doc half(1, 1, 0);
  half.Set(0, 0, 255, 0, 0);
  half.m.ToolFilterEye.Count = 50;
  half.Stroke(StrokeRedEye, {{0, 0}});
  int32_t r, g, b;
  HlsToRgb(0.0, 50.0, 50.0, r, g, b);
  EXPECT_EQ(half.R(0, 0), r);
  EXPECT_EQ(half.G(0, 0), g);
}

TEST(FilterBrush, ImageAdjustWorkedValues) {
  struct Case {
    const char* what;
    int16_t gamma, contrast, bright, mixup;
    int16_t ink;
    int value;
    int expect;
  };
  const ToneRangeWeights& w = [] {
    static ToneRangeWeights t;
    BuildToneRangeWeights(85, 170, t);
    return std::cref(t);
  }();
  // Shadow brightness: gamma 200 takes 128 to 64 (tone range at 128 in steps 2 and 4), then the
  // added 100 is weighted at the value reached, not at 128.
  const int step2 = static_cast<int>(128 + (64 - 128) * w[2][128] * 0.01);
  const int step4 = static_cast<int>(128 + (step2 - 128) * w[2][128] * 0.01);
  const int shadow = std::min(255, static_cast<int>(step4 + 100 * w[2][step4] * 0.01));
  ASSERT_NE(w[2][step4], w[2][128]);
  const Case cases[] = {
      {"gamma 200", 200, 0, 0, 0, 255, 128, 64},
      {"gamma 200, ink 128", 200, 0, 0, 0, 128, 128, 96},
      {"gamma 50 at 64", 50, 0, 0, 0, 255, 64, 127},
      {"contrast 100 at 200", 100, 100, 0, 0, 255, 200, 255},
      {"contrast 100 at 100", 100, 100, 0, 0, 255, 100, 29},
      {"contrast -100", 100, -100, 0, 0, 255, 30, 127},
      {"contrast -50 at 227", 100, -50, 0, 0, 255, 227, 177},
      {"brightness 100", 100, 0, 100, 0, 255, 200, 255},
      {"brightness 100, ink 128", 100, 0, 100, 0, 128, 100, 150},
      {"shadow brightness after the gamma", 200, 0, 100, 3, 255, 128, shadow},
      {"tone range 9 is held at the shadows", 200, 0, 0, 9, 255, 128, step4},
  };
  for (const Case& c : cases) {
    Doc d(1, 1, static_cast<uint8_t>(c.value));
    TFilterImageSettings& r = d.m.ToolFilterImage;
    r.Gamma = c.gamma;
    r.Contrast = c.contrast;
    r.Bright = c.bright;
    r.Mixup = c.mixup;
    Doc::Tip(r, 1, c.ink);
    d.Stroke(StrokeImageAdjust, {{0, 0}});
    EXPECT_EQ(d.R(0, 0), c.expect) << c.what;
  }
}

TEST(FilterBrush, ImageAdjustPressureMovesTheValuesTowardNeutral) {
  // TabletMax 0.5 and p 0.25: half of each change from neutral, truncated toward neutral.
  struct Case {
    int16_t gamma, contrast;
    int value, expect;
  };
  const int gamma70 = static_cast<int>(255 * std::pow(128 / 255.0, 0.7));
  const Case cases[] = {
      {300, 0, 128, 64},        // γ = 200
      {40, 0, 128, gamma70},    // γ = 70
      {100, -75, 227, 190},     // κ = −37: 227 − 37
  };
  for (const Case& c : cases) {
    Doc d(2, 1, static_cast<uint8_t>(c.value));
    d.m.PenDetected = 1;
    d.m.TabletMax = 0.5f;
    TFilterImageSettings& r = d.m.ToolFilterImage;
    r.TabSize = 0;
    r.TabLevel = 1;
    r.Gamma = c.gamma;
    r.Contrast = c.contrast;
    d.Stroke(StrokeImageAdjust, {{0, 0}, {1, 0}}, 0.25);
    EXPECT_EQ(d.R(1, 0), c.expect) << c.gamma << " " << c.contrast;
  }
  // The press stamp alone (pressure 0.00001) is neutral.
  Doc press(1, 1, 128);
  press.m.PenDetected = 1;
  press.m.ToolFilterImage.TabLevel = 1;
  press.m.ToolFilterImage.Gamma = 300;
  press.Stroke(StrokeImageAdjust, {{0, 0}}, 0.25);
  EXPECT_EQ(press.R(0, 0), 128);
}

TEST(FilterBrush, RoutingToImageAndMask) {
  // Sharpen a dot (100 on 80) with mask level 0 (full) and 255 elsewhere (kept) under a 3 × 3 pen.
  Doc d(3, 3, 80);
  d.Set(1, 1, 100);
  d.m.DocMask.Pixel(1, 1)[0] = 0;
  d.m.MaskState = mdOutline;
  Doc::Tip(d.m.ToolFilterSharp, 3, 255);
  d.Stroke(StrokeSharpen, {{1, 1}});
  EXPECT_EQ(d.R(1, 1), 140);
  EXPECT_EQ(d.R(0, 0), 80);  // mask 255: kept, although the dot would darken it to 75

  // Mask only: the image stays, the mask sharpens its dot (0 among 100) and stays grey.
  Doc mk(3, 3, 50);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) {
      uint8_t* q = mk.m.DocMask.Pixel(x, y);
      q[0] = q[1] = q[2] = (x == 1 && y == 1) ? 0 : 100;
    }
  mk.m.DocMask.Pixel(0, 0)[1] = 160;  // an unequal channel
  mk.m.ProcessTarget = ptMaskOnly;
  Doc::Tip(mk.m.ToolFilterSmooth, 3, 255);
  mk.Stroke(StrokeSmooth, {{1, 1}});
  const uint8_t* q = mk.m.DocMask.Pixel(1, 1);
  // Green: (0 + 100 × 7 + 160) / 9 = 95; blue and red (0 + 800) / 9 = 88. The press stamps the
  // grey of these; the release's stamp keeps that level per channel where it is the stronger
  // change (blue, red) and takes 95 for green.
  const int first = GrayLevel(88, 95, 88);
  EXPECT_EQ(q[0], GrayLevel(first, 95, first));
  EXPECT_EQ(q[0], q[1]);
  EXPECT_EQ(q[1], q[2]);
  EXPECT_EQ(mk.R(1, 1), 50);

  // Red eye on the mask: the level stays, the channels become its blue value.
  Doc eye(1, 1, 0);
  uint8_t* e = eye.m.DocMask.Pixel(0, 0);
  e[0] = 40;
  e[1] = 90;
  e[2] = 200;
  eye.m.ProcessTarget = ptImageAndMask;
  eye.Set(0, 0, 255, 0, 0);
  eye.Stroke(StrokeRedEye, {{0, 0}});
  EXPECT_EQ((std::array<int, 3>{e[0], e[1], e[2]}), (std::array<int, 3>{40, 40, 40}));
  EXPECT_EQ(eye.R(0, 0), 127);
}

}  // namespace
}  // namespace kavrin

namespace kavrin {
namespace {

// Tiny and empty pictures, every target and settings no option bar allows: nothing may read
// outside a picture, divide by zero or overflow (the sanitizer build runs this).
TEST(FilterBrush, SmokeOnTinyPicturesWithOddSettings) {
  const Engine engines[] = {StrokeSharpen, StrokeSmooth, StrokeDenoise, StrokeImageAdjust, StrokeRedEye};
  const TPoint sizes[] = {{1, 1}, {1, 5}, {5, 1}, {2, 2}};
  for (const Engine e : engines)
    for (const TPoint size : sizes)
      for (const TPaintTarget t : {ptImageOnly, ptImageAndMask, ptMaskOnly}) {
        Doc d(size.x, size.y, 200);
        d.m.ProcessTarget = t;
        d.m.MaskState = mdOutline;
        for (TPenHead* head : d.Heads()) Doc::Tip(*head, 7, 255);
        d.m.ToolFilterSharp.Count = d.m.ToolFilterNoise.Count = d.m.ToolFilterEye.Count = 32767;
        d.m.ToolFilterNoise.Type = -9;
        d.m.ToolFilterImage.Mixup = -4;
        d.m.ToolFilterImage.Gamma = 0;
        d.m.ToolFilterImage.Contrast = 32767;
        d.m.ToolFilterImage.Bright = -32768;
        d.Stroke(e, {{-3, -3}, {0, 0}, {size.x + 3, size.y + 3}});
        const uint8_t* q = d.m.DocMask.Pixel(0, 0);
        EXPECT_TRUE(q[0] == q[1] && q[1] == q[2]);
      }
  Doc empty(1, 1, 0);
  empty.m.DocImage.Clear();
  empty.Stroke(StrokeSharpen, {{0, 0}});  // no picture: nothing to stamp
  EXPECT_TRUE(empty.m.DocImage.Empty());
}

}  // namespace
}  // namespace kavrin
