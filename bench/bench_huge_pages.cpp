// Picture work under the huge-page hint's policies (base/huge_pages.h) on a 6000 × 4000 picture
// at one thread, in three states of the machine's memory:
//
//   quiet    nothing else happens between the runs.
//   churned  before every run the process allocates ChurnBytes in odd sizes, as other programs do
//            (blocks of 1 KiB to 3 MiB, every page written), and frees them in shuffled order.
//   held     as churned, and a child process holds every free block of 2 MiB the kernel had when
//            the run began (up to HeldCap), so a huge-page fault finds none without compacting.
//
// Operations: negate (ネガポジ反転, on a copy of the picture as the catalogue's apply makes one),
// Gaussian blur of reach 10, resize to 150 % by nearest pixel and plain rotation by 25°. Only the
// operation is timed (manual time); the churn before it is not. Counters per run: the kernel's
// direct compactions (compact_stall), huge pages faulted in (thp_fault_alloc) and the process's
// system time in ms.
//
// Timings are noisy on a shared machine: pin the program and interleave the runs, e.g.
//   taskset -c 6 build/bench/bench_bench_huge_pages --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// and compare the medians per state of hint:none, hint:when-free (the default policy) and
// hint:always.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/effect_state.h"
#include "base/huge_pages.h"
#include "base/parallel_rows.h"
#include "base/progress.h"
#include "filters/basic/basic_filters.h"
#include "filters/photo/photo_a_blur.h"
#include "geometry/resample.h"
#include "geometry/rotate.h"

using namespace kavrin;

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kHugeBlock = size_t{2} << 20;
constexpr size_t ChurnBytes = size_t{512} << 20;
constexpr size_t HeldCap = size_t{6} << 30;

enum Op { kNegate, kGauss10, kResize150, kRotate25 };
enum MemoryState { kQuiet, kChurned, kHeld };

const Bitmap& Picture() {
  static const Bitmap b = [] {
    Bitmap p(6000, 4000);
    uint32_t s = 1;
    for (int32_t y = 0; y < p.Height(); ++y) {
      uint8_t* row = p.ScanLine(y);
      for (size_t i = 0; i < p.Stride(); ++i) row[i] = static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24);
    }
    return p;
  }();
  return b;
}

uint32_t Next(uint32_t& s) { return s = s * 1664525u + 1013904223u; }

// Allocates about `total` bytes in odd sizes, writes every page, frees them in shuffled order.
void Churn(size_t total, uint32_t seed) {
  std::vector<char*> blocks;
  size_t sum = 0;
  while (sum < total) {
    const size_t n = (1024 + Next(seed) % (size_t{3} << 20)) | 1;
    char* p = static_cast<char*>(std::malloc(n));
    if (!p) break;
    for (size_t i = 0; i < n; i += kPage) p[i] = static_cast<char>(i);
    p[n - 1] = 1;
    blocks.push_back(p);
    sum += n;
  }
  for (size_t i = blocks.size(); i > 1; --i) std::swap(blocks[i - 1], blocks[Next(seed) % i]);
  for (char* p : blocks) std::free(p);
}

// A child that takes every free 2 MiB block (as huge pages, up to `cap`) and holds them until the
// parent closes its pipe: the free memory left is in pieces smaller than a huge page, as on a
// machine whose memory is in use, and a huge-page fault has to compact memory to find one.
class HeldField {
 public:
  explicit HeldField(size_t cap) {
    std::ifstream buddy("/proc/buddyinfo");
    const size_t bytes = std::min(cap, FreeHugeBlockBytes(std::string(std::istreambuf_iterator<char>(buddy), {})) + (size_t{256} << 20)) / kHugeBlock * kHugeBlock;
    int ready[2], hold[2];
    if (pipe(ready) != 0 || pipe(hold) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(hold[1]);
      void* raw = mmap(nullptr, bytes + kHugeBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (raw == MAP_FAILED) _exit(1);
      char* field = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(raw) + kHugeBlock - 1) / kHugeBlock * kHugeBlock);
      madvise(field, bytes, MADV_HUGEPAGE);
      for (size_t i = 0; i < bytes; i += kPage) field[i] = 1;
      const char c = 1;
      if (write(ready[1], &c, 1) != 1) _exit(1);
      char d;
      while (read(hold[0], &d, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(hold[0]);
    hold_ = hold[1];
    char c;
    if (read(ready[0], &c, 1) != 1) std::abort();
    close(ready[0]);
  }
  ~HeldField() {
    close(hold_);
    waitpid(pid_, nullptr, 0);
  }
  HeldField(const HeldField&) = delete;
  HeldField& operator=(const HeldField&) = delete;

 private:
  pid_t pid_ = -1;
  int hold_ = -1;
};

struct KernelCounters {
  long long compact_stall = 0, thp_fault_alloc = 0;
  double system_ms = 0;
};

KernelCounters ReadCounters() {
  KernelCounters k;
  std::ifstream vm("/proc/vmstat");
  std::string name;
  long long value;
  while (vm >> name >> value) {
    if (name == "compact_stall") k.compact_stall = value;
    if (name == "thp_fault_alloc") k.thp_fault_alloc = value;
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  k.system_ms = ru.ru_stime.tv_sec * 1e3 + ru.ru_stime.tv_usec / 1e3;
  return k;
}

void RunOp(Op op) {
  const Bitmap& in = Picture();
  switch (op) {
    case kNegate: {
      EffectState st;
      st.EffectImage = in;
      FilterNegaPosi(st);
      benchmark::DoNotOptimize(st.EffectImage.Bits());
      break;
    }
    case kGauss10: {
      EffectState st;
      st.EffectImage = in;
      st.EffectParams[0] = 10;
      FilterGaussianBlur(st);
      benchmark::DoNotOptimize(st.EffectImage.Bits());
      break;
    }
    case kResize150: {
      PicturePair out = ResampleDocument(in, nullptr, 9000, 6000, smNearest, NullProgressSink::Instance());
      benchmark::DoNotOptimize(out.image.Bits());
      break;
    }
    case kRotate25: {
      PicturePair out = RotateDocument(in, nullptr, {25, 0, false, {}}, NullProgressSink::Instance());
      benchmark::DoNotOptimize(out.image.Bits());
      break;
    }
  }
}

void HugePages(benchmark::State& state, Op op, HugePageHint hint, MemoryState memory) {
  const ParallelRowsThreads threads(1);
  Picture();
  SetHugePageHint(hint);
  HeldField* held = memory == kHeld ? new HeldField(HeldCap) : nullptr;
  uint32_t seed = 1;
  KernelCounters total;
  for (auto _ : state) {
    if (memory != kQuiet) Churn(ChurnBytes, seed++);
    const KernelCounters before = ReadCounters();
    const auto t0 = std::chrono::steady_clock::now();
    RunOp(op);
    const auto t1 = std::chrono::steady_clock::now();
    const KernelCounters after = ReadCounters();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    total.compact_stall += after.compact_stall - before.compact_stall;
    total.thp_fault_alloc += after.thp_fault_alloc - before.thp_fault_alloc;
    total.system_ms += after.system_ms - before.system_ms;
  }
  delete held;
  SetHugePageHint(DefaultHugePageHint);
  const auto avg = benchmark::Counter::kAvgIterations;
  state.counters["compact_stall"] = benchmark::Counter(static_cast<double>(total.compact_stall), avg);
  state.counters["thp_faults"] = benchmark::Counter(static_cast<double>(total.thp_fault_alloc), avg);
  state.counters["sys_ms"] = benchmark::Counter(total.system_ms, avg);
}

std::string SysfsChoice(const char* name) {
  std::ifstream f(std::string("/sys/kernel/mm/transparent_hugepage/") + name);
  std::string line;
  std::getline(f, line);
  return SelectedSysfsChoice(line);
}

[[maybe_unused]] const bool kRegistered = [] {
  benchmark::AddCustomContext("thp_enabled", SysfsChoice("enabled"));
  benchmark::AddCustomContext("thp_defrag", SysfsChoice("defrag"));
  const struct {
    Op op;
    const char* name;
  } ops[] = {{kNegate, "Negate"}, {kGauss10, "Gauss10"}, {kResize150, "Resize150Nearest"}, {kRotate25, "Rotate25"}};
  const struct {
    MemoryState memory;
    const char* name;
  } states[] = {{kQuiet, "quiet"}, {kChurned, "churned"}, {kHeld, "held"}};
  const struct {
    HugePageHint hint;
    const char* name;
  } hints[] = {{HugePageHint::None, "none"}, {HugePageHint::WhenFree, "when-free"}, {HugePageHint::Always, "always"}};
  for (const auto& o : ops)
    for (const auto& s : states)
      for (const auto& h : hints)
        benchmark::RegisterBenchmark((std::string(o.name) + "/" + s.name + "/hint:" + h.name).c_str(), HugePages, o.op,
                                     h.hint, s.memory)
            ->Iterations(2)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
