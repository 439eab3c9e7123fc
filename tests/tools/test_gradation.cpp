// The gradation fill: worked values of every family, the guarded divisors and the wide ellipse.
#include <gtest/gtest.h>

#include "fill_fixture.h"
#include "tools/gradation.h"

namespace kavrin {
namespace {

using testing_fill::At;
using testing_fill::MakeDoc;
using testing_fill::RecordingSink;
using testing_fill::Rgb;

// Fore colour F and back colour B differ in every channel, so each channel of a blend shows its
// own weights.
const Rgb F{250, 10, 100}, B{0, 250, 200};

// (F·wf + B·wb) / p per channel, clamped.
Rgb Mixed(int64_t wf, int64_t wb, int64_t p) {
  // Mixes one channel as (f·wf + b·wb) / p with integer division, then clamps to 0..255; the clamp
  // matters only when wf + wb exceeds p.
  auto ch = [&](int64_t f, int64_t b) {
    const int64_t v = (f * wf + b * wb) / p;
    return static_cast<int32_t>(v > 255 ? 255 : (v < 0 ? 0 : v));
  };
  return {ch(F.r, B.r), ch(F.g, B.g), ch(F.b, B.b)};
}

// Builds a fresh document of w × h, sets both paint colours, mask greys 0 and 200, the target, the
// family and its repetitions, and the stroke from s to e. It then runs the fill through a
// recording sink and returns the painted output.
FillOutput Paint(int16_t kind, int16_t count, TPoint s, TPoint e, int32_t w = 400, int32_t h = 60,
               TPaintTarget target = ptImageOnly) {
  auto m = MakeDoc(w, h);
  m->ColorPaintF = {static_cast<int16_t>(F.r), static_cast<int16_t>(F.g), static_cast<int16_t>(F.b)};
  m->ColorPaintB = {static_cast<int16_t>(B.r), static_cast<int16_t>(B.g), static_cast<int16_t>(B.b)};
  m->ColorMaskF = 0;
  m->ColorMaskB = 200;
  m->ProcessTarget = target;
  m->ToolCrushGradation.State = kind;
  m->ToolCrushGradation.Count = count;
  m->StrokeFrom = s;
  m->StrokeTo = e;
  RecordingSink sink;
  return FillGradation(*m, sink);
}

TEST(Gradation, WorkedValuesOfEveryFamily) {
  struct Case {
    const char* what;
    int16_t kind, count;
    TPoint s, e, at;
    Rgb expect;
  };
  // Equal weights give the halfway colour: red (250·5000 + 0·5000) / 10000 = 125, green 130, blue
  // 150.
  const Rgb mid = Mixed(5000, 5000, 10000);
  const Case cases[] = {
      {"linear n1 col 0", gkLinear, 1, {10, 20}, {110, 20}, {0, 5}, F},
      {"linear n1 col 10", gkLinear, 1, {10, 20}, {110, 20}, {10, 50}, F},
      {"linear n1 col 60", gkLinear, 1, {10, 20}, {110, 20}, {60, 33}, mid},
      {"linear n1 col 110", gkLinear, 1, {10, 20}, {110, 20}, {110, 0}, B},
      {"linear n1 col 300", gkLinear, 1, {10, 20}, {110, 20}, {300, 59}, B},
      {"smooth n3 col 10", gkLinearSmooth, 3, {10, 20}, {310, 20}, {10, 1}, F},
      {"smooth n3 col 60", gkLinearSmooth, 3, {10, 20}, {310, 20}, {60, 1}, mid},
      {"smooth n3 col 110", gkLinearSmooth, 3, {10, 20}, {310, 20}, {110, 1}, B},
      {"smooth n3 col 210", gkLinearSmooth, 3, {10, 20}, {310, 20}, {210, 1}, F},
      {"smooth n3 col 310", gkLinearSmooth, 3, {10, 20}, {310, 20}, {310, 1}, B},
      {"smooth n3 col 399", gkLinearSmooth, 3, {10, 20}, {310, 20}, {399, 1}, B},
      {"click only: row above", gkLinear, 1, {5, 5}, {5, 5}, {30, 4}, B},
      {"click only: its row", gkLinear, 1, {5, 5}, {5, 5}, {30, 5}, B},
      {"click only: row below", gkLinear, 1, {5, 5}, {5, 5}, {30, 6}, F},
      {"radial n1 centre", gkRadial, 1, {50, 20}, {80, 20}, {50, 20}, F},
      {"radial n1 d 15", gkRadial, 1, {50, 20}, {80, 20}, {50, 35}, Mixed(15, 15, 30)},
      {"radial n1 at R", gkRadial, 1, {50, 20}, {80, 20}, {80, 20}, B},
      {"radial smooth n2 centre", gkRadialSmooth, 2, {50, 20}, {80, 20}, {50, 20}, F},
      {"radial smooth n2 R/2", gkRadialSmooth, 2, {50, 20}, {80, 20}, {65, 20}, B},
      {"radial smooth n2 beyond R", gkRadialSmooth, 2, {50, 20}, {80, 20}, {200, 20}, F},
      {"square centre a=b=10", gkSquare, 1, {50, 20}, {60, 30}, {50, 20}, Mixed(1000, 100, 1100)},
      {"square border column", gkSquare, 1, {50, 20}, {60, 30}, {40, 20}, B},
      {"square border row", gkSquare, 1, {50, 20}, {60, 30}, {50, 30}, B},
      {"square outside", gkSquare, 1, {50, 20}, {60, 30}, {200, 20}, B},
      {"circle k 50 P 200", gkCircle, 1, {50, 20}, {70, 30}, {60, 20}, Mixed(150, 50, 200)},
      {"circle outside", gkCircle, 1, {50, 20}, {70, 30}, {50, 31}, B},
      {"two-point radial at S", gkTwoPointRadial, 1, {10, 20}, {110, 20}, {10, 20}, Mixed(10000, 0, 10001)},
      {"two-point radial at E", gkTwoPointRadial, 1, {10, 20}, {110, 20}, {110, 20}, Mixed(0, 10000, 10001)},
      // I = 0, D = 10000, P = 5001: m(I) + m(D) = 5001 + 4999 passes P; bright channels stop at 255.
      {"two-point cross smooth n2 clamps", gkTwoPointCrossSmooth, 2, {10, 20}, {110, 20}, {10, 20},
       Mixed(5001, 4999, 5001)},
      // Guarded periods: R = 0 and a = 0 paint the end colour everywhere.
      {"radial R 0", gkRadial, 1, {50, 20}, {50, 20}, {50, 20}, B},
      {"radial smooth R 0 n 2", gkRadialSmooth, 2, {50, 20}, {50, 20}, {51, 20}, F},
      {"circle a 0", gkCircle, 1, {50, 20}, {50, 40}, {50, 21}, B},
      {"circle b 0", gkCircleSmooth, 1, {50, 20}, {90, 20}, {51, 20}, B},
      {"count 0 counts as 1", gkLinear, 0, {10, 20}, {110, 20}, {60, 33}, mid},
      {"state 99 counts as linear", 99, 1, {10, 20}, {110, 20}, {60, 33}, mid},
  };
  // Every case paints its own new picture, so no case sees another case's pixels.
  for (const Case& c : cases) {
    FillOutput out = Paint(c.kind, c.count, c.s, c.e);
    EXPECT_EQ(At(out.Image, c.at.x, c.at.y), c.expect) << c.what;
  }
  // Green is (10·5001 + 250·4999) / 5001 = 1299760 / 5001, about 259, which is clamped to 255.
  EXPECT_EQ(Mixed(5001, 4999, 5001).g, 255);  // the clamp case really clamps
}

// With one repetition, the smooth linear fill must match the plain one at every column.
TEST(Gradation, SmoothWithOneRepetitionEqualsPlainAndRowsRepeat) {
  const FillOutput plain = Paint(gkLinear, 1, {10, 20}, {110, 20});
  const FillOutput smooth = Paint(gkLinearSmooth, 1, {10, 20}, {110, 20});
  for (int32_t x = 0; x < 400; ++x) {
    ASSERT_EQ(At(plain.Image, x, 20), At(smooth.Image, x, 20)) << x;
    // The stroke is horizontal, so the colour depends only on x: the top and bottom rows must
    // match at every column.
    ASSERT_EQ(At(plain.Image, x, 0), At(plain.Image, x, 59)) << x;
  }
}

// The mask grey uses the same weights as the image: column 60 lies halfway from 10 to 110, giving
// (0·5000 + 200·5000) / 10000 = 100. Column 0 lies before the start and column 200 past the end.
TEST(Gradation, MaskGreyFollowsTheSameGeometryForBothMaskTargets) {
  for (const TPaintTarget t : {ptImageAndMask, ptMaskOnly}) {
    const FillOutput out = Paint(gkLinear, 1, {10, 20}, {110, 20}, 400, 60, t);
    // (MB·5000 + MF·5000) / 10000 with MF 0, MB 200.
    EXPECT_EQ(At(out.Mask, 60, 3), (Rgb{100, 100, 100})) << t;
    EXPECT_EQ(At(out.Mask, 0, 3), (Rgb{0, 0, 0})) << t;
    EXPECT_EQ(At(out.Mask, 200, 3), (Rgb{200, 200, 200})) << t;
  }
}

TEST(Gradation, WideEllipseMatchesADirectReference) {
  // a = 2499, b = 299: a²·b² and b²·dx² are far beyond 32 bits.
  const TPoint s{2500, 1}, e{4999, 300};
  const FillOutput out = Paint(gkCircle, 1, s, e, 5000, 3);
  // The half-axes are the stroke's extents, a = 4999 − 2500 and b = 300 − 1, and P = a·b = 747201
  // is one period of the ring pattern.
  const int64_t a = 2499, b = 299, P = a * b;
  // The mismatches are counted rather than asserted per pixel, so one expectation reports all of
  // the 15000 pixels.
  int32_t wrong = 0, inside = 0;
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5000; ++x) {
      const int64_t dx = x - s.x, dy = y - s.y;
      Rgb expect = B;
      // The inside test is done entirely in 64 bits, because a²·b² alone is about 5.6·10¹¹.
      if (a * a * b * b > b * b * dx * dx + a * a * dy * dy) {
        ++inside;
        // The ring index is computed in double and then truncated. j is its place within a period,
        // giving F weight P − j and B weight j; pixels outside keep B.
        const int64_t k = static_cast<int64_t>(static_cast<double>(b) * dx * dx / a + static_cast<double>(a) * dy * dy / b);
        const int64_t j = k % P;
        expect = Mixed(P - j, j, P);
      }
      wrong += !(At(out.Image, x, y) == expect);
    }
  EXPECT_EQ(wrong, 0);
  // Nearly every pixel in the three rows around the centre row lies inside. Requiring more than
  // 4000 inside pixels makes the comparison exercise the blend, not just the outside colour.
  EXPECT_GT(inside, 4000);
}

}  // namespace
}  // namespace kavrin
