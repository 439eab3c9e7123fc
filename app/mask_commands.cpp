/*
 * Whole-document mask operations that work on the raw bytes of the mask and image Bitmaps. The
 * bounds search reads only the blue byte of each pixel. Trimming crops both pictures to the same
 * clamped rectangle. Swapping exchanges the working pictures with their backups. A loaded mask
 * file is padded or cut to the document's size.
 */
#include "app/mask_commands.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kavrin {

void FillMask(Bitmap& mask, uint8_t level) {
  // The size check keeps memset from being handed the pointer of a picture that has no bytes.
  if (mask.ByteSize() != 0) std::memset(mask.Bits(), level, mask.ByteSize());
}

void InvertMask(Bitmap& mask) {
  uint8_t* p = mask.Bits();
  const size_t n = mask.ByteSize();
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(255 - p[i]);
}

MaskBounds FindMaskBounds(const Bitmap& mask, int32_t width, int32_t height) {
  const int32_t w = std::min(width, mask.Width());
  const int32_t h = std::min(height, mask.Height());
  MaskBounds b;
  // Left and top start at the far edges so that the first selected pixel found replaces them; when
  // nothing is found they stay there and found stays false.
  b.left = width;
  b.top = height;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = mask.ScanLine(y);
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < w; ++x) {
      // Only the blue byte of each three-byte pixel is tested.
      if (row[static_cast<size_t>(x) * 3] != 255) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    b.found = true;
    b.left = std::min(b.left, first);
    b.right = std::max(b.right, last);
    b.top = std::min(b.top, y);
    b.bottom = std::max(b.bottom, y);
  }
  return b;
}

namespace {

Bitmap CropRect(const Bitmap& src, int32_t left, int32_t top, int32_t w, int32_t h) {
  Bitmap out(w, h);
  for (int32_t y = 0; y < h; ++y)
    std::memcpy(out.ScanLine(y), src.ScanLine(top + y) + static_cast<size_t>(left) * 3, out.Stride());
  return out;
}

}  // namespace

bool TrimToMask(DocumentState& doc, const MaskBounds& bounds) {
  if (!bounds.found) return false;
  // The rectangle must lie in both pictures (they have the document's size).
  const int32_t maxX = std::min(doc.DocImage.Width(), doc.DocMask.Width()) - 1;
  const int32_t maxY = std::min(doc.DocImage.Height(), doc.DocMask.Height()) - 1;
  // Clamping fits the bounds to the smaller of the two pictures. For example, bounds from −3 to
  // 120 on a 100-pixel-wide document become 0 to 99, so w = 100.
  const int32_t left = std::max(bounds.left, 0);
  const int32_t top = std::max(bounds.top, 0);
  const int32_t right = std::min(bounds.right, maxX);
  const int32_t bottom = std::min(bounds.bottom, maxY);
  if (right < left || bottom < top) return false;
  const int32_t w = right - left + 1;
  const int32_t h = bottom - top + 1;
  // Both crops are made before either member is assigned, so an allocation that throws leaves the
  // document as it was.
  Bitmap image = CropRect(doc.DocImage, left, top, w, h);
  Bitmap mask = CropRect(doc.DocMask, left, top, w, h);
  doc.DocImage = std::move(image);
  doc.DocMask = std::move(mask);
  return true;
}

void SwapMaskAndImage(DocumentState& doc) {
  std::swap(doc.DocImage, doc.DocMask);
  std::swap(doc.BackupImage, doc.BackupMask);
}

Bitmap FitMaskToDocument(const Bitmap& file, int32_t width, int32_t height) {
  if (file.Width() == width && file.Height() == height) return file;
  Bitmap out;
  out.SetSize(width, height, 255, 255, 255);
  const int32_t w = std::min(width, file.Width());
  const int32_t h = std::min(height, file.Height());
  // For a 100 × 50 file and an 80 × 60 document, 80 pixels of each of the 50 file rows are copied,
  // and rows 50 to 59 stay 255.
  for (int32_t y = 0; y < h; ++y) std::memcpy(out.ScanLine(y), file.ScanLine(y), static_cast<size_t>(w) * 3);
  return out;
}

}  // namespace kavrin
