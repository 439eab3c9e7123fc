/*
 * Moves pictures between the document, the internal copy buffers and the floating piece, all held
 * in MainState. CopyToClip fills ClipImage and ClipMask, and ChoosePastePiece later weighs them
 * against the system clipboard's picture. SetUpFloatingPiece then spreads the chosen piece over
 * the Lift, FloatSrc and Float buffers. Cut edits local copies and moves each one in only when it
 * is finished.
 */
#include "app/clipboard_commands.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/document.h"
#include "app/mask_commands.h"
#include "base/numeric.h"
#include "geometry/floating.h"

namespace kavrin {

namespace {


// There is no bounds check, so the caller must keep the rectangle inside src. Each row copies w ×
// 3 bytes starting left × 3 bytes in; left 10 starts at byte 30.
Bitmap Crop(const Bitmap& src, int32_t left, int32_t top, int32_t w, int32_t h) {
  Bitmap out(w, h);
  for (int32_t r = 0; r < h; ++r)
    std::memcpy(out.ScanLine(r), src.ScanLine(top + r) + static_cast<size_t>(left) * 3, static_cast<size_t>(w) * 3);
  return out;
}

// Does nothing when the mask's size differs from the image. Only the first (blue) byte of each
// mask pixel is read, and progress is reported and events pumped once per row.
void WhitenRows(Bitmap& image, const Bitmap& mask, ProgressSink& sink) {
  if (mask.Width() != image.Width() || mask.Height() != image.Height()) return;
  for (int32_t y = 0; y < image.Height(); ++y) {
    uint8_t* row = image.ScanLine(y);
    const uint8_t* mrow = mask.ScanLine(y);
    for (int32_t x = 0; x < image.Width(); ++x) {
      const uint8_t mv = mrow[3 * x];
      for (int c = 0; c < 3; ++c) row[3 * x + c] = Whiten(row[3 * x + c], mv);
    }
    sink.ReportProgress(image.Height(), y);
    sink.Pump();
  }
}

}  // namespace

bool CopyToClip(MainState& m) {
  const Bitmap& img = m.DocImage;
  if (img.Empty()) return false;
  if (m.MaskState != mdNoMask) {
    const MaskBounds b = FindMaskBounds(m.DocMask, img.Width(), img.Height());
    if (!b.found) return false;
    // The mask bounds are clamped to the picture. Bounds −2..700 on a 640-wide picture give
    // columns 0..639, a width of 640.
    const int32_t left = std::max(b.left, 0), top = std::max(b.top, 0);
    const int32_t right = std::min(b.right, img.Width() - 1), bottom = std::min(b.bottom, img.Height() - 1);
    if (right < left || bottom < top) return false;
    // Both crops are made before either buffer is replaced, so a failing allocation leaves the
    // previous copy whole.
    Bitmap clip = Crop(img, left, top, right - left + 1, bottom - top + 1);
    Bitmap clipMask = Crop(m.DocMask, left, top, right - left + 1, bottom - top + 1);
    m.ClipImage = std::move(clip);
    m.ClipMask = std::move(clipMask);
  } else {
    Bitmap clipMask;
    clipMask.SetSize(img.Width(), img.Height(), 0, 0, 0);
    m.ClipImage = img;
    m.ClipMask = std::move(clipMask);
  }
  return true;
}

CutKind CutAfterCopy(MainState& m, ProgressSink& sink) {
  // This case is tested first, because the Selection case below also holds whenever a mask exists.
  if (m.MaskState != mdNoMask && IsMoveTool(m.ToolCode)) {
    Bitmap src = m.FloatSrcImage;
    WhitenRows(src, m.FloatSrcMask, sink);
    m.FloatSrcImage = std::move(src);
    m.FloatMoveFrom = {0, 0};
    m.FloatMoveTo = {0, 0};
    return CutKind::FloatingPiece;
  }
  if (m.MaskState != mdNoMask) {
    Bitmap img = m.DocImage;
    WhitenRows(img, m.DocMask, sink);
    m.DocImage = std::move(img);
    return CutKind::Selection;
  }
  Bitmap white;
  white.SetSize(m.DocImage.Width(), m.DocImage.Height(), 255, 255, 255);
  m.DocImage = std::move(white);
  return CutKind::Whole;
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  const size_t row = static_cast<size_t>(a.Width()) * 3;
  for (int32_t y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), row) != 0) return false;
  return true;
}

std::optional<FloatingPiece> ChoosePastePiece(const Bitmap& clipImage, const Bitmap& clipMask, const Bitmap* clipboard) {
  const bool internal = !clipImage.Empty() && clipMask.Width() == clipImage.Width() &&
                        clipMask.Height() == clipImage.Height();
  const bool outside = clipboard && !clipboard->Empty();
  if (internal && (!outside || SamePixels(*clipboard, clipImage))) return FloatingPiece{clipImage, clipMask};
  if (!outside) return std::nullopt;
  FloatingPiece p{*clipboard, Bitmap()};
  p.mask.SetSize(clipboard->Width(), clipboard->Height(), 0, 0, 0);
  return p;
}

TPoint ViewTopLeft(TPoint scroll, int32_t zoom) {
  // A zoom below 1 counts as 1, which avoids a divide by zero. Scroll (−300, −40) at zoom 200
  // divides by 2.0 to give (150, 20).
  const double z = (zoom < 1 ? 1 : zoom) * 0.01;
  return {ToInt(std::fabs(static_cast<double>(scroll.x)) / z), ToInt(std::fabs(static_cast<double>(scroll.y)) / z)};
}

void ClearMaskIfAny(MainState& m) {
  if (m.MaskState == mdNoMask) return;
  Bitmap cleared;
  cleared.SetSize(m.DocMask.Width(), m.DocMask.Height(), 255, 255, 255);
  m.DocMask = std::move(cleared);
}

void SetUpFloatingPiece(MainState& m, FloatingPiece piece) {
  const TPoint at = ViewTopLeft(m.ScrollOffset, m.Zoom);
  const int32_t w = piece.image.Width(), h = piece.image.Height();
  // The Lift copies come from DocImage and DocMask as they are now, before any piece field is
  // written.
  m.LiftBaseImage = m.DocImage;
  m.LiftRestImage = m.DocImage;
  m.LiftBaseMask = m.DocMask;
  m.LiftRestMask = m.DocMask;
  // The source copies must be taken before the moves, which may leave piece.image and piece.mask
  // empty.
  m.FloatSrcImage = piece.image;
  m.FloatImage = std::move(piece.image);
  m.FloatSrcMask = piece.mask;
  m.FloatMask = std::move(piece.mask);
  m.FloatOffset = m.FloatMoveFrom = m.FloatMoveTo = TPoint{-at.x, -at.y};
  // The bounds are inclusive: a 100 × 50 piece at (10, 20) spans (10, 20) to (109, 69). The
  // corners run top-left, bottom-left, top-right, bottom-right.
  m.FloatBounds = {at.x, at.y, at.x + w - 1, at.y + h - 1};
  m.FloatCorners = {TPoint{at.x, at.y}, TPoint{at.x, at.y + h - 1}, TPoint{at.x + w - 1, at.y},
                    TPoint{at.x + w - 1, at.y + h - 1}};
}

FloatingPiece PieceFromLoaded(Bitmap image, const Bitmap& mask) {
  FloatingPiece p{std::move(image), Bitmap()};
  // A loaded mask is kept only when its size matches the image and some pixel is not 255. A mask
  // that is mismatched or all 255 is replaced by one of all 0.
  if (mask.Width() == p.image.Width() && mask.Height() == p.image.Height() && HasMask(mask)) {
    p.mask = mask;
  } else {
    p.mask.SetSize(p.image.Width(), p.image.Height(), 0, 0, 0);
  }
  return p;
}

}  // namespace kavrin
