// Shared pieces of the streak and scatter filters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/run_frame.h"

namespace kavrin::streak {

inline void Copy3(uint8_t* dst, const uint8_t* src) {
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
}

// A 64-bit value into 0 .. n-1.
inline int32_t ClampIndex(int64_t v, int32_t n) {
  return v < 0 ? 0 : (v > n - 1 ? n - 1 : static_cast<int32_t>(v));
}

// A slot value plus one without overflow (a modulus "P + 1").
inline int32_t PlusOne(int32_t p) { return p < INT32_MAX ? p + 1 : p; }

// The four directions in which the line filters walk a picture.
enum class Travel { RightToLeft, BottomToTop, LeftToRight, TopToBottom };

// Where the pixels of a line lie in a picture of W × H (tightly packed, 3 bytes a pixel): line
// `l` (a row for the horizontal directions, a column for the vertical ones, counted from the top
// or the left) starts at byte Start(l) and position k of it, counted in the direction of travel,
// is at Start(l) + k × step. Only for a picture that is not empty.
struct LineScan {
  int32_t lines = 0;  // number of lines, also the progress total
  int32_t len = 0;    // positions in a line
  ptrdiff_t lineStep = 0, first = 0, step = 0;

  LineScan(Travel t, int32_t w, int32_t h) {
    const ptrdiff_t stride = static_cast<ptrdiff_t>(w) * 3;
    switch (t) {
      case Travel::RightToLeft:
        lines = h, len = w, lineStep = stride, first = static_cast<ptrdiff_t>(w - 1) * 3, step = -3;
        break;
      case Travel::LeftToRight:
        lines = h, len = w, lineStep = stride, first = 0, step = 3;
        break;
      case Travel::BottomToTop:
        lines = w, len = h, lineStep = 3, first = static_cast<ptrdiff_t>(h - 1) * stride, step = -stride;
        break;
      case Travel::TopToBottom:
        lines = w, len = h, lineStep = 3, first = 0, step = stride;
        break;
    }
  }
  ptrdiff_t Start(int32_t l) const { return first + static_cast<ptrdiff_t>(l) * lineStep; }
};

}  // namespace kavrin::streak
