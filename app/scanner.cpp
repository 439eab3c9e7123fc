/*
 * Turns one SANE frame into a 24-bit Bitmap and drives the SANE library through function pointers
 * looked up at run time. Load resolves the entry points once into Api. Devices and Scan each open
 * their own SaneSession, so sane_init and sane_exit are paired around every listing and every
 * scan. ChooseDevice keeps the run's device choice in the scanner, and Acquire chains Load,
 * Devices, ChooseDevice and Scan. Scan reads the frame in 64 KiB chunks into one buffer, keeps
 * only whole lines, hands them to ScanFrameToBitmap and turns every failure into a ScanStatus
 * instead of an exception.
 */
#include "app/scanner.h"

#include <dlfcn.h>
#include <sane/sane.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace kavrin {

// ---- Frame conversion --------------------------------------------------------------------------

Bitmap ScanFrameToBitmap(const ScanFrame& f, const uint8_t* data, size_t size) {
  if (f.format != sfGray && f.format != sfRgb) throw std::runtime_error("scan: unsupported frame format");
  if (f.depth != 1 && f.depth != 8 && f.depth != 16) throw std::runtime_error("scan: unsupported depth");
  if (f.pixelsPerLine <= 0 || f.lines <= 0 || f.bytesPerLine <= 0) throw std::runtime_error("scan: empty frame");
  const int64_t samples = static_cast<int64_t>(f.pixelsPerLine) * (f.format == sfRgb ? 3 : 1);
  // The bits a line's samples need, rounded up to whole bytes: 10 one-bit grey pixels need (10 +
  // 7) / 8 = 2 bytes, and 100 sixteen-bit RGB pixels need 300 × 16 / 8 = 600.
  const int64_t lineBytes = (samples * f.depth + 7) / 8;
  if (lineBytes > f.bytesPerLine) throw std::runtime_error("scan: line shorter than its pixels");
  // The product is taken in 64 bits, so a huge line count cannot wrap before the comparison.
  if (static_cast<uint64_t>(f.bytesPerLine) * static_cast<uint64_t>(f.lines) > size)
    throw std::runtime_error("scan: data cut short");
  if (static_cast<int64_t>(f.pixelsPerLine) * f.lines > Bitmap::MaxPixels) throw std::runtime_error("scan: too large");

  const int32_t w = f.pixelsPerLine;
  Bitmap out(w, f.lines);
  // Sample i of a line as 0..255.
  auto sample = [&](const uint8_t* line, int64_t i) -> uint8_t {
    switch (f.depth) {
      case 1: {
        // Bits are packed most significant first: sample 10 is bit 5 of byte 1.
        const bool bit = (line[i / 8] >> (7 - i % 8)) & 1;
        if (f.format == sfGray) return bit ? 0 : 255;  // 1 = black
        return bit ? 255 : 0;
      }
      case 8:
        return line[i];
      default: {
        uint16_t v;
        // memcpy reads the host-order sample without an aligned load; the shift keeps the high
        // byte, so 0xABCD becomes 0xAB.
        std::memcpy(&v, line + i * 2, 2);
        return static_cast<uint8_t>(v >> 8);
      }
    }
  };
  for (int32_t y = 0; y < f.lines; ++y) {
    const uint8_t* line = data + static_cast<size_t>(f.bytesPerLine) * static_cast<size_t>(y);
    uint8_t* o = out.ScanLine(y);
    // The two 8-bit layouts copy bytes directly instead of calling the per-sample lambda.
    if (f.format == sfRgb && f.depth == 8) {
      for (int32_t x = 0; x < w; ++x, o += 3, line += 3) {
        // The picture stores each pixel's three bytes in reverse of the frame's order.
        o[0] = line[2];
        o[1] = line[1];
        o[2] = line[0];
      }
    } else if (f.format == sfGray && f.depth == 8) {
      for (int32_t x = 0; x < w; ++x, o += 3) o[0] = o[1] = o[2] = line[x];
    } else if (f.format == sfRgb) {
      for (int32_t x = 0; x < w; ++x, o += 3) {
        // The same reversal as in the 8-bit path: the frame's last sample goes to o[0].
        o[2] = sample(line, int64_t{x} * 3);
        o[1] = sample(line, int64_t{x} * 3 + 1);
        o[0] = sample(line, int64_t{x} * 3 + 2);
      }
    } else {
      for (int32_t x = 0; x < w; ++x, o += 3) o[0] = o[1] = o[2] = sample(line, x);
    }
  }
  return out;
}

// ---- The SANE library --------------------------------------------------------------------------

struct SaneScanner::Api {
  // Each pointer has the exact type of the SANE function it is looked up for, so the calls through
  // it are type-checked.
  decltype(&sane_init) init = nullptr;
  decltype(&sane_exit) exit = nullptr;
  decltype(&sane_get_devices) get_devices = nullptr;
  decltype(&sane_open) open = nullptr;
  decltype(&sane_close) close = nullptr;
  decltype(&sane_start) start = nullptr;
  decltype(&sane_get_parameters) get_parameters = nullptr;
  decltype(&sane_read) read = nullptr;
  decltype(&sane_cancel) cancel = nullptr;
};

namespace {

// sane_init on construction, sane_exit on every way out.
class SaneSession {
 public:
  SaneSession(decltype(&sane_init) init, decltype(&sane_exit) exit) : exit_(exit) {
    SANE_Int version = 0;
    // A failed init leaves ok_ false, so callers return early and the destructor skips sane_exit.
    ok_ = init(&version, nullptr) == SANE_STATUS_GOOD;
  }
  ~SaneSession() {
    if (ok_) exit_();
  }
  SaneSession(const SaneSession&) = delete;
  SaneSession& operator=(const SaneSession&) = delete;
  bool Ok() const { return ok_; }

 private:
  decltype(&sane_exit) exit_;
  bool ok_ = false;
};

// A null field becomes an empty string.
std::string Text(SANE_String_Const s) { return s ? std::string(s) : std::string(); }

}  // namespace

SaneScanner::SaneScanner(std::string library) : libraryName_(std::move(library)) {}

SaneScanner::~SaneScanner() { delete api_; }  // the library itself stays loaded

bool SaneScanner::Load() {
  // Once a load has succeeded, later calls return at once.
  if (library_) return true;
  // RTLD_NOW resolves every symbol now, so a library that cannot be linked fails here rather than
  // at a later call.
  void* lib = dlopen(libraryName_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) return false;
  auto* api = new Api;
  bool all = true;
  auto get = [&](auto& fn, const char* name) {
    // Casts dlsym's void* to the member's own pointer type; any missing symbol makes `all` false.
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
    all = all && fn != nullptr;
  };
  get(api->init, "sane_init");
  get(api->exit, "sane_exit");
  get(api->get_devices, "sane_get_devices");
  get(api->open, "sane_open");
  get(api->close, "sane_close");
  get(api->start, "sane_start");
  get(api->get_parameters, "sane_get_parameters");
  get(api->read, "sane_read");
  get(api->cancel, "sane_cancel");
  // A partial load is undone completely, leaving library_ null so that the next Load tries again.
  if (!all) {
    delete api;
    dlclose(lib);
    return false;
  }
  library_ = lib;  // stays loaded for the run
  api_ = api;
  return true;
}

std::vector<ScanDevice> SaneScanner::Devices() {
  std::vector<ScanDevice> out;
  if (!Load()) return out;
  // The session ends when Devices returns, after every field has been copied out of SANE's list.
  SaneSession session(api_->init, api_->exit);
  if (!session.Ok()) return out;
  const SANE_Device** list = nullptr;
  // SANE_FALSE asks for remote devices as well as local ones; the loop runs until the list's null
  // entry.
  if (api_->get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list) return out;
  for (const SANE_Device** d = list; *d; ++d)
    out.push_back({Text((*d)->name), Text((*d)->vendor), Text((*d)->model), Text((*d)->type)});
  return out;
}

std::string SaneScanner::ChooseDevice(const std::vector<ScanDevice>& devices, const ScanChooser& choose) {
  if (devices.empty()) return {};
  // The flag is set before the device count is checked, so a first call with one device, or a
  // cancelled choice, also ends the asking; later calls then take the default or, when no device
  // matches it, the first device.
  if (!sourcesListed_) {
    sourcesListed_ = true;
    if (devices.size() > 1) {
      // Without a chooser the first device is taken.
      const int k = choose ? choose(devices) : 0;
      if (k < 0 || static_cast<size_t>(k) >= devices.size()) return {};
      defaultDevice_ = devices[static_cast<size_t>(k)].name;
    }
  }
  for (const ScanDevice& d : devices)
    if (d.name == defaultDevice_) return d.name;
  return devices.front().name;
}

ScanResult SaneScanner::Scan(const std::string& device, ProgressSink& sink, const std::atomic<uint8_t>* cancel) {
  ScanResult r;
  if (!Load()) {
    r.status = ScanStatus::NoLibrary;
    return r;
  }
  SaneSession session(api_->init, api_->exit);
  if (!session.Ok()) {
    r.status = ScanStatus::NoImage;
    r.detail = "SANE did not start";
    return r;
  }
  SANE_Handle h = nullptr;
  if (api_->open(device.c_str(), &h) != SANE_STATUS_GOOD || !h) {
    r.status = ScanStatus::NoImage;
    r.detail = "the device did not open";
    return r;
  }
  // Declared after the session, so it is destroyed first: cancel and close run on every return
  // below, before sane_exit.
  struct Closer {
    const Api* api;
    SANE_Handle h;
    ~Closer() {
      api->cancel(h);  // also discards any further frames or pages
      api->close(h);
    }
  } closer{api_, h};

  const SANE_Status started = api_->start(h);
  if (started != SANE_STATUS_GOOD) {
    r.status = started == SANE_STATUS_CANCELLED ? ScanStatus::Cancelled : ScanStatus::NoImage;
    r.detail = "the scan did not start";
    return r;
  }
  SANE_Parameters p{};
  if (api_->get_parameters(h, &p) != SANE_STATUS_GOOD) {
    r.status = ScanStatus::NoImage;
    r.detail = "no frame parameters";
    return r;
  }
  ScanFrame f;
  // Any other frame format becomes -1 and is refused as unsupported just below.
  f.format = p.format == SANE_FRAME_GRAY ? sfGray : (p.format == SANE_FRAME_RGB ? sfRgb : -1);
  f.depth = p.depth;
  f.bytesPerLine = p.bytes_per_line;
  f.pixelsPerLine = p.pixels_per_line;
  f.lines = p.lines;  // −1: not known before the end
  if (f.format < 0 || f.bytesPerLine <= 0 || f.pixelsPerLine <= 0 ||
      static_cast<int64_t>(f.pixelsPerLine) * std::max(f.lines, 1) > Bitmap::MaxPixels) {
    r.status = ScanStatus::Failed;
    r.detail = "unsupported frame";
    return r;
  }
  // Enough for the largest picture the program takes (16-bit RGB), and no more.
  const uint64_t limit = static_cast<uint64_t>(Bitmap::MaxPixels) * 6;
  // With an unknown line count nothing is reserved, and the buffer grows as the data arrives.
  const uint64_t expected = f.lines > 0 ? static_cast<uint64_t>(f.bytesPerLine) * static_cast<uint64_t>(f.lines) : 0;
  std::vector<uint8_t> data;
  try {
    if (expected != 0 && expected <= limit) data.reserve(static_cast<size_t>(expected));
    std::vector<uint8_t> chunk(64 * 1024);
    int32_t lastLine = -1;
    for (;;) {
      // The flag is checked once per chunk, so a cancel takes effect between reads.
      if (cancel && cancel->load() == 1) {
        r.status = ScanStatus::Cancelled;
        return r;
      }
      SANE_Int got = 0;
      const SANE_Status st = api_->read(h, chunk.data(), static_cast<SANE_Int>(chunk.size()), &got);
      if (st == SANE_STATUS_EOF) break;
      if (st != SANE_STATUS_GOOD) {
        r.status = st == SANE_STATUS_CANCELLED ? ScanStatus::Cancelled : ScanStatus::NoImage;
        r.detail = "the transfer failed";
        return r;
      }
      if (got < 0 || got > static_cast<SANE_Int>(chunk.size())) {
        r.status = ScanStatus::NoImage;
        r.detail = "bad read length";
        return r;
      }
      // Keeps the buffer within the limit even when the device sends more data than its parameters
      // announced.
      if (data.size() + static_cast<size_t>(got) > limit) {
        r.status = ScanStatus::Failed;
        r.detail = "too much data";
        return r;
      }
      data.insert(data.end(), chunk.begin(), chunk.begin() + got);
      // Whole lines received so far: 65536 bytes at 300 bytes per line give 218, and the report is
      // capped at lines - 1.
      const int32_t line = static_cast<int32_t>(data.size() / static_cast<size_t>(f.bytesPerLine));
      if (f.lines > 0 && line != lastLine) {
        sink.ReportProgress(f.lines, std::min(line, f.lines - 1));
        lastLine = line;
      }
      sink.Pump();
    }
    sink.ReportProgress(0, 0);
    // Only whole lines count: a hand scanner tells its length at the end, a short transfer is cut.
    const int32_t complete = static_cast<int32_t>(std::min<uint64_t>(data.size() / static_cast<size_t>(f.bytesPerLine), INT32_MAX));
    // For example, 10500 bytes at 1000 bytes per line give 10 complete lines; the 500-byte tail is
    // dropped, and an announced count of 20 lines shrinks to 10.
    f.lines = f.lines > 0 ? std::min(f.lines, complete) : complete;
    if (f.lines <= 0) {
      r.status = ScanStatus::NoImage;
      r.detail = "no lines";
      return r;
    }
    // A runtime_error for an unreadable layout reaches the handler below and becomes Failed with
    // its message.
    r.picture = ScanFrameToBitmap(f, data.data(), data.size());
    r.status = ScanStatus::Ok;
  } catch (const std::bad_alloc&) {
    r.status = ScanStatus::Failed;
    r.detail = "out of memory";
  } catch (const std::exception& e) {
    r.status = ScanStatus::Failed;
    r.detail = e.what();
  }
  return r;
}

ScanResult SaneScanner::Acquire(const ScanChooser& choose, ProgressSink& sink) {
  ScanResult r;
  if (!Load()) {
    r.status = ScanStatus::NoLibrary;
    return r;
  }
  // Devices calls Load again, which returns at once.
  const std::vector<ScanDevice> devices = Devices();
  if (devices.empty()) {
    r.status = ScanStatus::NoDevice;
    return r;
  }
  const std::string device = ChooseDevice(devices, choose);
  if (device.empty()) {
    r.status = ScanStatus::Cancelled;
    return r;
  }
  // Acquire passes no cancel flag, so the flag check in Scan never stops the transfer here.
  return Scan(device, sink);
}

SaneScanner& ProgramScanner() {
  // The scanner is never deleted, so its destructor does not run at program exit.
  static SaneScanner* scanner = new SaneScanner();  // lives to the end of the run
  return *scanner;
}

}  // namespace kavrin
