#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "filters/filter_table.h"
#include "filters/run_frame.h"
#include "base/work_memory.h"
#include "support/filter_test.h"

using namespace kavrin;

namespace {

// Records the reports; sets the cancel flag after the report of a given position.
class RecordingSink : public ProgressSink {
 public:
  explicit RecordingSink(EffectState* st = nullptr, int cancelAfter = -1, uint8_t flag = 1)
      : st_(st), cancelAfter_(cancelAfter), flag_(flag) {}
  void ReportProgress(int32_t total, int32_t current) override {
    reports.emplace_back(total, current);
    if (st_ && static_cast<int>(reports.size()) == cancelAfter_) st_->EffectCancel = flag_;
  }
  void Pump() override { ++pumps; }
  std::vector<std::pair<int32_t, int32_t>> reports;
  int pumps = 0;

 private:
  EffectState* st_;
  int cancelAfter_;
  uint8_t flag_;
};

// A three-pass test filter: pass 1 adds 1 to every byte of each row (rows down), pass 2 adds 10
// counting rows up from the bottom, pass 3 adds 100 column by column.
void ThreePass(EffectState& st) {
  RunFrame f(st, 2);
  const int32_t w = f.Width(), h = f.Height();
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w * 3; ++x) f.Row(1, y)[x] += 1;
    y = f.StepUp(y, h);
  }
  for (int32_t y = h - 1; y >= 0; --y) {
    for (int32_t x = 0; x < w * 3; ++x) f.Row(1, y)[x] += 10;
    y = f.StepDown(y, h);
  }
  for (int32_t x = 0; x < w; ++x) {
    for (int32_t y = 0; y < h; ++y) f.Row(1, y)[x * 3] += 100;
    x = f.StepUp(x, w);
  }
  f.WriteBack(1);
}

}  // namespace

TEST(RunFrame, FullRunReportsEveryRowAndWritesBack) {
  EffectState st;
  st.EffectImage.SetSize(4, 3);
  RecordingSink sink;
  st.Progress = &sink;
  ThreePass(st);
  std::vector<std::pair<int32_t, int32_t>> want = {{3, 0}, {3, 1}, {3, 2}, {3, 1}, {3, 2}, {3, 3},
                                                   {4, 0}, {4, 1}, {4, 2}, {4, 3}};
  EXPECT_EQ(sink.reports, want);
  EXPECT_EQ(sink.pumps, 10);
  EXPECT_EQ(st.EffectImage.Pixel(0, 0)[0], 111);
  EXPECT_EQ(st.EffectImage.Pixel(3, 2)[2], 11);
}

TEST(RunFrame, CancelAfterRowStopsPassAndLaterPassesDoOneStep) {
  EffectState st;
  st.EffectImage.SetSize(4, 5);
  RecordingSink sink(&st, 2);  // cancel during the report of row 1
  st.Progress = &sink;
  ThreePass(st);
  // Pass 1: rows 0 and 1 done, then cancelled at the step of row 2 (reported as total).
  // Pass 2: row 4 (the bottom) done, reported as total. Pass 3: column 0 done, reported as total.
  std::vector<std::pair<int32_t, int32_t>> want = {{5, 0}, {5, 1}, {5, 5}, {5, 5}, {4, 4}};
  EXPECT_EQ(sink.reports, want);
  const Bitmap& out = st.EffectImage;  // written back also after the cancel
  EXPECT_EQ(out.Pixel(0, 0)[0], 101);
  EXPECT_EQ(out.Pixel(1, 0)[0], 1);
  EXPECT_EQ(out.Pixel(1, 2)[0], 1);
  EXPECT_EQ(out.Pixel(1, 3)[0], 0);
  EXPECT_EQ(out.Pixel(1, 4)[0], 10);
  EXPECT_EQ(out.Pixel(0, 4)[0], 110);
}

TEST(RunFrame, OnlyFlagValueOneStops) {
  EffectState st;
  st.EffectImage.SetSize(2, 3);
  RecordingSink sink(&st, 1, 2);
  st.Progress = &sink;
  ThreePass(st);
  EXPECT_EQ(sink.reports.size(), 8u);
  EXPECT_EQ(st.EffectImage.Pixel(1, 2)[0], 111);
}

TEST(RunFrame, EmptyPictureProcessesNothing) {
  for (auto [w, h] : {std::pair{0, 7}, std::pair{7, 0}}) {
    EffectState st;
    st.EffectImage.SetSize(w, h);
    RecordingSink sink;
    st.Progress = &sink;
    ThreePass(st);
    EXPECT_TRUE(st.EffectImage.Empty());
    EXPECT_EQ(st.EffectImage.Width(), w);
    EXPECT_EQ(st.EffectImage.Height(), h);
  }
}

TEST(RunFrame, CopiesAreIndependentAndDeep) {
  EffectState st;
  st.EffectImage.SetSize(3, 2, 1, 2, 3);
  {
    RunFrame f(st, 3);
    f.Row(2, 1)[0] = 99;
    EXPECT_EQ(f.Row(0, 1)[0], 1);
    EXPECT_EQ(f.Row(1, 1)[0], 1);
    EXPECT_EQ(st.EffectImage.ScanLine(1)[0], 1);
  }
  EXPECT_EQ(st.EffectImage.ScanLine(1)[0], 1);  // no write-back without WriteBack
}

TEST(Bitmap, SwappingTwiceRestoresBoth) {
  Bitmap img(3, 2), mask(3, 2);
  img.Fill(1, 2, 3);
  mask.Fill(200, 201, 202);
  const Bitmap img0 = img, mask0 = mask;
  std::swap(img, mask);
  std::swap(img, mask);
  EXPECT_EQ(img, img0);
  EXPECT_EQ(mask, mask0);
  Bitmap copy = img;
  copy.Pixel(0, 0)[0] = 77;
  EXPECT_EQ(img.Pixel(0, 0)[0], 1);
  EXPECT_THROW(Bitmap(1 << 20, 1 << 20), std::length_error);
}

// Pictures on both sides of the huge-page threshold: the large ones start on a 2 MiB boundary, and a
// copy, a resize across the threshold and a move each free their memory the way it was taken (the
// sanitizer build reports a mismatch).
TEST(Bitmap, PictureMemoryOnBothSidesOfTheLargeThreshold) {
  const int32_t justBelow = static_cast<int32_t>(PictureMemoryLargeBytes / 3) - 1;
  for (const int32_t w : {justBelow, justBelow + 2, 2000}) {
    Bitmap a(w, w == 2000 ? 1000 : 1);
    a.Fill(9, 8, 7);
    if (a.ByteSize() >= PictureMemoryLargeBytes)
      EXPECT_EQ(reinterpret_cast<uintptr_t>(a.Bits()) % (uintptr_t{2} << 20), 0u) << w;
    Bitmap b = a;
    EXPECT_EQ(b, a);
    b.SetSize(1, 1);
    b = a;
    Bitmap c = std::move(b);
    EXPECT_EQ(c.Pixel(w - 1, 0)[2], 7);
    c.SetSize(3000, 2000);
    EXPECT_EQ(c.Pixel(2999, 1999)[0], 0);
  }
}

TEST(FilterTables, NamesAreUniqueAcrossFamilies) {
  std::set<std::string_view> names;
  for (auto table : AllFilterTables())
    for (const auto& e : table) {
      EXPECT_TRUE(names.insert(e.name).second) << e.name;
      EXPECT_NE(e.func, nullptr) << e.name;
    }
}

TEST(RunFrameWorkMemory, KeptOnlyWhileAScopeIsAlive) {
  EffectState st;
  st.EffectImage = kavrin::test::Coords(40, 30);
  const Bitmap in = st.EffectImage;
  {
    RunFrame f(st, 2);
    f.WriteBack(1);
  }
  EXPECT_EQ(KeptWorkBuffers(), 0);  // no dialog keeps memory: nothing is kept
  {
    ScopedWorkMemory keep;
    const uint8_t* used[3];
    {
      RunFrame f(st, 2);
      used[0] = f.Copy(0).Bits();
      used[1] = f.Copy(1).Bits();
      used[2] = st.EffectImage.Bits();
      f.WriteBack(1);
      EXPECT_EQ(st.EffectImage.Bits(), used[1]);
    }
    EXPECT_EQ(KeptWorkBuffers(), 2);  // copy 0 and the replaced picture
    {
      // The next run copies the picture into the kept memory, and sees the picture, not the old pixels.
      st.EffectImage.Fill(1, 2, 3);
      RunFrame f(st, 2);
      for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(f.Copy(i).Bits() == used[0] || f.Copy(i).Bits() == used[2]) << i;
        EXPECT_EQ(f.Copy(i), st.EffectImage);
      }
      EXPECT_EQ(KeptWorkBuffers(), 0);
    }
    // A much smaller picture (a preview) does not take the large buffers.
    Bitmap small = kavrin::test::Coords(4, 3);
    EXPECT_EQ(TakeWorkBuffer(small.ByteSize()).ByteSize(), 0u);
    EXPECT_EQ(KeptWorkBuffers(), 2);
  }
  EXPECT_EQ(KeptWorkBuffers(), 0);  // the last scope frees them
}
