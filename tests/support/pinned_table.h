// Outputs pinned in a text table: the two generated pictures every pinned run starts from, and the
// check of a run's entries against the table file (or, on purpose, the rewrite of that file).
//
//   std::vector<TableEntry> got = ...;            // key "name\tpicture\tsetting", value
//   ExpectTable(got, TableFile("filters/golden/golden_table.txt"), "KAVRIN_GOLDEN_WRITE");
//
// With the environment variable named by `writeVariable` set to a path, the entries are written
// there instead and the test is skipped: the regenerate scripts do that, and only on purpose.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/bitmap.h"

namespace kavrin::test {

// A private generator, so the pictures never depend on the program's own.
inline uint64_t SplitMix(uint64_t& s) {
  uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// 67 × 45 bytes of noise.
inline Bitmap NoisePicture() {
  Bitmap b(67, 45);
  uint64_t s = 7;
  for (int32_t y = 0; y < b.Height(); ++y) {
    uint8_t* row = b.ScanLine(y);
    for (size_t i = 0; i < b.Stride(); ++i) row[i] = static_cast<uint8_t>(SplitMix(s) >> 56);
  }
  return b;
}

// 65 × 47: gradients with a soft bright disc and a few hard steps: flat runs, edges and every level.
inline Bitmap SmoothPicture() {
  Bitmap b(65, 47);
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) {
      uint8_t* p = b.Pixel(x, y);
      const int32_t dx = x - 40, dy = y - 18;
      const int32_t disc = 255 - (dx * dx + dy * dy) / 3;
      p[0] = static_cast<uint8_t>(x * 255 / 64);
      p[1] = static_cast<uint8_t>(disc > 0 ? disc : 0);
      p[2] = static_cast<uint8_t>((y * 255 / 46 + (x > 30 ? 60 : 0)) & 255);
    }
  return b;
}

struct TableEntry {
  std::string key;    // name, picture and setting, tab-separated
  std::string value;  // what the run gave, tab-separated
};

// A table file below the tests' source folder.
inline std::string TableFile(const std::string& relative) {
  const char* dir = std::getenv("KAVRIN_TEST_DATA");
  return std::string(dir ? dir : "tests") + "/" + relative;
}

// Every entry must be in the table with the same value, and the table must hold no other key.
// Keys are the first `keyFields` tab-separated fields of a line.
inline void ExpectTable(const std::vector<TableEntry>& got, const std::string& path, const char* writeVariable,
                        int keyFields = 3) {
  if (const char* target = std::getenv(writeVariable)) {
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(file) << target;
    for (const TableEntry& e : got) file << e.key << '\t' << e.value << '\n';
    ASSERT_TRUE(file.good());
    GTEST_SKIP() << "table written to " << target;
  }

  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << "cannot read " << path;
  std::map<std::string, std::string> table;
  std::string line;
  while (std::getline(file, line)) {
    size_t cut = std::string::npos;
    for (int k = 0; k < keyFields; ++k) {
      cut = line.find('\t', cut == std::string::npos ? 0 : cut + 1);
      ASSERT_NE(cut, std::string::npos) << line;
    }
    table[line.substr(0, cut)] = line.substr(cut + 1);
  }
  EXPECT_EQ(table.size(), got.size());
  int mismatches = 0;
  for (const TableEntry& e : got) {
    const auto it = table.find(e.key);
    const std::string want = it == table.end() ? "(missing)" : it->second;
    if (want != e.value && ++mismatches <= 25) ADD_FAILURE() << e.key << ": got " << e.value << ", table " << want;
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace kavrin::test
