// Command-line runner of the catalogue filters, for timing next to other image tools.
//
//   kavrin_filter_run run IN.ppm OUT.ppm NAME [P1 P2 ...]   one filter, slots from the slider
//                                                          defaults, the given ones replacing P1..
//   kavrin_filter_run all IN.ppm [COUNT]                    every catalogue filter at its defaults;
//                                                          prints the COUNT slowest (30) and the sum
//                                                          (KAVRIN_SHARD=k/n: every n-th filter from k)
//                                                          (KAVRIN_KEEP_WORK_MEMORY=0: no kept work memory)
//   kavrin_filter_run photo W H OUT.ppm                     writes a photo-like test picture
//   kavrin_filter_run engine IN.ppm OUT NAME [ARGS]          one engine outside the catalogue
//                                                          (the list: EngineUsage below)
//   kavrin_filter_run curve-lut OUT.ppm                     the tone-curve row's curve as a
//                                                          256 × 1 lookup picture (for other tools)
//   kavrin_filter_run threads IN.ppm [N | BASE N ...]      the thread check: every catalogue
//                                                          filter and every engine at BASE threads
//                                                          (1) and at each N (8); lists those
//                                                          slower at an N than at BASE and exits
//                                                          with 1 when there is one
//
// The time printed ("filter_ms", "engine_ms") is the call alone, without reading and writing;
// "cpu_ms" is the processor time of the whole process during the call (all threads), so
// cpu_ms / engine_ms is the number of cores it kept busy. The environment variable
// KAVRIN_THREADS limits the threads of the parallel row bands.
// Pictures are binary PPM (P6, maxval 255).
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/bitmap.h"
#include "base/progress.h"
#include "base/random.h"
#include "base/work_memory.h"
#include "catalogue/catalogue_data.h"
#include "catalogue/dispatcher.h"
#include "correction/correction.h"
#include "correction/histogram.h"
#include "correction/tone_curve.h"
#include "files/image_files.h"
#include "geometry/resample.h"
#include "geometry/rotate.h"
#if __has_include("base/parallel_rows.h")
#include "base/parallel_rows.h"
#define KAVRIN_HAS_PARALLEL_ROWS 1
#endif

namespace {

using kavrin::Bitmap;

// RGB <-> BGR (the same swap both ways) of rows [y0, y1) of a picture, in place. The rows are one
// run of bytes; sixteen pixels are 48 bytes, three vector registers, so every swap stays inside a
// group: byte k of a pixel's first channel takes the byte 2 later, the last channel the byte 2
// earlier, the middle one stays.
void SwapRedBlue(Bitmap& b, int32_t y0, int32_t y1) {
  uint8_t* p = b.ScanLine(y0);
  const size_t n = static_cast<size_t>(y1 - y0) * b.Stride();
  size_t k = 0;
#if defined(__SSE2__)
  alignas(16) uint8_t mask[3][3][16];  // [register][first, middle, last channel][byte]
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 16; ++i)
      for (int c = 0; c < 3; ++c) mask[r][c][i] = (r * 16 + i) % 3 == c ? 0xff : 0;
  auto m = [&mask](int r, int c) { return _mm_load_si128(reinterpret_cast<const __m128i*>(mask[r][c])); };
  const __m128i f0 = m(0, 0), f1 = m(1, 0), f2 = m(2, 0), g0 = m(0, 1), g1 = m(1, 1), g2 = m(2, 1),
                l0 = m(0, 2), l1 = m(1, 2), l2 = m(2, 2);
  for (; k + 48 <= n; k += 48) {
    __m128i* q = reinterpret_cast<__m128i*>(p + k);
    const __m128i v0 = _mm_loadu_si128(q), v1 = _mm_loadu_si128(q + 1), v2 = _mm_loadu_si128(q + 2);
    // The group's bytes 2 later and 2 earlier.
    const __m128i a0 = _mm_or_si128(_mm_srli_si128(v0, 2), _mm_slli_si128(v1, 14));
    const __m128i a1 = _mm_or_si128(_mm_srli_si128(v1, 2), _mm_slli_si128(v2, 14));
    const __m128i a2 = _mm_srli_si128(v2, 2);
    const __m128i e0 = _mm_slli_si128(v0, 2);
    const __m128i e1 = _mm_or_si128(_mm_slli_si128(v1, 2), _mm_srli_si128(v0, 14));
    const __m128i e2 = _mm_or_si128(_mm_slli_si128(v2, 2), _mm_srli_si128(v1, 14));
    auto mix = [](__m128i v, __m128i later, __m128i earlier, __m128i f, __m128i g, __m128i l) {
      return _mm_or_si128(_mm_or_si128(_mm_and_si128(later, f), _mm_and_si128(v, g)), _mm_and_si128(earlier, l));
    };
    _mm_storeu_si128(q, mix(v0, a0, e0, f0, g0, l0));
    _mm_storeu_si128(q + 1, mix(v1, a1, e1, f1, g1, l1));
    _mm_storeu_si128(q + 2, mix(v2, a2, e2, f2, g2, l2));
  }
#endif
  for (; k < n; k += 3) std::swap(p[k], p[k + 2]);
}

// The swap over the whole picture in parallel row bands.
void SwapRedBlue(Bitmap& b) {
  tbb::parallel_for(tbb::blocked_range<int32_t>(0, b.Height(), 64),
                    [&b](const tbb::blocked_range<int32_t>& r) { SwapRedBlue(b, r.begin(), r.end()); });
}

// Reads exactly n bytes at the file's current position; false on an error or at the end of the file.
bool ReadAll(int fd, uint8_t* p, size_t n) {
  while (n > 0) {
    const ssize_t got = ::read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  ~FileCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;
  // Closes now; false when the close reports an error (a write that did not reach the file).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// The header of a binary PPM: "P6", width, height and maxval as decimal numbers separated by
// white space and comments, one white-space byte before the pixels. Returns the header's length
// in `head`, or 0 when the header is broken or longer than the bytes given.
size_t ParsePpmHeader(const uint8_t* head, size_t n, long& w, long& h, long& maxval) {
  size_t i = 0;
  auto number = [&](long& v) {
    for (;;) {  // white space and comments
      while (i < n && std::isspace(head[i])) ++i;
      if (i < n && head[i] == '#') {
        while (i < n && head[i] != '\n') ++i;
        continue;
      }
      break;
    }
    if (i >= n || !std::isdigit(head[i])) return false;
    v = 0;
    while (i < n && std::isdigit(head[i])) {
      if (v > 100000000) return false;
      v = v * 10 + (head[i++] - '0');
    }
    return true;
  };
  if (n < 2 || head[0] != 'P' || head[1] != '6') return 0;
  i = 2;
  if (!number(w) || !number(h) || !number(maxval)) return 0;
  if (i >= n || !std::isspace(head[i])) return 0;
  return i + 1;
}

// The header is read with one small read, the pixel bytes with one read straight into the
// picture's rows; R, G, B become B, G, R in place.
bool ReadPpm(const std::string& path, Bitmap& out, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + path;
    return false;
  }
  FileCloser closer(fd);
  uint8_t head[4096];  // a header with longer comments counts as broken
  ssize_t got;
  do got = ::pread(fd, head, sizeof head, 0);
  while (got < 0 && errno == EINTR);
  if (got < 2 || head[0] != 'P' || head[1] != '6') {
    error = path + ": not a binary PPM (P6)";
    return false;
  }
  long w = 0, h = 0, maxval = 0;
  const size_t headLength = ParsePpmHeader(head, static_cast<size_t>(got), w, h, maxval);
  if (headLength == 0) {
    error = path + ": broken header";
    return false;
  }
  if (w < 1 || h < 1 || w > 1000000 || h > 1000000 || w * h > Bitmap::MaxPixels || maxval != 255) {
    error = path + ": unsupported size or depth";
    return false;
  }
  out.SetSize(static_cast<int32_t>(w), static_cast<int32_t>(h));
  if (::lseek(fd, static_cast<off_t>(headLength), SEEK_SET) < 0 || !ReadAll(fd, out.Bits(), out.ByteSize())) {
    out.Clear();
    error = path + ": truncated";
    return false;
  }
  SwapRedBlue(out);
  return true;
}

// Writes all n bytes of the buffers; false on an error.
bool WriteAll(int fd, iovec* v, int count) {
  while (count > 0) {
    ssize_t put = ::writev(fd, v, count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    while (count > 0 && static_cast<size_t>(put) >= v->iov_len) {
      put -= static_cast<ssize_t>(v->iov_len);
      ++v;
      --count;
    }
    if (count > 0) {
      v->iov_base = static_cast<uint8_t*>(v->iov_base) + put;
      v->iov_len -= static_cast<size_t>(put);
    }
  }
  return true;
}

// Writes the picture, which the writer may use up: its bytes are turned into R, G, B in place and
// written with the header in one call, into a temporary file renamed over the target at the end
// (a failed write leaves no half-written file behind).
bool WritePpm(const std::string& path, Bitmap&& b) {
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  FileCloser closer(fd);
  SwapRedBlue(b);
  char header[64];
  const int headLength = std::snprintf(header, sizeof header, "P6\n%d %d\n255\n", b.Width(), b.Height());
  iovec v[2] = {{header, static_cast<size_t>(headLength)}, {b.Bits(), b.ByteSize()}};
  if (!WriteAll(fd, v, 2) || !closer.Close()) {
    ::unlink(tmp.c_str());
    return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// Writes an encoded file the way the other tools do: into a temporary file renamed over the target,
// not flushed to disk (the program's own saves also flush).
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  FileCloser closer(fd);
  iovec v[1] = {{const_cast<uint8_t*>(bytes.data()), bytes.size()}};
  if (!WriteAll(fd, v, 1) || !closer.Close()) {
    ::unlink(tmp.c_str());
    return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// Smooth gradients, a few soft discs, hard edges and a little grain: closer to a photograph than
// pure noise (flat areas, edges and every level).
Bitmap PhotoLike(int32_t w, int32_t h) {
  Bitmap b(w, h);
  uint32_t s = 12345;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = b.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      const double u = static_cast<double>(x) / w, v = static_cast<double>(y) / h;
      double r = 90 + 120 * u + 30 * std::sin(7 * v), g = 60 + 150 * v, bl = 140 + 80 * std::cos(5 * u + 3 * v);
      const double d1 = (u - 0.3) * (u - 0.3) + (v - 0.4) * (v - 0.4), d2 = (u - 0.7) * (u - 0.7) + (v - 0.6) * (v - 0.6);
      r += 90 * std::exp(-d1 * 40);
      g += 70 * std::exp(-d2 * 25);
      if ((x / (w / 8 + 1) + y / (h / 6 + 1)) % 5 == 0) bl -= 80;
      s = s * 1664525u + 1013904223u;
      const double grain = static_cast<double>(s >> 24) / 32.0 - 4.0;
      auto put = [](double c) { return static_cast<uint8_t>(std::clamp(c, 0.0, 255.0)); };
      row[x * 3] = put(bl + grain);
      row[x * 3 + 1] = put(g + grain);
      row[x * 3 + 2] = put(r + grain);
    }
  }
  return b;
}

// Runs one filter on a copy of `in` with the slider defaults and the given slots; returns the
// milliseconds of the filter call, or nothing when the name cannot run.
std::optional<double> RunOne(const kavrin::FilterInfo& f, Bitmap in, const std::vector<int32_t>& slots,
                             Bitmap* result) {
  kavrin::EffectState st;
  st.EffectName = std::string(f.name);
  st.EffectImage = std::move(in);
  const auto sliders = kavrin::FilterSliders(f);
  for (size_t k = 0; k < sliders.size(); ++k) st.EffectParams[k] = sliders[k].def;
  for (size_t k = 0; k < slots.size() && k < st.EffectParams.size(); ++k) st.EffectParams[k] = slots[k];
  kavrin::RandomSeed(1);
  const auto t0 = std::chrono::steady_clock::now();
  const kavrin::FilterRunStatus status = kavrin::RunFilter(st, kavrin::FilterRunContext{});
  const auto t1 = std::chrono::steady_clock::now();
  if (status != kavrin::FilterRunStatus::Ran) return std::nullopt;
  if (result) *result = std::move(st.EffectImage);
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// ---- Engines outside the catalogue ---------------------------------------------------------------

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The tone-curve row's curve on all channels: an S through (0, 0), (64, 40), (192, 215), (255, 255),
// Catmull-Rom.
kavrin::ToneCurves SCurve() {
  kavrin::ToneCurves c;
  c.CurvePoints[kavrin::ccAll] = {};
  const kavrin::CurvePointXY points[4] = {{0, 0}, {64, 40}, {192, 215}, {255, 255}};
  for (size_t i = 0; i < 4; ++i) c.CurvePoints[kavrin::ccAll][i] = points[i];
  c.Rebuild(kavrin::ccAll, kavrin::ckCatmullRom);
  return c;
}

// What an engine leaves: a picture, or bytes to write as they are (an encoded file, a table).
struct EngineResult {
  Bitmap picture;
  std::vector<uint8_t> bytes;
};

struct Engine {
  const char* name;
  const char* args;  // the usage of its arguments
  int32_t argc;
  const char* defaults[2];  // the arguments the thread check uses
  std::function<EngineResult(const Bitmap& in, const std::vector<std::string>& a)> run;
};

kavrin::TScaleMethod MethodNamed(const std::string& s) {
  if (s == "nearest") return kavrin::smNearest;
  if (s == "linear") return kavrin::smLinear;
  if (s == "lar") return kavrin::smLar;
  if (s == "cubic") return kavrin::smCubic;
  throw std::invalid_argument("resize method must be nearest, linear, cubic or lar: " + s);
}

int32_t Number(const std::string& s) {
  size_t end = 0;
  const long v = std::stol(s, &end);
  if (end != s.size() || v < INT32_MIN || v > INT32_MAX) throw std::invalid_argument("not a number: " + s);
  return static_cast<int32_t>(v);
}

EngineResult Correction(kavrin::TCorrectionDialog dialog, std::array<int32_t, 6> set, const Bitmap& in) {
  kavrin::CorrectionValues v;
  v.set = set;
  const kavrin::CorrectionRun run{kavrin::trAll, false, false, nullptr};
  EngineResult r;  // written row by row by the run (no copy of the input first)
  kavrin::RunCorrection(dialog, v, run, in, Bitmap(), r.picture, nullptr);
  return r;
}

const std::vector<Engine>& Engines() {
  static const std::vector<Engine> engines = {
      {"resize", "PERCENT nearest|linear|cubic|lar", 2, {"150", "cubic"},
       [](const Bitmap& in, const std::vector<std::string>& a) {
         const int64_t p = Number(a[0]);
         if (p < 1 || p > 1000) throw std::invalid_argument("percent must be 1 to 1000");
         EngineResult r;
         r.picture = kavrin::ResampleDocument(in, nullptr, static_cast<int32_t>(std::max<int64_t>(1, in.Width() * p / 100)),
                                              static_cast<int32_t>(std::max<int64_t>(1, in.Height() * p / 100)),
                                              MethodNamed(a[1]), kavrin::NullProgressSink::Instance())
                         .image;
         return r;
       }},
      {"rotate", "DEGREES (quality, white corners)", 1, {"25", nullptr},
       [](const Bitmap& in, const std::vector<std::string>& a) {
         kavrin::RotateOptions o;
         o.degrees = Number(a[0]);
         if (o.degrees < 0 || o.degrees > 359) throw std::invalid_argument("degrees must be 0 to 359");
         EngineResult r;
         r.picture = kavrin::RotateDocument(in, nullptr, o, kavrin::NullProgressSink::Instance()).image;
         return r;
       }},
      {"tone-curve", "(the S-curve of curve-lut on all channels)", 0, {nullptr, nullptr},
       [](const Bitmap& in, const std::vector<std::string>&) {
         EngineResult r;  // written row by row by the run, as the corrections below
         kavrin::RunChannelTables(kavrin::CurveTables(SCurve()), kavrin::CorrectionRun{}, in, Bitmap(), r.picture, nullptr);
         return r;
       }},
      {"histogram", "(the four histograms, written as text)", 0, {nullptr, nullptr},
       [](const Bitmap& in, const std::vector<std::string>&) {
         const kavrin::HistogramCounts counts = kavrin::CountHistograms(in);
         EngineResult r;
         for (const auto& row : counts) {
           std::string line;
           for (int32_t n : row) line += std::to_string(n) + " ";
           line.back() = '\n';
           r.bytes.insert(r.bytes.end(), line.begin(), line.end());
         }
         return r;
       }},
      {"colour-balance", "(R +20, G -10, B +5, hue +40, lightness +10, saturation -20)", 0, {nullptr, nullptr},
       [](const Bitmap& in, const std::vector<std::string>&) {
         return Correction(kavrin::cdColor, {20, -10, 5, 40, 10, -20}, in);
       }},
      {"hue", "(anchors 30 60 150 180 240 300)", 0, {nullptr, nullptr},
       [](const Bitmap& in, const std::vector<std::string>&) {
         return Correction(kavrin::cdHue, {30, 60, 150, 180, 240, 300}, in);
       }},
      {"image-balance", "(150, 20, -10)", 0, {nullptr, nullptr},
       [](const Bitmap& in, const std::vector<std::string>&) {
         return Correction(kavrin::cdImage, {150, 20, -10, 0, 0, 0}, in);
       }},
      {"channel-mix", "(80, 120, 100, 110)", 0, {nullptr, nullptr},
       [](const Bitmap& in, const std::vector<std::string>&) {
         return Correction(kavrin::cdMix, {80, 120, 100, 110, 0, 0}, in);
       }},
      {"posterize", "(5 levels)", 0, {nullptr, nullptr},
       [](const Bitmap& in, const std::vector<std::string>&) {
         return Correction(kavrin::cdPost, {5, 0, 0, 0, 0, 0}, in);
       }},
      {"threshold", "(128)", 0, {nullptr, nullptr},
       [](const Bitmap& in, const std::vector<std::string>&) {
         return Correction(kavrin::cdThresh, {128, 0, 0, 0, 0, 0}, in);
       }},
      {"png", "LEVEL (0..9; no mask, not interlaced)", 1, {"9", nullptr},
       [](const Bitmap& in, const std::vector<std::string>& a) {
         EngineResult r;
         r.bytes = kavrin::EncodePng(in, nullptr, kavrin::PngWriteOptions{Number(a[0]), false});
         return r;
       }},
      {"jpeg", "QUALITY (1..100)", 1, {"90", nullptr},
       [](const Bitmap& in, const std::vector<std::string>& a) {
         EngineResult r;
         r.bytes = kavrin::EncodeJpeg(in, Number(a[0]));
         return r;
       }},
      {"gif", "DITHER (0..6: nearest, Floyd-Steinberg, Stucki, Sierra, JaJuNI, Stevenson-Arce, Burkes)", 1,
       {"2", nullptr},
       [](const Bitmap& in, const std::vector<std::string>& a) {
         EngineResult r;
         r.bytes = kavrin::EncodeGif(in, kavrin::GifWriteOptions{Number(a[0]), false, 0, 0});
         return r;
       }},
  };
  return engines;
}

void EngineUsage() {
  std::cerr << "engines:\n";
  for (const Engine& e : Engines()) std::cerr << "  " << e.name << " " << e.args << "\n";
}

const Engine* FindEngine(const std::string& name) {
  for (const Engine& e : Engines())
    if (name == e.name) return &e;
  return nullptr;
}

// Runs an engine on `in`; the milliseconds of the call and the processor time of the process.
EngineResult TimeEngine(const Engine& e, const Bitmap& in, const std::vector<std::string>& args, double& ms,
                        double& cpu) {
  kavrin::RandomSeed(1);
  const double c0 = CpuMs();
  const auto t0 = std::chrono::steady_clock::now();
  EngineResult r = e.run(in, args);
  const auto t1 = std::chrono::steady_clock::now();
  cpu = CpuMs() - c0;
  ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
  return r;
}

// ---- The thread check -----------------------------------------------------------------------------

#ifdef KAVRIN_HAS_PARALLEL_ROWS
// Every catalogue filter at its defaults and every engine at its check arguments, timed at `base`
// threads and at each count n of `counts` in turn on the same picture. A first round times each
// once; whatever comes within 20 % of its time at `base` at n threads is timed five more times in
// each setting, alternating, and flagged when the median at n threads exceeds the median at `base`
// by more than the margin: KAVRIN_THREAD_MARGIN percent (default 10) and at least 1 ms, the noise
// of a shared machine, since a run that stays on one core measures the same at any limit
// (KAVRIN_THREAD_MARGIN=0 flags every excess). Returns 1 when something is flagged.
int ThreadCheck(const Bitmap& in, int base, const std::vector<int>& counts) {
  double margin = 10.0;
  if (const char* m = std::getenv("KAVRIN_THREAD_MARGIN")) margin = std::atof(m);
  struct Item {
    std::string name;
    std::function<double()> run;  // milliseconds
  };
  std::vector<Item> items;
  for (const kavrin::FilterInfo& f : kavrin::Filters())
    items.push_back({std::string(f.name), [&in, &f] { return RunOne(f, in, {}, nullptr).value_or(-1.0); }});
  for (const Engine& e : Engines()) {
    std::vector<std::string> args;
    for (int32_t k = 0; k < e.argc; ++k) args.emplace_back(e.defaults[k]);
    std::string label = std::string("engine ") + e.name;
    for (const std::string& a : args) label += " " + a;
    items.push_back({label, [&in, &e, args] {
                       double ms = 0, cpu = 0;
                       TimeEngine(e, in, args, ms, cpu);
                       return ms;
                     }});
  }
  std::optional<kavrin::ScopedWorkMemory> keep;
  keep.emplace();
  auto at = [](int threads, const std::function<double()>& run) {
    kavrin::ParallelRowsThreads limit(threads);
    return run();
  };
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::string list;
  for (int n : counts) list += (list.empty() ? "" : ", ") + std::to_string(n);
  std::printf("thread check: %zu filters and engines at %d and at %s threads, margin %.1f %%\n", items.size(), base,
              list.c_str(), margin);
  int flagged = 0;
  size_t done = 0;
  for (const Item& item : items) {
    const double one = at(base, item.run);
    if (one < 0) continue;  // a name without a function
    ++done;
    for (int n : counts) {
      const double many = at(n, item.run);
      if (many < one * 0.8) continue;
      std::vector<double> ones{one}, manys{many};
      for (int k = 0; k < 5; ++k) {
        ones.push_back(at(base, item.run));
        manys.push_back(at(n, item.run));
      }
      const double m1 = median(ones), mn = median(manys);
      const bool slower = margin > 0 ? mn > m1 * (1.0 + margin / 100.0) && mn - m1 > 1.0 : mn > m1;
      std::fprintf(stderr, "%10.1f ms at %d, %10.1f ms at %d%s  %s\n", m1, base, mn, n, slower ? "  SLOWER" : "",
                   item.name.c_str());
      if (slower) {
        std::printf("SLOWER at %d threads than at %d: %s  %.1f ms at %d, %.1f ms at %d (%.2f x)\n", n, base,
                    item.name.c_str(), m1, base, mn, n, mn / m1);
        ++flagged;
      }
    }
  }
  std::printf("%zu timed, %d slower at more threads than at %d\n", done, flagged, base);
  return flagged > 0 ? 1 : 0;
}
#endif

int Usage() {
  std::cerr << "usage: kavrin_filter_run run IN.ppm OUT.ppm NAME [P1 ...]\n"
               "       kavrin_filter_run all IN.ppm [COUNT]\n"
               "       kavrin_filter_run photo W H OUT.ppm\n"
               "       kavrin_filter_run engine IN.ppm OUT NAME [ARGS]\n"
               "       kavrin_filter_run curve-lut OUT.ppm\n"
               "       kavrin_filter_run threads IN.ppm [N | BASE N ...]\n";
  EngineUsage();
  return 2;
}

int Main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  if (mode == "photo" && argc == 5) {
    const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    if (w < 1 || h < 1 || int64_t{w} * h > Bitmap::MaxPixels) return Usage();
    if (!WritePpm(argv[4], PhotoLike(w, h))) {
      std::cerr << "cannot write " << argv[4] << "\n";
      return 1;
    }
    return 0;
  }
  if (mode == "run" && argc >= 5) {
    Bitmap in;
    std::string error;
    if (!ReadPpm(argv[2], in, error)) {
      std::cerr << error << "\n";
      return 1;
    }
    const kavrin::FilterInfo* f = kavrin::FindFilter(argv[4]);
    if (!f) {
      std::cerr << "no catalogue filter named " << argv[4] << "\n";
      return 1;
    }
    std::vector<int32_t> slots;
    for (int i = 5; i < argc; ++i) {
      char* end = nullptr;
      const long v = std::strtol(argv[i], &end, 10);
      if (!end || *end != '\0' || v < INT32_MIN || v > INT32_MAX) {
        std::cerr << "not a slot value: " << argv[i] << "\n";
        return 1;
      }
      slots.push_back(static_cast<int32_t>(v));
    }
    Bitmap out;
    const double c0 = CpuMs();
    const auto ms = RunOne(*f, std::move(in), slots, &out);
    const double cpu = CpuMs() - c0;
    if (!ms) {
      std::cerr << argv[4] << ": no filter function\n";
      return 1;
    }
    if (!WritePpm(argv[3], std::move(out))) {
      std::cerr << "cannot write " << argv[3] << "\n";
      return 1;
    }
    std::printf("filter_ms %.2f cpu_ms %.2f\n", *ms, cpu);
    return 0;
  }
  if (mode == "engine" && argc >= 5) {
    const Engine* e = FindEngine(argv[4]);
    if (!e || argc != 5 + e->argc) return Usage();
    Bitmap in;
    std::string error;
    if (!ReadPpm(argv[2], in, error)) {
      std::cerr << error << "\n";
      return 1;
    }
    const std::vector<std::string> args(argv + 5, argv + argc);
    double ms = 0, cpu = 0;
    EngineResult r = TimeEngine(*e, in, args, ms, cpu);
    const bool written = r.picture.Empty() ? WriteBytes(argv[3], r.bytes) : WritePpm(argv[3], std::move(r.picture));
    if (!written) {
      std::cerr << "cannot write " << argv[3] << "\n";
      return 1;
    }
    std::printf("engine_ms %.2f cpu_ms %.2f\n", ms, cpu);
    return 0;
  }
  if (mode == "curve-lut" && argc == 3) {
    const kavrin::ToneCurves c = SCurve();
    Bitmap lut(256, 1);
    for (int32_t x = 0; x < 256; ++x) {
      uint8_t* p = lut.Pixel(x, 0);
      p[0] = p[1] = p[2] = static_cast<uint8_t>(c.Output(kavrin::ccAll, x));
    }
    if (!WritePpm(argv[2], std::move(lut))) {
      std::cerr << "cannot write " << argv[2] << "\n";
      return 1;
    }
    return 0;
  }
#ifdef KAVRIN_HAS_PARALLEL_ROWS
  if (mode == "threads" && argc >= 3) {
    // The counts: none (1 and 8), one (1 and it) or several (the first and each other).
    std::vector<int> counts;
    for (int i = 3; i < argc; ++i) {
      char* end = nullptr;
      const long n = std::strtol(argv[i], &end, 10);
      if (end == argv[i] || *end != '\0' || n < 1 || n > 1024) {
        std::cerr << "not a thread count (1 .. 1024): " << argv[i] << "\n";
        return 2;
      }
      counts.push_back(static_cast<int>(n));
    }
    if (counts.empty()) counts.push_back(8);
    if (counts.size() == 1) counts.insert(counts.begin(), 1);
    Bitmap in;
    std::string error;
    if (!ReadPpm(argv[2], in, error)) {
      std::cerr << error << "\n";
      return 1;
    }
    return ThreadCheck(in, counts.front(), std::vector<int>(counts.begin() + 1, counts.end()));
  }
#endif
  if (mode == "all" && (argc == 3 || argc == 4)) {
    Bitmap in;
    std::string error;
    if (!ReadPpm(argv[2], in, error)) {
      std::cerr << error << "\n";
      return 1;
    }
    const size_t count = argc == 4 ? static_cast<size_t>(std::max(1, std::atoi(argv[3]))) : 30;
    std::vector<std::pair<double, std::string>> times;
    double sum = 0;
    // KAVRIN_SHARD=k/n runs only the filters at positions i with i % n == k, so n processes share the
    // catalogue; every time is also printed to standard error as soon as it is known.
    int shard = 0, shards = 1;
    if (const char* s = std::getenv("KAVRIN_SHARD")) {
      if (std::sscanf(s, "%d/%d", &shard, &shards) != 2 || shards < 1 || shard < 0 || shard >= shards) {
        std::cerr << "KAVRIN_SHARD must be k/n with 0 <= k < n\n";
        return 1;
      }
    }
    // Work memory is kept across the runs as the catalogue dialog keeps it while the user tries one
    // filter after another (KAVRIN_KEEP_WORK_MEMORY=0: every run allocates afresh).
    std::optional<kavrin::ScopedWorkMemory> keep;
    const char* k = std::getenv("KAVRIN_KEEP_WORK_MEMORY");
    if (!k || std::string(k) != "0") keep.emplace();
    size_t position = 0;
    for (const kavrin::FilterInfo& f : kavrin::Filters()) {
      if (static_cast<int>(position++ % static_cast<size_t>(shards)) != shard) continue;
      const auto ms = RunOne(f, in, {}, nullptr);
      if (!ms) continue;
      std::fprintf(stderr, "%10.1f ms  %s\n", *ms, std::string(f.name).c_str());
      times.emplace_back(*ms, std::string(f.name));
      sum += *ms;
    }
    std::sort(times.begin(), times.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < times.size() && i < count; ++i) std::printf("%10.1f ms  %s\n", times[i].first, times[i].second.c_str());
    std::printf("filters %zu  sum %.1f ms\n", times.size(), sum);
    return 0;
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
#ifdef KAVRIN_HAS_PARALLEL_ROWS
  std::unique_ptr<kavrin::ParallelRowsThreads> threads;
  if (const char* t = std::getenv("KAVRIN_THREADS")) threads = std::make_unique<kavrin::ParallelRowsThreads>(std::atoi(t));
#endif
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "failed: " << e.what() << "\n";
    return 1;
  }
}
