// The one scan-line search of a 4-connected region, shared by every tool that selects or fills
// "the area under the click".
//
//   FloodRegion flood(width, height);
//   flood.Fill(x, y,
//              [&](int32_t px, int32_t py) { return Near(image.Pixel(px, py)); },   // may the region grow here?
//              [&](int32_t py, int32_t x0, int32_t x1) { ...pixels x0..x1 of row py... });
//
// Contract of Fill(x, y, match, run):
// - The region is the set of pixels p with match(p) true that are 4-connected (left, right, up,
//   down; never diagonally) to the seed (x, y) through such pixels. A seed outside the
//   width × height area, or one for which match is false, gives an empty region.
// - run(y, x0, x1) is called once for each horizontal run of the region (x0 <= x1, both
//   inclusive); every pixel of the region lies in exactly one run, so it is handed over exactly
//   once, and a caller that paints handles a run's pixels from x0 to x1.
// - The order is that of the painting tools' scan-line search, first in, first out: the seed is
//   taken from the front of the queue; a seed already in the region gives nothing; otherwise the
//   run is the stretch of growable pixels through it, handed to run(), and then each of its
//   pixels from x0 to x1 adds to the back of the queue the pixel above and then the pixel below,
//   when that pixel is inside the area, not yet in the region and may grow. (Tools whose paint
//   draws random numbers, such as the dot-noise blend, depend on this order.) A seed whose left
//   neighbour was queued just before it by the same run is left out: it would give nothing.
// - match is asked only about pixels inside the area and never again about a pixel that already
//   belongs to the region; it must not depend on what run did (test against a fixed reference,
//   not against pixels the fill has changed).
// - The pending seeds are kept in a growable ring, so a region of any shape and size is found
//   whole and the order never changes with its size; memory is one visited byte per pixel of
//   the area plus the pending seeds.
// - Visited(x, y) tells afterwards whether a pixel belongs to a region filled so far; several
//   Fill calls on one FloodRegion share the visited map (a pixel is never handed over twice).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavrin {

class FloodRegion {
 public:
  FloodRegion(int32_t width, int32_t height);

  template <typename Match, typename Run>
  void Fill(int32_t x, int32_t y, Match&& match, Run&& run);

  bool Visited(int32_t x, int32_t y) const { return visited_[Index(x, y)] != 0; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

 private:
  struct Seed {
    int32_t x;
    int32_t y;
  };
  size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x); }

  // First in, first out; doubles its room when full.
  class SeedRing {
   public:
    void Clear() { head_ = count_ = 0; }
    bool Empty() const { return count_ == 0; }
    void Push(Seed s) {
      if (count_ == slots_.size()) Grow();
      slots_[(head_ + count_) & (slots_.size() - 1)] = s;
      ++count_;
    }
    Seed Pop() {
      const Seed s = slots_[head_];
      head_ = (head_ + 1) & (slots_.size() - 1);
      --count_;
      return s;
    }

   private:
    void Grow() {
      std::vector<Seed> next(slots_.empty() ? 1024 : slots_.size() * 2);
      for (size_t i = 0; i < count_; ++i) next[i] = slots_[(head_ + i) & (slots_.size() - 1)];
      slots_.swap(next);
      head_ = 0;
    }
    std::vector<Seed> slots_;  // a power of two in size
    size_t head_ = 0;
    size_t count_ = 0;
  };

  int32_t width_;
  int32_t height_;
  std::vector<uint8_t> visited_;
  SeedRing pending_;
};

template <typename Match, typename Run>
void FloodRegion::Fill(int32_t x, int32_t y, Match&& match, Run&& run) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pending_.Clear();
  pending_.Push({x, y});
  while (!pending_.Empty()) {
    const Seed s = pending_.Pop();
    uint8_t* row = visited_.data() + Index(0, s.y);
    if (row[s.x] != 0 || !match(s.x, s.y)) continue;
    int32_t x0 = s.x, x1 = s.x;
    while (x0 > 0 && row[x0 - 1] == 0 && match(x0 - 1, s.y)) --x0;
    while (x1 < width_ - 1 && row[x1 + 1] == 0 && match(x1 + 1, s.y)) ++x1;
    for (int32_t i = x0; i <= x1; ++i) row[i] = 1;
    run(s.y, x0, x1);
    uint8_t* above = s.y > 0 ? row - width_ : nullptr;
    uint8_t* below = s.y < height_ - 1 ? row + width_ : nullptr;
    // Only the first pixel of each growable stretch is queued: the seeds of its right
    // neighbours come out of the queue after it, by when its run has taken them in.
    bool openAbove = false, openBelow = false;
    for (int32_t i = x0; i <= x1; ++i) {
      if (above) {
        const bool grow = above[i] == 0 && match(i, s.y - 1);
        if (grow && !openAbove) pending_.Push({i, s.y - 1});
        openAbove = grow;
      }
      if (below) {
        const bool grow = below[i] == 0 && match(i, s.y + 1);
        if (grow && !openBelow) pending_.Push({i, s.y + 1});
        openBelow = grow;
      }
    }
  }
}

}  // namespace kavrin
