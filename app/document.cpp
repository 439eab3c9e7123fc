/*
 * Holds the document-level rules that need no window: mask detection, the choice of mask state,
 * New and Close over DocumentState, and the side bar's readout.
 */
#include "app/document.h"

#include <new>
#include <stdexcept>

namespace kavrin {

bool HasMask(const Bitmap& mask) {
  const size_t n = mask.ByteSize();
  const uint8_t* p = mask.Bits();
  // Steps 3 bytes at a time, reading the first (blue) byte of each pixel. An empty mask has no
  // pixels and counts as no mask.
  for (size_t i = 0; i < n; i += 3)
    if (p[i] != 255) return true;
  return false;
}

TMaskState MaskStateFor(bool hasMask, TDisplayChoice choice) {
  if (!hasMask) return mdNoMask;
  switch (choice) {
    case dcImage: return mdImageOnly;
    case dcOver: return mdOverlay;
    case dcMask: return mdMaskOnly;
    default: return mdOutline;
  }
}

int64_t NewSizeEstimate(int32_t width, int32_t height) {
  // 640 × 480 gives 921600 / 1024 = 900.
  return static_cast<int64_t>(width) * static_cast<int64_t>(height) * 3 / 1024;
}

bool NewDocument(DocumentState& doc, int32_t width, int32_t height, TColorSlot color) {
  if (width < 1 || height < 1) return false;
  // The pictures are built in locals and moved in only after all three succeed. SetSize throws
  // length_error past its pixel limit, and its vector throws bad_alloc when memory runs out.
  Bitmap image, mask, backup;
  try {
    image.SetSize(width, height, static_cast<uint8_t>(color.B), static_cast<uint8_t>(color.G),
                  static_cast<uint8_t>(color.R));
    mask.SetSize(width, height, 255, 255, 255);
    backup.SetSize(width, height);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  doc.DocImage = std::move(image);
  doc.DocMask = std::move(mask);
  doc.BackupImage = std::move(backup);
  return true;
}

void CloseDocument(DocumentState& doc, EffectState& effect) {
  for (Bitmap* b : {&doc.DocImage, &doc.BackupImage, &doc.LiftBaseImage, &doc.LiftRestImage, &doc.FloatSrcImage,
                    &doc.FloatImage, &doc.ClipImage, &doc.DocMask, &doc.BackupMask, &doc.LiftBaseMask,
                    &doc.LiftRestMask, &doc.FloatSrcMask, &doc.FloatMask, &doc.ClipMask, &doc.CloneImage,
                    &doc.CloneMask, &doc.PatternImage, &effect.EffectImage, &effect.EffectSource,
                    &effect.EffectMask, &doc.MixBaseImage, &doc.MixTopImage})
    b->Clear();
}

bool ApplySideInfo(SideInfo& info, uint8_t viewSide, uint8_t mode, const SideValues& values) {
  if (viewSide != 1) return false;
  // Any other mode keeps the captions already shown.
  if (mode == 0 || mode == 1)
    info.Captions = {"X :", "Y :", "W :", "H :"};
  else if (mode == 2)
    info.Captions = {"x1 :", "y1 :", "x2 :", "y2 :"};
  for (size_t i = 0; i < 8; ++i) {
    // When blank, only the eighth value, m, keeps a placeholder.
    if (values[i] == "-")
      info.Values[i] = i == 7 ? " - " : "";
    else
      info.Values[i] = values[i];
  }
  return true;
}

}  // namespace kavrin
