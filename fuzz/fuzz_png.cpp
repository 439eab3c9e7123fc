// Fuzz target: the PNG reader.
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kavrin::fuzz::DecodeAndRoundTrip(kavrin::ImageFormat::Png, data, size);
  return 0;
}
