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
//   once. The order of the runs is unspecified.
// - match is asked only about pixels inside the area and never again about a pixel that already
//   belongs to the region; it must not depend on what run did (test against a fixed reference,
//   not against pixels the fill has changed).
// - The pending seeds are kept in a growable queue, so a region of any shape and size is found
//   whole; memory is one visited byte per pixel of the area plus the queue.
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

  int32_t width_;
  int32_t height_;
  std::vector<uint8_t> visited_;
  std::vector<Seed> queue_;
};

template <typename Match, typename Run>
void FloodRegion::Fill(int32_t x, int32_t y, Match&& match, Run&& run) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  queue_.clear();
  queue_.push_back({x, y});
  while (!queue_.empty()) {
    const Seed s = queue_.back();
    queue_.pop_back();
    uint8_t* row = visited_.data() + Index(0, s.y);
    if (row[s.x] != 0 || !match(s.x, s.y)) continue;
    int32_t x0 = s.x, x1 = s.x;
    while (x0 > 0 && row[x0 - 1] == 0 && match(x0 - 1, s.y)) --x0;
    while (x1 < width_ - 1 && row[x1 + 1] == 0 && match(x1 + 1, s.y)) ++x1;
    for (int32_t i = x0; i <= x1; ++i) row[i] = 1;
    run(s.y, x0, x1);
    // One seed per stretch of growable pixels above and below the run.
    for (const int32_t ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= height_) continue;
      const uint8_t* nrow = visited_.data() + Index(0, ny);
      bool open = false;
      for (int32_t i = x0; i <= x1; ++i) {
        const bool grow = nrow[i] == 0 && match(i, ny);
        if (grow && !open) queue_.push_back({i, ny});
        open = grow;
      }
    }
  }
}

}  // namespace kavrin
