#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include <tuple>

#include "base/parallel_rows.h"
#include "filters/photo/gauss_steps.h"
#include "filters/photo/photo_a_blur.h"
#include "base/work_memory.h"
#include "photo_a_util.h"

using namespace kavrin;
using namespace kavrin::test;

// ---- Gaussian blur ----

TEST(GaussianBlur, WeightsByReach) {
  const std::tuple<int, int, double> cases[] = {
      {2, 1, 0.324652}, {3, 1, 0.606531}, {3, 2, 0.135335}, {4, 1, 0.754840},
      {4, 2, 0.324652}, {4, 3, 0.079560}, {20, 19, 0.017227}, {7, 0, 1.0},
  };
  for (auto [r, k, w] : cases) EXPECT_NEAR(GaussianWeight(GaussianSpread(r), k), w, 5e-7) << r << " " << k;
}

TEST(GaussianBlur, SingleWhitePixel) {
  Bitmap in(7, 7);
  in.Pixel(3, 3)[0] = in.Pixel(3, 3)[1] = in.Pixel(3, 3)[2] = 255;
  const Bitmap out = Apply(FilterGaussianBlur, in, {2});
  const std::vector<int> want = {0, 0, 0, 0,  0,  0, 0,  //
                                 0, 0, 0, 0,  0,  0, 0,  //
                                 0, 0, 9, 30, 9,  0, 0,  //
                                 0, 0, 30, 93, 30, 0, 0,  //
                                 0, 0, 9, 30, 9,  0, 0,  //
                                 0, 0, 0, 0,  0,  0, 0,  //
                                 0, 0, 0, 0,  0,  0, 0};
  for (int c = 0; c < 3; ++c) EXPECT_EQ(Channel(out, c), want);
  // A single row gets the horizontal pass alone, a single column the vertical pass alone.
  const std::vector<int> line = {0, 0, 50, 154, 50, 0, 0};
  EXPECT_EQ(Channel(Apply(FilterGaussianBlur, Grey(7, 1, {0, 0, 0, 255, 0, 0, 0}), {2})), line);
  EXPECT_EQ(Channel(Apply(FilterGaussianBlur, Grey(1, 7, {0, 0, 0, 255, 0, 0, 0}), {2})), line);
}

TEST(GaussianBlur, BordersTruncationAndSummationOrder) {
  // Left border with reach 2: 1 and 0.324652 out of 1.324652; right border the mirror image.
  EXPECT_EQ(Channel(Apply(FilterGaussianBlur, Grey(2, 1, {255, 0}), {2})), (std::vector<int>{192, 62}));
  // Truncation of sums that fall just short: a flat 13 or 17 comes out one level lower, and the
  // order of the sum decides a flat 27 (1 + w at the left border, w + 1 at the right).
  const std::pair<int, std::vector<int>> flat[] = {
      {13, {12, 12, 12, 12, 12}},
      {17, {16, 16, 16, 16, 16}},
      {27, {27, 26, 26, 26, 26}},
  };
  for (const auto& [v, want] : flat) EXPECT_EQ(Channel(Apply(FilterGaussianBlur, Grey(5, 1, {v, v, v, v, v}), {2})), want);
  // 1 × 1 and a reach of 0 or 1 leave the picture as it was.
  const Bitmap one = Noise(1, 1, 7), some = Noise(6, 5, 8);
  EXPECT_EQ(Apply(FilterGaussianBlur, one, {2}), one);
  EXPECT_EQ(Apply(FilterGaussianBlur, some, {0}), some);
  EXPECT_EQ(Apply(FilterGaussianBlur, some, {1}), some);
  // A reach far beyond the picture: every window is the whole line; nothing exceeds its window.
  const Bitmap wide = Apply(FilterGaussianBlur, some, {2000000000});
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_LE(wide.Pixel(x, y)[0], 255);
}

TEST(GaussianBlur, CancelEndsEachPassAfterItsFirstRow) {
  ParallelRowsThreads one(1);  // which rows a cancel leaves depends on the threads
  const Bitmap in = Noise(6, 5, 9);
  EffectState st;
  st.EffectImage = in;
  st.EffectParams[0] = 2;
  CancelSink sink(st, 2);  // set while row 1 of the horizontal pass is reported
  st.Progress = &sink;
  FilterGaussianBlur(st);
  EXPECT_EQ(sink.reports, (std::vector<std::pair<int32_t, int32_t>>{{5, 0}, {5, 1}, {5, 5}, {5, 5}, {5, 5}}));
  // Rows 0..2 got the horizontal pass (each row alone is what a one-row picture gets).
  for (int y = 1; y <= 2; ++y) {
    Bitmap row(6, 1);
    std::copy(in.ScanLine(y), in.ScanLine(y) + 18, row.ScanLine(0));
    const Bitmap h = Apply(FilterGaussianBlur, row, {2});
    EXPECT_TRUE(std::equal(h.ScanLine(0), h.ScanLine(0) + 18, st.EffectImage.ScanLine(y))) << y;
  }
  // Rows 3 and 4 were not reached.
  EXPECT_TRUE(std::equal(in.ScanLine(3), in.ScanLine(3) + 36, st.EffectImage.ScanLine(3)));
  // Row 0 got the vertical pass over the horizontal row 0 and the unfiltered row 1.
  Bitmap row0(6, 1);
  std::copy(in.ScanLine(0), in.ScanLine(0) + 18, row0.ScanLine(0));
  const Bitmap h0 = Apply(FilterGaussianBlur, row0, {2});
  for (int x = 0; x < 6; ++x)
    for (int c = 0; c < 3; ++c) {
      const Bitmap col = Apply(FilterGaussianBlur, Grey(1, 2, {h0.Pixel(x, 0)[c], in.Pixel(x, 1)[c]}), {2});
      EXPECT_EQ(st.EffectImage.Pixel(x, 0)[c], col.Pixel(0, 0)[0]) << x;
    }
}

namespace {

// The three passes as plainly as they can be written: per pixel the offsets of its window in
// ascending order, four sums in the extended expression, the quotient truncated.
Bitmap PlainGaussianBlur(const Bitmap& in, int32_t r) {
  const int32_t W = in.Width(), H = in.Height(), reach = r - 1;
  const double spread = GaussianSpread(r);
  auto pass = [&](const Bitmap& src, bool vertical) {
    Bitmap out = src;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        double sums[4] = {0, 0, 0, 0};
        for (int32_t k = -reach; k <= reach; ++k) {
          const int32_t xx = vertical ? x : x + k, yy = vertical ? y + k : y;
          if (xx < 0 || xx >= W || yy < 0 || yy >= H) continue;
          const long double w = GaussianWeight(spread, k);
          sums[3] = static_cast<double>(static_cast<long double>(sums[3]) + w);
          for (int c = 0; c < 3; ++c)
            sums[c] = static_cast<double>(static_cast<long double>(sums[c]) + w * src.Pixel(xx, yy)[c]);
        }
        for (int c = 0; c < 3; ++c)
          out.Pixel(x, y)[c] = static_cast<uint8_t>(
              std::min<long double>(255, static_cast<long double>(sums[c]) / static_cast<long double>(sums[3])));
      }
    return out;
  };
  return pass(pass(in, false), true);
}

}  // namespace

TEST(GaussianBlur, WideRowsMatchThePlainPassesAtOneAndFourThreads) {
  // Rows wider than the blocks the sums are kept in; flat patches, whose quotients lie at or just
  // below whole numbers, beside noise.
  Bitmap in = Noise(731, 19, 5);
  for (int32_t y = 0; y < 19; ++y)
    for (int32_t x = 0; x < 731; ++x)
      if (x < 260 || (y > 12 && x > 500)) {
        uint8_t* p = in.Pixel(x, y);
        p[0] = 13, p[1] = 27, p[2] = static_cast<uint8_t>(x < 130 ? 255 : 17);
      }
  for (int32_t r : {2, 9, 20}) {
    const Bitmap want = PlainGaussianBlur(in, r);
    for (int threads : {1, 4}) {
      ParallelRowsThreads limit(threads);
      EXPECT_EQ(Apply(FilterGaussianBlur, in, {r}), want) << "r " << r << " threads " << threads;
    }
  }
}

TEST(GaussianBlur, TallPicturesMatchThePlainPassesInBands) {
  // On several threads the rows are cut into bands of at least 64 rows and 8 reaches; each band
  // reads the horizontal result of rows within reach beyond its ends. 200 rows make four bands at
  // reach 2 and 9 (the last one 8 rows, as short as reach 9's reach) and two at reach 20; 157
  // rows at reach 20 leave a last band of 5 rows, shorter than the reach, so the band above reads
  // all of it.
  const std::pair<int32_t, int32_t> sizes[] = {{23, 200}, {17, 157}};
  for (auto [w, h] : sizes) {
    Bitmap in = Noise(w, h, 13);
    for (int32_t y = 40; y < 120; ++y)  // flat rows across a band's end beside the noise
      for (int32_t x = 0; x < w / 2; ++x) in.Pixel(x, y)[0] = in.Pixel(x, y)[1] = in.Pixel(x, y)[2] = 27;
    for (int32_t r : {2, 9, 20}) {
      if (h == 157 && r != 20) continue;
      const Bitmap want = PlainGaussianBlur(in, r);
      for (int threads : {1, 4}) {
        ParallelRowsThreads limit(threads);
        EXPECT_EQ(Apply(FilterGaussianBlur, in, {r}), want) << w << " x " << h << " r " << r << " threads " << threads;
      }
      // A cancel on several threads, in each of the three runs of reports: the picture is never
      // kept, but each row is whole, the blurred row or the one it was, and the reports end with
      // each run's end.
      ParallelRowsThreads four(4);
      for (int32_t cancelAt : {h / 2, h + h / 2, 2 * h + 1}) {
        EffectState st;
        st.EffectImage = in;
        st.EffectParams[0] = r;
        CancelSink sink(st, cancelAt);
        st.Progress = &sink;
        FilterGaussianBlur(st);
        for (int32_t y = 0; y < h; ++y) {
          const uint8_t* got = st.EffectImage.ScanLine(y);
          EXPECT_TRUE(std::equal(got, got + 3 * w, want.ScanLine(y)) || std::equal(got, got + 3 * w, in.ScanLine(y)))
              << "r " << r << " cancel " << cancelAt << " row " << y;
        }
        EXPECT_EQ(sink.reports.back(), (std::pair<int32_t, int32_t>{h, h})) << cancelAt;
      }
    }
  }
}

TEST(GaussianBlur, QuickFormsDecideAsTheExtendedStepsDo) {
  // Windows whose quotient is a whole number where the plain sum says so but the extended steps
  // may leave it a hair below: every flat window of every value, and windows made uneven by pairs
  // c − d, c + d at mirrored offsets (same sum as flat c). Beside them noise. Whole windows of
  // reach 2 to 20 and the cut windows at a picture's edge (fewer offsets above).
  int32_t parted = 0;
  for (int32_t r : {2, 3, 10, 20}) {
    const double spread = GaussianSpread(r);
    std::vector<double> full;
    for (int32_t k = -(r - 1); k <= r - 1; ++k) full.push_back(GaussianWeight(spread, k));
    for (int32_t above : {r - 1, 0, r / 2}) {
      const double* w = full.data() + (r - 1 - above);
      const int32_t count = above + r;
      double wsum = 0.0;
      for (int32_t k = 0; k < count; ++k) wsum = AddWeight(wsum, w[k]);
      // Lanes: 256 flat, then 256 × 4 mirrored pairs (only in whole windows), then 300 of noise.
      std::vector<std::vector<uint8_t>> lanes;
      for (int32_t c = 0; c < 256; ++c) lanes.emplace_back(static_cast<size_t>(count), static_cast<uint8_t>(c));
      if (above == r - 1)
        for (int32_t c = 0; c < 256; ++c)
          for (int32_t d : {1, 3}) {
            for (int32_t k : {1, r - 1}) {
              std::vector<uint8_t> v(static_cast<size_t>(count), static_cast<uint8_t>(c));
              if (c - d < 0 || c + d > 255) continue;
              v[static_cast<size_t>(r - 1 - k)] = static_cast<uint8_t>(c - d);
              v[static_cast<size_t>(r - 1 + k)] = static_cast<uint8_t>(c + d);
              lanes.push_back(v);
            }
          }
      uint32_t seed = 17;
      for (int32_t i = 0; i < 300; ++i) {
        std::vector<uint8_t> v(static_cast<size_t>(count));
        for (uint8_t& x : v) x = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
        lanes.push_back(v);
      }
      const size_t n = lanes.size();
      std::vector<uint8_t> src(n * static_cast<size_t>(count));
      for (size_t i = 0; i < n; ++i)
        for (int32_t k = 0; k < count; ++k) src[static_cast<size_t>(k) * n + i] = lanes[i][static_cast<size_t>(k)];
      std::vector<uint8_t> want(n), got(n);
      GaussWindowRun(GaussStepForm::Extended, src.data(), static_cast<ptrdiff_t>(n), w, count, want.data(), n, wsum,
                     1.0 / wsum);
      for (size_t i = 0; i < n; ++i) {
        double plain = 0.0;
        for (int32_t k = 0; k < count; ++k) plain = std::fma(w[k], lanes[i][static_cast<size_t>(k)], plain);
        if (static_cast<int>(std::min(255.0, plain / wsum)) != want[i]) ++parted;
      }
      for (GaussStepForm form : {GaussStepForm::Avx2, GaussStepForm::Avx512}) {
        if (!GaussStepFormRuns(form)) continue;
        GaussWindowRun(form, src.data(), static_cast<ptrdiff_t>(n), w, count, got.data(), n, wsum, 1.0 / wsum);
        EXPECT_EQ(got, want) << "form " << static_cast<int>(form) << " r " << r << " above " << above;
      }
    }
  }
  EXPECT_GT(parted, 0);  // the plain sum's truncation would have been wrong somewhere
}

TEST(GaussianBlur, QuickWindowRunsMatchTheExtendedFormAtEveryLength) {
  // Real windows of reach 2 to 20 over noise with flat stretches, for run lengths around the
  // vector widths (8, 16, 32) and both strides the passes use.
  const Bitmap noise = Noise(97, 41, 3);
  std::vector<uint8_t> src(noise.Bits(), noise.Bits() + noise.ByteSize());
  std::fill(src.begin() + 500, src.begin() + 2000, uint8_t{77});
  for (int32_t r : {2, 3, 10, 20}) {
    const double spread = GaussianSpread(r);
    std::vector<double> w;
    double wsum = 0.0;
    for (int32_t k = -(r - 1); k <= r - 1; ++k) {
      w.push_back(GaussianWeight(spread, k));
      wsum = AddWeight(wsum, w.back());
    }
    const int32_t count = static_cast<int32_t>(w.size());
    for (ptrdiff_t stride : {ptrdiff_t{3}, ptrdiff_t{291}})
      for (size_t n : {size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{31}, size_t{33}, size_t{100}, size_t{291}}) {
        std::vector<uint8_t> want(n), got(n);
        GaussWindowRun(GaussStepForm::Extended, src.data(), stride, w.data(), count, want.data(), n, wsum, 1.0 / wsum);
        for (GaussStepForm form : {GaussStepForm::Avx2, GaussStepForm::Avx512}) {
          if (!GaussStepFormRuns(form)) continue;
          GaussWindowRun(form, src.data(), stride, w.data(), count, got.data(), n, wsum, 1.0 / wsum);
          EXPECT_EQ(got, want) << "form " << static_cast<int>(form) << " r " << r << " stride " << stride << " n " << n;
        }
      }
  }
}

TEST(GaussianBlur, QuotientNearAWholeNumberWithoutExtendedDivision) {
  // Sums a few steps either side of m × wsum decide as the extended division does, for the weight
  // sums of whole and cut windows and every m.
  std::vector<double> wsums;
  for (int32_t r : {2, 3, 7, 20}) {
    const double spread = GaussianSpread(r);
    for (int32_t count : {2, r, 2 * r - 1}) {
      double wsum = 0.0;
      for (int32_t k = 0; k < count; ++k) wsum = AddWeight(wsum, GaussianWeight(spread, k - count / 2));
      wsums.push_back(wsum);
    }
  }
  wsums.push_back(1.0);
  int32_t lower = 0;
  for (double wsum : wsums) {
    const double inverse = 1.0 / wsum;
    for (int32_t m = 0; m <= 256; ++m) {
      double s = static_cast<double>(m) * wsum;
      for (int32_t k = 0; k < 12; ++k) s = std::nextafter(s, 0.0);
      for (int32_t k = 0; k < 24; ++k, s = std::nextafter(s, 1e9)) {
        const uint8_t want = Quotient(s, wsum);
        if (want + 1 == m) ++lower;
        ASSERT_EQ(QuotientNearWhole(s, wsum, inverse), want) << "wsum " << wsum << " m " << m << " sum " << s;
      }
    }
  }
  EXPECT_GT(lower, 0);  // sums just short of m × wsum truncate to m − 1
}

TEST(GaussianBlur, ThreeOffsetWindowsDecideAsTheExtendedSteps) {
  // Every window a, b, c with a + c within 1 of 2b (the mirrored ones are kept in a table per
  // thread), for the whole window of reach 2 and the cut windows of reach 3, one after another
  // and then the first again: a table left from other weights would give their results.
  std::vector<std::array<uint8_t, 3>> lanes;
  for (int32_t b = 0; b < 256; ++b)
    for (int32_t a = 0; a < 256; ++a)
      for (int32_t e : {-1, 0, 1}) {
        const int32_t c = 2 * b - a + e;
        if (c >= 0 && c <= 255)
          lanes.push_back({static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(c)});
      }
  const size_t n = lanes.size();
  std::vector<uint8_t> src(3 * n);
  for (size_t i = 0; i < n; ++i)
    for (size_t k = 0; k < 3; ++k) src[k * n + i] = lanes[i][k];
  const double w2 = GaussianWeight(GaussianSpread(2), 1);
  const double s3 = GaussianSpread(3), w31 = GaussianWeight(s3, 1), w32 = GaussianWeight(s3, 2);
  const std::array<double, 3> windows[] = {{w2, 1.0, w2}, {1.0, w31, w32}, {w32, w31, 1.0}, {w2, 1.0, w2}};
  for (const auto& w : windows) {
    const double wsum = AddWeight(AddWeight(AddWeight(0.0, w[0]), w[1]), w[2]);
    std::vector<uint8_t> want(n), got(n);
    GaussWindowRun(GaussStepForm::Extended, src.data(), static_cast<ptrdiff_t>(n), w.data(), 3, want.data(), n, wsum,
                   1.0 / wsum);
    for (GaussStepForm form : {GaussStepForm::Avx2, GaussStepForm::Avx512}) {
      if (!GaussStepFormRuns(form)) continue;
      GaussWindowRun(form, src.data(), static_cast<ptrdiff_t>(n), w.data(), 3, got.data(), n, wsum, 1.0 / wsum);
      EXPECT_EQ(got, want) << "form " << static_cast<int>(form) << " weights " << w[0] << " " << w[1] << " " << w[2];
    }
  }
}

TEST(GaussianBlur, CancelInTheCopyPassOrTheVerticalPass) {
  ParallelRowsThreads one(1);
  const Bitmap in = Noise(6, 5, 11);
  const Bitmap full = Apply(FilterGaussianBlur, in, {3});
  Bitmap horizontal(6, 5);  // each row alone gets the horizontal pass only
  for (int32_t y = 0; y < 5; ++y) {
    Bitmap row(6, 1);
    std::copy(in.ScanLine(y), in.ScanLine(y) + 18, row.ScanLine(0));
    const Bitmap h = Apply(FilterGaussianBlur, row, {3});
    std::copy(h.ScanLine(0), h.ScanLine(0) + 18, horizontal.ScanLine(y));
  }
  auto run = [&](int cancelAt, std::vector<std::pair<int32_t, int32_t>>& reports) {
    EffectState st;
    st.EffectImage = in;
    st.EffectParams[0] = 3;
    CancelSink sink(st, cancelAt);
    st.Progress = &sink;
    FilterGaussianBlur(st);
    reports = sink.reports;
    return std::move(st.EffectImage);
  };
  std::vector<std::pair<int32_t, int32_t>> reports;
  // Set while row 1 of the copy pass is reported: rows 0..2 are copied; the vertical pass then
  // computes row 0 over them and the unfiltered rows 3 and 4; the other rows keep the horizontal
  // result.
  const Bitmap copyCut = run(7, reports);
  EXPECT_EQ(reports, (std::vector<std::pair<int32_t, int32_t>>{
                         {5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 0}, {5, 1}, {5, 5}, {5, 5}}));
  for (int32_t x = 0; x < 6; ++x)
    for (int c = 0; c < 3; ++c) {
      Bitmap col(1, 5);
      for (int32_t y = 0; y < 5; ++y) col.Pixel(0, y)[c] = (y <= 2 ? horizontal : in).Pixel(x, y)[c];
      EXPECT_EQ(copyCut.Pixel(x, 0)[c], Apply(FilterGaussianBlur, col, {3}).Pixel(0, 0)[c]) << x;
    }
  for (int32_t y = 1; y < 5; ++y)
    EXPECT_TRUE(std::equal(horizontal.ScanLine(y), horizontal.ScanLine(y) + 18, copyCut.ScanLine(y))) << y;
  // Set while row 1 of the vertical pass is reported: rows 0..2 are finished, rows 3 and 4 keep the
  // horizontal result.
  const Bitmap verticalCut = run(12, reports);
  EXPECT_EQ(reports.size(), 13u);
  EXPECT_EQ(reports.back(), (std::pair<int32_t, int32_t>{5, 5}));
  for (int32_t y = 0; y < 5; ++y) {
    const Bitmap& want = y <= 2 ? full : horizontal;
    EXPECT_TRUE(std::equal(want.ScanLine(y), want.ScanLine(y) + 18, verticalCut.ScanLine(y))) << y;
  }
}

TEST(GaussianBlur, KeptWorkMemoryIsOverwrittenAndGivenBack) {
  const Bitmap in = Noise(40, 30, 3);
  const Bitmap want = Apply(FilterGaussianBlur, in, {5});
  ScopedWorkMemory keep;
  Bitmap stale;  // a kept buffer holding another picture
  stale.SetSize(40, 30, 0xab, 0xcd, 0xef);
  ReturnWorkBuffer(std::move(stale));
  ASSERT_EQ(KeptWorkBuffers(), 1);
  EXPECT_EQ(Apply(FilterGaussianBlur, in, {5}), want);
  EXPECT_EQ(KeptWorkBuffers(), 1);
}

// ---- Sharpen ----

TEST(Sharpen, RulesAtACorner) {
  // Corner (0, 0) has k = 2: v = 100 with both neighbours 90 gives E = 20; the mirror picture -20.
  const Bitmap bright = Grey(2, 2, {100, 90, 90, 90});
  const Bitmap dark = Grey(2, 2, {90, 100, 100, 100});
  const std::tuple<FilterFunc, std::vector<int32_t>, int, int> cases[] = {
      // filter, slots, result for E = 20, result for E = -20
      {FilterSharpenWhole, {100}, 120, 70},
      {FilterSharpenWhole, {0}, 100, 90},
      {FilterSharpenStrongEdges, {20, 100}, 100, 90},  // |E| = T: nothing added
      {FilterSharpenStrongEdges, {19, 100}, 102, 88},  // only the part beyond T, twice
      {FilterSharpenStrongEdges, {0, 100}, 140, 50},   // T = 0: twice the whole rule
      {FilterSharpenStrongEdges, {0, 0}, 100, 90},
      {FilterSharpenWeakEdges, {20, 100}, 100, 90},    // |E| = T: left alone
      {FilterSharpenWeakEdges, {21, 100}, 120, 70},
      {FilterSharpenWeakEdges, {0, 100}, 100, 90},
      {FilterSharpenWeakEdges, {21, 50}, 110, 80},
  };
  for (const auto& [fn, slots, up, down] : cases) {
    EffectState a, b;
    a.EffectImage = bright;
    b.EffectImage = dark;
    for (size_t i = 0; i < slots.size(); ++i) a.EffectParams[i] = b.EffectParams[i] = slots[i];
    fn(a);
    fn(b);
    EXPECT_EQ(a.EffectImage.Pixel(0, 0)[0], up) << slots[0];
    EXPECT_EQ(b.EffectImage.Pixel(0, 0)[0], down) << slots[0];
  }
  // Negative corrections truncate toward zero: E = 200 - 203 = -3 at A = 50 gives v - 1.
  EXPECT_EQ(Apply(FilterSharpenWhole, Grey(2, 2, {100, 101, 102, 0}), {50}).Pixel(0, 0)[0], 99);
}

TEST(Sharpen, WhitePixelClampsAndFlatOrZeroAmountChangesNothing) {
  Bitmap in = Grey(5, 5, {});
  for (int c = 0; c < 3; ++c) in.Pixel(2, 2)[c] = 255;
  in.Pixel(1, 1)[0] = 40;  // a diagonal pixel that is no neighbour of the white one
  const Bitmap out = Apply(FilterSharpenWhole, in, {100});
  EXPECT_EQ(out.Pixel(2, 2)[1], 255);
  EXPECT_EQ(out.Pixel(1, 1)[0], 200);  // E = 4 × 40 = 160
  EXPECT_EQ(out.Pixel(2, 1)[0], 0);    // E = -255 - 40, clamped
  EXPECT_EQ(out.Pixel(3, 3)[1], 0);
  Bitmap flat;
  flat.SetSize(6, 4, 10, 128, 250);
  const Bitmap noise = Noise(6, 4, 3);
  for (FilterFunc fn : {FilterSharpenStrongEdges, FilterSharpenWeakEdges}) {
    EXPECT_EQ(Apply(fn, flat, {0, 100}), flat);
    EXPECT_EQ(Apply(fn, noise, {32, 0}), noise);
  }
  EXPECT_EQ(Apply(FilterSharpenWhole, flat, {100}), flat);
  EXPECT_EQ(Apply(FilterSharpenWhole, noise, {0}), noise);
  // Extreme slots neither overflow nor lose the sign of the correction.
  const Bitmap hard = Apply(FilterSharpenStrongEdges, Grey(2, 2, {100, 90, 90, 90}), {-2147483647 - 1, 2147483647});
  EXPECT_EQ(hard.Pixel(0, 0)[0], 255);
}

// ---- Smooth ----

TEST(Smooth, PartsOfTheRanking) {
  // 3 × 3 holding 1..9: centre n = 9, top middle n = 6, corner n = 4 (parts 1, 2 and 4, 5).
  const Bitmap in = Grey(3, 3, {5, 9, 1, 3, 7, 2, 8, 4, 6});
  // filter: centre (1, 1), top middle (1, 0), corner (0, 0)
  const std::tuple<FilterFunc, int, int, int> cases[] = {
      {FilterSmoothMin, 2, 2, 4},   // (1+2+3+4)/4, (1+2+3)/3 of {5,9,1,3,7,2}, (3+5)/2
      {FilterSmoothMax, 7, 7, 8},   // (5+..+9)/5, (5+7+9)/3, (7+9)/2
      {FilterSmoothMid, 4, 3, 6},   // (3+4+5+6)/4, (2+3+5)/3, (5+7)/2
      {FilterSmoothMean, 5, 4, 6},  // 45/9, 27/6, 24/4
  };
  for (auto [fn, centre, top, corner] : cases) {
    const Bitmap out = Apply(fn, in, {2, 2});
    EXPECT_EQ(out.Pixel(1, 1)[0], centre);
    EXPECT_EQ(out.Pixel(1, 0)[0], top);
    EXPECT_EQ(out.Pixel(0, 0)[0], corner);
  }
  // A 3 × 5 window inside the picture: n = 15, the middle part is ranks 3..10 over 8.
  const Bitmap tall = Grey(3, 5, {14, 3, 9, 0, 12, 5, 7, 1, 11, 13, 2, 8, 4, 10, 6});
  EXPECT_EQ(Apply(FilterSmoothMid, tall, {2, 3}).Pixel(1, 2)[0], 52 / 8);
  EXPECT_EQ(Apply(FilterSmoothMin, tall, {2, 3}).Pixel(1, 2)[0], 21 / 7);
  EXPECT_EQ(Apply(FilterSmoothMax, tall, {2, 3}).Pixel(1, 2)[0], 84 / 8);
}

TEST(Smooth, ChannelsAreRankedSeparately) {
  Bitmap in(2, 2);
  const uint8_t px[4][3] = {{10, 200, 30}, {20, 100, 40}, {30, 150, 10}, {40, 50, 20}};
  for (int i = 0; i < 4; ++i) std::copy(px[i], px[i] + 3, in.Pixel(i % 2, i / 2));
  const std::pair<FilterFunc, std::vector<int>> cases[] = {
      {FilterSmoothMin, {15, 75, 15}},
      {FilterSmoothMax, {35, 175, 35}},
      {FilterSmoothMid, {25, 125, 25}},
      {FilterSmoothMean, {25, 125, 25}},
  };
  for (const auto& [fn, bgr] : cases) {
    const Bitmap out = Apply(fn, in, {2, 2});
    for (int c = 0; c < 3; ++c) EXPECT_EQ(out.Pixel(1, 1)[c], bgr[static_cast<size_t>(c)]);
  }
}

TEST(Smooth, WholePictureWindowsOneValueAndEmptySlots) {
  const Bitmap in = Noise(7, 5, 13);
  int sum[3] = {0, 0, 0};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      for (int c = 0; c < 3; ++c) sum[c] += in.Pixel(x, y)[c];
  const Bitmap mean = Apply(FilterSmoothMean, in, {20, 20});
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(mean.Pixel(x, y)[c], sum[c] / 35);
  // A window of one value (1 × 1, or reach 0) and empty windows (slot 0) keep every pixel.
  const Bitmap one = Noise(1, 1, 14);
  for (FilterFunc fn : {FilterSmoothMin, FilterSmoothMax, FilterSmoothMid, FilterSmoothMean}) {
    EXPECT_EQ(Apply(fn, one, {2, 2}), one);
    EXPECT_EQ(Apply(fn, in, {1, 1}), in);
    EXPECT_EQ(Apply(fn, in, {0, 3}), in);
  }
}

TEST(Smooth, RankedPartsMatchAPlainSortOfEveryWindow) {
  const Bitmap in = Noise(23, 19, 17);
  for (auto [p1, p2] : {std::pair{2, 2}, {5, 5}, {3, 1}, {1, 4}, {5, 2}, {30, 30}}) {
    Bitmap lower = in, upper = in, middle = in;
    for (int y = 0; y < in.Height(); ++y)
      for (int x = 0; x < in.Width(); ++x)
        for (int c = 0; c < 3; ++c) {
          std::vector<int> v;
          for (int yy = std::max(0, y - p2 + 1); yy <= std::min(in.Height() - 1, y + p2 - 1); ++yy)
            for (int xx = std::max(0, x - p1 + 1); xx <= std::min(in.Width() - 1, x + p1 - 1); ++xx)
              v.push_back(in.Pixel(xx, yy)[c]);
          std::sort(v.begin(), v.end());
          const int n = static_cast<int>(v.size());
          auto mean = [&](int from, int to) {  // ranks from .. to - 1
            int s = 0;
            for (int i = from; i < to; ++i) s += v[static_cast<size_t>(i)];
            return s / (to - from);
          };
          if (n / 2 > 0) lower.Pixel(x, y)[c] = static_cast<uint8_t>(mean(0, n / 2));
          upper.Pixel(x, y)[c] = static_cast<uint8_t>(mean(n / 2, n));
          if (3 * n / 4 > n / 4) middle.Pixel(x, y)[c] = static_cast<uint8_t>(mean(n / 4, 3 * n / 4));
        }
    EXPECT_EQ(Apply(FilterSmoothMin, in, {p1, p2}), lower) << p1 << "x" << p2;
    EXPECT_EQ(Apply(FilterSmoothMax, in, {p1, p2}), upper) << p1 << "x" << p2;
    EXPECT_EQ(Apply(FilterSmoothMid, in, {p1, p2}), middle) << p1 << "x" << p2;
  }
}
