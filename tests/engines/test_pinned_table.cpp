// The rewrite of a pinned table (support/pinned_table.h): a run that threw or did not run stops
// it with nothing written, and the keys whose values moved, appeared or went are named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/pinned_table.h"

namespace kavrin::test {
namespace {

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class PinnedTableWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own folder, named after the test, so the two tests never share a table;
    // removing it first clears anything left by an earlier run that stopped midway.
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("kavrin_pinned_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    committed_ = (dir_ / "table.txt").string();
    // Written in binary so the "\n" line endings compare byte for byte with what Read returns.
    std::ofstream(committed_, std::ios::binary) << kCommitted;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Each line is a key of three tab-separated fields followed by its value, so the entry
  // {"blur\tnoise\tdefault", "67x45\taa\t1"} matches the first line exactly.
  static constexpr const char* kCommitted =
      "blur\tnoise\tdefault\t67x45\taa\t1\n"
      "blur\tsmooth\tdefault\t65x47\tbb\t1\n"
      "sharpen\tnoise\tdefault\t67x45\tcc\t1\n";
  std::filesystem::path dir_;
  std::string committed_;
};

TEST_F(PinnedTableWrite, RefusesARunThatThrewOrDidNotRunAndWritesNothing) {
  // The failing entry comes last in each list; in the first, a good entry comes before it, so one
  // failure among good entries is enough to refuse the whole write.
  const std::vector<std::vector<TableEntry>> faults = {
      {{"blur\tnoise\tdefault", "67x45\taa\t1", ""}, {"blur\tsmooth\tdefault", "threw", "threw bad_alloc"}},
      {{"blur\tnoise\tdefault", "did not run", "did not run: no function"}},
  };
  for (const auto& got : faults) {
    std::ostringstream report;
    // Over the committed table itself, as the regenerate scripts write: it stays as it was.
    EXPECT_FALSE(WriteTable(got, committed_, committed_, report));
    EXPECT_EQ(Read(committed_), kCommitted);
    // The report names the key with its failure text, not its value, e.g. "blur\tsmooth\tdefault:
    // threw bad_alloc".
    EXPECT_NE(report.str().find(got.back().key + ": " + got.back().failure), std::string::npos) << report.str();
    // Nor is a new file made.
    const std::string fresh = (dir_ / "fresh.txt").string();
    EXPECT_FALSE(WriteTable(got, committed_, fresh, report));
    EXPECT_FALSE(std::filesystem::exists(fresh));
    // A refused write leaves neither the target nor a ".new" file beside it.
    EXPECT_FALSE(std::filesystem::exists(fresh + ".new"));
  }
}

TEST_F(PinnedTableWrite, NamesTheKeysThatMovedAppearedOrWent) {
  const std::vector<TableEntry> got = {
      {"blur\tnoise\tdefault", "67x45\taa\t1", ""},     // same
      {"blur\tsmooth\tdefault", "65x47\tb0\t1", ""},    // moved
      {"emboss\tnoise\tdefault", "67x45\tdd\t7", ""},   // new
  };
  std::ostringstream report;
  ASSERT_TRUE(WriteTable(got, committed_, committed_, report)) << report.str();
  EXPECT_EQ(Read(committed_),
            "blur\tnoise\tdefault\t67x45\taa\t1\n"
            "blur\tsmooth\tdefault\t65x47\tb0\t1\n"
            "emboss\tnoise\tdefault\t67x45\tdd\t7\n");
  const std::string r = report.str();
  // Against kCommitted: blur/smooth changes from bb to b0 (moved), emboss is not in it (new), and
  // sharpen is missing from got (gone).
  EXPECT_NE(r.find("1 moved, 1 new, 1 gone"), std::string::npos) << r;
  EXPECT_NE(r.find("  moved: blur\tsmooth\tdefault\n"), std::string::npos) << r;
  EXPECT_NE(r.find("  new:   emboss\tnoise\tdefault\n"), std::string::npos) << r;
  EXPECT_NE(r.find("  gone:  sharpen\tnoise\tdefault\n"), std::string::npos) << r;
  EXPECT_EQ(r.find("blur\tnoise\tdefault"), std::string::npos) << "an unchanged key was named: " << r;

  // Written again unchanged: nothing moved.
  std::ostringstream again;
  // This time the comparison is with the file just written, so every count is zero.
  ASSERT_TRUE(WriteTable(got, committed_, committed_, again));
  EXPECT_NE(again.str().find("0 moved, 0 new, 0 gone"), std::string::npos) << again.str();
  EXPECT_EQ(again.str().find("  moved:"), std::string::npos) << again.str();
}

}  // namespace
}  // namespace kavrin::test
