// Screen (paint-box) points and image (document) points, by Zoom and ScrollOffset.
//
// Screen to image, with z the zoom, S the scroll offset and k = z / 100, every division
// truncating toward zero:
//   z = 100: ix = X − S.x
//   z < 100: ix = (X − S.x) × 100 / z
//   z > 100: ix = X × 100 / z − ((S.x / k) × k) × 100 / z   (the offset cut to a multiple of k)
// Image to screen: z ≤ 100: sx = z × px / 100 + S.x; z > 100: sx = (S.x / k) × k + z × px / 100,
// plus k when px stands for the far (right or bottom) side of an inclusive range. y alike.
// A zoom below 1 counts as 1. Points outside the image stay as they are.
#pragma once

#include <cstdint>

#include "app/main_state.h"

namespace kavrin {

int32_t ScreenToImage(int32_t screen, int32_t zoom, int32_t scroll);
TPoint ScreenToImage(TPoint screen, int32_t zoom, TPoint scroll);
int32_t ImageToScreen(int32_t image, int32_t zoom, int32_t scroll, bool farSide = false);

}  // namespace kavrin
