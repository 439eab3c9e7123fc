// The geometry engines run their rows in parallel bands: on pictures taller than many bands and on
// tiny ones, every engine gives at 4 threads the picture, the mask and the progress reports of the
// one-thread run; the floating selection's dot-noise composite also leaves the generator where
// the scan order does. The resize's two vector widths give the same values.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/geometry_commands.h"
#include "base/parallel_rows.h"
#include "base/pixel.h"
#include "base/random.h"
#include "geometry/bilinear.h"
#include "geometry/expand.h"
#include "geometry/floating.h"
#include "geometry/resample.h"
#include "geometry/rotate.h"
#include "geometry/shear.h"
#include "support/filter_test.h"
#include "support/pinned_table.h"

namespace kavrin {
namespace {

using test::RecordingSink;
using Reports = std::vector<std::pair<int32_t, int32_t>>;

// Smooth ramps with noise on top: neighbours differ a little, as in a photograph, so the
// bilinear blends land on every fraction.
Bitmap Photo(int32_t w, int32_t h, uint64_t seed) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      const uint64_t n = test::SplitMix(seed);
      p[0] = static_cast<uint8_t>(x * 2 + y + (n & 15));
      p[1] = static_cast<uint8_t>(x + y * 3 + ((n >> 8) & 15));
      p[2] = static_cast<uint8_t>((x * y) / 17 + ((n >> 16) & 31));
    }
  return b;
}

// A selection of every grey level: a ramp across the picture, 255 in its top-left quarter.
Bitmap Selection(int32_t w, int32_t h) {
  Bitmap m(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t v = (x < w / 4 && y < h / 4) ? 255 : static_cast<uint8_t>((x * 7 + y * 3) % 256);
      uint8_t* p = m.Pixel(x, y);
      p[0] = p[1] = p[2] = v;
    }
  return m;
}

struct Outcome {
  PicturePair out;
  Reports reports;
};

using Engine = std::function<PicturePair(const Bitmap& img, const Bitmap* mask, ProgressSink& sink)>;

struct Case {
  std::string name;
  Engine run;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  const char* methods[] = {"nearest", "linear", "cubic", "lar"};
  for (TScaleMethod m : {smNearest, smLinear, smCubic, smLar})
    for (std::pair<int, int> percent : {std::pair{37, 41}, std::pair{100, 100}, std::pair{163, 151}, std::pair{500, 13}}) {
      const int pw = percent.first, ph = percent.second;
      cases.push_back({std::string("resize ") + methods[m] + " " + std::to_string(pw) + "% × " + std::to_string(ph) + "%",
                       [m, pw, ph](const Bitmap& img, const Bitmap* mask, ProgressSink& sink) {
                         return ResampleDocument(img, mask, img.Width() * pw / 100, img.Height() * ph / 100, m, sink);
                       }});
    }
  cases.push_back({"expand", [](const Bitmap& img, const Bitmap* mask, ProgressSink& sink) {
                     return ExpandCanvas(img, mask, {3, 40, 17, 5}, TColorSlot{250, 120, 10}, sink);
                   }});
  for (std::pair<int, int> angle : {std::pair{25, 0}, std::pair{90, 0}, std::pair{115, 50}, std::pair{200, 0}, std::pair{347, 25}})
    for (bool quality : {true, false}) {
      const int deg = angle.first, hund = angle.second;
      cases.push_back({"rotate " + std::to_string(deg) + "." + std::to_string(hund) + (quality ? " quality" : " plain"),
                       [=](const Bitmap& img, const Bitmap* mask, ProgressSink& sink) {
                         return RotateDocument(img, mask, {deg, hund, quality, TColorSlot{30, 200, 120}}, sink);
                       }});
    }
  for (ShearAxis axis : {ShearAxis::Vertical, ShearAxis::Horizontal})
    for (int32_t amount : {-233, 97, 1000})
      for (bool quality : {true, false})
        cases.push_back({std::string(axis == ShearAxis::Vertical ? "vertical" : "horizontal") + " shear " +
                             std::to_string(amount) + (quality ? " quality" : " plain"),
                         [=](const Bitmap& img, const Bitmap* mask, ProgressSink& sink) {
                           return ShearDocument(img, mask, {axis, amount, quality, TColorSlot{0, 90, 255}}, sink);
                         }});
  for (auto [name, turn] : {std::pair{"cw90", TurnKind::Clockwise90}, std::pair{"ccw90", TurnKind::Anticlockwise90},
                            std::pair{"180", TurnKind::Rotate180}, std::pair{"flip-h", TurnKind::FlipHorizontal},
                            std::pair{"flip-v", TurnKind::FlipVertical}})
    cases.push_back({std::string("turn ") + name, [kind = turn](const Bitmap& img, const Bitmap* mask, ProgressSink& sink) {
                       TurnedDocument t = TurnDocument(img, mask ? *mask : Bitmap(), kind, sink);
                       return PicturePair{std::move(t.image), std::move(t.mask)};
                     }});
  return cases;
}

Outcome RunAt(int threads, const Case& c, const Bitmap& img, const Bitmap* mask) {
  const ParallelRowsThreads limit(threads);
  RecordingSink sink;
  Outcome r;
  r.out = c.run(img, mask, sink);
  r.reports = sink.reports;
  return r;
}

TEST(GeometryThreads, EveryEngineGivesTheOneThreadResult) {
  // 263 rows make dozens of bands at 4 threads; the tiny pictures make one band or none.
  for (auto [w, h] : {std::pair{301, 263}, std::pair{1, 1}, std::pair{1, 9}, std::pair{9, 1}, std::pair{2, 2}}) {
    const Bitmap img = Photo(w, h, 11);
    const Bitmap mask = Selection(w, h);
    for (const Case& c : Cases())
      for (const Bitmap* m : {static_cast<const Bitmap*>(nullptr), &mask}) {
        SCOPED_TRACE(c.name + " on " + std::to_string(w) + " × " + std::to_string(h) + (m ? " with a selection" : ""));
        const Outcome one = RunAt(1, c, img, m);
        const Outcome four = RunAt(4, c, img, m);
        EXPECT_TRUE(one.out.image == four.out.image);
        EXPECT_TRUE(one.out.mask == four.out.mask);
        EXPECT_EQ(one.reports, four.reports);
        EXPECT_FALSE(one.reports.empty());
      }
  }
}

TEST(GeometryThreads, EmptyPicturesGiveEmptyResults) {
  const Bitmap empty;
  for (const Case& c : Cases()) {
    if (c.name == "expand") continue;  // margins around nothing are a picture of the colour
    SCOPED_TRACE(c.name);
    for (int threads : {1, 4}) {
      const ParallelRowsThreads limit(threads);
      RecordingSink sink;
      const PicturePair out = c.run(empty, nullptr, sink);
      EXPECT_TRUE(out.image.Empty());
      EXPECT_TRUE(sink.reports.empty());
    }
  }
  const ParallelRowsThreads four(4);
  RecordingSink sink;
  const PicturePair margins = ExpandCanvas(empty, nullptr, {2, 3, 1, 1}, TColorSlot{1, 2, 3}, sink);
  ASSERT_EQ(margins.image.Width(), 5);
  ASSERT_EQ(margins.image.Height(), 2);
  EXPECT_EQ(margins.image.Pixel(4, 1)[0], 3);
  EXPECT_EQ(margins.mask.Pixel(4, 1)[0], 255);
  EXPECT_EQ(sink.reports, (Reports{{2, 0}, {2, 1}}));
  // Top and bottom margins only: rows of no pixels, still reported.
  RecordingSink thin;
  const PicturePair column = ExpandCanvas(empty, nullptr, {0, 0, 1, 2}, TColorSlot{1, 2, 3}, thin);
  EXPECT_EQ(column.image.Width(), 0);
  EXPECT_EQ(column.mask.Height(), 3);
  EXPECT_EQ(thin.reports, (Reports{{3, 0}, {3, 1}, {3, 2}}));
}

TEST(GeometryThreads, ResizeRowsAreTheSameAtEitherVectorWidth) {
  // The two-lane kernels against the widest ones, with widths that leave every tail length; and
  // the kept blends against the one-row sampler, whatever rows the cache held before.
  for (auto [w, h] : {std::pair{301, 263}, std::pair{5, 3}, std::pair{1, 1}}) {
    const Bitmap img = Photo(w, h, 5);
    for (TScaleMethod m : {smLinear, smCubic, smLar})
      for (int32_t nw : {1, 7, 13, w * 2 + 3, w * 3 / 2})
        for (int32_t nh : {1, h * 3 / 2 + 1}) {
          SCOPED_TRACE(std::to_string(w) + " × " + std::to_string(h) + " -> " + std::to_string(nw) + " × " +
                       std::to_string(nh) + " method " + std::to_string(int(m)));
          RecordingSink sink;
          SetRowLanes(RowLanes::Two);
          const PicturePair two = ResampleDocument(img, &img, nw, nh, m, sink);
          SetRowLanes(RowLanes::Widest);
          const PicturePair widest = ResampleDocument(img, &img, nw, nh, m, sink);
          EXPECT_TRUE(two.image == widest.image);
          EXPECT_TRUE(two.mask == widest.mask);
        }
  }
  const Bitmap img = Photo(29, 17, 3);
  std::vector<BilinearTap> taps;
  for (int32_t x = 0; x < 61; ++x) taps.push_back(MakeBilinearTap(x * 28.9 / 60, 29));
  const BilinearColumns columns(taps.data(), 61);
  for (RowLanes lanes : {RowLanes::Two, RowLanes::Widest}) {
    SetRowLanes(lanes);
    BilinearRowCache cache(img, columns);
    std::vector<uint8_t> got(61 * 3), want(61 * 3);
    // Rows up and down, the last row (no row below) and positions past both ends.
    for (double sy : {0.0, 3.25, 3.5, 16.0, 16.75, 2.0, 15.5, 0.125, 9.999, -3.0, 40.0, 3.25}) {
      const BilinearTap ty = MakeBilinearTap(sy, 17);
      cache.Samples(ty, got.data());
      BilinearRowSamples(img.ScanLine(ty.index), img.ScanLine(ty.next ? ty.index + 1 : ty.index), ty.next, ty.frac,
                         taps.data(), 61, want.data());
      EXPECT_EQ(got, want) << sy;
    }
  }
  SetRowLanes(RowLanes::Widest);
}

// ---- The floating selection ----

std::unique_ptr<MainState> Floating(int32_t w, int32_t h) {
  auto m = std::make_unique<MainState>();
  m->DocImage = Photo(w, h, 23);
  m->DocMask = Selection(w, h);
  m->MaskState = mdImageOnly;
  auto& s = m->ToolVarietyAll;
  s.ExpaW = 130;
  s.ExpaH = 85;
  s.DistT = 70;
  s.DistB = s.DistL = 100;
  s.DistR = 120;
  s.InclT = 25;
  s.InclL = -14;
  return m;
}

struct FloatingRun {
  Bitmap image, mask, floatImage, floatMask;
  Reports reports;
  uint64_t generator = 0;
};

FloatingRun RunFloating(int threads, int32_t w, int32_t h, int16_t state, int32_t mode) {
  const ParallelRowsThreads limit(threads);
  auto m = Floating(w, h);
  m->ToolVarietyAll.State = state;
  m->ToolVarietyAll.Mixup = mode;
  m->ToolVarietyAll.Trans = 40;
  RecordingSink sink;
  RandomSeed(77);
  FloatingRun r;
  if (!LiftSelection(*m, sink)) return r;
  RenderTransform(*m, sink);
  m->FloatMoveFrom = {10, 10};
  m->FloatMoveTo = {3, 31};
  CompositeFloating(*m, sink);
  m->ToolVarietyAll.State = static_cast<int16_t>((state + 1) % 6);
  ApplyMoveState(*m, sink);
  Bitmap cut = m->DocImage;
  WhitenByMask(cut, m->DocMask);
  r.image = std::move(cut);
  r.mask = m->DocMask;
  r.floatImage = m->FloatImage;
  r.floatMask = m->FloatMask;
  r.reports = sink.reports;
  r.generator = RandomGetState();
  return r;
}

TEST(GeometryThreads, FloatingSelectionGivesTheOneThreadResult) {
  for (auto [w, h] : {std::pair{233, 187}, std::pair{1, 1}, std::pair{3, 2}})
    for (int16_t state = 0; state < 6; ++state)
      for (int32_t mode : {int32_t{bmNormal}, int32_t{bmScreen}, int32_t{bmDotNoise}}) {
        SCOPED_TRACE(std::to_string(w) + " × " + std::to_string(h) + " state " + std::to_string(state) + " mode " +
                     std::to_string(mode));
        const FloatingRun one = RunFloating(1, w, h, state, mode);
        const FloatingRun four = RunFloating(4, w, h, state, mode);
        EXPECT_TRUE(one.image == four.image);
        EXPECT_TRUE(one.mask == four.mask);
        EXPECT_TRUE(one.floatImage == four.floatImage);
        EXPECT_TRUE(one.floatMask == four.floatMask);
        EXPECT_EQ(one.reports, four.reports);
        EXPECT_EQ(one.generator, four.generator);
      }
}

TEST(GeometryThreads, DotNoiseCompositeDrawsOncePerPiecePixelInScanOrder) {
  // A piece of 6 × 4 moved half out of the document: 3 × 4 of its pixels lie on the document, so
  // the composite takes 12 draws; each pixel keeps the rest's colour when 50 > draw % 100 (white
  // where the lift took the piece away, else the grey 10), else takes the piece's 200.
  const ParallelRowsThreads four(4);
  auto m = std::make_unique<MainState>();
  m->DocImage.SetSize(9, 8, 10, 10, 10);
  m->DocMask.SetSize(9, 8, 255, 255, 255);
  for (int32_t y = 2; y < 6; ++y)
    for (int32_t x = 1; x < 7; ++x) {
      uint8_t* p = m->DocMask.Pixel(x, y);
      p[0] = p[1] = p[2] = 0;
      std::fill(m->DocImage.Pixel(x, y), m->DocImage.Pixel(x, y) + 3, uint8_t{200});
    }
  m->MaskState = mdImageOnly;
  auto& s = m->ToolVarietyAll;
  s.ExpaW = s.ExpaH = s.DistT = s.DistB = s.DistL = s.DistR = 100;
  s.State = msMoveImageMask;
  s.Mixup = bmDotNoise;
  s.Trans = 50;
  RecordingSink sink;
  ASSERT_TRUE(LiftSelection(*m, sink));
  m->FloatMoveFrom = {0, 0};
  m->FloatMoveTo = {5, 0};  // columns 6 .. 11: three of them on the document
  RandomSeed(2024);
  const uint64_t start = RandomGetState();
  CompositeFloating(*m, sink);
  EXPECT_EQ(RandomGetState(), RandomStateAfter(start, 12));
  RowRandom draws{start};
  for (int32_t y = 2; y < 6; ++y)
    for (int32_t x = 6; x < 9; ++x) {
      const bool keeps = 50 > draws.Next() % 100;
      EXPECT_EQ(m->DocImage.Pixel(x, y)[0], keeps ? (x == 6 ? 255 : 10) : 200) << x << "," << y;
    }
}

}  // namespace
}  // namespace kavrin
