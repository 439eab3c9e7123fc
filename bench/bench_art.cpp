// The heaviest art filters on a 4000 × 3000 picture (one run per iteration).
#include <benchmark/benchmark.h>

#include <string_view>

#include "base/effect_state.h"
#include "base/random.h"
#include "filters/filter_table.h"

using namespace kavrin;

namespace {

// A picture with smooth areas, edges and some noise, so that no filter meets only one case.
const Bitmap& Photo() {
  // Built once on first use, inside the paused part of RunArt, and shared by every benchmark.
  static const Bitmap pic = [] {
    Bitmap b(4000, 3000);
    uint32_t s = 7;
    for (int32_t y = 0; y < b.Height(); ++y) {
      uint8_t* p = b.ScanLine(y);
      for (int32_t x = 0; x < b.Width(); ++x) {
        // A 32-bit linear congruential step; its top four bits give noise n in 0 .. 15.
        s = s * 1664525u + 1013904223u;
        const int n = static_cast<int>(s >> 28);
        p[x * 3] = static_cast<uint8_t>((x / 7 + n) & 255);
        p[x * 3 + 1] = static_cast<uint8_t>(((x ^ y) / 13 + n) & 255);
        // The third byte adds 120 in every other 200-column stripe, giving sharp vertical edges.
        p[x * 3 + 2] = static_cast<uint8_t>((y / 5 + ((x / 200) % 2) * 120 + n) & 255);
      }
    }
    return b;
  }();
  return pic;
}

// Linear search of every filter table by exact name; nullptr when none matches.
FilterFunc Find(std::string_view name) {
  for (auto table : AllFilterTables())
    for (const auto& e : table)
      if (e.name == name) return e.func;
  return nullptr;
}

void RunArt(benchmark::State& state, std::string_view name, std::initializer_list<int32_t> params) {
  const FilterFunc f = Find(name);
  if (!f) {
    state.SkipWithError("no such filter");
    return;
  }
  // A fixed clock makes every clock-seeded filter draw the same numbers in each run.
  SetRandomClock([] { return int64_t{1}; });
  for (auto _ : state) {
    // The fresh state and the picture copy are set up outside the timed part.
    state.PauseTiming();
    EffectState st;
    st.EffectImage = Photo();
    size_t k = 0;
    // Parameters fill the slots from 0; later slots keep whatever EffectState starts with.
    for (int32_t p : params) st.EffectParams[k++] = p;
    state.ResumeTiming();
    f(st);
    benchmark::DoNotOptimize(st.EffectImage.Bits());
  }
}

}  // namespace

// Defines and registers one benchmark that runs a single timed iteration, reported in
// milliseconds.
#define ART_BENCH(id, name, ...)                                                   \
  static void id(benchmark::State& s) { RunArt(s, name, {__VA_ARGS__}); }          \
  BENCHMARK(id)->Unit(benchmark::kMillisecond)->Iterations(1)

ART_BENCH(Gouache, "ガッシュ", 10, 250, 0);
ART_BENCH(CelRadius8, "セル画", 8, 200, 0, 20, 4);
ART_BENCH(CelRadius20, "セル画", 20, 200, 0, 20, 4);
ART_BENCH(Pastel, "パステル画", 8, 8, 8, 10);
ART_BENCH(Lithograph, "リトグラフ画", 12, 4);
ART_BENCH(OilPainting1, "油絵画 1", 10);
ART_BENCH(OilPainting2ColorChange, "油絵画 2 (円形 色変化)", 4, 16, 16, 16, 4);
ART_BENCH(OilPainting3, "油絵画 3", 25);
ART_BENCH(Copperplate, "銅版画", 20, 25);
ART_BENCH(Charcoal1Length50, "木炭画 1 (細線 右下-左上)", 500, 10, 50);
ART_BENCH(Charcoal2, "木炭画 2 (太線 色付き)", 500, 40, 4);
ART_BENCH(BlockPrint, "版画 (右下-左上)", 20);
ART_BENCH(PenDrawing2, "ペン画 2 (白黒)", 192);
