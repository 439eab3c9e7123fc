// End to end: File → Open through the keyboard on the real X server opens Qt's file dialog widened
// to the columns of a folder of photos and placed centred over the main window (it is widened as
// it is shown, before its owner places it), within the screen.
#include <sstream>
#include <string>

#include "e2e/e2e_harness.h"

namespace {

struct Box {
  int x = -1, y = -1, w = -1, h = -1;
};

class FileDialogEndToEnd : public kavrin::e2e::ProgramHarness {
 protected:
  Box Geometry(const std::string& id) {
    std::istringstream g(Xdo("getwindowgeometry --shell " + id));
    Box b;
    std::string line;
    while (g >> line) {
      if (line.rfind("X=", 0) == 0) b.x = std::stoi(line.substr(2));
      if (line.rfind("Y=", 0) == 0) b.y = std::stoi(line.substr(2));
      if (line.rfind("WIDTH=", 0) == 0) b.w = std::stoi(line.substr(6));
      if (line.rfind("HEIGHT=", 0) == 0) b.h = std::stoi(line.substr(7));
    }
    return b;
  }
};

TEST_F(FileDialogEndToEnd, OpenDialogIsWidenedAndCentredOverTheWindow) {
  StartProgram();
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  FileMenu("o");
  const std::string dialog = WaitWindow("^(Open|開く)$");
  ASSERT_FALSE(dialog.empty()) << "no open dialog";
  const Box m = Geometry(main), d = Geometry(dialog);
  // Qt's own first size is 634 × 412: the columns of a photo folder need more.
  EXPECT_GT(d.w, 634);
  // Centred as Qt centres a dialog over its owner, which allows for window frames it estimates
  // (here some 10 px across and 40 down without a window manager): not left where it was made.
  EXPECT_NEAR(d.x + d.w / 2, m.x + m.w / 2, 48) << "dialog at " << d.x << ", " << d.y << ", " << d.w << " × " << d.h;
  EXPECT_NEAR(d.y + d.h / 2, m.y + m.h / 2, 48) << "dialog at " << d.x << ", " << d.y << ", " << d.w << " × " << d.h;
  EXPECT_GE(d.x, 0);
  EXPECT_LE(d.x + d.w, 1280);
  Keys(dialog, {"Escape"});
  EXPECT_TRUE(WindowGone("^(Open|開く)$"));
}

}  // namespace
