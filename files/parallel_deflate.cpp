/*
 * Cuts the source into stretches and deflates each one on its own thread, with the 32 KiB before
 * it as the dictionary. It then joins the parts behind a zlib header and closes them with the
 * Adler-32 combined from each part's own checksum and uncompressed length.
 */
#include "files/parallel_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "base/parallel_rows.h"
#include "base/steady_rows.h"

namespace kavrin {

namespace {

constexpr size_t kWindow = size_t{1} << 15;  // deflate's window: the dictionary of a stretch

// A half-open range [first, end) of piece indices, and the total bytes of those pieces.
struct Stretch {
  size_t first = 0, end = 0;  // pieces
  size_t bytes = 0;
};

// Stretches of whole pieces, each at least kStretchBytes (the last may be shorter).
std::vector<Stretch> CutIntoStretches(const DeflateSource& source) {
  std::vector<Stretch> out;
  Stretch s;
  const size_t n = source.Pieces();
  for (size_t i = 0; i < n; ++i) {
    s.bytes += source.PieceBytes(i);
    s.end = i + 1;
    if (s.bytes >= kStretchBytes) {
      out.push_back(s);
      s = Stretch{i + 1, i + 1, 0};
    }
  }
  // Leftover pieces form the last, shorter stretch. A source with no pieces still yields one empty
  // stretch, so the stream still gets its final block.
  if (s.end > s.first || out.empty()) out.push_back(s);
  return out;
}

class Deflater {
 public:
  Deflater(int32_t level, int32_t strategy) {
    // Window bits of −15 make zlib write raw deflate with a 32 KiB window and no header or trailer
    // of its own; DeflateInStretches writes both.
    if (deflateInit2(&z_, level, Z_DEFLATED, -15, 8, strategy) != Z_OK) throw std::runtime_error("zlib: cannot start");
  }
  ~Deflater() { deflateEnd(&z_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  z_stream& Stream() { return z_; }

 private:
  z_stream z_{};
};

struct Compressed {
  std::vector<uint8_t> bytes;
  uLong adler = 1;
  size_t length = 0;  // uncompressed
};

Compressed CompressStretch(const DeflateSource& source, const Stretch& s, bool last, int32_t level, int32_t strategy) {
  Compressed c;
  // The buffer holds at least one byte, so its pointer stays valid for adler32_z and deflate when
  // the stretch is empty.
  const auto in = std::make_unique_for_overwrite<uint8_t[]>(s.bytes > 0 ? s.bytes : 1);  // all written below
  if (s.bytes > 0) source.Produce(s.first, s.end, in.get());
  c.length = s.bytes;
  c.adler = adler32_z(1, in.get(), s.bytes);

  Deflater d(level, strategy);
  z_stream& z = d.Stream();
  // The dictionary: the last 32 KiB before the stretch, from as many pieces as it takes.
  if (s.first > 0) {
    size_t from = s.first, bytes = 0;
    while (from > 0 && bytes < kWindow) bytes += source.PieceBytes(--from);
    std::vector<uint8_t> before(bytes);
    source.Produce(from, s.first, before.data());
    const size_t keep = std::min(bytes, kWindow);
    if (deflateSetDictionary(&z, before.data() + (bytes - keep), static_cast<uInt>(keep)) != Z_OK)
      throw std::runtime_error("zlib: cannot set the dictionary");
  }
  // The margin covers the flush marker or stream end beyond deflateBound. The loop still doubles
  // the buffer if space runs out.
  c.bytes.resize(deflateBound(&z, static_cast<uLong>(s.bytes)) + 64);
  z.next_in = in.get();
  z.avail_in = static_cast<uInt>(s.bytes);
  size_t written = 0;
  const int flush = last ? Z_FINISH : Z_FULL_FLUSH;
  for (;;) {
    z.next_out = c.bytes.data() + written;
    z.avail_out = static_cast<uInt>(c.bytes.size() - written);
    const int rc = deflate(&z, flush);
    written = c.bytes.size() - z.avail_out;
    if (rc == Z_STREAM_ERROR) throw std::runtime_error("zlib: compression failed");
    // A full flush is complete only when all input has been taken and deflate left some output
    // space unused. With Z_FINISH the loop waits for Z_STREAM_END instead.
    if (last ? rc == Z_STREAM_END : (z.avail_out > 0 && z.avail_in == 0)) break;
    if (z.avail_out == 0) c.bytes.resize(c.bytes.size() * 2);
  }
  c.bytes.resize(written);
  return c;
}

}  // namespace

std::vector<uint8_t> DeflateInStretches(const DeflateSource& source, int32_t level, int32_t strategy,
                                        ProgressSink* sink) {
  level = std::clamp(level, 0, 9);
  const std::vector<Stretch> stretches = CutIntoStretches(source);
  std::vector<Compressed> parts(stretches.size());
  SteadyRun run{sink ? *sink : NullProgressSink::Instance()};  // a save is never cancelled
  const int32_t count = static_cast<int32_t>(stretches.size());
  ParallelSteps(
      run, count, count, [](int32_t i) { return i; },
      [&](int32_t i) {
        const size_t k = static_cast<size_t>(i);
        parts[k] = CompressStretch(source, stretches[k], i == count - 1, level, strategy);
      },
      RowProgress::ReportOnly);

  // The zlib header: deflate with a 32 KiB window, the level's class as zlib writes it.
  const int levelFlags = strategy >= Z_HUFFMAN_ONLY || level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  uint32_t header = (0x78u << 8) | static_cast<uint32_t>(levelFlags << 6);
  // Makes the two-byte header a multiple of 31. For example, at level 6 the flags give 0x7880, and
  // 30848 % 31 = 3, so 28 is added and the header becomes 0x789C.
  header += 31 - header % 31;
  size_t total = 6;
  for (const Compressed& c : parts) total += c.bytes.size();
  std::vector<uint8_t> out;
  out.reserve(total);
  out.push_back(static_cast<uint8_t>(header >> 8));
  out.push_back(static_cast<uint8_t>(header));
  uLong adler = 1;
  for (Compressed& c : parts) {
    out.insert(out.end(), c.bytes.begin(), c.bytes.end());
    adler = adler32_combine(adler, c.adler, static_cast<z_off_t>(c.length));
    // Each part's compressed bytes are released once they are copied, so the parts and the whole
    // output are not all held at the same time.
    std::vector<uint8_t>().swap(c.bytes);
  }
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(adler >> shift));
  return out;
}

}  // namespace kavrin
