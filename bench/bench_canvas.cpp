// One canvas gesture with the plain pointer (code 0) on a 4000 × 3000 picture with a mask: the
// press's two backups, 100 moves and the release, with a host that draws nothing. The backups
// reuse their buffers from the second gesture on, as they do in the program.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "tools/canvas_controller.h"

namespace {

class QuietHost : public kavrin::CanvasHost {
 public:
  bool ProgressBusy() const override { return false; }
  void CommitAndRedraw() override {}
  void RefreshMaskState() override {}
  void XorQuad(kavrin::TPoint, kavrin::TPoint, kavrin::TPoint, kavrin::TPoint) override {}
  void XorLine(kavrin::TPoint, kavrin::TPoint) override {}
  void XorEllipse(kavrin::TPoint, kavrin::TPoint) override {}
  void ShowSideInfo(uint8_t, const std::array<std::string, 8>&) override {}
  void PopupImageMenu() override {}
  void MoveRulerChips(int32_t, int32_t) override {}
  void HideRulerChips() override {}
  kavrin::TPoint PaintSize() const override { return {1000, 800}; }
  void ShowError(const std::string&) override {}
  void StartRepeat() override {}
  void StopRepeat() override {}
};

void BM_PointerGesture4000x3000(benchmark::State& state) {
  kavrin::MainState m;
  m.DocImage = kavrin::bench::SharedPhoto();
  m.DocMask = kavrin::bench::SharedPhoto();
  m.ImageWidth = 4000;
  m.ImageHeight = 3000;
  m.MaskState = kavrin::mdOverlay;
  QuietHost host;
  kavrin::ToolEngines engines;
  kavrin::CanvasController c(m, host, engines);
  for (auto _ : state) {
    c.Press(1, 10, 10);
    for (int32_t i = 0; i < 100; ++i) c.Move(10 + i, 10 + i / 2);
    c.Release(1, 110, 60);
    benchmark::DoNotOptimize(m.BackupImage.Bits());
  }
}
BENCHMARK(BM_PointerGesture4000x3000)->Unit(benchmark::kMillisecond);

}  // namespace
