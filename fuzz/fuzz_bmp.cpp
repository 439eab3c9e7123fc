// Fuzz target: the BMP reader.
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kavrin::fuzz::DecodeAndRoundTrip(kavrin::ImageFormat::Bmp, data, size);
  // The same bytes read as a packed DIB (the clipboard form, no file header).
  try {
    const kavrin::Bitmap b = kavrin::DecodePackedDib(data, size);
    kavrin::fuzz::Check(!b.Empty());
  } catch (const kavrin::ImageFileError&) {
  }
  return 0;
}
