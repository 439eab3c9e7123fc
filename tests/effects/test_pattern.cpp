// Pattern pictures: turn, flips, scale and repeat; the option-bar preview; the texture loader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/image_files.h"
#include "effects/pattern.h"
#include "geometry/bilinear.h"
#include "support/filter_test.h"

namespace kavrin {
namespace {

using test::Coords;
using test::RecordingSink;

// Where source pixel (x, y) of a Coords picture landed: the pixel of `out` holding it.
std::pair<int, int> Find(const Bitmap& out, int x, int y) {
  for (int32_t ty = 0; ty < out.Height(); ++ty)
    for (int32_t tx = 0; tx < out.Width(); ++tx)
      if (out.Pixel(tx, ty)[0] == x && out.Pixel(tx, ty)[1] == y) return {tx, ty};
  return {-1, -1};
}

TEST(Pattern, TurnsThenFlips) {
  // A 3 × 2 texture; where (0, 0) and (2, 1) go, and the size after the turn.
  struct Case {
    int spin;
    bool flipH, flipV;
    int w, h;
    std::pair<int, int> at00, at21;
  };
  const Case cases[] = {
      {0, false, false, 3, 2, {0, 0}, {2, 1}},
      {1, false, false, 2, 3, {1, 0}, {0, 2}},  // (x, y) -> (H − 1 − y, x)
      {2, false, false, 3, 2, {2, 1}, {0, 0}},
      {3, false, false, 2, 3, {0, 2}, {1, 0}},  // (x, y) -> (y, W − 1 − x)
      {7, false, false, 3, 2, {0, 0}, {2, 1}},  // any other spin: no turn
      {0, true, false, 3, 2, {2, 0}, {0, 1}},
      {0, false, true, 3, 2, {0, 1}, {2, 0}},
      {1, true, false, 2, 3, {0, 0}, {1, 2}},   // turned first, then mirrored across its new width
      {1, true, true, 2, 3, {0, 2}, {1, 0}},
  };
  const Bitmap tex = Coords(3, 2);
  for (const Case& c : cases) {
    const Bitmap out = TurnAndFlip(tex, c.spin, c.flipH, c.flipV);
    EXPECT_EQ(out.Width(), c.w) << c.spin << c.flipH << c.flipV;
    EXPECT_EQ(out.Height(), c.h);
    EXPECT_EQ(Find(out, 0, 0), c.at00) << c.spin << c.flipH << c.flipV;
    EXPECT_EQ(Find(out, 2, 1), c.at21) << c.spin << c.flipH << c.flipV;
  }
}

TEST(Pattern, RepeatsTheScaledTextureOverTheDocument) {
  const Bitmap tex = Coords(64, 64);
  const Bitmap p = BuildPattern(tex, 100, 0, false, false, 500, 300);
  ASSERT_EQ(p.Width(), 500);
  ASSERT_EQ(p.Height(), 300);
  EXPECT_EQ(p.Pixel(130, 70)[0], 2);
  EXPECT_EQ(p.Pixel(130, 70)[1], 6);
  for (int32_t y : {0, 63, 64, 299})
    for (int32_t x : {0, 63, 64, 127, 128, 499}) {
      EXPECT_EQ(p.Pixel(x, y)[0], x % 64);
      EXPECT_EQ(p.Pixel(x, y)[1], y % 64);
    }
  // Rate 1 of 50 × 50 gives a 1 × 1 tile: every pixel is the texture's (0, 0).
  const Bitmap one = BuildPattern(Coords(50, 50), 1, 0, false, false, 3, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(one.Pixel(x, y)[0] + one.Pixel(x, y)[1], 0);
  // Rate 50 of a 9 × 6 texture turned once: a 3 × 4 tile (6 × 50 / 100, 9 × 50 / 100) resampled
  // bilinearly, repeated from the corner.
  Bitmap grad(9, 6);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 9; ++x) grad.Pixel(x, y)[0] = static_cast<uint8_t>(x * 25 + y * 3);
  const Bitmap tile = ResampleBilinear(TurnAndFlip(grad, 1, false, false), 3, 4);
  const Bitmap half = BuildPattern(grad, 50, 1, false, false, 7, 9);
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 7; ++x) ASSERT_EQ(half.Pixel(x, y)[0], tile.Pixel(x % 3, y % 4)[0]) << x << "," << y;
  // Negative rates and empty textures still give a usable pattern; no document, no pattern.
  EXPECT_EQ(BuildPattern(tex, -5, 0, false, false, 4, 4).Width(), 4);
  const Bitmap white = BuildPattern(Bitmap(), 100, 0, false, false, 2, 2);
  EXPECT_EQ(white.Pixel(1, 1)[0] + white.Pixel(1, 1)[1] + white.Pixel(1, 1)[2], 765);
  EXPECT_TRUE(BuildPattern(tex, 100, 0, false, false, 0, 10).Empty());
}

TEST(Pattern, ThumbnailAndLabel) {
  const Bitmap thumb = PatternThumbnail(Coords(64, 16));
  EXPECT_EQ(thumb.Width(), 20);
  EXPECT_EQ(thumb.Height(), 20);
  EXPECT_EQ(PatternLabel("tex0012.jpg"), "tex0012");
  EXPECT_EQ(PatternLabel("ab"), "ab");
}

class TextureLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("kavrin_pattern_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Dir() const { return dir_.string(); }
  std::filesystem::path dir_;
};

TEST_F(TextureLoaderTest, BuildsFromTheFileAndReportsItsSteps) {
  WriteBmpFile(Dir() + "/tex0012.bmp", Coords(64, 64));
  TextureLoader loader;
  Bitmap target;
  PatternSettings s{"tex0012.bmp", 100, 0, false, false};
  RecordingSink sink;
  const TextureLoadResult r = loader.Load(target, &s, Dir(), 500, 300, sink);
  EXPECT_TRUE(r.read);
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(r.label, "tex0012");
  EXPECT_EQ(r.thumbnail.Width(), 20);
  ASSERT_EQ(target.Width(), 500);
  EXPECT_EQ(target.Pixel(130, 70)[0], 2);
  EXPECT_EQ(target.Pixel(130, 70)[1], 6);
  const std::vector<std::pair<int32_t, int32_t>> steps = {{100, 20}, {100, 40}, {100, 60}, {100, 80}, {100, 99}, {0, 0}};
  EXPECT_EQ(sink.reports, steps);
}

TEST_F(TextureLoaderTest, AnUnreadableFileKeepsTheOldPattern) {
  std::ofstream(Dir() + "/tex0001.jpg") << "\xFF\xD8\xFF\xE0 broken";
  TextureLoader loader;
  NullProgressSink sink;
  PatternSettings s{"tex0001.jpg", 100, 1, true, false};
  // An earlier pattern at the document's size stays exactly as it was.
  Bitmap target = Coords(40, 30);
  const Bitmap before = target;
  TextureLoadResult r = loader.Load(target, &s, Dir(), 40, 30, sink);
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.read);
  EXPECT_EQ(target, before);
  // With no earlier pattern: one white pixel over the document.
  Bitmap none;
  r = loader.Load(none, &s, Dir(), 5, 4, sink);
  EXPECT_TRUE(r.failed);
  Bitmap white;
  white.SetSize(5, 4, 255, 255, 255);
  EXPECT_EQ(none, white);
  // A readable texture at a rate whose tile cannot be held (64 × 327.67 per side): the same.
  WriteBmpFile(Dir() + "/tex0003.bmp", Coords(64, 64));
  const PatternSettings huge{"tex0003.bmp", 32767, 0, false, false};
  r = loader.Load(target, &huge, Dir(), 40, 30, sink);
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(target, before);
  // A missing file, an empty name and no source at all: no error, the pattern brought to the size.
  s.file = "tex0002.bmp";
  r = loader.Load(target, &s, Dir(), 80, 30, sink);
  EXPECT_FALSE(r.failed);
  ASSERT_EQ(target.Width(), 80);
  EXPECT_EQ(target.Pixel(45, 3)[0], 5);  // repeated from the corner
  s.file.clear();
  EXPECT_FALSE(loader.Load(target, &s, Dir(), 80, 30, sink).failed);
  EXPECT_FALSE(loader.Load(target, nullptr, Dir(), 80, 30, sink).rebuilt);
}

TEST_F(TextureLoaderTest, RebuildsOnlyWhenSomethingChanged) {
  WriteBmpFile(Dir() + "/tex0000.bmp", Coords(16, 16));
  TextureLoader loader;
  NullProgressSink sink;
  Bitmap target;
  PatternSettings s{"tex0000.bmp", 100, 0, false, false};
  EXPECT_TRUE(loader.Load(target, &s, Dir(), 100, 50, sink).rebuilt);
  const TextureLoadResult same = loader.Load(target, &s, Dir(), 100, 50, sink);
  EXPECT_FALSE(same.rebuilt);
  EXPECT_EQ(same.label, "tex0000");  // the bar still shows the pattern
  s.rate = 50;
  EXPECT_TRUE(loader.Load(target, &s, Dir(), 100, 50, sink).rebuilt);
  EXPECT_TRUE(loader.Load(target, &s, Dir(), 100, 60, sink).rebuilt);  // another document size
  EXPECT_FALSE(loader.Load(target, &s, Dir(), 100, 60, sink).rebuilt);
  target.Fill(1, 2, 3);                                                 // someone drew into it
  EXPECT_TRUE(loader.Load(target, &s, Dir(), 100, 60, sink).rebuilt);
  EXPECT_EQ(target.Pixel(0, 0)[1], 0);
  Bitmap other;  // another target is built on its own
  EXPECT_TRUE(loader.Load(other, &s, Dir(), 100, 60, sink).rebuilt);
  WriteBmpFile(Dir() + "/tex0000.bmp", Coords(20, 16));  // the file changed
  EXPECT_TRUE(loader.Load(other, &s, Dir(), 100, 60, sink).rebuilt);
}

}  // namespace
}  // namespace kavrin
