// Fuzz target: the GIF reader.
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kavrin::fuzz::DecodeAndRoundTrip(kavrin::ImageFormat::Gif, data, size);
  return 0;
}
