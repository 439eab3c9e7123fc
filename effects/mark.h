// Marks and stamps: a mark picture scaled with its key colour kept, placed at a corner or the
// centre of the image, and stamped in its own colours or as a shape filled with a colour or a
// pattern (ApplyPictureFill, effects/edge_create.h).
//
//   Bitmap stamp = ResampleMark(mark, w, h, /*key=*/true, &sink);
//   MarkOrigin at = MarkPosition(MarkBase::RightBottom, W, H, w, h);   // then add the offset
//   StampMark(image, mask, stamp, pattern, at, settings, sink);        // in place
//
// ResampleMark(src, w, h, key): without key, ResampleBilinear. With key, K = src(0, 0) and every
//   target pixel takes the positions and the four neighbours p00, p10, p01, p11 of
//   ResampleBilinear; p00 equal to K in all three channels gives K exactly; otherwise each channel
//   of p10, p01, p11 equal to that channel of K is replaced by p00's, and the bilinear weights mix
//   them. So the background stays exactly K at any scale and does not bleed into the mark's edges.
//   ReportProgress(h, row) after each row.
//
// MarkPosition(base, W, H, w, h): the stamp's top-left corner (L, T):
//   LeftTop (0, 0), LeftBottom (0, H − h), RightTop (W − w, 0), RightBottom (W − w, H − h),
//   Centre ((W − w) / 2, (H − h) / 2), truncating toward zero (negative for a stamp larger than
//   the image).  50 × 40 on 400 × 300: RightBottom (350, 260), Centre (175, 130).
//
// StampMark, for every stamp pixel (x, y) row by row: target (x + L, y + T) clamped onto the image
//   (a pixel beyond an edge is blended onto the edge pixel, over what earlier stamp pixels left);
//   with s.key a pixel equal to K = stamp(0, 0) leaves the target as it is; otherwise
//     kind Hold:    BlendPixel(mode, T = m × 100 / 255 with use_mask, else 0), P processed, the
//                   image pixel unprocessed, then the transparency step of ApplyPictureFill;
//     kind Colour / Pattern: ApplyPictureFill with P as the picture pixel; the pattern pixel is
//                   read at the stamp's own (x, y), modulo the pattern's size.
//   The mask (read when use_mask and it has the image's size) is read at the target. An empty
//   image or stamp changes nothing. ReportProgress(h, y) after each stamp row; the loop does not
//   stop on the cancel flag.
#pragma once

#include <cstdint>

#include "base/bitmap.h"
#include "base/progress.h"
#include "effects/edge_create.h"

namespace kavrin {

Bitmap ResampleMark(const Bitmap& src, int32_t w, int32_t h, bool key, ProgressSink* sink);

enum class MarkBase { LeftTop, LeftBottom, RightTop, RightBottom, Centre };

struct MarkOrigin {
  int32_t left = 0, top = 0;
};
MarkOrigin MarkPosition(MarkBase base, int32_t W, int32_t H, int32_t w, int32_t h);

enum class MarkFillKind { Hold, Colour, Pattern };

struct MarkSettings {
  bool key = true;                      // rdo_frame1: leave out the top-left colour
  MarkFillKind kind = MarkFillKind::Hold;
  PictureFill fill;                     // mode, transparency, colour, turn, mask (pattern set from kind)
};

void StampMark(Bitmap& image, const Bitmap& mask, const Bitmap& stamp, const Bitmap& pattern, MarkOrigin at,
               const MarkSettings& s, ProgressSink& sink);

}  // namespace kavrin
