#include <gtest/gtest.h>

#include <string>

#include "base/huge_pages.h"

namespace kavrin {
namespace {

// The hint is given only where the kernel's defrag setting lets a huge-page fault fall back to
// small pages instead of compacting memory while the picture waits.
TEST(HugePages, DefragSettingDecidesTheHint) {
  const struct {
    const char* line;
    const char* choice;
    bool defers;
  } cases[] = {
      {"always defer defer+madvise [madvise] never\n", "madvise", false},
      {"[always] defer defer+madvise madvise never\n", "always", false},
      {"always defer [defer+madvise] madvise never\n", "defer+madvise", false},
      {"always [defer] defer+madvise madvise never\n", "defer", true},
      {"always defer defer+madvise madvise [never]\n", "never", true},
      {"", "", false},                      // no such file
      {"always defer madvise", "", false},  // nothing chosen
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SelectedSysfsChoice(c.line), c.choice) << c.line;
    EXPECT_EQ(DefragDefersCompaction(SelectedSysfsChoice(c.line)), c.defers) << c.line;
  }
}

// Blocks of order 9 (2 MiB) and 10 (4 MiB) count, in every zone but DMA (kept for devices);
// smaller ones do not.
TEST(HugePages, FreeHugeBlocksFromBuddyInfo) {
  const std::string buddyinfo =
      "Node 0, zone      DMA      0      0      0      0      0      0      0      0      1      1      3 \n"
      "Node 0, zone    DMA32      2      2      3      2      3      3      1      2      2      1    752 \n"
      "Node 0, zone   Normal   6291  17606   7449   4749   2538    888    181     16      5      3     27 \n";
  constexpr size_t MiB = size_t{1} << 20;
  EXPECT_EQ(FreeHugeBlockBytes(buddyinfo), (1 * 2 + 752 * 4 + 3 * 2 + 27 * 4) * MiB);
  EXPECT_EQ(FreeHugeBlockBytes("Node 0, zone   Normal   9 9 9 9 9 9 9 9 9 0 0\n"), 0u);
  EXPECT_EQ(FreeHugeBlockBytes(""), 0u);
}

}  // namespace
}  // namespace kavrin
