// Document-level operations of the main window that need no window: the mask state, New and
// Close, the new-image size estimate and the side bar's readout.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/main_state.h"

namespace kavrin {

// True when any blue byte of the mask is not 255 (a mask of all 255 is no mask).
bool HasMask(const Bitmap& mask);

// The mask state RefreshMaskState sets: mdNoMask without a mask; with one, the checked display
// item decides (image only 1, overlay 3, mask only 4, line 2).
TMaskState MaskStateFor(bool hasMask, TDisplayChoice choice);

// Size estimate of the new-image dialog in KByte: width × height × 3 / 1024, remainder dropped.
int64_t NewSizeEstimate(int32_t width, int32_t height);

// File, New: replaces DocImage (every pixel `color`), DocMask (all 255) and BackupImage (same size)
// by pictures of width × height. The new pictures are allocated first: when they cannot be, the
// document is left exactly as it was and false is returned.
bool NewDocument(DocumentState& doc, int32_t width, int32_t height, TColorSlot color);

// File, Close: empties the document and every working picture (the internal copy buffer too).
// The undo store, paths, size and zoom are kept.
void CloseDocument(DocumentState& doc, EffectState& effect);

// The side bar's readout: captions of the first four values and the eight value texts
// (x, y, w, h, r, g, b, m).
struct SideInfo {
  std::array<std::string, 4> Captions{"X :", "Y :", "W :", "H :"};
  std::array<std::string, 8> Values{"", "", "", "", "", "", "", " - "};
};
using SideValues = std::array<std::string, 8>;
inline const SideValues SideValuesNone{"-", "-", "-", "-", "-", "-", "-", "-"};

// ShowSideInfo's rule. Nothing changes unless viewSide is 1 (returns false then). Mode 0 and 1
// set the captions "X :", "Y :", "W :", "H :", mode 2 "x1 :", "y1 :", "x2 :", "y2 :"; a value
// "-" blanks its label, except m, which then shows " - ".
bool ApplySideInfo(SideInfo& info, uint8_t viewSide, uint8_t mode, const SideValues& values);

}  // namespace kavrin
