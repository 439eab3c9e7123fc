// The shipped pictures and the numbered listing of resource folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "files/image_files.h"
#include "files/ini_file.h"
#include "files/numbered_pictures.h"
#include "resources/generator.h"

namespace kavrin {
namespace {

namespace fs = std::filesystem;

// A fresh empty folder for each instance, named by the process id and a per-process counter, so
// two folders in one test or two test processes never share a path; the destructor removes it with
// everything in it.
class TempFolder {
 public:
  TempFolder() {
    static int n = 0;
    path_ = fs::temp_directory_path() / ("kavrin_res_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
    // Clears anything left at this path by an earlier process that had the same id, so every test
    // starts from an empty folder.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  std::string Str() const { return path_.string(); }
  // The file holds one byte; the listing only looks at names, so the content does not matter.
  void Touch(const std::string& name) const { std::ofstream(path_ / name) << "x"; }

 private:
  fs::path path_;
};

// ---- NumberedPictureList ---------------------------------------------------------------------

TEST(NumberedPictureList, ListsBlocksUpToTheirFirstGap) {
  // The files to create, and the names the listing must give in that exact order.
  struct Case {
    std::vector<std::string> files;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      // Both extensions of a number, ".jpg" first; 0002 missing ends the block, 0003 never tried.
      {{"tex0000.jpg", "tex0000.bmp", "tex0001.bmp", "tex0003.bmp"}, {"tex0000.jpg", "tex0000.bmp", "tex0001.bmp"}},
      // A missing 0000 does not end the first block.
      {{"tex0001.jpg"}, {"tex0001.jpg"}},
      // The second block runs from 1000 to its own first gap.
      {{"tex0000.bmp", "tex1000.bmp", "tex1001.jpg", "tex1003.jpg"}, {"tex0000.bmp", "tex1000.bmp", "tex1001.jpg"}},
      // No 1000: the second block is never entered.
      {{"tex0000.bmp", "tex1001.bmp"}, {"tex0000.bmp"}},
      // Other prefixes, other extensions, upper-case extensions and folders are not pictures.
      {{"tex0000.png", "tex0000.BMP", "pen0000.bmp", "tex0001.jpg"}, {"tex0001.jpg"}},
      // Neither 0000 nor 0001: the first block ends at once and the second still runs.
      {{"tex0998.bmp", "tex0999.bmp", "tex1000.bmp"}, {"tex1000.bmp"}},
  };
  // Each case gets its own folder so no file carries over; a failure is tagged with the case's
  // first file name.
  for (const Case& c : cases) {
    TempFolder dir;
    for (const std::string& f : c.files) dir.Touch(f);
    EXPECT_EQ(NumberedPictureList(dir.Str(), "tex"), c.listed) << c.files.front();
  }
  // A folder of 0000 .. 0999 and 1000 .. 1001: everything, then the list stops at 1002.
  TempFolder full;
  char name[32];
  // Creates 0000 through 1001, which fills the first block and enters the second; 1002 is absent,
  // so tex1003.bmp must not be listed and the count must be exactly 1002.
  for (int n = 0; n < 1002; ++n) {
    std::snprintf(name, sizeof name, "tex%04d.bmp", n);
    full.Touch(name);
  }
  full.Touch("tex1003.bmp");
  const std::vector<std::string> all = NumberedPictureList(full.Str(), "tex");
  ASSERT_EQ(all.size(), 1002u);
  EXPECT_EQ(all.back(), "tex1001.bmp");
  // A folder that does not exist gives an empty list rather than an exception.
  EXPECT_TRUE(NumberedPictureList("/nonexistent/kavrin/folder", "tex").empty());
}

TEST(NumberedPictureList, ReadsByLowerCaseExtension) {
  TempFolder dir;
  Bitmap pic;
  // A flat 3 × 2 picture, written below under several extensions to show the reader picks its
  // decoder by the lower-cased extension.
  pic.SetSize(3, 2, 10, 20, 30);
  WriteBmpFile(dir.Str() + "/a.BMP", pic);
  WriteBmpFile(dir.Str() + "/a.dib", pic);
  WriteBmpFile(dir.Str() + "/a.png", pic);  // a bitmap under a name no resource reader takes
  WriteJpegFile(dir.Str() + "/a.JPG", pic, 100);
  EXPECT_EQ(ReadNumberedPicture(dir.Str() + "/a.BMP"), pic);
  EXPECT_EQ(ReadNumberedPicture(dir.Str() + "/a.dib"), pic);
  // An unknown extension gives an empty bitmap, not an exception, even though the bytes are a
  // valid bitmap.
  EXPECT_TRUE(ReadNumberedPicture(dir.Str() + "/a.png").Empty());
  // JPEG is lossy, so only the size of the decoded picture is checked.
  const Bitmap jpg = ReadNumberedPicture(dir.Str() + "/a.JPG");
  EXPECT_EQ(jpg.Width(), 3);
  EXPECT_EQ(jpg.Height(), 2);
  // Broken and missing files are errors, never half pictures.
  std::ofstream(dir.Str() + "/bad.jpg") << "\xFF\xD8\xFF\xE0 not a jpeg";
  EXPECT_THROW(ReadNumberedPicture(dir.Str() + "/bad.jpg"), ImageFileError);
  EXPECT_THROW(ReadNumberedPicture(dir.Str() + "/none.bmp"), ImageFileError);
}

// ---- The generated set -----------------------------------------------------------------------

const std::vector<ResourcePicture>& Set() {
  // Built once per process on first use and shared by every test; the returned reference and the
  // pointers Folder hands out stay valid for the whole run.
  static const std::vector<ResourcePicture> set = BuildResourcePictures();
  return set;
}

// Pointers into the shared set, in the set's own order, for the pictures of one folder.
std::vector<const ResourcePicture*> Folder(const std::string& folder) {
  std::vector<const ResourcePicture*> out;
  for (const ResourcePicture& p : Set())
    if (p.folder == folder) out.push_back(&p);
  return out;
}

// Compares the three channel bytes of two pixels.
bool Same(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

TEST(GeneratedPictures, TwoRunsGiveTheSameBytes) {
  // A second build must match the first in order, names and encoded bytes, so the generator
  // depends on nothing that changes between runs.
  const std::vector<ResourcePicture> again = BuildResourcePictures();
  ASSERT_EQ(again.size(), Set().size());
  for (size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].folder + again[i].name, Set()[i].folder + Set()[i].name);
    EXPECT_EQ(EncodeResourcePicture(again[i]), EncodeResourcePicture(Set()[i])) << again[i].name;
  }
}

TEST(GeneratedPictures, WrittenFoldersListEveryPictureInOrder) {
  TempFolder dir;
  // The return value is the number of files written, which must equal the size of the set.
  const int32_t n = WriteResourcePictures(dir.Str());
  EXPECT_EQ(n, static_cast<int32_t>(Set().size()));
  // Each folder with the file-name prefix the numbered listing uses for it.
  const std::map<std::string, std::string> prefixes = {
      {"bmp/pen", "pen"}, {"bmp/texture", "tex"}, {"bmp/edge", "edge"}, {"bmp/mark", "mark"}, {"bmp/model", "modl"}};
  for (const auto& [folder, prefix] : prefixes) {
    std::vector<std::string> names;
    for (const ResourcePicture* p : Folder(folder)) names.push_back(p->name);
    ASSERT_FALSE(names.empty()) << folder;
    const std::string path = dir.Str() + "/" + folder;
    // The set must hold each folder's names in the order the numbered listing finds them, with no
    // gap that would end a block early.
    EXPECT_EQ(NumberedPictureList(path, prefix), names) << folder;
    // Every file reads back at its size (JPEG included).
    for (const ResourcePicture* p : Folder(folder)) {
      const Bitmap back = ReadNumberedPicture(path + "/" + p->name);
      EXPECT_EQ(back.Width(), p->picture.Width()) << p->name;
      EXPECT_EQ(back.Height(), p->picture.Height()) << p->name;
      // Only bitmaps must come back byte for byte; JPEG files are compared by size alone.
      if (LowerExtension(p->name) == ".bmp") {
        EXPECT_EQ(back, p->picture) << p->name;
      }
    }
  }
}

TEST(GeneratedPictures, TexturesAreSeamlessWithAPaperGrainOfMean128) {
  const auto tex = Folder("bmp/texture");
  ASSERT_GE(tex.size(), 8u);
  EXPECT_EQ(tex[0]->name, "tex0000.bmp");
  for (const ResourcePicture* p : tex) {
    const Bitmap& b = p->picture;
    const int32_t w = b.Width(), h = b.Height();
    // The step across the wrap (last column to first, last row to first) is no larger than the
    // largest step between neighbours inside: no seam where the texture repeats.
    auto colStep = [&](int32_t x0, int32_t x1) {
      double s = 0;
      for (int32_t y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c) s += std::abs(b.Pixel(x0, y)[c] - b.Pixel(x1, y)[c]);
      return s / h;
    };
    auto rowStep = [&](int32_t y0, int32_t y1) {
      double s = 0;
      for (int32_t x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) s += std::abs(b.Pixel(x, y0)[c] - b.Pixel(x, y1)[c]);
      return s / w;
    };
    double innerCols = 0, innerRows = 0;
    for (int32_t x = 0; x + 1 < w; ++x) innerCols = std::max(innerCols, colStep(x, x + 1));
    for (int32_t y = 0; y + 1 < h; ++y) innerRows = std::max(innerRows, rowStep(y, y + 1));
    // The +1 allows rounding; a wrap step of, for example, 5.2 against an inner maximum of 4.0
    // fails.
    EXPECT_LE(colStep(w - 1, 0), innerCols + 1) << p->name;
    EXPECT_LE(rowStep(h - 1, 0), innerRows + 1) << p->name;
  }
  // The eighth texture is taken as the paper grain; the size check above guarantees it exists.
  const Bitmap& paper = tex[7]->picture;
  EXPECT_EQ(tex[7]->name, "tex0007.bmp");
  double sum = 0;
  for (int32_t y = 0; y < paper.Height(); ++y)
    for (int32_t x = 0; x < paper.Width(); ++x) {
      const uint8_t* q = paper.Pixel(x, y);
      ASSERT_TRUE(q[0] == q[1] && q[1] == q[2]);  // grey
      sum += q[0];
    }
  // For a grey picture the first channel is the level, so this is the mean level, which must lie
  // within 126 to 130.
  EXPECT_NEAR(sum / (paper.Width() * paper.Height()), 128.0, 2.0);
}

// Calls f(x, y) for every pixel of the picture's outermost rows and columns.
template <typename F>
void ForBorder(const Bitmap& b, F f) {
  // Corners are visited twice, once by each loop; harmless, since every caller only checks pixels.
  for (int32_t x = 0; x < b.Width(); ++x) {
    f(x, 0);
    f(x, b.Height() - 1);
  }
  for (int32_t y = 0; y < b.Height(); ++y) {
    f(0, y);
    f(b.Width() - 1, y);
  }
}

TEST(GeneratedPictures, PenMarkFrameAndShapeBackgrounds) {
  for (const ResourcePicture* p : Folder("bmp/pen")) {
    const Bitmap& b = p->picture;
    ForBorder(b, [&](int32_t x, int32_t y) {
      const uint8_t* q = b.Pixel(x, y);
      ASSERT_TRUE(q[0] == 255 && q[1] == 255 && q[2] == 255) << p->name << " " << x << "," << y;
    });
    int ink = 0;
    for (int32_t y = 0; y < b.Height(); ++y)
      for (int32_t x = 0; x < b.Width(); ++x) ink += b.Pixel(x, y)[0] < 128;
    EXPECT_GT(ink, 20) << p->name;
  }
  const auto marks = Folder("bmp/mark");
  EXPECT_GE(marks.size(), 8u);
  for (const ResourcePicture* p : marks) {
    const Bitmap& b = p->picture;
    // The top-left pixel sets the key colour: the whole border must match it and more than a tenth
    // of the pixels must differ from it, e.g. more than 102 of a 32 × 32 picture.
    const uint8_t* key = b.Pixel(0, 0);
    ForBorder(b, [&](int32_t x, int32_t y) { ASSERT_TRUE(Same(b.Pixel(x, y), key)) << p->name << " " << x << "," << y; });
    int drawn = 0;
    for (int32_t y = 0; y < b.Height(); ++y)
      for (int32_t x = 0; x < b.Width(); ++x) drawn += !Same(b.Pixel(x, y), key);
    EXPECT_GT(drawn, b.Width() * b.Height() / 10) << p->name;
  }
  const auto frames = Folder("bmp/edge");
  EXPECT_GE(frames.size(), 8u);
  for (const ResourcePicture* p : frames) {
    const Bitmap& b = p->picture;
    EXPECT_EQ(b.Pixel(b.Width() / 2, b.Height() / 2)[0], 255) << p->name;  // white centre
    EXPECT_LT(b.Pixel(0, 0)[0], 64) << p->name;                           // dark border
    EXPECT_LT(b.Pixel(b.Width() - 1, b.Height() / 2)[0], 64) << p->name;
  }
  const auto shapes = Folder("bmp/model");
  EXPECT_GE(shapes.size(), 8u);
  for (const ResourcePicture* p : shapes) {
    const Bitmap& b = p->picture;
    int black = 0;
    for (int32_t y = 0; y < b.Height(); ++y)
      for (int32_t x = 0; x < b.Width(); ++x) {
        const uint8_t* q = b.Pixel(x, y);
        // Model shapes hold only pure black and pure white pixels.
        ASSERT_TRUE(q[0] == q[1] && q[1] == q[2] && (q[0] == 0 || q[0] == 255)) << p->name;
        black += q[0] == 0;
      }
    ForBorder(b, [&](int32_t x, int32_t y) { ASSERT_EQ(b.Pixel(x, y)[0], 255) << p->name; });
    EXPECT_GT(black, b.Width() * b.Height() / 5) << p->name;
  }
}

TEST(GeneratedPictures, TheBuildFillsTheProgramsDataFolder) {
  // Without KAVRIN_HOME the program reads the build tree's data folder, which the build filled.
  const char* home = std::getenv("KAVRIN_HOME");
  const std::string saved = home ? home : "";
  ::unsetenv("KAVRIN_HOME");
  const std::string data = DataDir();
  // Restored before the checks, so a failing expectation cannot leave later tests without the
  // variable.
  if (!saved.empty()) ::setenv("KAVRIN_HOME", saved.c_str(), 1);
  for (const ResourcePicture& p : Set())
    EXPECT_EQ(ReadFileBytes(data + "/" + p.folder + "/" + p.name), EncodeResourcePicture(p)) << p.name;
}

}  // namespace
}  // namespace kavrin
