// Building blocks of the line-style art filters that tests and other filters reach directly.
#pragma once

#include <array>
#include <cstdint>


namespace kavrin {

// Colour rule 1: the strongest channel (first of R, G, B on ties) becomes 255 and the weakest
// (first on ties, after that change) is lowered by the same amount, not below 0.
void PopUpColorRule1(int32_t& r, int32_t& g, int32_t& b);
// Colour rule 2: the strongest channel becomes 255, the two others move half-way to 255.
void PopUpColorRule2(int32_t& r, int32_t& g, int32_t& b);

// The banded solarisation curve S of an 8-bit value for `bands` bands (entry 257 × x of the
// 16-bit band table, divided by 256). False, and no curve, for band counts below 1 or above
// 65536, which leave no band.
bool PopUpBandCurve(int32_t bands, std::array<uint8_t, 256>& curve);

}  // namespace kavrin
