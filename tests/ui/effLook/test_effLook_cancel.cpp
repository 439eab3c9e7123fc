// The catalogue dialog: a Cancel given before the filter has started (while the worker still
// copies the document) stops the run; the filter never runs as if nothing had been pressed.
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "catalogue/dispatcher.h"
#include "ui/effLook/efflook_fixture.h"

namespace {

using kavrin::ScopedFilterOverride;

// Records how the filter found the cancel flag, and whether キャンセル had already been handled;
// it then waits for the Cancel (at most 5 s), so that the Cancel always comes during the run.
struct EarlyProbe {
  static inline std::atomic<int> calls{0};
  static inline std::atomic<int> flagAtStart{-1};
  static inline std::atomic<bool> cancelHandled{false};
  static inline std::atomic<bool> handledAtStart{false};
  static void Run(kavrin::EffectState& st) {
    handledAtStart = cancelHandled.load();
    flagAtStart = st.EffectCancel.load();
    ++calls;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!cancelHandled && !st.Cancelled() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    st.EffectImage.Fill(0, 0, 0);
  }
};

// キャンセル at the first turn of the event loop the apply runs: on a large document the worker
// is then still copying it. Both the button and Esc are the Cancel.
TEST_F(EffLookTest, CancelWhileTheDocumentIsCopiedStopsTheRun) {
  Tfrm_main& m = Main(4000, 3000);
  Pattern(m);
  const kavrin::Bitmap original = m.DocImage;
  ScopedFilterOverride run("RGB入れ替え", EarlyProbe::Run);
  for (const bool byEsc : {false, true}) {
    // A Cancel that a very slow ui thread handles only once the filter has begun shows nothing
    // here: such a try is made again.
    bool early = false;
    for (int attempt = 0; attempt < 5 && !early; ++attempt) {
      Tfrm_effLook& d = Dialog();
      EarlyProbe::calls = 0;
      EarlyProbe::flagAtStart = -1;
      EarlyProbe::cancelHandled = false;
      EarlyProbe::handledAtStart = false;
      QTimer::singleShot(0, &d, [&d, byEsc] {
        if (byEsc)
          QTest::keyClick(&d, Qt::Key_Escape);
        else
          d.btn_cancel->click();
        EarlyProbe::cancelHandled = true;
      });
      d.btn_ok_Click();
      ASSERT_TRUE(EarlyProbe::cancelHandled.load()) << "the Cancel never came during the run";
      early = EarlyProbe::calls.load() == 0 || EarlyProbe::handledAtStart.load();
      // Either the copies were cut short and the filter never ran, or it started stopped.
      if (EarlyProbe::calls.load() > 0 && early) {
        EXPECT_EQ(EarlyProbe::flagAtStart.load(), 1) << "the filter started as if nothing had been pressed";
      }
      EXPECT_EQ(m.EffectCancel.load(), 1);
      EXPECT_EQ(m.DocImage, original);
      EXPECT_FALSE(d.isVisible());
    }
    EXPECT_TRUE(early) << "the Cancel never came before the filter began";
  }
}

}  // namespace
