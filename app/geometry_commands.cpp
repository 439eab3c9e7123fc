#include "app/geometry_commands.h"

#include <cstring>
#include <vector>

#include "app/numeric.h"

namespace kavrin {
namespace {

// Moves source row y of a W × H picture to its places in the result (row table `dst`).
void TurnRow(const uint8_t* s, int32_t y, int32_t w, int32_t h, TurnKind kind, uint8_t* const* dst) {
  switch (kind) {
    case TurnKind::Clockwise90: {
      const size_t col = static_cast<size_t>(h - 1 - y) * 3;
      for (int32_t x = 0; x < w; ++x, s += 3) std::memcpy(dst[x] + col, s, 3);
      break;
    }
    case TurnKind::Anticlockwise90: {
      const size_t col = static_cast<size_t>(y) * 3;
      for (int32_t x = 0; x < w; ++x, s += 3) std::memcpy(dst[w - 1 - x] + col, s, 3);
      break;
    }
    case TurnKind::Rotate180:
    case TurnKind::FlipDiagonal:
    case TurnKind::FlipHorizontal: {
      uint8_t* d = dst[kind == TurnKind::FlipHorizontal ? y : h - 1 - y] + static_cast<size_t>(w - 1) * 3;
      for (int32_t x = 0; x < w; ++x, s += 3, d -= 3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
      break;
    }
    case TurnKind::FlipVertical:
      std::memcpy(dst[h - 1 - y], s, static_cast<size_t>(w) * 3);
      break;
  }
}

Bitmap MakeResult(const Bitmap& src, TurnKind kind) {
  return TurnSwapsSize(kind) ? Bitmap(src.Height(), src.Width()) : Bitmap(src.Width(), src.Height());
}

}  // namespace

Bitmap TurnPicture(const Bitmap& src, TurnKind kind) {
  Bitmap out = MakeResult(src, kind);
  if (src.Empty()) return out;
  std::vector<uint8_t*> rows = RowTable(out);
  for (int32_t y = 0; y < src.Height(); ++y) TurnRow(src.ScanLine(y), y, src.Width(), src.Height(), kind, rows.data());
  return out;
}

TurnedDocument TurnDocument(const Bitmap& image, const Bitmap& mask, TurnKind kind, ProgressSink& sink) {
  if (image.Empty()) return {};
  Bitmap newImage = MakeResult(image, kind);
  const bool maskFollows = mask.Width() == image.Width() && mask.Height() == image.Height();
  // A mask of another size (never made by the program) is turned on its own.
  Bitmap newMask = maskFollows ? MakeResult(mask, kind) : TurnPicture(mask, kind);
  std::vector<uint8_t*> imageRows = RowTable(newImage);
  std::vector<uint8_t*> maskRows = RowTable(newMask);
  const int32_t w = image.Width(), h = image.Height();
  for (int32_t y = 0; y < h; ++y) {
    TurnRow(image.ScanLine(y), y, w, h, kind, imageRows.data());
    if (maskFollows) TurnRow(mask.ScanLine(y), y, w, h, kind, maskRows.data());
    sink.ReportProgress(h, y);
    sink.Pump();
  }
  return {std::move(newImage), std::move(newMask)};
}

bool PrintFitRect(int32_t pageW, int32_t pageH, int32_t imageW, int32_t imageH, PrintRect& out) {
  if (imageW <= 0 || imageH <= 0 || pageW <= 0 || pageH <= 0) return false;
  const double sx = static_cast<double>(pageW) / imageW;
  const double sy = static_cast<double>(pageH) / imageH;
  const double s = sy < sx ? sy : sx;
  out.left = 0;
  out.top = 0;
  out.right = ToInt(imageW * s);
  out.bottom = ToInt(imageH * s);
  return true;
}

}  // namespace kavrin
