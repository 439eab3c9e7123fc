// Scanning: one picture from a scanner or camera through SANE, which is loaded at run time
// (libsane.so.1), so a machine without SANE simply has nothing to scan.
//
// The first scan of a run lets the user choose when more than one device is found; that choice is
// the default device for the rest of the run. One frame (grey or RGB, 1, 8 or 16 bits per sample)
// becomes a 24-bit picture; further frames or pages of the same scan are discarded.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/progress.h"

namespace kavrin {

struct ScanDevice {
  std::string name;  // what the device is opened by ("test:0")
  std::string vendor;
  std::string model;
  std::string type;
};

// How one frame of scanned data is laid out (SANE's parameters).
enum ScanFrameFormat : int32_t { sfGray = 0, sfRgb = 1 };
struct ScanFrame {
  int32_t format = sfGray;
  int32_t depth = 8;           // bits per sample: 1, 8 or 16 (16-bit samples in host byte order)
  int32_t bytesPerLine = 0;
  int32_t pixelsPerLine = 0;
  int32_t lines = 0;
};

// The frame's rows as a 24-bit picture: grey becomes three equal bytes, 16-bit samples keep their
// high byte, a 1-bit grey sample of 1 is black and 0 white, a 1-bit colour sample of 1 is full
// intensity. `size` must hold bytesPerLine × lines bytes. Throws std::runtime_error for a layout
// that cannot be read (another format or depth, a line shorter than its pixels, too little data).
Bitmap ScanFrameToBitmap(const ScanFrame& frame, const uint8_t* data, size_t size);

enum class ScanStatus {
  Ok,
  NoLibrary,   // SANE is not installed: nothing to scan
  NoDevice,    // SANE found no device
  Cancelled,   // the choice of device or the scan was cancelled
  NoImage,     // the device could not be opened or started, or the transfer failed
  Failed,      // the scanned data cannot become a picture (the user is warned)
};

struct ScanResult {
  ScanStatus status = ScanStatus::NoImage;
  Bitmap picture;
  std::string detail;  // what went wrong, for the log and the tests
};

// Asked on the first scan of a run when more than one device is found: the index of the chosen
// device, or −1 to cancel.
using ScanChooser = std::function<int(const std::vector<ScanDevice>&)>;

class SaneScanner {
 public:
  explicit SaneScanner(std::string library = "libsane.so.1");
  ~SaneScanner();
  SaneScanner(const SaneScanner&) = delete;
  SaneScanner& operator=(const SaneScanner&) = delete;

  // Loads the library and its entry points (once; a failed load is tried again next time). The
  // library stays loaded for the run.
  bool Load();
  // Every device SANE finds now.
  std::vector<ScanDevice> Devices();
  // The device to scan from: on the first call of the run with more than one device, `choose`
  // decides (−1: "" = cancelled) and the choice becomes the default; later calls, and a single
  // device, take the default (or the first device when the default is gone). "" without devices.
  std::string ChooseDevice(const std::vector<ScanDevice>& devices, const ScanChooser& choose);
  // Scans one frame from `device` with its own settings, reporting lines read to `sink`; `cancel`
  // (when given) stops the transfer when it becomes 1.
  ScanResult Scan(const std::string& device, ProgressSink& sink, const std::atomic<uint8_t>* cancel = nullptr);
  // Load, Devices, ChooseDevice and Scan in one.
  ScanResult Acquire(const ScanChooser& choose, ProgressSink& sink);

  bool SourcesListed() const { return sourcesListed_; }
  // As at the start of a run: the next scan asks again when there is more than one device.
  void ForgetChoice() {
    sourcesListed_ = false;
    defaultDevice_.clear();
  }
  const std::string& DefaultDevice() const { return defaultDevice_; }

 private:
  struct Api;
  std::string libraryName_;
  void* library_ = nullptr;
  Api* api_ = nullptr;
  bool sourcesListed_ = false;
  std::string defaultDevice_;
};

// The program's scanner (one per run).
SaneScanner& ProgramScanner();

}  // namespace kavrin
