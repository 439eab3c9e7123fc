// The resize dialog's four number fields and their proportion lock, without any window.
//
// Each field is an edit with a spin control: the spin holds a position within its range (percent
// 1..9999, pixels 1..32000); setting the position rewrites the edit's text, and a change of the
// text runs the edit's change handler (TextChanged) — also when a handler set it, which is how the
// other fields follow. SyncBusy stops the cascade while one handler moves the others under the
// lock. All arithmetic is on integers (64-bit products), each division truncating.
//
//   ScaleLock s(640, 480);                         // opening: 100 %, 100 %, 640, 480, "900 KByte"
//   s.SetLocked(true);                             // computes nothing by itself
//   s.TextChanged(ScaleLock::PerWidth, "50");      // 50 %, 50 %, 320 × 240, "225 KByte"
//
// Change handlers ("value" = the text as a number, or the field's default when it is not one):
//   PerWidth   empty: nothing. Lock off: width % := value (default 100); pixel width := width % ×
//              imageW div 100. Lock on (SyncBusy 0): both % := value; pixel width := % × imageW
//              div 100; pixel height := % × imageH div 100.
//   PerHeight  the same with the roles of width and height exchanged (lock on: the same as
//              PerWidth).
//   IntWidth   empty: the position stays and the handler goes on. Pixel width := value (default
//              imageW). Lock on (SyncBusy 0): pixel height := pixel width × imageH div imageW;
//              width % := pixel width × 100 div imageW; height % := pixel height × 100 div imageH.
//              The estimate is refreshed at the end.
//   IntHeight  the same with the roles exchanged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kavrin {

class ScaleLock {
 public:
  enum Field : int { PerWidth = 0, PerHeight = 1, IntWidth = 2, IntHeight = 3 };

  // The dialog as it opens on an imageW × imageH document.
  ScaleLock(int32_t imageW, int32_t imageH);

  void SetLocked(bool on) { locked_ = on; }
  bool Locked() const { return locked_; }

  // The edit of `f` now shows `text`: its change handler.
  void TextChanged(Field f, const std::string& text);
  // Moves the spin of `f` (kept within its range) and rewrites the edit's text; a changed text
  // runs TextChanged.
  void SetPosition(Field f, int32_t v);

  int32_t Position(Field f) const { return pos_[f]; }
  const std::string& Text(Field f) const { return text_[f]; }
  // The memory estimate label, "n KByte".
  const std::string& Estimate() const { return estimate_; }

  static int32_t Min(Field) { return 1; }
  static int32_t Max(Field f) { return f == PerWidth || f == PerHeight ? 9999 : 32000; }

  int32_t SyncBusy = 0;

 private:
  void PercentChanged(Field f, const std::string& text);
  void PixelChanged(Field f, const std::string& text);
  int32_t Scaled(int32_t v, int32_t mul, int32_t div) const;
  void RefreshEstimate();

  int32_t imageW_;
  int32_t imageH_;
  bool locked_ = false;
  std::array<int32_t, 4> pos_{100, 100, 1, 1};
  std::array<std::string, 4> text_{"100", "100", "1", "1"};
  std::string estimate_ = "? KByte";
};

// The number fields of the expand and rotate dialogs: an empty text leaves the position as it
// was (nullopt); a text that is not a number gives 0; the result is brought into min..max.
std::optional<int32_t> FieldPosition(const std::string& text, int32_t min, int32_t max);

}  // namespace kavrin
