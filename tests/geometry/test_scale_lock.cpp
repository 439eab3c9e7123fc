// The resize dialog's fields and proportion lock on a 640 × 480 document.
#include <gtest/gtest.h>

#include "geometry/scale_model.h"

namespace kavrin {
namespace {

// Expected positions of the four fields: the two percentages and the two pixel sizes.
struct Expect {
  int32_t perW, perH, intW, intH;
};

// Reads every position but only two of the texts, the pixel width and the percent height, each of
// which must be the decimal form of its position. SyncBusy must be back at 0 after each call.
void Check(const ScaleLock& s, Expect e, const char* what) {
  EXPECT_EQ(s.Position(ScaleLock::PerWidth), e.perW) << what;
  EXPECT_EQ(s.Position(ScaleLock::PerHeight), e.perH) << what;
  EXPECT_EQ(s.Position(ScaleLock::IntWidth), e.intW) << what;
  EXPECT_EQ(s.Position(ScaleLock::IntHeight), e.intH) << what;
  EXPECT_EQ(s.Text(ScaleLock::IntWidth), std::to_string(e.intW)) << what;
  EXPECT_EQ(s.Text(ScaleLock::PerHeight), std::to_string(e.perH)) << what;
  EXPECT_EQ(s.SyncBusy, 0);
}

// A fresh lock starts unlocked, at 100 % and the document's own pixel sizes; the estimate is width
// × height × 3 bytes over 1024, so 640 × 480 × 3 = 921600 gives 900.
TEST(ScaleLock, OpeningShowsThePresentSize) {
  const ScaleLock s(640, 480);
  Check(s, {100, 100, 640, 480}, "open");
  EXPECT_EQ(s.Estimate(), "900 KByte");
  EXPECT_FALSE(s.Locked());
}

TEST(ScaleLock, TypedValuesFollowTheLock) {
  struct Case {
    const char* what;
    bool lock;
    ScaleLock::Field field;
    const char* text;
    Expect expect;
    // The estimate is truncated: 211 × 158 × 3 = 100014 bytes gives 97, 100 × 480 × 3 = 144000
    // gives 140, and 6 × 4 × 3 = 72 gives 0.
    const char* estimate;
  } cases[] = {
      {"lock, width 50 %", true, ScaleLock::PerWidth, "50", {50, 50, 320, 240}, "225 KByte"},
      {"no lock, width 50 %", false, ScaleLock::PerWidth, "50", {50, 100, 320, 480}, "450 KByte"},
      {"no lock, height 50 %", false, ScaleLock::PerHeight, "50", {100, 50, 640, 240}, "450 KByte"},
      {"lock, pixel width 100", true, ScaleLock::IntWidth, "100", {15, 15, 100, 75}, "21 KByte"},
      {"lock, pixel height 240", true, ScaleLock::IntHeight, "240", {50, 50, 320, 240}, "225 KByte"},
      {"lock, width 33 %", true, ScaleLock::PerWidth, "33", {33, 33, 211, 158}, "97 KByte"},
      {"no lock, pixel width 100", false, ScaleLock::IntWidth, "100", {100, 100, 100, 480}, "140 KByte"},
      {"letters count as 100 %", false, ScaleLock::PerWidth, "abc", {100, 100, 640, 480}, "900 KByte"},
      {"letters count as the width", true, ScaleLock::IntWidth, "x1", {100, 100, 640, 480}, "900 KByte"},
      {"0 % is brought to 1", true, ScaleLock::PerWidth, "0", {1, 1, 6, 4}, "0 KByte"},
      {"pixels beyond the range", false, ScaleLock::IntWidth, "99999", {100, 100, 32000, 480}, "45000 KByte"},
  };
  // Each case starts from a fresh 640 × 480 lock, so no case sees the edits of another.
  for (const Case& c : cases) {
    ScaleLock s(640, 480);
    s.SetLocked(c.lock);
    // With the lock the other pair follows in proportion: pixel width 100 of 640 gives 100 × 100 /
    // 640 = 15 % (truncated), and a height of 480 × 100 / 640 = 75.
    s.TextChanged(c.field, c.text);
    Check(s, c.expect, c.what);
    EXPECT_EQ(s.Estimate(), c.estimate) << c.what;
  }
}

TEST(ScaleLock, EmptyTextsAndTogglingTheLock) {
  ScaleLock s(640, 480);
  s.TextChanged(ScaleLock::PerWidth, "50");
  s.TextChanged(ScaleLock::PerHeight, "80");
  Check(s, {50, 80, 320, 384}, "two percents");
  s.SetLocked(true);  // computes nothing until the next edit
  Check(s, {50, 80, 320, 384}, "lock ticked");
  // An empty percent is ignored; an empty pixel edit keeps its position and the lock follows it.
  s.TextChanged(ScaleLock::PerWidth, "");
  // The empty percent leaves the position of 50 set before.
  EXPECT_EQ(s.Position(ScaleLock::PerWidth), 50);
  s.TextChanged(ScaleLock::IntWidth, "");
  EXPECT_EQ(s.Text(ScaleLock::IntWidth), "");
  EXPECT_EQ(s.Position(ScaleLock::IntWidth), 320);
  // The lock now takes the kept width position 320 and derives the height 480 × 320 / 640 = 240,
  // replacing the 384 that came from the unlocked 80 %.
  EXPECT_EQ(s.Position(ScaleLock::IntHeight), 240);
  // Pixel sizes 32000 × 32000.
  ScaleLock big(640, 480);
  // Unlocked, both pixel sizes are set on their own; 32000 × 32000 × 3 = 3072000000 bytes lies
  // past the signed 32-bit range, and over 1024 it gives 3000000.
  big.TextChanged(ScaleLock::IntWidth, "32000");
  big.TextChanged(ScaleLock::IntHeight, "32000");
  EXPECT_EQ(big.Estimate(), "3000000 KByte");
}

// An empty text gives no position, letters give 0, and numbers are clamped to the range given;
// TextChanged handles letters differently, as the table above shows.
TEST(ScaleLock, FieldPositions) {
  EXPECT_EQ(FieldPosition("", 0, 32000), std::nullopt);
  EXPECT_EQ(FieldPosition("abc", 0, 32000), 0);
  EXPECT_EQ(FieldPosition("40000", 0, 32000), 32000);
  EXPECT_EQ(FieldPosition("-3", 0, 99), 0);
  EXPECT_EQ(FieldPosition("17", 0, 99), 17);
}

}  // namespace
}  // namespace kavrin
