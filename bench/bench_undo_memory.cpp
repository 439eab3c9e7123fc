// Memory of the undo store: ten small edits of a 4000 × 3000 picture, each stored as an undo step
// (what ten brush dabs followed by their release do). Reports the bytes the store keeps against
// ten whole copies of picture and mask, and the time of one step.
#include <benchmark/benchmark.h>

#include "base/bitmap.h"
#include "app/undo.h"

using namespace kavrin;

namespace {

void Fill(Bitmap& b) {
  uint32_t s = 12345;
  for (int32_t y = 0; y < b.Height(); ++y) {
    uint8_t* p = b.ScanLine(y);
    for (size_t i = 0; i < b.Stride(); ++i) {
      s = s * 1664525u + 1013904223u;
      p[i] = static_cast<uint8_t>(s >> 24);
    }
  }
}

// A 40 × 40 dab at (x, y): changes the picture and marks the mask there.
void Dab(Bitmap& image, Bitmap& mask, int32_t x0, int32_t y0) {
  for (int32_t y = y0; y < y0 + 40; ++y)
    for (int32_t x = x0; x < x0 + 40; ++x) {
      image.Pixel(x, y)[0] ^= 0x5A;
      mask.Pixel(x, y)[0] = 0;
    }
}

void TenSmallEdits(benchmark::State& state) {
  Bitmap image(4000, 3000), mask;
  Fill(image);
  mask.SetSize(4000, 3000, 255, 255, 255);
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    UndoStore store;
    Bitmap img = image, msk = mask;
    state.ResumeTiming();
    store.PushUndo(img, msk, 10, NullProgressSink::Instance());  // the opened picture
    for (int k = 1; k < 10; ++k) {
      Dab(img, msk, 300 * k, 250 * k);
      store.PushUndo(img, msk, 10, NullProgressSink::Instance());
    }
    bytes = store.MemoryBytes();
  }
  const double whole = 10.0 * 2 * static_cast<double>(image.ByteSize());
  state.counters["store_MB"] = static_cast<double>(bytes) / (1 << 20);
  state.counters["whole_copies_MB"] = whole / (1 << 20);
  state.counters["ratio"] = static_cast<double>(bytes) / whole;
}
BENCHMARK(TenSmallEdits)->Unit(benchmark::kMillisecond)->Iterations(3);

void UndoAndRedoStep(benchmark::State& state) {
  Bitmap img(4000, 3000), msk;
  Fill(img);
  msk.SetSize(4000, 3000, 255, 255, 255);
  UndoStore store;
  for (int k = 0; k < 10; ++k) {
    Dab(img, msk, 300 * k, 250 * k);
    store.PushUndo(img, msk, 10, NullProgressSink::Instance());
  }
  for (auto _ : state) {
    store.Undo(img, msk, 10, NullProgressSink::Instance());
    store.Redo(img, msk, 10, NullProgressSink::Instance());
  }
}
BENCHMARK(UndoAndRedoStep)->Unit(benchmark::kMillisecond);

}  // namespace
