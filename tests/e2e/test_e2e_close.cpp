// End to end: a close request from the window system (what a window manager sends for the title
// bar's close box or Alt+F4) on an effect dialog while its apply runs is its キャンセル: the run
// stops, the dialog closes and the document stays byte for byte as it was.
#include <cstdint>
#include <string>

#include "base/bitmap.h"
#include "e2e/box180_steps.h"
#include "e2e/e2e_harness.h"
#include "files/image_files.h"

#if KAVRIN_E2E_XLIB
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

using kavrin::Bitmap;
using kavrin::e2e::Differences;
using kavrin::e2e::ScreenArea;
using kavrin::e2e::Until;

class CloseEndToEnd : public kavrin::e2e::Box180EndToEnd {
 protected:
  // WM_DELETE_WINDOW to the window, as a window manager sends it.
  bool RequestClose(const std::string& window) {
#if KAVRIN_E2E_XLIB
    Display* d = XOpenDisplay(display_.c_str());
    if (!d) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<::Window>(std::stoul(window));
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
    XFlush(d);
    XCloseDisplay(d);
    return sent != 0;
#else
    (void)window;
    return false;
#endif
  }
};

TEST_F(CloseEndToEnd, CloseRequestDuringARadialBlurKeepsThePicture) {
#if !KAVRIN_E2E_XLIB
  GTEST_SKIP() << "built without Xlib";
#endif
  // Large enough that the blur at 501 samples a pixel runs for seconds on one processor.
  const int32_t w = 2400, h = 1800;
  kavrin::WritePngFile(Pic("big.png"), kavrin::e2e::TestPicture(w, h), nullptr, kavrin::PngWriteOptions{});
  const Bitmap original = kavrin::ReadImageFile(Pic("big.png")).image;
  ASSERT_EQ(original.Width(), w);
  StartProgram(/*one_cpu=*/true);
  const std::string main = WaitWindow("^Kavrin 3$");
  ASSERT_FALSE(main.empty()) << "the main window did not appear";
  OpenByMenu(main, Pic("big.png"));
  if (HasFatalFailure()) return;

  // Effect → 放射ぼかし; the sample count (third slider) to its maximum with a middle click at
  // the right end of its bar, which puts the thumb there.
  const std::string dlg = MenuWindow("c", "r", "^放射ぼかし$");
  ASSERT_FALSE(dlg.empty()) << "the radial blur dialog did not open";
  const int barY = 26 + 76 + 16 + 6;  // pnl_set0 top + row top + 16 + half the bar
  Xdo("mousemove --window " + dlg + " " + std::to_string(214 + 4 + 372 - 16) + " " + std::to_string(barY) + " click 2");

  // 実行; once the main window's progress bar (at the right of its status bar) has moved, the
  // close request.
  const kavrin::e2e::Screen before = Grab(main);
  ASSERT_GT(before.width, 200);
  const int barTop = before.height - 30;
  const Bitmap strip = ScreenArea(before, before.width - 200, barTop, 200, 30);
  Click(dlg, kOkX, kOkY);
  ASSERT_TRUE(Until([&] {
    const kavrin::e2e::Screen now = Grab(main);
    return Differences(ScreenArea(now, now.width - 200, barTop, 200, 30), strip, 0, 0, 200, 30) > 0;
  })) << "the progress bar did not move";
  ASSERT_FALSE(Window("^放射ぼかし$").empty()) << "the run ended before the close request";
  ASSERT_TRUE(RequestClose(dlg));
  ASSERT_TRUE(WindowGone("^放射ぼかし$")) << "the dialog did not close after the close request";

  SaveAsPng(Pic("after.png"));
  if (HasFatalFailure()) return;
  const Bitmap after = kavrin::ReadImageFile(Pic("after.png")).image;
  ASSERT_EQ(after.Width(), w);
  EXPECT_EQ(Differences(after, original, 0, 0, w, h), 0) << "the closed run changed the document";
}

}  // namespace
