// Bilinear sampling: the one rule by which the program scales pictures smoothly.
//
//   uint8_t bgr[3];
//   BilinearSample(picture, 12.5, 7.25, bgr);          // one position
//   Bitmap small = ResampleBilinear(picture, 320, 240); // a whole picture, proportions as given
//
// BilinearSample(plane, sx, sy, out): for a position with 0 <= sx < W and 0 <= sy < H,
//   ix = trunc(sx), iy = trunc(sy), fx = sx - ix, fy = sy - iy;
//   p00 = (ix, iy);
//   p10 = (ix + 1, iy)      when ix < W - 1, else p00;
//   p01 = (ix, iy + 1)      when iy < H - 1, else p00;
//   p11 = (ix + 1, iy + 1)  when both exist, else p00 (never p10 or p01);
//   per channel: top = p00 (1 - fx) + p10 fx, bottom = p01 (1 - fx) + p11 fx,
//                v = (1 - fy) top + fy bottom, sample = trunc(v + 0.5)   (all in double).
//   A position outside the plane is first brought onto it (saturating index helper), so no
//   pixel outside is ever read.
//
// ResampleBilinear(src, dw, dh[, sink]): every target pixel (x, y) is the BilinearSample of the
//   source at sx = x × sW / dW, sy = y × sH / dH (double, product first). A target side below 1
//   or an empty source gives an empty picture. With a sink, ReportProgress(dh, y) and Pump()
//   follow each target row y.
//
// Fast rows of samples by the same rule, for engines that sample a whole grid of positions:
//   BilinearTap t = MakeBilinearTap(sx, W);   // once per target column (or row): index, fraction
//   BilinearRowSamples(rowA, rowB, tapY.next, tapY.frac, taps, n, out);
// rowA is the source row tapY.index, rowB the row below it (any row when tapY.next is false);
// out receives n pixels, each exactly BilinearSample(plane, sx_i, sy).
#pragma once

#include <cstdint>
#include <vector>

#include "base/bitmap.h"
#include "base/progress.h"

namespace kavrin {

void BilinearSample(const Bitmap& plane, double sx, double sy, uint8_t out[3]);

Bitmap ResampleBilinear(const Bitmap& src, int32_t dw, int32_t dh, ProgressSink* sink = nullptr);

// One axis of a sampling position: the pixel index, whether the next pixel exists, the fraction.
struct BilinearTap {
  int32_t index = 0;
  bool next = false;
  double frac = 0.0;
};
BilinearTap MakeBilinearTap(double s, int32_t size);

void BilinearRowSamples(const uint8_t* rowA, const uint8_t* rowB, bool below, double fy,
                        const BilinearTap* taps, int32_t n, uint8_t* out);

// The same rows of samples by axis, for engines that sample a grid row after row (the resize):
//   const BilinearColumns cols(taps.data(), n);           // once per run, shared by the threads
//   BilinearRowCache cache(plane, cols);                  // one per thread
//   cache.Samples(tapY, out);                             // = BilinearRowSamples of that row
// The cache keeps the horizontal blends of the source rows it has read, per channel
//   row r:       p(r, ix) (1 − fx) + p(r, ix + 1) fx    (p(r, ix) twice in the last column)
//   flat row r:  p(r, ix) (1 − fx) + p(r, ix) fx        (the lower pair when no row lies below)
// in double, exactly the top and bottom of the rule, so a row of samples is one vertical blend
// per channel, (1 − fy) top + fy bottom, rounded by the rule. The one pair that mixes two rows,
// the last column above another row (p01 (1 − fx) + p00 fx), is computed by the rule itself.
// The values are those of BilinearRowSamples to the last bit, whatever rows the cache held.
// The vector width of the row helpers here and of the resize's rows: the widest the processor
// has (four doubles with AVX2; the default) or the two of SSE2 that every x86-64 processor has.
// The values are the same; tests run both.
enum class RowLanes : uint8_t { Widest, Two };
void SetRowLanes(RowLanes lanes);
bool UseFourLanes();

struct BilinearColumns {
  BilinearColumns(const BilinearTap* taps, int32_t n);
  int32_t n = 0;
  std::vector<BilinearTap> taps;
  std::vector<int32_t> left, right;  // per target: byte offset of p00 and of p10 (p00 again in the last column)
  std::vector<double> keep, take;    // per target: 1 − fx and fx
  std::vector<int32_t> lastColumn;   // the targets whose tap has no right neighbour
};

class BilinearRowCache {
 public:
  // Keeps at least four rows of blends, of all the columns.
  explicit BilinearRowCache(const Bitmap& plane, const BilinearColumns& columns, int32_t rowsKept = 4);
  // From now on only the targets x0 .. x1 − 1 (a strip that the rows of a band go through while
  // its blends stay in the processor's cache); forgets the kept rows.
  void SetColumns(int32_t x0, int32_t x1);
  // The samples of the targets x0 .. x1 − 1: out[3 (x − x0) + c].
  void Samples(const BilinearTap& ty, uint8_t* out);

  // The blends a row of samples at `ty` reads (3 (x1 − x0) values each, from target x0 on): the
  // samples are trunc((1 − fy) top + fy bottom + 0.5) but in the last column when ty.next. The
  // pointers stay valid through the next call.
  struct Blended {
    const double* top;
    const double* bottom;
  };
  Blended Rows(const BilinearTap& ty);

 private:
  struct Kept {
    int64_t key = -1;  // 2 × row + flat
    uint64_t used = 0;
    std::vector<double> blends;  // 3 (x1 − x0) values and one more (written, never read)
  };
  const double* Blends(int32_t row, bool flat);

  const Bitmap* plane_;
  const BilinearColumns* columns_;
  std::vector<Kept> kept_;
  std::vector<double> source_;  // the source pixels being blended, as doubles, and one value more
  uint64_t clock_ = 0;
  int32_t x0_ = 0, x1_ = 0;
  int32_t first_ = 0, last_ = 0;  // byte offsets of the first and the last source pixel they read
};

}  // namespace kavrin
