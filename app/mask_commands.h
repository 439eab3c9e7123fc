// The Mask menu's commands on the whole document: delete the mask, select the whole picture,
// invert, trim the document to the mask's bounds, swap mask and picture, and fitting a loaded mask
// file to the document. The mask's blue byte is the level (255 = not selected); these commands
// write all three bytes alike.
#pragma once

#include <cstdint>

#include "base/bitmap.h"
#include "app/main_state.h"

namespace kavrin {

// Delete (255 everywhere: no mask) and Whole image (0 everywhere: every pixel selected).
void FillMask(Bitmap& mask, uint8_t level);
// Every byte v becomes 255 − v; inverting twice restores the mask.
void InvertMask(Bitmap& mask);

// Inclusive rectangle of the pixels whose blue byte is not 255, searched over `width` × `height`
// (the stored document size; clamped to the mask). `found` is false when every pixel is 255.
struct MaskBounds {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool found = false;
};
MaskBounds FindMaskBounds(const Bitmap& mask, int32_t width, int32_t height);

// Trim to the mask: DocImage and DocMask become the bounds' rectangle of themselves (pixels inside
// that were not selected stay, the mask keeps its levels in the new coordinates). Both pictures are
// made before either is replaced. Returns false and changes nothing when there is no selected pixel
// or the bounds lie outside the picture.
bool TrimToMask(DocumentState& doc, const MaskBounds& bounds);

// Swap mask and image: DocImage ⇄ DocMask and BackupImage ⇄ BackupMask. Swapping twice restores
// all four.
void SwapMaskAndImage(DocumentState& doc);

// A mask read from a file, made to fit a document of width × height: a file of the document's size
// is taken as it is; otherwise its top-left part that overlaps the document is taken and the rest
// of the document is not selected (255).
Bitmap FitMaskToDocument(const Bitmap& file, int32_t width, int32_t height);

}  // namespace kavrin
