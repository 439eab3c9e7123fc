#include "app/geometry_commands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/numeric.h"
#include "base/steady_rows.h"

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

// The 90° turns move a band of source rows at a time: each destination row then receives the band's
// pixels as one run, and the band's rows are read side by side.
constexpr int32_t kBand = 16;

void TurnBand90(const Bitmap& src, int32_t y0, int32_t y1, TurnKind kind, uint8_t* const* dst) {
  const int32_t w = src.Width(), h = src.Height();
  const uint8_t* rows[kBand];
  for (int32_t y = y0; y < y1; ++y) rows[y - y0] = src.ScanLine(y);
  const int32_t n = y1 - y0;
  for (int32_t x = 0; x < w; ++x) {
    const size_t sx = static_cast<size_t>(x) * 3;
    if (kind == TurnKind::Clockwise90) {
      // Source row y goes to column h - 1 - y: the band runs right to left.
      uint8_t* d = dst[x] + static_cast<size_t>(h - y0 - 1) * 3;
      for (int32_t i = 0; i < n; ++i, d -= 3) {
        const uint8_t* s = rows[i] + sx;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    } else {
      uint8_t* d = dst[w - 1 - x] + static_cast<size_t>(y0) * 3;
      for (int32_t i = 0; i < n; ++i, d += 3) {
        const uint8_t* s = rows[i] + sx;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    }
  }
}

// The result of a turn: every pixel is written by the turn.
Bitmap MakeResult(const Bitmap& src, TurnKind kind) {
  Bitmap out;
  if (TurnSwapsSize(kind))
    out.SetSizeForOverwrite(src.Height(), src.Width());
  else
    out.SetSizeForOverwrite(src.Width(), src.Height());
  return out;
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
  const bool maskFollows = mask.Width() == image.Width() && mask.Height() == image.Height();
  Bitmap newImage = MakeResult(image, kind);
  // A mask of another size (never made by the program) is turned on its own.
  Bitmap newMask = maskFollows ? MakeResult(mask, kind) : TurnPicture(mask, kind);
  std::vector<uint8_t*> imageRows = RowTable(newImage);
  std::vector<uint8_t*> maskRows = RowTable(newMask);
  const int32_t w = image.Width(), h = image.Height();
  // Bands of source rows write disjoint columns (the quarter turns) or rows of the result.
  if (TurnSwapsSize(kind)) {
    EveryBand(sink, h, kBand, [&](int32_t y0, int32_t y1) {
      TurnBand90(image, y0, y1, kind, imageRows.data());
      if (maskFollows) TurnBand90(mask, y0, y1, kind, maskRows.data());
    });
  } else {
    EveryRow(sink, h, [&](int32_t y) {
      TurnRow(image.ScanLine(y), y, w, h, kind, imageRows.data());
      if (maskFollows) TurnRow(mask.ScanLine(y), y, w, h, kind, maskRows.data());
    });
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
