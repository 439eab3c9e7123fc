// A document of w × h driven through the canvas frame with the real mask and trim engines, a
// host that counts undo steps, and helpers to read masks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/main_state.h"
#include "base/progress.h"
#include "mask/mask_select.h"
#include "tools/canvas_controller.h"

namespace kavrin {

class CountingHost : public CanvasHost {
 public:
  explicit CountingHost(MainState& m) : m_(m) {}
  bool ProgressBusy() const override { return false; }
  void CommitAndRedraw() override {
    if (m_.UndoRequest == urPush && m_.MouseHeld == 0) {
      ++undoSteps;
      lastMask = m_.DocMask;
    }
  }
  void RefreshMaskState() override {}
  void XorQuad(TPoint, TPoint, TPoint, TPoint) override {}
  void XorLine(TPoint, TPoint) override {}
  void XorEllipse(TPoint, TPoint) override {}
  void ShowSideInfo(uint8_t, const std::array<std::string, 8>&) override {}
  void PopupImageMenu() override {}
  void MoveRulerChips(int32_t, int32_t) override {}
  void HideRulerChips() override {}
  TPoint PaintSize() const override { return {2000, 2000}; }
  void ShowError(const std::string& t) override { errors.push_back(t); }
  void StartRepeat() override {}
  void StopRepeat() override {}

  MainState& m_;
  int undoSteps = 0;
  Bitmap lastMask;
  std::vector<std::string> errors;
};

// Records every progress call.
class RecordingSink : public ProgressSink {
 public:
  void ReportProgress(int32_t total, int32_t current) override { calls.push_back({total, current}); }
  void Pump() override { ++pumps; }
  std::vector<std::pair<int32_t, int32_t>> calls;
  int pumps = 0;
};

// Pixels whose blue byte differs between two masks of one size.
inline int32_t Changed(const Bitmap& a, const Bitmap& b) {
  int32_t n = 0;
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x) n += a.Pixel(x, y)[0] != b.Pixel(x, y)[0];
  return n;
}

// The inclusive box of the pixels whose blue byte is not 255: left, top, right, bottom.
inline std::array<int32_t, 4> Box(const Bitmap& m) {
  std::array<int32_t, 4> b{m.Width(), m.Height(), -1, -1};
  for (int32_t y = 0; y < m.Height(); ++y)
    for (int32_t x = 0; x < m.Width(); ++x)
      if (m.Pixel(x, y)[0] != 255) {
        b[0] = std::min(b[0], x);
        b[1] = std::min(b[1], y);
        b[2] = std::max(b[2], x);
        b[3] = std::max(b[3], y);
      }
  return b;
}

// An unselected mask of the same size.
inline Bitmap Blank(const Bitmap& m) {
  Bitmap b(m.Width(), m.Height());
  b.Fill(255, 255, 255);
  return b;
}

inline uint8_t Level(const Bitmap& m, int32_t x, int32_t y) { return m.Pixel(x, y)[0]; }

class MaskDoc : public ::testing::Test {
 protected:
  MaskDoc() : host_(m_), c_(m_, host_, CanvasEngines()) {
    ResetAllToolSettings(m_);
    InstallMaskEngines();
    Open(100, 80);
  }
  void Open(int32_t w, int32_t h) {
    m_.DocImage.SetSize(w, h, 10, 20, 30);
    m_.DocMask.SetSize(w, h, 255, 255, 255);
    m_.ImageWidth = w;
    m_.ImageHeight = h;
    m_.Zoom = 100;
    m_.ScrollOffset = {0, 0};
  }
  // Events {'P' | 'M' | 'R', x, y}: press, move, release with the left button (screen points).
  void Gesture(int16_t code, const std::vector<std::array<int32_t, 3>>& events) {
    m_.ToolCode = code;
    for (const auto& e : events) {
      if (e[0] == 'P') c_.Press(1, e[1], e[2]);
      if (e[0] == 'M') c_.Move(e[1], e[2]);
      if (e[0] == 'R') c_.Release(1, e[1], e[2]);
    }
  }
  void Click(int16_t code, int32_t x, int32_t y) { Gesture(code, {{'P', x, y}, {'R', x, y}}); }

  MainState m_;
  CountingHost host_;
  CanvasController c_;
};

}  // namespace kavrin
