#include "filters/photo/photo_b_common.h"

#include <cmath>

#include "base/numeric.h"

namespace kavrin::photob {

ChannelTable PowerTable(int32_t p) {
  // The exact value is an integer only at i = 0, at i = 255 and for the exponent 1; those
  // entries are set exactly, the others are floor(255 · (i / 255)^γ) in double precision.
  ChannelTable t{};
  const double gamma = p / 100.0;
  for (int32_t i = 0; i < 256; ++i) {
    int32_t v;
    if (i == 0) v = 0;
    else if (i == 255 || p == 100) v = i;
    else v = ToInt(std::floor(255.0 * std::pow(i / 255.0, gamma)));
    t[static_cast<size_t>(i)] = static_cast<uint8_t>(Clamp255(v));
  }
  return t;
}

}  // namespace kavrin::photob
