// One zlib stream (RFC 1950) compressed on all cores, the way parallel gzip tools do it.
//
// The data is a sequence of pieces (a PNG's filtered rows) that a source can produce in any
// order. The pieces are cut into stretches of whole pieces, each at least kStretchBytes long
// except the last; the cut depends only on the pieces' sizes, never on the threads. Every
// stretch is compressed on its own as raw deflate at the chosen level, primed with the last
// 32 KiB of the data before it as its dictionary (so matches reach back across the cut as they
// would in one stream), and ended with a full flush (an empty stored block that ends on a byte
// boundary); the last stretch ends the stream instead. The compressed stretches are joined in
// order behind the zlib header, and the Adler-32 of the whole data, combined from the stretches'
// own, closes the stream. The bytes are therefore the same at any number of threads, and any
// inflater reads them as one ordinary stream.
//
// Progress: the calling thread reports (stretches, stretches done) on the sink as stretches end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/progress.h"

namespace kavrin {

// The bytes to compress, piece by piece.
class DeflateSource {
 public:
  virtual ~DeflateSource() = default;
  virtual size_t Pieces() const = 0;
  virtual size_t PieceBytes(size_t i) const = 0;
  // Writes pieces first .. end − 1 one after the other at out. Called from several threads at
  // once for different ranges.
  virtual void Produce(size_t first, size_t end, uint8_t* out) const = 0;
};

// Uncompressed bytes per stretch, at least (a piece is never cut).
inline constexpr size_t kStretchBytes = size_t{512} << 10;

// The zlib stream of all the source's pieces, compressed at level 0..9 (clamped) with the
// strategy given (Z_DEFAULT_STRATEGY, Z_FILTERED, ...) and a 32 KiB window. Throws
// std::bad_alloc when memory runs out and std::runtime_error when zlib fails.
std::vector<uint8_t> DeflateInStretches(const DeflateSource& source, int32_t level, int32_t strategy,
                                        ProgressSink* sink = nullptr);

}  // namespace kavrin
