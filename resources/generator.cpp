/*
 * Builds the program's bundled resource pictures from code, so the same build always gives the
 * same pixels. Seeded Rng values fill PeriodicNoise lattices, Fbm stacks those lattices into
 * octaves, and inside tests from the Shapes table or per-picture lambdas decide where shape edges
 * fall. Paint and PaintGrey call a per-pixel function over a new Bitmap. The builders for pen
 * tips, textures, frames, marks and deformation shapes each return their list in a fixed order.
 * BuildResourcePictures numbers each list within its folder, EncodeResourcePicture picks JPEG or
 * BMP from the name, and WriteResourcePictures writes every picture under a data folder.
 */
#include "resources/generator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "files/image_files.h"
#include "base/numeric.h"

namespace kavrin {
namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- Deterministic sources -------------------------------------------------------------------

// SplitMix64: a fixed seed gives the same sequence on every machine.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 <= value < 1.
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  // The only state, so two generators with the same seed yield identical sequences.
  uint64_t s_;
};

// Value noise on a g × g lattice that wraps around, sampled over a picture of `size` pixels per
// side: noise(x, y) is periodic with period `size` in both directions, so a picture tiles.
class PeriodicNoise {
 public:
  // Lattice values are drawn row by row from the seed, all in 0 .. 1.
  PeriodicNoise(int32_t grid, int32_t size, uint64_t seed) : g_(grid), size_(size), v_(static_cast<size_t>(grid) * grid) {
    Rng r(seed);
    for (double& x : v_) x = r.Unit();
  }
  double At(double x, double y) const {
    // Maps pixels to lattice units. With g 4 and size 256, x 96 gives fx 1.5, so ix is 1 and tx is
    // Smooth(0.5) = 0.5.
    const double fx = x * g_ / size_, fy = y * g_ / size_;
    const int32_t ix = static_cast<int32_t>(std::floor(fx)), iy = static_cast<int32_t>(std::floor(fy));
    const double tx = Smooth(fx - ix), ty = Smooth(fy - iy);
    const int32_t x0 = PosMod(ix, g_), x1 = PosMod(ix + 1, g_), y0 = PosMod(iy, g_), y1 = PosMod(iy + 1, g_);
    // Blends the four surrounding lattice values. Each blend stays between its inputs, so the
    // result stays in 0 .. 1.
    const double a = V(x0, y0) * (1 - tx) + V(x1, y0) * tx;
    const double b = V(x0, y1) * (1 - tx) + V(x1, y1) * tx;
    return a * (1 - ty) + b * ty;
  }

 private:
  // Equals 3t² − 2t³ and has zero slope at 0 and 1, so no crease shows along lattice lines. For
  // example, t 0.25 gives 0.15625.
  static double Smooth(double t) { return t * t * (3 - 2 * t); }
  // Row-major: row y starts at y × g.
  double V(int32_t x, int32_t y) const { return v_[static_cast<size_t>(y) * g_ + x]; }
  int32_t g_, size_;
  std::vector<double> v_;
};

// Sum of octaves of periodic noise (grid, 2 grid, 4 grid ...), each half as strong: 0 .. 1.
class Fbm {
 public:
  Fbm(int32_t grid, int32_t octaves, int32_t size, uint64_t seed) {
    // Octave o uses lattice grid << o and its own seed, so the layers differ. Fbm(4, 5, …) uses
    // grids 4, 8, 16, 32 and 64.
    for (int32_t o = 0; o < octaves; ++o) layers_.emplace_back(grid << o, size, seed * 7919 + static_cast<uint64_t>(o));
  }
  double At(double x, double y) const {
    double sum = 0, amp = 1, total = 0;
    for (const PeriodicNoise& n : layers_) {
      sum += n.At(x, y) * amp;
      total += amp;
      amp *= 0.5;
    }
    // Dividing by the summed weights keeps the result in 0 .. 1. Three octaves weigh 1, 0.5 and
    // 0.25, a total of 1.75.
    return sum / total;
  }

 private:
  std::vector<PeriodicNoise> layers_;
};

// Rounds half up, then limits to a byte: 254.6 gives 255, −3 gives 0 and 300 gives 255.
uint8_t ToByte(double v) { return static_cast<uint8_t>(ClampInt(ToInt(std::floor(v + 0.5)), 0, 255)); }

struct Rgb {
  double r, g, b;
};

Rgb Lerp(const Rgb& a, const Rgb& b, double t) {
  // Callers may pass mixes outside 0 .. 1 (bricks, star tint); the clamp holds the colour between
  // a and b.
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Writes blue, green and red into the pixel's first three bytes and leaves any further byte as it
// was.
void Put(Bitmap& p, int32_t x, int32_t y, const Rgb& c) {
  uint8_t* q = p.Pixel(x, y);
  q[0] = ToByte(c.b);
  q[1] = ToByte(c.g);
  q[2] = ToByte(c.r);
}

void PutGrey(Bitmap& p, int32_t x, int32_t y, double v) {
  uint8_t* q = p.Pixel(x, y);
  q[0] = q[1] = q[2] = ToByte(v);
}

// A picture whose every pixel is f(x, y).
Bitmap Paint(int32_t w, int32_t h, const std::function<Rgb(int32_t, int32_t)>& f) {
  // Calls f once per pixel, row by row.
  Bitmap p(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) Put(p, x, y, f(x, y));
  return p;
}

Bitmap PaintGrey(int32_t w, int32_t h, const std::function<double(int32_t, int32_t)>& f) {
  Bitmap p(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) PutGrey(p, x, y, f(x, y));
  return p;
}

// ---- Shapes ------------------------------------------------------------------------------------

// A shape is an inside test on coordinates u, v in -1 .. 1 across its box (v upward).
using Shape = std::function<bool(double u, double v)>;

// Share of the pixel (x, y) of a box of w × h pixels inside the shape (4 × 4 samples), with the
// box inset by `margin` pixels on each side.
double Coverage(const Shape& s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t margin) {
  // The shape spans the box minus the margin on both sides.
  const double iw = w - 2.0 * margin, ih = h - 2.0 * margin;
  int32_t in = 0;
  for (int32_t j = 0; j < 4; ++j)
    for (int32_t i = 0; i < 4; ++i) {
      // Samples at quarter-pixel centres: i 0 gives x + 0.125 and i 3 gives x + 0.875.
      const double px = x + (i + 0.5) / 4 - margin, py = y + (j + 0.5) / 4 - margin;
      // v is flipped so that it rises upward; pixel row 0 lies near v = 1.
      const double u = px / iw * 2 - 1, v = 1 - py / ih * 2;
      if (s(u, v)) ++in;
    }
  // Coverage steps by 1/16, from 0 to 1.
  return in / 16.0;
}

bool InPolygon(const std::vector<std::pair<double, double>>& pts, double u, double v) {
  bool in = false;
  // Even-odd rule on a ray running right from (u, v). j starts at the last vertex, so the closing
  // edge is tested too.
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const auto [xi, yi] = pts[i];
    const auto [xj, yj] = pts[j];
    // The first test keeps yi and yj apart, so the division never sees a zero denominator.
    if ((yi > v) != (yj > v) && u < (xj - xi) * (v - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

std::vector<std::pair<double, double>> StarPoints(int32_t points, double outer, double inner, double turn) {
  std::vector<std::pair<double, double>> pts;
  for (int32_t k = 0; k < points * 2; ++k) {
    // Starts at the top and steps π/points per vertex: 5 points give 10 vertices, 36° apart.
    const double a = kPi / 2 + turn + k * kPi / points;
    // Even k are tips and odd k are notches.
    const double r = (k % 2 == 0) ? outer : inner;
    pts.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return pts;
}

std::vector<std::pair<double, double>> RegularPolygon(int32_t n, double r, double turn) {
  std::vector<std::pair<double, double>> pts;
  for (int32_t k = 0; k < n; ++k) {
    // First vertex at the top; 6 sides give vertices 60° apart.
    const double a = kPi / 2 + turn + 2 * kPi * k / n;
    pts.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return pts;
}

bool InHeart(double u, double v) {
  // Scaled by 1.25 and raised by 0.15, so that the curve (x² + y² − 1)³ − x²y³ ≤ 0 sits inside the
  // −1 .. 1 box.
  const double x = u * 1.25, y = v * 1.25 + 0.15;
  const double a = x * x + y * y - 1;
  return a * a * a - x * x * y * y * y <= 0;
}

Shape Polygon(std::vector<std::pair<double, double>> pts) {
  // The points move into the closure, so each Shape carries its own list.
  return [pts = std::move(pts)](double u, double v) { return InPolygon(pts, u, v); };
}

// The table of shapes shared by the marks and the deformation shapes.
const std::vector<Shape>& Shapes() {
  // Built once, on the first call. Order matters: Marks takes entries 1 and 2, and Models draws
  // one picture per entry in this order.
  static const std::vector<Shape> shapes = {
      [](double u, double v) { return u * u + v * v <= 1; },                  // circle
      InHeart,                                                               // heart
      Polygon(StarPoints(5, 1.0, 0.42, 0)),                                  // star
      Polygon({{0, 1}, {1, -0.8}, {-1, -0.8}}),                              // triangle
      Polygon({{0, 1}, {0.75, 0}, {0, -1}, {-0.75, 0}}),                     // diamond
      Polygon(RegularPolygon(6, 1.0, 0)),                                    // hexagon
      Polygon({{1, 0}, {0.1, 0.9}, {0.1, 0.4}, {-1, 0.4}, {-1, -0.4}, {0.1, -0.4}, {0.1, -0.9}}),  // arrow
      [](double u, double v) {                                               // crescent
        // The unit disc minus a disc of radius √0.7 centred at (0.45, 0.15).
        return u * u + v * v <= 1 && (u - 0.45) * (u - 0.45) + (v - 0.15) * (v - 0.15) > 0.7;
      },
  };
  return shapes;
}

// ---- Pen tips ----------------------------------------------------------------------------------

// Ink strength 0 .. 1 of a tip at pixel (x, y); the picture is 255 − 254 × strength, so the
// background stays exactly 255 and ink never reaches the border (the shapes keep a margin).
using Tip = std::function<double(double dx, double dy)>;  // offsets from the centre in pixels

Bitmap PenTip(int32_t size, const Tip& tip) {
  // For size 64 the centre is 31.5, so offsets run symmetrically from −31.5 to 31.5.
  const double c = (size - 1) / 2.0;
  Bitmap p(size, size);
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      double s = 0;
      // The outer two pixels always get zero ink, and tip strengths are clamped to 0 .. 1.
      if (x >= 2 && y >= 2 && x < size - 2 && y < size - 2) s = std::clamp(tip(x - c, y - c), 0.0, 1.0);
      // Any ink gives at most 254 and full ink gives 1. For example, strength 0.001 gives 254.746,
      // held down to 254, so faint ink still differs from the 255 background.
      PutGrey(p, x, y, s > 0 ? std::min(254.0, 255 - 254 * s) : 255);
    }
  return p;
}

std::vector<Bitmap> PenTips() {
  std::vector<Bitmap> out;
  // Tip radius. With a centre of 31.5 and a 2-pixel border, a 26-pixel reach leaves a gap to the
  // cleared rim.
  const double r = 26;
  // Soft round.
  out.push_back(PenTip(64, [r](double dx, double dy) {
    const double d = (dx * dx + dy * dy) / (r * r);
    // Falls from 1 at the centre to 0 at radius r: d 0.5 gives 0.25.
    return d < 1 ? (1 - d) * (1 - d) : 0;
  }));
  // Hard round, anti-aliased rim.
  out.push_back(PenTip(64, [r](double dx, double dy) { return r + 0.5 - std::sqrt(dx * dx + dy * dy); }));
  // Star.
  {
    const Shape star = Polygon(StarPoints(5, 1.0, 0.45, 0));
    // The star is scaled by r, and dy is negated because shape v points upward.
    out.push_back(PenTip(64, [star, r](double dx, double dy) {
      int32_t in = 0;
      // A 3 × 3 supersample gives edge strength in ninths.
      for (int32_t j = 0; j < 3; ++j)
        for (int32_t i = 0; i < 3; ++i)
          if (star((dx + (i - 1) / 3.0) / r, -(dy + (j - 1) / 3.0) / r)) ++in;
      return in / 9.0;
    }));
  }
  // Splatter: small dots scattered in a disc.
  {
    struct Dot {
      double x, y, r;
    };
    std::vector<Dot> dots;
    // The fixed seed makes the same 36 dots each time; candidates outside √0.9 · r are redrawn.
    Rng g(3);
    while (dots.size() < 36) {
      const double x = (g.Unit() * 2 - 1) * r, y = (g.Unit() * 2 - 1) * r;
      if (x * x + y * y > r * r * 0.9) continue;
      // Dot radii lie between 1.2 and 4.2 pixels.
      dots.push_back({x, y, 1.2 + g.Unit() * 3});
    }
    out.push_back(PenTip(64, [dots](double dx, double dy) {
      double s = 0;
      // The maximum, not the sum, so overlapping dots do not darken each other.
      for (const Dot& d : dots) s = std::max(s, d.r + 0.5 - std::hypot(dx - d.x, dy - d.y));
      return s;
    }));
  }
  // Bristles: thin strokes side by side, each its own strength.
  out.push_back(PenTip(64, [r](double dx, double dy) {
    // Ellipse with horizontal semi-axis r and vertical semi-axis r√0.8.
    if (dx * dx / (r * r) + dy * dy / (r * r * 0.8) > 1) return 0.0;
    // Bands are 5 pixels wide. The +10 keeps k positive for every dx across the tip.
    const double k = dx / 5.0 + 10;
    const double ph = k - std::floor(k);
    const double strength = 0.55 + 0.45 * std::sin(std::floor(k) * 2.1);
    // Ink covers the first 60% of each band (3 pixels). Strength depends on the band index and
    // runs from 0.1 to 1.
    return ph < 0.6 ? strength : 0.0;
  }));
  // Chalk: a disc broken by grain.
  {
    // The noise period is 64, the tip size, and the +32 moves offsets into 0 .. 64.
    const PeriodicNoise grain(16, 64, 5);
    out.push_back(PenTip(64, [r, grain](double dx, double dy) {
      if (dx * dx + dy * dy > r * r) return 0.0;
      const double n = grain.At(dx + 32, dy + 32);
      // Noise up to 0.35 leaves a hole, and ink is full from 0.75 up.
      return n > 0.35 ? std::min(1.0, (n - 0.35) * 2.5) : 0.0;
    }));
  }
  // Leaf: an ellipse turned by 45°.
  out.push_back(PenTip(64, [r](double dx, double dy) {
    // Rotates by 45°. The long semi-axis r lies along a, the short one 0.4 r along b.
    const double a = (dx + dy) / std::sqrt(2.0), b = (dx - dy) / std::sqrt(2.0);
    const double e = a * a / (r * r) + b * b / (r * r * 0.16);
    // Ink is full once e ≤ 0.75, fading to 0 at the rim.
    return e < 1 ? std::min(1.0, (1 - e) * 4) : 0.0;
  }));
  // Hatching inside a square.
  out.push_back(PenTip(64, [](double dx, double dy) {
    // A square 48 pixels across.
    if (std::fabs(dx) > 24 || std::fabs(dy) > 24) return 0.0;
    // Diagonal stripes every 6 pixels. The +64 keeps k positive, since dx + dy ≥ −48 here.
    const double k = (dx + dy + 64) / 6.0;
    // The first 34% of each stripe is inked at strength 0.85.
    return k - std::floor(k) < 0.34 ? 0.85 : 0.0;
  }));
  return out;
}

// ---- Textures (256 × 256, every period divides 256) -------------------------------------------

constexpr int32_t kTex = 256;

Bitmap TexCanvas() {
  // Woven threads: alternate over/under every 8 pixels, each thread shaded across its width.
  const Fbm fibre(32, 3, kTex, 10);
  // Each Tex function draws a 256 × 256 picture whose noise and patterns repeat every 256 pixels,
  // so it tiles.
  return Paint(kTex, kTex, [&](int32_t x, int32_t y) {
    const int32_t cx = x / 8, cy = y / 8;
    // Cells alternate like a checkerboard: 32 cells across, an even count, so the parity tiles.
    const bool warp = ((cx + cy) % 2) == 0;
    // Warp cells are shaded across x, and the others across y.
    const double across = warp ? (x % 8 + 0.5) / 8 : (y % 8 + 0.5) / 8;
    const double shade = std::sin(across * kPi);
    // Brightest mid-thread, about 220 ± 15, and about 150 at thread edges.
    const double v = 150 + 70 * shade + 30 * (fibre.At(x, y) - 0.5);
    return Rgb{v, v * 0.97, v * 0.9};
  });
}

Bitmap TexClouds() {
  const Fbm f(4, 5, kTex, 11);
  return Paint(kTex, kTex, [&](int32_t x, int32_t y) {
    // Noise 0.25 .. 0.75 is stretched to the full sky-to-white range.
    const double t = std::clamp((f.At(x, y) - 0.25) * 2.0, 0.0, 1.0);
    return Lerp(Rgb{70, 120, 200}, Rgb{250, 250, 255}, t);
  });
}

Bitmap TexBricks() {
  // Bricks 64 × 32 with mortar, every second row shifted by half a brick.
  const Fbm f(16, 4, kTex, 12);
  // A seeded tone per brick keeps bricks distinct; index row × 4 + col covers the 8 rows of 4
  // bricks.
  Rng g(12);
  std::vector<double> tone(64);
  for (double& t : tone) t = g.Unit();
  return Paint(kTex, kTex, [&](int32_t x, int32_t y) {
    const int32_t row = y / 32;
    // Odd rows shift by half a brick, and the modulo wraps so bricks continue across the right
    // edge.
    const int32_t xs = (x + (row % 2) * 32) % kTex;
    const int32_t col = xs / 64;
    // Mortar is 3 pixels along the top of each row and the left of each brick.
    const bool mortar = (y % 32) < 3 || (xs % 64) < 3;
    const double n = f.At(x, y);
    if (mortar) {
      const double v = 190 + 40 * (n - 0.5);
      return Rgb{v, v, v * 0.95};
    }
    const double t = tone[static_cast<size_t>((row * 4 + col) % 64)];
    // The mix can fall outside 0 .. 1; Lerp clamps it.
    return Lerp(Rgb{150, 60, 40}, Rgb{190, 95, 60}, t * 0.7 + n * 0.6 - 0.15);
  });
}

Bitmap TexWood() {
  const Fbm f(4, 4, kTex, 13);
  return Paint(kTex, kTex, [&](int32_t x, int32_t y) {
    // Six rings per 256 rows, so the sine repeats at the bottom edge. The noise bends the rings.
    const double rings = 6.0 * y / kTex + 1.6 * f.At(x, y);
    // Squaring favours the dark wood tone.
    const double t = 0.5 + 0.5 * std::sin(2 * kPi * rings);
    return Lerp(Rgb{120, 70, 30}, Rgb{205, 150, 90}, t * t);
  });
}

Bitmap TexMarble() {
  const Fbm f(4, 5, kTex, 14);
  return Paint(kTex, kTex, [&](int32_t x, int32_t y) {
    // Along x + y, 256 pixels add 3 to the phase, and |sin(π·phase)| repeats every 1, so the
    // picture tiles.
    const double phase = 3.0 * (x + y) / kTex + 2.5 * f.At(x, y);
    // The 0.35 power lifts most values toward light, leaving narrow dark veins.
    const double vein = std::pow(std::fabs(std::sin(kPi * phase)), 0.35);
    return Lerp(Rgb{90, 90, 100}, Rgb{240, 238, 232}, vein);
  });
}

Bitmap TexDots() {
  // Halftone dots on a 16-pixel grid whose size follows slow noise.
  const Fbm f(4, 2, kTex, 15);
  return PaintGrey(kTex, kTex, [&](int32_t x, int32_t y) {
    // Centre of the 16-pixel cell holding the pixel; 16 divides 256.
    const double cx = (x / 16) * 16 + 8.0, cy = (y / 16) * 16 + 8.0;
    // Noise is read at the cell centre, so each dot is round, with a radius of 2 to 8 pixels.
    const double radius = 2 + 6 * f.At(cx, cy);
    const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
    // Black inside the dot and white outside, with a one-pixel soft edge.
    return 255 * std::clamp(d - radius + 0.5, 0.0, 1.0);
  });
}

Bitmap TexStripes() {
  return Paint(kTex, kTex, [](int32_t x, int32_t y) {
    // Diagonal stripes with a period of 32 pixels, 8 per side.
    const double t = 0.5 + 0.5 * std::sin(2 * kPi * (x + y) / 32.0);
    return Lerp(Rgb{40, 60, 110}, Rgb{230, 200, 120}, t);
  });
}

Bitmap TexPaper() {
  // Paper grain: fine noise with a few fibres, grey, shifted so that its mean is 128.
  const Fbm grain(64, 2, kTex, 16);
  const Fbm fibres(8, 3, kTex, 17);
  std::vector<double> v(static_cast<size_t>(kTex) * kTex);
  double sum = 0;
  for (int32_t y = 0; y < kTex; ++y)
    for (int32_t x = 0; x < kTex; ++x) {
      // The 8th power narrows the sine into thin peaks, which darken the grain by up to 14.
      const double fib = std::pow(std::fabs(std::sin(2 * kPi * (4.0 * x / kTex + 3 * fibres.At(x, y)))), 8.0);
      const double val = 128 + 60 * (grain.At(x, y) - 0.5) - 14 * fib;
      v[static_cast<size_t>(y) * kTex + x] = val;
      sum += val;
    }
  // Two passes: the mean of the stored values sets the shift, so a mean of 125 shifts every pixel
  // by 3.
  const double shift = 128 - sum / static_cast<double>(v.size());
  return PaintGrey(kTex, kTex, [&](int32_t x, int32_t y) { return v[static_cast<size_t>(y) * kTex + x] + shift; });
}

Bitmap TexCells() {
  // Cells: distance to the nearest of 24 points, measured around the torus.
  Rng g(18);
  std::vector<std::pair<double, double>> pts(24);
  // 24 seeded points spread over the tile.
  for (auto& p : pts) p = {g.Unit() * kTex, g.Unit() * kTex};
  return Paint(kTex, kTex, [&](int32_t x, int32_t y) {
    double d1 = 1e9, d2 = 1e9;
    for (const auto& [px, py] : pts) {
      double dx = std::fabs(x + 0.5 - px), dy = std::fabs(y + 0.5 - py);
      // Distance measured the short way around the tile: dx 200 becomes 56, so cells continue
      // across edges.
      dx = std::min(dx, kTex - dx);
      dy = std::min(dy, kTex - dy);
      const double d = std::sqrt(dx * dx + dy * dy);
      // Tracks the nearest distance and the second nearest.
      if (d < d1) {
        d2 = d1;
        d1 = d;
      } else if (d < d2) {
        d2 = d;
      }
    }
    // Where two cells meet, d2 − d1 is near 0 and gives dark lines; 12 pixels of difference is
    // fully light.
    const double edge = std::clamp((d2 - d1) / 12.0, 0.0, 1.0);
    return Lerp(Rgb{30, 70, 40}, Rgb{150, 210, 120}, edge);
  });
}

Bitmap TexSand() {
  const Fbm f(64, 2, kTex, 19);
  const Fbm dunes(2, 3, kTex, 20);
  return Paint(kTex, kTex, [&](int32_t x, int32_t y) {
    // Fine grain plus two sine dunes down the picture, bent by slow noise.
    const double t = 0.55 * f.At(x, y) + 0.45 * (0.5 + 0.5 * std::sin(2 * kPi * (2.0 * y / kTex + dunes.At(x, y))));
    return Lerp(Rgb{170, 130, 80}, Rgb{240, 215, 165}, t);
  });
}

// ---- Border frames (320 × 240) ------------------------------------------------------------------

constexpr int32_t kFrameW = 320, kFrameH = 240;

// Distance of (x, y) from the nearest side of the frame, in pixels.
double EdgeDistance(int32_t x, int32_t y) {
  // Corner pixel (0, 0) gives 0.5, and the centre pixel (160, 120) gives 119.5.
  return std::min(std::min(x + 0.5, kFrameW - 0.5 - x), std::min(y + 0.5, kFrameH - 0.5 - y));
}

std::vector<Bitmap> Frames() {
  // Each frame is grey, dark at the border and 255 in the open middle; the first is a black band
  // 12 pixels wide.
  std::vector<Bitmap> out;
  // Solid band.
  out.push_back(PaintGrey(kFrameW, kFrameH, [](int32_t x, int32_t y) { return EdgeDistance(x, y) < 12 ? 0 : 255; }));
  // Soft band.
  out.push_back(PaintGrey(kFrameW, kFrameH, [](int32_t x, int32_t y) {
    // Black within 4 pixels of the edge, rising to white at 44.
    return 255 * std::clamp((EdgeDistance(x, y) - 4) / 40.0, 0.0, 1.0);
  }));
  // Rounded corners.
  out.push_back(PaintGrey(kFrameW, kFrameH, [](int32_t x, int32_t y) {
    const double m = 14, rad = 40;
    const double px = x + 0.5, py = y + 0.5;
    // Distance past an inner rectangle. Together with the corner radius, this draws an inset of m
    // = 14 with corners of radius 40.
    const double qx = std::max(std::fabs(px - kFrameW / 2.0) - (kFrameW / 2.0 - m - rad), 0.0);
    const double qy = std::max(std::fabs(py - kFrameH / 2.0) - (kFrameH / 2.0 - m - rad), 0.0);
    // White inside the rounded rectangle and black outside, with a one-pixel soft edge.
    return 255 * std::clamp(rad - std::hypot(qx, qy) + 0.5, 0.0, 1.0);
  }));
  // Oval vignette.
  out.push_back(PaintGrey(kFrameW, kFrameH, [](int32_t x, int32_t y) {
    // Ellipse coordinates reaching 1 at 8 pixels inside the sides.
    const double u = (x + 0.5 - kFrameW / 2.0) / (kFrameW / 2.0 - 8), v = (y + 0.5 - kFrameH / 2.0) / (kFrameH / 2.0 - 8);
    const double d = std::sqrt(u * u + v * v);
    // White up to d 0.75, fading to black at d 1.
    return 255 * std::clamp((1.0 - d) / 0.25, 0.0, 1.0);
  }));
  // Torn edge: a band whose inner edge wanders.
  {
    const Fbm f(8, 4, 1024, 30);
    out.push_back(PaintGrey(kFrameW, kFrameH, [&](int32_t x, int32_t y) {
      // Sheared coordinates keep the wander from lining up with the sides. The band is 8 to 22
      // pixels deep.
      const double wander = 8 + 14 * f.At(x * 2.0 + y * 1.0, y * 2.0 - x * 1.0);
      return EdgeDistance(x, y) < wander ? 0 : 255;
    }));
  }
  // Double line.
  out.push_back(PaintGrey(kFrameW, kFrameH, [](int32_t x, int32_t y) {
    const double d = EdgeDistance(x, y);
    return (d < 6 || (d >= 12 && d < 15)) ? 0 : 255;
  }));
  // Film strip: dark bands above and below with light perforations, thin bands at the sides.
  out.push_back(PaintGrey(kFrameW, kFrameH, [](int32_t x, int32_t y) {
    // The bands are 28 pixels at the top and bottom and 8 at the sides.
    const bool band = y < 28 || y >= kFrameH - 28 || x < 8 || x >= kFrameW - 8;
    if (!band) return 255;
    const bool holeRow = (y >= 9 && y < 19) || (y >= kFrameH - 19 && y < kFrameH - 9);
    // Holes are 8 pixels wide every 20 pixels, and 10 pixels tall within the top and bottom bands.
    const bool holeCol = (x % 20) >= 6 && (x % 20) < 14 && x >= 8 && x < kFrameW - 8;
    return (holeRow && holeCol) ? 235 : 10;
  }));
  // Brushed edge: a soft band modulated by streaks.
  {
    const Fbm f(8, 3, 1024, 31);
    out.push_back(PaintGrey(kFrameW, kFrameH, [&](int32_t x, int32_t y) {
      const double streak = f.At(x * 3.0, y * 3.0);
      // Black for 6 to 26 pixels inward, then a 10-pixel ramp to white.
      return 255 * std::clamp((EdgeDistance(x, y) - 6 - 20 * streak) / 10.0, 0.0, 1.0);
    }));
  }
  return out;
}

// ---- Marks (96 × 96 on white) -----------------------------------------------------------------

Bitmap Mark(const Shape& s, const Rgb& ink, const Rgb& key, const std::function<Rgb(double u, double v)>& tint = nullptr) {
  // A 96-pixel picture with a 5-pixel margin, so the shape spans 86 pixels.
  constexpr int32_t n = 96, margin = 5;
  return Paint(n, n, [&](int32_t x, int32_t y) {
    const double c = Coverage(s, x, y, n, n, margin);
    // Uncovered pixels get the key colour exactly, so the background stays pure white.
    if (c <= 0) return key;
    // Same mapping as Coverage, taken at the pixel centre, for the tint.
    const double u = (x + 0.5 - margin) / (n - 2.0 * margin) * 2 - 1, v = 1 - (y + 0.5 - margin) / (n - 2.0 * margin) * 2;
    const Rgb colour = tint ? tint(u, v) : ink;
    // Partial coverage blends toward the key, which smooths the edge.
    return Lerp(key, colour, c);
  });
}

std::vector<Bitmap> Marks() {
  const Rgb white{255, 255, 255};
  const auto& s = Shapes();
  std::vector<Bitmap> out;
  // Entries 1 and 2 of Shapes are the heart and the star.
  out.push_back(Mark(s[1], Rgb{210, 30, 50}, white));  // heart
  out.push_back(Mark(s[2], Rgb{240, 180, 20}, white, [](double u, double v) {
    // Darker orange toward the bottom, with a slight change across u.
    return Lerp(Rgb{250, 210, 40}, Rgb{220, 120, 10}, (1 - v) / 2 + u * 0.1);
  }));  // star
  out.push_back(Mark([](double u, double v) {  // musical note
    const bool head = ((u + 0.35) * (u + 0.35)) / 0.09 + ((v + 0.6) * (v + 0.6)) / 0.05 <= 1;
    const bool stem = u >= -0.1 && u <= 0.02 && v >= -0.6 && v <= 0.95;
    // The flag narrows to nothing at v 0.95 and reaches 0.225 wide at v 0.45.
    const bool flag = u >= 0.02 && u <= 0.02 + 0.45 * (0.95 - v) && v >= 0.45 && v <= 0.95;
    return head || stem || flag;
  }, Rgb{20, 20, 20}, white));
  out.push_back(Mark([](double u, double v) {  // paw
    auto disc = [&](double cx, double cy, double rx, double ry) {
      return (u - cx) * (u - cx) / (rx * rx) + (v - cy) * (v - cy) / (ry * ry) <= 1;
    };
    // A pad plus four toes.
    return disc(0, -0.35, 0.5, 0.42) || disc(-0.62, 0.2, 0.2, 0.26) || disc(-0.22, 0.62, 0.2, 0.26) ||
           disc(0.22, 0.62, 0.2, 0.26) || disc(0.62, 0.2, 0.2, 0.26);
  }, Rgb{110, 70, 40}, white));
  out.push_back(Mark([](double u, double v) {  // flower
    const double r = std::hypot(u, v), a = std::atan2(v, u);
    // The reach grows with |cos(2.5a)|, which repeats every 0.4π, so there are five petals. The
    // colour comes from the tint.
    return r <= 0.55 + 0.42 * std::fabs(std::cos(2.5 * a));
  }, Rgb{0, 0, 0}, white, [](double u, double v) {
    return std::hypot(u, v) < 0.3 ? Rgb{250, 210, 40} : Rgb{235, 110, 170};
  }));
  out.push_back(Mark([](double u, double v) {  // sun
    const double r = std::hypot(u, v), a = std::atan2(v, u);
    // A disc of radius 0.5 plus 12 rays where cos(12a) > 0.55.
    return r <= 0.5 || (r <= 1.0 && std::cos(12 * a) > 0.55);
  }, Rgb{245, 140, 20}, white));
  out.push_back(Mark([](double u, double v) {  // check mark
    auto seg = [&](double x0, double y0, double x1, double y1) {
      const double dx = x1 - x0, dy = y1 - y0;
      // Projection onto the segment, clamped to its ends, gives the nearest point; the stroke
      // half-width is 0.16.
      const double t = std::clamp(((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      return std::hypot(u - (x0 + t * dx), v - (y0 + t * dy)) <= 0.16;
    };
    return seg(-0.8, 0.05, -0.25, -0.6) || seg(-0.25, -0.6, 0.8, 0.75);
  }, Rgb{30, 150, 60}, white));
  out.push_back(Mark([](double u, double v) {  // snowflake
    const double r = std::hypot(u, v), a = std::atan2(v, u);
    const double arm = std::fabs(std::sin(3 * a)) * r;  // distance from the nearest of six arms
    const double branch = std::fabs(std::sin(3 * a + kPi / 6)) * std::fabs(r - 0.6);
    // Arms, side branches between r 0.4 and 0.85, and a hub of radius 0.16.
    return r <= 1.0 && (arm <= 0.09 || (r > 0.4 && r < 0.85 && branch <= 0.06) || r <= 0.16);
  }, Rgb{40, 110, 200}, white));
  return out;
}

// ---- Deformation shapes (200 × 200, black on white) ---------------------------------------------

std::vector<Bitmap> Models() {
  std::vector<Bitmap> out;
  // 200 pixels with a 10-pixel margin, so each shape spans 180.
  constexpr int32_t n = 200, margin = 10;
  for (const Shape& s : Shapes()) {
    out.push_back(PaintGrey(n, n, [&](int32_t x, int32_t y) {
      const double px = x + 0.5 - margin, py = y + 0.5 - margin;
      const double u = px / (n - 2.0 * margin) * 2 - 1, v = 1 - py / (n - 2.0 * margin) * 2;
      // Pure black or white with no smoothing, one picture per Shapes entry, in table order.
      return s(u, v) ? 0 : 255;
    }));
  }
  return out;
}

std::string Numbered(const char* prefix, size_t n, const char* ext) {
  char buf[32];
  // Four-digit zero-padded index: "tex", 8 and ".jpg" give "tex0008.jpg".
  std::snprintf(buf, sizeof buf, "%s%04zu%s", prefix, n, ext);
  return buf;
}

}  // namespace

std::vector<ResourcePicture> BuildResourcePictures() {
  std::vector<ResourcePicture> out;
  // The SIZE_MAX default makes every picture BMP. Pictures move into their entries, and numbering
  // restarts at 0 for each folder.
  auto add = [&](const char* folder, const char* prefix, std::vector<Bitmap> pics, size_t jpeg_from = SIZE_MAX) {
    for (size_t i = 0; i < pics.size(); ++i)
      out.push_back({folder, Numbered(prefix, i, i >= jpeg_from ? ".jpg" : ".bmp"), std::move(pics[i])});
  };
  add("bmp/pen", "pen", PenTips());
  std::vector<Bitmap> tex;
  tex.push_back(TexCanvas());
  tex.push_back(TexClouds());
  tex.push_back(TexBricks());
  tex.push_back(TexWood());
  tex.push_back(TexMarble());
  tex.push_back(TexDots());
  tex.push_back(TexStripes());
  tex.push_back(TexPaper());  // tex0007: the painting effect's default
  tex.push_back(TexCells());
  tex.push_back(TexSand());
  add("bmp/texture", "tex", std::move(tex), 8);  // tex0008 and tex0009 as JPEG
  add("bmp/edge", "edge", Frames());
  add("bmp/mark", "mark", Marks());
  add("bmp/model", "modl", Models());
  return out;
}

std::vector<uint8_t> EncodeResourcePicture(const ResourcePicture& p) {
  // The extension that LowerExtension returns picks the encoder; JPEG is written at quality 92.
  if (LowerExtension(p.name) == ".jpg") return EncodeJpeg(p.picture, 92);
  return EncodeBmp(p.picture);
}

int32_t WriteResourcePictures(const std::string& data_dir) {
  namespace fs = std::filesystem;
  int32_t n = 0;
  for (const ResourcePicture& p : BuildResourcePictures()) {
    const fs::path folder = fs::path(data_dir) / p.folder;
    std::error_code ec;
    // An existing folder is no error. A failure throws, and pictures already written stay on disk.
    fs::create_directories(folder, ec);
    if (ec) throw ImageFileError(ImageFileErrorKind::Write, "cannot create " + folder.string());
    WriteFileAtomic((folder / p.name).string(), EncodeResourcePicture(p));
    ++n;
  }
  // Every picture is regenerated and written on each call, so this is the number of files written.
  return n;
}

}  // namespace kavrin
