// The dispatcher: lookup, unbuilt names, whole-image previews and slot scaling.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/numeric.h"
#include "catalogue/dispatcher.h"

namespace kavrin {
namespace {

// What the test filters saw when they ran.
struct Seen {
  int calls = 0;
  std::array<int32_t, EffectParamCount> params{};
  int32_t width = 0, height = 0;
  int32_t mask_width = 0;
};
Seen g_seen;

void Record(EffectState& st) {
  ++g_seen.calls;
  g_seen.params = st.EffectParams;
  g_seen.width = st.EffectImage.Width();
  g_seen.height = st.EffectImage.Height();
  g_seen.mask_width = st.EffectMask.Width();
}

// Inverts the picture so that a run is visible in the pixels.
void RecordAndInvert(EffectState& st) {
  Record(st);
  for (int32_t y = 0; y < st.EffectImage.Height(); ++y) {
    uint8_t* row = st.EffectImage.ScanLine(y);
    for (size_t i = 0; i < st.EffectImage.Stride(); ++i) row[i] = static_cast<uint8_t>(255 - row[i]);
  }
}

// Stops like a cancelled filter, after changing its slots.
void CancelHalfway(EffectState& st) {
  Record(st);
  st.EffectParams.fill(-7);
  st.EffectCancel.store(1);
}

void Throws(EffectState& st) {
  Record(st);
  st.EffectParams.fill(-7);
  throw std::runtime_error("filter failed");
}

// Spaces blocks of rows by P2 as a streak filter would; a 0 must not stop it.
void BlocksByP2(EffectState& st) {
  Record(st);
  const int32_t step = AtLeast1(st.P(2));
  for (int32_t y = 0; y < st.EffectImage.Height(); y += step) st.EffectImage.ScanLine(y)[0] = 77;
}

class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = Seen{};
    st.EffectImage.SetSize(40, 30, 10, 20, 30);
    st.EffectSource = st.EffectImage;
    st.EffectMask.SetSize(40, 30, 255, 255, 255);
    for (int k = 0; k < EffectParamCount; ++k) st.EffectParams[static_cast<size_t>(k)] = 1000 + k;
    thumb.SetSize(180, 108, 1, 2, 3);
    thumb_mask.SetSize(180, 108, 0, 0, 0);
    ctx.ThumbImage = &thumb;
    ctx.ThumbMask = &thumb_mask;
    ctx.ImageWidth = 2000;
    ctx.ImageHeight = 1200;
  }

  void ExpectUntouched() {
    Bitmap image(40, 30), mask(40, 30);
    image.Fill(10, 20, 30);
    mask.Fill(255, 255, 255);
    EXPECT_EQ(st.EffectImage, image);
    EXPECT_EQ(st.EffectSource, image);
    EXPECT_EQ(st.EffectMask, mask);
    for (int k = 0; k < EffectParamCount; ++k)
      EXPECT_EQ(st.EffectParams[static_cast<size_t>(k)], 1000 + k) << k;
    EXPECT_EQ(st.EffectCancel.load(), 0);
  }

  EffectState st;
  Bitmap thumb, thumb_mask;
  FilterRunContext ctx;
};

TEST_F(Dispatcher, UnknownNamesRunNothingAndChangeNothing) {
  for (const char* name : {"", "Win処理(縦横)", "Ｗin処理 (縦横)", "六角形 (縦方向) "}) {
    st.EffectName = name;
    st.EffectCancel.store(1);
    ctx.PreviewRun = 1;
    EXPECT_EQ(RunFilter(st, ctx), FilterRunStatus::UnknownName) << name;
    ExpectUntouched();
  }
  EXPECT_EQ(g_seen.calls, 0);
}

// Step 1 clears the flag a plain store left, but not the user's Cancel: a request given while
// the caller prepared the run reaches the filter, which stops at its first test.
TEST_F(Dispatcher, ClearingKeepsACancelTheUserAlreadyGave) {
  int32_t flagSeen = -1;
  static int32_t* seen = nullptr;
  seen = &flagSeen;
  ScopedFilterOverride f("RGB入れ替え", [](EffectState& s) { *seen = s.EffectCancel.load(); });
  st.EffectName = "RGB入れ替え";
  for (const bool preview : {false, true}) {
    ctx.PreviewRun = preview ? 1 : 0;
    st.CancelRequest.store(0);
    st.EffectCancel.store(1);  // left over from an earlier run
    EXPECT_EQ(RunFilter(st, ctx), FilterRunStatus::Ran);
    EXPECT_EQ(flagSeen, 0) << preview;
    st.RequestCancel();
    EXPECT_EQ(RunFilter(st, ctx), FilterRunStatus::Ran);
    EXPECT_EQ(flagSeen, 1) << preview;
    EXPECT_EQ(st.EffectCancel.load(), 1) << preview;
  }
}

TEST_F(Dispatcher, CatalogueNameWithoutAFunctionIsReportedAndChangesNothing) {
  ScopedFilterOverride unbuilt("六角形 (縦方向)", nullptr);
  st.EffectName = "六角形 (縦方向)";
  ctx.PreviewRun = 1;
  EXPECT_EQ(RunFilter(st, ctx), FilterRunStatus::NotBuilt);
  ExpectUntouched();
  EXPECT_EQ(FindFilterFunction("六角形 (縦方向)"), nullptr);
}

TEST_F(Dispatcher, FirstAndLastCatalogueNamesRunTheirFunctions) {
  for (const char* name : {"RGB入れ替え", "六角形 (縦方向)"}) {
    ScopedFilterOverride f(name, &RecordAndInvert);
    st.EffectName = name;
    EXPECT_EQ(RunFilter(st, ctx), FilterRunStatus::Ran) << name;
  }
  EXPECT_EQ(g_seen.calls, 2);
  // Applied twice, the inversion is undone; the apply runs on the caller's images.
  ExpectUntouched();
}

TEST_F(Dispatcher, WholeImagePreviewRunsOnTheThumbnail) {
  ScopedFilterOverride f("六角形 (縦方向)", &Record);
  st.EffectName = "六角形 (縦方向)";

  ctx.PreviewRun = 0;  // the apply: the images as prepared
  RunFilter(st, ctx);
  EXPECT_EQ(g_seen.width, 40);
  ExpectUntouched();

  ctx.PreviewRun = 1;
  RunFilter(st, ctx);
  EXPECT_EQ(g_seen.width, 180);
  EXPECT_EQ(g_seen.height, 108);
  EXPECT_EQ(g_seen.mask_width, 180);
  EXPECT_EQ(st.EffectImage, thumb);
  EXPECT_EQ(st.EffectSource, thumb);
  EXPECT_EQ(st.EffectMask, thumb_mask);
  for (int k = 0; k < EffectParamCount; ++k) EXPECT_EQ(g_seen.params[static_cast<size_t>(k)], 1000 + k);
}

TEST_F(Dispatcher, OrdinaryFiltersPreviewOnTheCrop) {
  ScopedFilterOverride f("ガンマ補正", &Record);
  st.EffectName = "ガンマ補正";
  ctx.PreviewRun = 1;
  RunFilter(st, ctx);
  EXPECT_EQ(g_seen.width, 40);
  ExpectUntouched();
}

TEST_F(Dispatcher, PreviewScalesListedSlotsAndPutsThemBack) {
  ScopedFilterOverride f("放射ぼかし", &Record);
  st.EffectName = "放射ぼかし";
  st.EffectParams[0] = 1000;
  st.EffectParams[1] = 600;
  ctx.PreviewRun = 1;
  EXPECT_EQ(RunFilter(st, ctx), FilterRunStatus::Ran);
  EXPECT_EQ(g_seen.params[0], 90);  // 180 × 1000 / 2000
  EXPECT_EQ(g_seen.params[1], 54);  // a vertical position, but scaled by width
  EXPECT_EQ(g_seen.params[2], 1002);
  EXPECT_EQ(st.EffectParams[0], 1000);
  EXPECT_EQ(st.EffectParams[1], 600);
  EXPECT_EQ(st.EffectParams[2], 1002);

  // The apply never scales.
  ctx.PreviewRun = 0;
  RunFilter(st, ctx);
  EXPECT_EQ(g_seen.params[0], 1000);
}

TEST_F(Dispatcher, PrismScalesItsSecondSlotByHeight) {
  ScopedFilterOverride f("プリズム (RGB-B)", &Record);
  st.EffectName = "プリズム (RGB-B)";
  thumb.SetSize(180, 101);
  thumb_mask.SetSize(180, 101);
  ctx.ImageWidth = 1920;
  ctx.ImageHeight = 1080;
  st.EffectParams[0] = 1000;
  st.EffectParams[1] = -1000;
  ctx.PreviewRun = 1;
  RunFilter(st, ctx);
  EXPECT_EQ(g_seen.params[0], 93);   // 180 × 1000 / 1920
  EXPECT_EQ(g_seen.params[1], -93);  // 101 × -1000 / 1080, toward zero
  EXPECT_EQ(st.EffectParams[1], -1000);
}

TEST_F(Dispatcher, SlotsComeBackAfterACancelOrAnException) {
  {
    ScopedFilterOverride f("円形波紋 1 (指定点 cos)", &CancelHalfway);
    st.EffectName = "円形波紋 1 (指定点 cos)";
    ctx.PreviewRun = 1;
    EXPECT_EQ(RunFilter(st, ctx), FilterRunStatus::Ran);
    EXPECT_EQ(st.EffectCancel.load(), 1);
    // The five scaled slots are back; slots the dispatcher did not scale keep what the filter did.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(st.EffectParams[static_cast<size_t>(k)], 1000 + k) << k;
    EXPECT_EQ(g_seen.params[4], 180 * 1004 / 2000);
  }
  for (int k = 0; k < EffectParamCount; ++k) st.EffectParams[static_cast<size_t>(k)] = 1000 + k;
  {
    ScopedFilterOverride f("放射ぼかし", &Throws);
    st.EffectName = "放射ぼかし";
    EXPECT_THROW(RunFilter(st, ctx), std::runtime_error);
    EXPECT_EQ(st.EffectParams[0], 1000);
    EXPECT_EQ(st.EffectParams[1], 1001);
  }
}

TEST_F(Dispatcher, ScaledPreviewCanHandAFilterAZero) {
  // "雨跡 1" P2 on a document wider than 1800 pixels scales to 0; the filter still runs.
  ScopedFilterOverride f("雨跡 1", &BlocksByP2);
  st.EffectName = "雨跡 1";
  st.EffectParams[1] = 9;
  st.EffectParams[2] = 5;
  ctx.PreviewRun = 1;
  EXPECT_EQ(RunFilter(st, ctx), FilterRunStatus::Ran);
  EXPECT_EQ(g_seen.params[1], 0);
  EXPECT_EQ(g_seen.params[2], 0);
  EXPECT_EQ(st.EffectImage.ScanLine(107)[0], 77);
  EXPECT_EQ(st.EffectParams[1], 9);
  EXPECT_EQ(st.EffectParams[2], 5);
}

TEST(DispatcherScale, SlotScalingTruncatesTowardZero) {
  EXPECT_EQ(ScaleSlot(-250, 180, 2000), -22);
  EXPECT_EQ(ScaleSlot(5, 180, 2000), 0);
  EXPECT_EQ(ScaleSlot(1000, 180, 2000), 90);
  EXPECT_EQ(ScaleSlot(123, 150, 150), 123);  // a document that fits keeps its values
  // A product beyond 32 bits still gives the exact quotient.
  EXPECT_EQ(ScaleSlot(100000000, 180, 200000000), 90);
  EXPECT_EQ(ScaleSlot(7, 180, 0), 1260);  // a divisor of 0 counts as 1
}

// Every one of the 1331 catalogue names runs a function: the dialogs list them all and have no
// way of showing a name that cannot run.
TEST(DispatcherTables, FamilyTablesAgreeWithTheCatalogue) {
  const auto names = [](const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& n : v) s += " 「" + n + "」";
    return s;
  };
  const FilterTableReport r = CheckFilterTables();
  EXPECT_TRUE(r.missing.empty()) << r.missing.size() << " without a function:" << names(r.missing);
  EXPECT_TRUE(r.unknown.empty()) << "not in the catalogue:" << names(r.unknown);
  EXPECT_TRUE(r.duplicate.empty()) << "listed twice:" << names(r.duplicate);
  ASSERT_EQ(Filters().size(), 1331u);
  for (const FilterInfo& info : Filters()) EXPECT_NE(FindFilterFunction(info.name), nullptr) << info.name;
}

TEST(DispatcherTables, OverridesNestAndUndo) {
  const FilterFunc family = FindFilterFunction("ガンマ補正");
  {
    ScopedFilterOverride a("ガンマ補正", &Record);
    EXPECT_EQ(FindFilterFunction("ガンマ補正"), &Record);
    {
      ScopedFilterOverride b("ガンマ補正", nullptr);
      EXPECT_EQ(FindFilterFunction("ガンマ補正"), nullptr);
    }
    EXPECT_EQ(FindFilterFunction("ガンマ補正"), &Record);
  }
  EXPECT_EQ(FindFilterFunction("ガンマ補正"), family);
}

}  // namespace
}  // namespace kavrin
