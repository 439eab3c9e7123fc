// The pen-tip builder: shapes, density and gamma, picture tips, and what a build leaves alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/image_files.h"
#include "base/progress.h"
#include "tools/pen_tip.h"
#include "tools/tool_settings.h"

namespace kavrin {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder for picture tips, named from the run's random seed and
// the test name, and starting settings from ResetToolSettings for code 1401. TearDown deletes the
// folder with everything Picture wrote into it. Build passes this folder to BuildPenTip, so file
// tips are looked up there.
struct TipFixture : ::testing::Test {
  ToolSettings t;
  fs::path folder;
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("kavrin_pen_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    // These defaults give the 20 × 20 square that the tests below read when they change nothing
    // else.
    ResetToolSettings(t, 1401);
  }
  void TearDown() override { fs::remove_all(folder); }
  TPaintBrushSettings& r() { return t.ToolPaintBrush; }
  PenTipView Build(int32_t code = 1401) { return BuildPenTip(t, code, folder.string()); }
  // A cell holds ink 0..255, or 256 where the tip leaves the pixel alone.
  int Cell(int plane, int x, int y) { return r().Tip->At(plane, x, y); }
  // The block as rows of '#' (ink in all planes) and '.' (256).
  std::string Rows() {
    std::string s;
    for (int y = 0; y < r().PenHeight; ++y) {
      if (y) s += "; ";
      // Only plane 0 is drawn. ShapeTable checks on its own that planes 1 and 2 match it.
      for (int x = 0; x < r().PenWidth; ++x) s += Cell(0, x, y) == 256 ? '.' : '#';
    }
    return s;
  }
  void Picture(const std::string& name, const Bitmap& b) { WriteBmpFile((folder / name).string(), b); }
};

TEST_F(TipFixture, ShapeTable) {
  struct Case {
    const char* shape;
    int w, h, spin;
    bool flipH, flipP;
    const char* rows;
  };
  // The flip cases equal plain spins. Spin 1 with flipH draws like spin 3, flipP alone draws like
  // spin 2, and spin 2 with both flips draws like spin 0. The trailing d gives that resulting
  // direction.
  const Case cases[] = {
      {"円形", 5, 5, 0, false, false, ".###.; #####; #####; #####; .###."},
      {"円形", 1, 1, 0, false, false, "#"},
      {"円形", 2, 4, 0, false, false, "..; ##; ##; .."},
      {"三角形", 5, 5, 0, false, false, "..#..; ..#..; .##..; .###.; ####."},
      {"三角形", 5, 5, 1, false, false, "##...; ####.; #####; ###..; #...."},
      {"三角形", 5, 5, 2, false, false, "#####; ####.; .###.; .##..; ..#.."},
      {"三角形", 5, 5, 3, false, false, "....#; ..###; #####; ...##; ....."},
      {"三角形", 5, 5, 1, true, false, "....#; ..###; #####; ...##; ....."},   // d = 3
      {"三角形", 5, 5, 0, false, true, "#####; ####.; .###.; .##..; ..#.."},   // d = 2
      {"三角形", 5, 5, 2, true, true, "..#..; ..#..; .##..; .###.; ####."},    // d = 0
      {"三角形", 1, 4, 0, false, false, "#; #; #; #"},                          // one cell wide
      {"三角形", 4, 1, 1, false, false, "####"},                                // one cell high
      {"三角形", 1, 1, 3, false, false, "#"},
      {"ひし形", 6, 4, 0, false, false, "...#..; ..##..; ######; ..##.."},
      {"ひし形", 2, 2, 0, false, false, ".#; ##"},
      {"ひし形", 1, 3, 0, false, false, "#; #; #"},
      {"ひし形", 3, 1, 0, false, false, "###"},
      {"ひし形", 6, 4, 1, true, true, "...#..; ..##..; ######; ..##.."},  // ignores spin and flips
      {"斜め線", 5, 3, 0, false, false, "##...; ..##.; ....#"},
      {"斜め線", 5, 3, 1, false, false, "...##; .##..; #...."},
      {"斜め線", 5, 3, 0, true, false, "...##; .##..; #...."},
      {"斜め線", 5, 3, 3, true, false, "##...; ..##.; ....#"},
      {"斜め線", 3, 5, 0, false, false, "#..; #..; .#.; .#.; ..#"},
      {"四角形", 3, 2, 1, true, false, "###; ###"},
  };
  for (const Case& c : cases) {
    r().PenFile = c.shape;
    r().PenWidth = static_cast<int16_t>(c.w);
    r().PenHeight = static_cast<int16_t>(c.h);
    r().PenSpin = static_cast<uint8_t>(c.spin);
    r().PenFlipH = c.flipH;
    r().PenFlipP = c.flipP;
    // The whole tip is rebuilt from the current settings on every pass, so no case depends on the
    // one before it.
    const PenTipView v = Build();
    EXPECT_TRUE(v.Built);
    EXPECT_EQ(Rows(), c.rows) << c.shape << " " << c.w << "x" << c.h << " spin " << c.spin;
    // A built-in shape's label is its own name as given in PenFile.
    EXPECT_EQ(v.Label, c.shape);
    // Planes agree and ink is 255.
    for (int x = 0; x < c.w; ++x)
      for (int y = 0; y < c.h; ++y) {
        EXPECT_EQ(Cell(1, x, y), Cell(0, x, y));
        EXPECT_EQ(Cell(2, x, y), Cell(0, x, y));
        EXPECT_TRUE(Cell(0, x, y) == 255 || Cell(0, x, y) == 256);
      }
  }
}

TEST_F(TipFixture, DefaultsDensityAndGamma) {
  PenTipView v = Build();
  // The default tip is full ink from corner (0, 0) to (19, 19) in every plane. The preview shows
  // ink as 0 and is 20 pixels wide.
  EXPECT_EQ(Cell(0, 0, 0), 255);
  EXPECT_EQ(Cell(2, 19, 19), 255);
  EXPECT_EQ(v.Preview.Width(), 20);
  EXPECT_EQ(v.Preview.Pixel(19, 19)[0], 0);
  EXPECT_EQ(v.Label, "四角形");
  EXPECT_TRUE(v.TabSize);
  EXPECT_TRUE(v.TabLevel);
  struct Case {
    int thick, gamma, ink;
  };
  // Each case is thickness, gamma and the ink expected at one cell. At thickness 50, gamma 100
  // gives 127, gamma 200 gives 63 and gamma 50 gives 179. Thickness 150 and gamma 0 both reach
  // full ink 255.
  for (const Case& c : {Case{50, 100, 127}, Case{50, 200, 63}, Case{50, 50, 179}, Case{150, 300, 255}, Case{30, 0, 255}}) {
    r().PenThick = static_cast<int16_t>(c.thick);
    r().PenGamma = static_cast<int16_t>(c.gamma);
    v = Build();
    EXPECT_EQ(Cell(1, 7, 3), c.ink) << c.thick << " " << c.gamma;
    // The preview's green channel holds the inverse, 255 − ink.
    EXPECT_EQ(v.Preview.Pixel(3, 3)[1], 255 - c.ink);
  }
}

TEST_F(TipFixture, PictureTips) {
  Bitmap red, white, black;
  red.SetSize(8, 8, 0, 0, 255);
  white.SetSize(8, 8, 255, 255, 255);
  black.SetSize(8, 8, 0, 0, 0);
  // The three files follow the pen0000 naming, and PenFile picks one of them.
  Picture("pen0000.bmp", red);
  Picture("pen0001.bmp", white);
  Picture("pen0002.bmp", black);
  r().PenFile = "pen0000.bmp";
  PenTipView v = Build();
  // A picture tip's label is the file name without its extension, and it raises no warning.
  EXPECT_EQ(v.Label, "pen0000");
  EXPECT_FALSE(v.Warning);
  // The all-red picture leaves plane 0 untouched (256) but puts full ink in planes 1 and 2.
  EXPECT_EQ(Cell(0, 5, 5), 256);
  EXPECT_EQ(Cell(1, 5, 5), 255);
  EXPECT_EQ(Cell(2, 5, 5), 255);
  EXPECT_EQ(v.Preview.Pixel(10, 10)[2], 255);
  EXPECT_EQ(v.Preview.Pixel(10, 10)[1], 0);
  r().PenFile = "pen0001.bmp";
  r().PenThick = 30;
  r().PenGamma = 170;
  Build();
  // A white picture leaves every plane untouched, even with thickness 30 and gamma 170.
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Cell(p, 19, 0), 256);
  r().PenFile = "pen0002.bmp";
  r().PenThick = 100;
  r().PenGamma = 100;
  Build();
  // A black picture at thickness 100 and gamma 100 gives full ink in the bottom-left corner.
  EXPECT_EQ(Cell(0, 0, 19), 255);
}

TEST_F(TipFixture, PictureTurnsAndFlips) {
  // 40 × 10: left half black, right half white.
  Bitmap half;
  half.SetSize(40, 10, 255, 255, 255);
  // All three bytes go to 0 on columns 0..19, so the left half is black.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) half.Pixel(x, y)[0] = half.Pixel(x, y)[1] = half.Pixel(x, y)[2] = 0;
  Picture("pen0000.bmp", half);
  r().PenFile = "pen0000.bmp";
  Build();
  // The 40 × 10 picture fills a block at least 11 rows high, so its black half covers the left
  // columns.
  EXPECT_EQ(Cell(0, 2, 10), 255);  // spin 0: left columns ink
  EXPECT_EQ(Cell(0, 17, 10), 256);
  r().PenSpin = 1;  // quarter turn clockwise: 10 × 40 with the black half on top
  Build();
  EXPECT_EQ(Cell(0, 10, 2), 255);
  EXPECT_EQ(Cell(0, 10, 17), 256);
  r().PenFlipP = 1;  // then upside down
  Build();
  EXPECT_EQ(Cell(0, 10, 2), 256);
  EXPECT_EQ(Cell(0, 10, 17), 255);
  // Spin 2 with no flips turns the picture half way, so the left columns become the white side.
  r().PenSpin = 2;
  r().PenFlipP = 0;
  r().PenFlipH = 0;
  Build();
  EXPECT_EQ(Cell(0, 2, 10), 256);
}

TEST_F(TipFixture, WhatIsNotReadAndWhatIsKept) {
  // This build leaves full ink over the whole 20 × 20 block. The 10 × 10 builds below rewrite only
  // their own cells.
  Build();  // 20 × 20 square
  r().PenWidth = 10;
  r().PenHeight = 10;
  r().PenFile = "pen0009.bmp";  // missing: no label, all 256, white preview
  PenTipView v = Build();
  EXPECT_TRUE(v.Label.empty());
  EXPECT_FALSE(v.Warning);
  EXPECT_EQ(Cell(0, 9, 9), 256);
  EXPECT_EQ(Cell(0, 15, 15), 255);  // outside the 10 × 10 block: the earlier build's cell
  EXPECT_EQ(Cell(0, 5, 15), 255);
  EXPECT_EQ(v.Preview.Pixel(0, 0)[0], 255);

  Picture("pen0003.png", Bitmap(4, 4));  // an existing .png: nothing read, the name shows
  r().PenFile = "pen0003.png";
  v = Build();
  EXPECT_EQ(v.Label, "pen0003");
  EXPECT_EQ(Cell(1, 0, 0), 256);

  // A .bmp file that is not a bitmap gives a warning and no label, and its block is cleared to
  // 256.
  std::ofstream((folder / "pen0004.bmp").string()) << "not a bitmap";
  r().PenFile = "pen0004.bmp";
  v = Build();
  EXPECT_TRUE(v.Warning);
  EXPECT_TRUE(v.Label.empty());
  EXPECT_EQ(Cell(2, 3, 3), 256);

  // Sizes beyond the planes are clamped; a code outside the table builds nothing.
  r().PenFile = "四角形";
  r().PenWidth = 999;
  r().PenHeight = 0;
  Build();
  // Width 999 still inks column 249, and height 0 still inks row 0.
  EXPECT_EQ(Cell(0, 249, 0), 255);
  // Code 1301 is outside the table, so Built is false.
  EXPECT_FALSE(BuildPenTip(t, 1301, folder.string()).Built);
  // The shape tools show no tablet markers.
  ResetToolSettings(t, 1602);
  v = BuildPenTip(t, 1602, folder.string());
  EXPECT_TRUE(v.Built);
  EXPECT_FALSE(v.TabSize || v.TabLevel);
  EXPECT_EQ(t.ToolSharpSquare.Tip->At(0, 0, 0), 255);
}

TEST_F(TipFixture, ProgressRun) {
  // Records only the position argument of each report. Pump does nothing here.
  struct Sink : ProgressSink {
    std::vector<int32_t> pos;
    void ReportProgress(int32_t, int32_t p) override { pos.push_back(p); }
    void Pump() override {}
  } sink;
  BuildPenTip(t, 1401, folder.string(), &sink);
  // Positions run from 20, the default tip's size, down to 0.
  EXPECT_EQ(sink.pos.front(), 20);
  EXPECT_EQ(sink.pos.back(), 0);
}

}  // namespace
}  // namespace kavrin
