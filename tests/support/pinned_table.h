// Outputs pinned in a text table: the two generated pictures every pinned run starts from, and the
// check of a run's entries against the table file (or, on purpose, the rewrite of that file).
//
//   std::vector<TableEntry> got = ...;            // key "name\tpicture\tsetting", value
//   ExpectTable(got, TableFile("filters/golden/golden_table.txt"), "KAVRIN_GOLDEN_WRITE");
//
// With the environment variable named by `writeVariable` set to a path, the entries are written
// there instead and the test is skipped: the regenerate scripts do that, and only on purpose.
// The rewrite cannot take in a fault unseen: it refuses (writes nothing and fails) when any run
// threw or did not run, and it lists every key whose value moved, appeared or went, compared with
// the table at `path`.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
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
  std::string key;      // name, picture and setting, tab-separated
  std::string value;    // what the run gave, tab-separated
  std::string failure;  // why the run gave nothing ("threw ...", "did not run"); empty when it ran
};

// A table file below the tests' source folder.
inline std::string TableFile(const std::string& relative) {
  const char* dir = std::getenv("KAVRIN_TEST_DATA");
  return std::string(dir ? dir : "tests") + "/" + relative;
}

// The table at `path`, key → value (keys are the first `keyFields` tab-separated fields of a line);
// nothing when the file cannot be read. A line with fewer fields is named in `error`.
inline std::optional<std::map<std::string, std::string>> ReadTable(const std::string& path, int keyFields,
                                                                   std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::map<std::string, std::string> table;
  std::string line;
  while (std::getline(file, line)) {
    size_t cut = std::string::npos;
    for (int k = 0; k < keyFields; ++k) {
      cut = line.find('\t', cut == std::string::npos ? 0 : cut + 1);
      if (cut == std::string::npos) {
        error = path + ": a line without its key and value: " + line;
        return std::nullopt;
      }
    }
    table[line.substr(0, cut)] = line.substr(cut + 1);
  }
  return table;
}

// How the entries differ from a table: keys whose value moved, keys the table lacks and keys of the
// table no entry has, each in the order of the entries (went: of the table).
struct TableChanges {
  std::vector<std::string> moved, appeared, went;
};
inline TableChanges CompareTable(const std::map<std::string, std::string>& table, const std::vector<TableEntry>& got) {
  TableChanges c;
  std::map<std::string, bool> seen;
  for (const TableEntry& e : got) {
    seen[e.key] = true;
    const auto it = table.find(e.key);
    if (it == table.end())
      c.appeared.push_back(e.key);
    else if (it->second != e.value)
      c.moved.push_back(e.key);
  }
  for (const auto& [key, value] : table)
    if (!seen.count(key)) c.went.push_back(key);
  return c;
}

// The rewrite: `target` gets the entries, one "key\tvalue" line each, unless a run threw or did
// not run: then nothing is written and false comes back. `report` names the failed runs, or the
// keys whose values moved, appeared or went compared with the table at `committed`.
inline bool WriteTable(const std::vector<TableEntry>& got, const std::string& committed, const std::string& target,
                       std::ostream& report, int keyFields = 3) {
  int failed = 0;
  for (const TableEntry& e : got)
    if (!e.failure.empty()) {
      if (++failed == 1) report << "table not written: runs that gave no value\n";
      report << "  failed: " << e.key << ": " << e.failure << '\n';
    }
  if (failed > 0) return false;

  std::string error;
  const auto table = ReadTable(committed, keyFields, error);
  if (!table) report << error << ": every key is new\n";
  const TableChanges c = CompareTable(table ? *table : std::map<std::string, std::string>{}, got);

  // Written beside the target and renamed over it: a failed write leaves the old table whole.
  const std::string temporary = target + ".new";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    for (const TableEntry& e : got) file << e.key << '\t' << e.value << '\n';
    file.close();
    if (!file) {
      std::remove(temporary.c_str());
      report << "cannot write " << temporary << '\n';
      return false;
    }
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::remove(temporary.c_str());
    report << "cannot replace " << target << '\n';
    return false;
  }
  report << got.size() << " entries written to " << target << "; against " << committed << ": " << c.moved.size()
         << " moved, " << c.appeared.size() << " new, " << c.went.size() << " gone\n";
  for (const std::string& k : c.moved) report << "  moved: " << k << '\n';
  for (const std::string& k : c.appeared) report << "  new:   " << k << '\n';
  for (const std::string& k : c.went) report << "  gone:  " << k << '\n';
  return true;
}

// Every entry must be in the table with the same value, and the table must hold no other key.
inline void ExpectTable(const std::vector<TableEntry>& got, const std::string& path, const char* writeVariable,
                        int keyFields = 3) {
  if (const char* target = std::getenv(writeVariable)) {
    std::ostringstream report;
    if (!WriteTable(got, path, target, report, keyFields)) FAIL() << report.str();
    std::cout << report.str() << std::flush;
    GTEST_SKIP() << "table written to " << target;
  }

  std::string error;
  const auto table = ReadTable(path, keyFields, error);
  ASSERT_TRUE(table) << error;
  EXPECT_EQ(table->size(), got.size());
  int mismatches = 0;
  for (const TableEntry& e : got) {
    const auto it = table->find(e.key);
    const std::string want = it == table->end() ? "(missing)" : it->second;
    if (!e.failure.empty()) {
      if (++mismatches <= 25) ADD_FAILURE() << e.key << ": " << e.failure << ", table " << want;
    } else if (want != e.value && ++mismatches <= 25) {
      ADD_FAILURE() << e.key << ": got " << e.value << ", table " << want;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace kavrin::test
