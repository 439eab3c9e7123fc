#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/parallel_rows.h"
#include "filters/photo/photo_b_dither.h"
#include "photo_b_test_util.h"

using namespace kavrin;
using namespace kavrin::photob_test;

namespace {

const DitherCell kCells[] = {DitherCell::Circle,          DitherCell::FanDownRight,   DitherCell::FanUpRight,
                             DitherCell::FanDownLeft,     DitherCell::FanUpLeft,      DitherCell::HalfCircleRight,
                             DitherCell::HalfCircleDown,  DitherCell::HalfCircleLeft, DitherCell::HalfCircleUp};
const DitherCell kFans[] = {DitherCell::FanDownRight, DitherCell::FanUpRight, DitherCell::FanDownLeft, DitherCell::FanUpLeft};
const DitherCell kHalves[] = {DitherCell::HalfCircleRight, DitherCell::HalfCircleDown, DitherCell::HalfCircleLeft,
                              DitherCell::HalfCircleUp};

Bitmap Dither(const Bitmap& img, int32_t kind, DitherCell cell, int32_t size) {
  EffectState st;
  st.EffectImage = img;
  st.EffectParams[0] = size;
  RunDithering(st, kind, cell);
  return std::move(st.EffectImage);
}

bool White(const Bitmap& b, int32_t x, int32_t y) { return At(b, x, y) == Bgr{255, 255, 255}; }

int CountInCell(const Bitmap& b, int32_t x0, int32_t y0, int32_t n, int value) {
  int count = 0;
  for (int32_t y = y0; y < y0 + n; ++y)
    for (int32_t x = x0; x < x0 + n; ++x) count += At(b, x, y).g == value;
  return count;
}

}  // namespace

TEST(Dithering, WhiteStaysWhiteUnderBlackDots) {
  const Bitmap white = Grey(23, 19, 255);
  for (DitherCell cell : kCells)
    for (int32_t s = 2; s <= 12; ++s) EXPECT_EQ(Dither(white, 1, cell, s), white) << s;
}

TEST(Dithering, BlackAndMidGreyCircles) {
  const Bitmap black = Grey(16, 16, 0);
  const Bitmap d1 = Dither(black, 1, DitherCell::Circle, 8);
  const Bitmap d2 = Dither(black, 2, DitherCell::Circle, 8);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      EXPECT_EQ(White(d1, x, y), x % 8 == 0 && y % 8 == 0) << x << "," << y;  // only d² = 32 ≥ 31
      EXPECT_EQ(White(d2, x, y), x % 8 == 4 && y % 8 == 4) << x << "," << y;  // only d² = 0
    }
  const Bitmap grey = Grey(16, 16, 128);
  EXPECT_EQ(CountInCell(Dither(grey, 1, DitherCell::Circle, 8), 8, 8, 8, 0), 45);
  EXPECT_EQ(CountInCell(Dither(grey, 2, DitherCell::Circle, 8), 0, 8, 8, 255), 47);
}

TEST(Dithering, SmallestSizesMakeFansAndHalvesFlat) {
  const Bitmap img = Varied(9, 7);
  for (int32_t s : {2, 3}) {
    for (DitherCell cell : kFans) {
      EXPECT_EQ(Dither(img, 1, cell, s), Grey(9, 7, 255));
      EXPECT_EQ(Dither(img, 2, cell, s), Grey(9, 7, 0));
    }
    for (DitherCell cell : kHalves) EXPECT_EQ(Dither(img, 1, cell, s), Grey(9, 7, 255));
  }
}

TEST(Dithering, ClippedLastColumnMovesOnlyCentresLeftOfTheCell) {
  // v = 223 at size 8: black-dot threshold 16 · 32 / 128 = 4.
  const Bitmap img = Grey(10, 4, 223);
  const Bitmap downRight = Dither(img, 1, DitherCell::FanDownRight, 8);
  // Unclipped cells (dx = j + 1): only their first column of row 0 is black; the last cell has
  // cols = 2, dx = j - 1, so both its columns are black in row 0.
  const std::vector<bool> row0 = {false, true, true, true, false, true, true, true, false, false};
  for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(White(downRight, x, 0), row0[static_cast<size_t>(x)]) << x;
  // Up-left: the last cell keeps its centre at column 12, out of reach, so it stays white.
  const Bitmap upLeft = Dither(img, 1, DitherCell::FanUpLeft, 8);
  EXPECT_FALSE(White(upLeft, 7, 3));
  EXPECT_TRUE(White(upLeft, 8, 3));
  EXPECT_TRUE(White(upLeft, 9, 3));
}

TEST(Dithering, TreatmentOrderOfTheKinds) {
  const Bitmap black = Grey(24, 16, 0);
  // Kind 3: cells alternate along the band, every band from black dots.
  const Bitmap k3 = Dither(black, 3, DitherCell::Circle, 8);
  EXPECT_TRUE(White(k3, 0, 0));
  EXPECT_FALSE(White(k3, 8, 0));
  EXPECT_TRUE(White(k3, 12, 4));
  EXPECT_TRUE(White(k3, 16, 0));
  EXPECT_TRUE(White(k3, 0, 8));
  // Kind 4: bands alternate.
  const Bitmap k4 = Dither(black, 4, DitherCell::Circle, 8);
  EXPECT_TRUE(White(k4, 8, 0));
  EXPECT_FALSE(White(k4, 0, 8));
  EXPECT_TRUE(White(k4, 12, 12));
  // Kind 5 circle at size 9: bands at rows 0, 9, 18, 27 start black, white, black, white.
  const Bitmap k5c = Dither(Grey(9, 36, 0), 5, DitherCell::Circle, 9);
  for (int32_t band = 0; band < 4; ++band) EXPECT_EQ(White(k5c, 0, band * 9), band % 2 == 0) << band;
  // Kind 5 fan at size 9 (h = 4): a black picture 4 wide shows (3, y0 + 3) white exactly in
  // black-dot bands; the start follows y0 div 9, not the band count.
  const Bitmap k5f = Dither(Grey(4, 32, 0), 5, DitherCell::FanDownRight, 9);
  const bool blackStart[] = {true, true, true, false, false, true, true, false};
  for (int32_t band = 0; band < 8; ++band) EXPECT_EQ(White(k5f, 3, band * 4 + 3), blackStart[band]) << band;
  // At size 8 (h = 4 as well) the start changes every second band: rows 0..20 start black, black,
  // white, white, black, black.
  const Bitmap k5f8 = Dither(Grey(4, 24, 0), 5, DitherCell::FanDownRight, 8);
  const bool blackStart8[] = {true, true, false, false, true, true};
  for (int32_t band = 0; band < 6; ++band) EXPECT_EQ(White(k5f8, 3, band * 4 + 3), blackStart8[band]) << band;
}

TEST(Dithering, BandsReportTheirTopRowAndCancelLetsOneMoreBandFinish) {
  ParallelRowsThreads one(1);  // reports and cancel in band order
  auto reports = [](DitherCell cell) {
    EffectState st;
    st.EffectImage = Grey(5, 20, 0);
    st.EffectParams[0] = 8;
    RecordingSink sink;
    st.Progress = &sink;
    RunDithering(st, 1, cell);
    std::vector<int32_t> rows;
    for (auto [total, row] : sink.reports) {
      EXPECT_EQ(total, 20);
      rows.push_back(row);
    }
    return rows;
  };
  EXPECT_EQ(reports(DitherCell::Circle), (std::vector<int32_t>{0, 8, 16}));
  EXPECT_EQ(reports(DitherCell::HalfCircleLeft), (std::vector<int32_t>{0, 8, 16}));
  EXPECT_EQ(reports(DitherCell::FanUpLeft), (std::vector<int32_t>{0, 4, 8, 12, 16}));
  EXPECT_EQ(reports(DitherCell::HalfCircleDown), (std::vector<int32_t>{0, 4, 8, 12, 16}));

  EffectState st;
  st.EffectImage = Grey(5, 20, 0);
  st.EffectParams[0] = 8;
  RecordingSink sink(&st, 1);
  st.Progress = &sink;
  FilterDithering1Circle(st);
  const std::vector<std::pair<int32_t, int32_t>> want = {{20, 0}, {20, 20}};
  EXPECT_EQ(sink.reports, want);
  EXPECT_TRUE(White(st.EffectImage, 0, 8));    // second band finished
  EXPECT_FALSE(White(st.EffectImage, 0, 16));  // third band never ran
}

TEST(Dithering, CellsWithoutExtentLeaveThePicture) {
  const Bitmap img = Varied(6, 5);
  for (int32_t s : {1, 0, -4})
    for (DitherCell cell : kFans) EXPECT_EQ(Dither(img, 3, cell, s), img) << s;
  EXPECT_EQ(Dither(img, 1, DitherCell::Circle, 0), img);
  // Size 1 still has circle cells of one pixel (d² = 0 = threshold): every channel turns white.
  EXPECT_EQ(Dither(img, 1, DitherCell::Circle, 1), Grey(6, 5, 255));
  // A picture smaller than one cell is one clipped cell: only its top-left pixel (d² = 32) is white.
  const Bitmap small = Dither(Grey(3, 2, 0), 1, DitherCell::Circle, 8);
  EXPECT_TRUE(AllPixels(small, [](Bgr c, int32_t x, int32_t y) { return (c == Bgr{255, 255, 255}) == (x == 0 && y == 0); }));
}
