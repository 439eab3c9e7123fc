/*
 * Turns the press and release points into per-pixel blend weights and blends the paint and mask
 * colours with them. The constructor clamps the points and stores each kind's constants once. At
 * dispatches on the kind to one weight routine, and Mix turns a weight into one channel.
 * FillGradation builds the shape once and gives the frame a callback that writes the paint pixel,
 * the mask pixel or both.
 */
#include "tools/gradation.h"

#include <cmath>

#include "base/pixel.h"

namespace kavrin {

namespace {

__extension__ typedef __int128 Int128;

// Points within ±2^24 bound each coordinate difference by 2^25, so squared distances fit in int64
// and in a double exactly, and the ellipse's a²·b² (up to 2^100) fits the 128-bit type.
constexpr int64_t PointLimit = int64_t{1} << 24;

int64_t HoldPoint(int32_t v) { return v > PointLimit ? PointLimit : (v < -PointLimit ? -PointLimit : v); }
int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }
int64_t Trunc(double v) { return static_cast<int64_t>(v); }  // |v| stays far below 2^62 here

constexpr GradationWeight EndF{1, 0, 1};
constexpr GradationWeight EndB{0, 1, 1};

}  // namespace

GradationShape::GradationShape(int32_t kind, int32_t count, TPoint from, TPoint to) {
  // A count below 1 becomes 1, so every period division below has a positive divisor.
  kind_ = kind < gkLinear || kind > gkTwoPointXSmooth ? gkLinear : kind;
  n_ = count < 1 ? 1 : count;
  // Kinds pair up, the plain one even and its mirrored one odd.
  smooth_ = (kind_ % 2) == 1;
  x1_ = HoldPoint(from.x);
  y1_ = HoldPoint(from.y);
  x2_ = HoldPoint(to.x);
  y2_ = HoldPoint(to.y);
  const int64_t ddx = x2_ - x1_, ddy = y2_ - y1_;
  switch (kind_) {
    case gkLinear:
    case gkLinearSmooth: {
      if (x1_ == x2_) {
        T_ = static_cast<double>(Abs64(ddy));
      } else if (y1_ == y2_) {
        T_ = static_cast<double>(Abs64(ddx));
      } else {
        const double dx = static_cast<double>(Abs64(ddx)), dy = static_cast<double>(Abs64(ddy));
        const double len = std::sqrt(dx * dx + dy * dy);
        // Example: dx = 3, dy = 4 gives len = 5, k_ = 4/3 + 0.01 and T_ = (1·5 + 3·7) / 5 = 5.2.
        if (dy > dx) {
          k_ = static_cast<double>(ddy) / static_cast<double>(ddx) + 0.01;
          T_ = ((dy - dx) * len + dx * (dx + dy)) / (dy + 1);
        } else {
          k_ = static_cast<double>(ddx) / static_cast<double>(ddy) + 0.01;
          T_ = ((dx - dy) * len + dy * (dx + dy)) / (dx + 1);
        }
      }
      break;
    }
    case gkRadial:
    case gkRadialSmooth:
      // R = 10, n = 3 gives P = (10 + 2) / 3 = 4, the ceiling share per repetition.
      R_ = Trunc(std::sqrt(static_cast<double>(ddx * ddx + ddy * ddy)));
      P_ = (R_ + n_ - 1) / n_;
      break;
    case gkSquare:
    case gkSquareSmooth:
      a_ = Abs64(ddx);
      b_ = Abs64(ddy);
      // Periods are in hundredths of a pixel to match Square's 100·i: a = 50, n = 3 gives Px = 17
      // · 100 = 1700.
      Px_ = ((a_ + n_) / n_) * 100;
      Py_ = ((b_ + n_) / n_) * 100;
      break;
    case gkCircle:
    case gkCircleSmooth:
      a_ = Abs64(ddx);
      b_ = Abs64(ddy);
      // Circle's level k runs from 0 at S to just below a·b at the rim, so this ceiling split
      // yields n rings.
      P_ = (a_ * b_ + n_ - 1) / n_;
      break;
    default: break;
  }
}

// Triangle wave of period 2P: with P = 4, i = 0, 4, 6, 8 give 4, 0, 2, 4; a period of 0 or less
// gives 0.
int64_t GradationShape::Mirror(int64_t i, int64_t P) const {
  if (P <= 0) return 0;
  return Abs64(P - (i % (2 * P)));
}

GradationWeight GradationShape::Parity() const { return (n_ % 2) == 1 ? EndB : EndF; }

GradationWeight GradationShape::At(int32_t x, int32_t y) const {
  switch (kind_) {
    case gkLinear:
    case gkLinearSmooth: return Linear(x, y);
    case gkRadial:
    case gkRadialSmooth: return Radial(x, y);
    case gkSquare:
    case gkSquareSmooth: return Square(x, y);
    case gkCircle:
    case gkCircleSmooth: return Circle(x, y);
    default: return TwoPoint(x, y);
  }
}

GradationWeight GradationShape::Linear(int32_t x, int32_t y) const {
  const double X = x, Y = y, x1 = static_cast<double>(x1_), y1 = static_cast<double>(y1_),
               x2 = static_cast<double>(x2_), y2 = static_cast<double>(y2_);
  const double T = T_;
  double H, L;
  if (x1_ == x2_) {
    if (y1_ < y2_) {
      H = Y - y1;
      L = y2 - Y;
    } else {
      H = y1 - Y;
      L = Y - y2;
    }
  } else if (y1_ == y2_) {
    if (x1_ < x2_) {
      H = X - x1;
      L = x2 - X;
    } else {
      H = x1 - X;
      L = X - x2;
    }
  } else if (Abs64(y2_ - y1_) > Abs64(x2_ - x1_)) {
    // yp slides the pixel along a line of slope −1/k_ to the column x1, so all pixels on that line
    // share H and L; L counts down from the ramp end y1 + T.
    const double yp = Y + (X - x1) / k_;
    if (y2_ > y1_) {
      H = yp - y1;
      L = (y1 + T) - yp;
    } else {
      H = y1 - yp;
      L = (yp + T) - y1;
    }
  } else {
    const double xp = X + (Y - y1) / k_;
    if (x2_ > x1_) {
      H = xp - x1;
      L = (x1 + T) - xp;
    } else {
      H = x1 - xp;
      L = (xp + T) - x1;
    }
  }
  // Lt ≤ 0 is at or past E; Lt ≥ Tt is at or before S and paints F.
  const int64_t Lt = Trunc(L), Tt = Trunc(T);
  if (Lt <= 0) return smooth_ ? Parity() : EndB;
  if (Lt >= Tt) return EndF;
  // Example: T = 100, n = 2, H = 30, L = 70 gives P = 5000, I = 3000, D = 7000 and the plain
  // weights wF = 2000, wB = 3000.
  const int64_t I = Trunc(100 * H), D = Trunc(100 * L);
  int64_t P = (Trunc(100 * T) + n_ - 1) / n_;
  if (P < 1) P = 1;
  if (smooth_) return {Mirror(I, P), Mirror(D, P), P};
  return {D % P, I % P, P};
}

GradationWeight GradationShape::Radial(int32_t x, int32_t y) const {
  const int64_t dx = x - x1_, dy = y - y1_;
  const int64_t d = Trunc(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
  // P_ < 1 only when R is 0, so this return also keeps the modulo below off zero.
  if (d >= R_ || P_ < 1) return smooth_ ? Parity() : EndB;
  if (smooth_) {
    const int64_t j = Mirror(d, P_);
    return {j, P_ - j, P_};
  }
  const int64_t j = d % P_;
  return {P_ - j, j, P_};
}

GradationWeight GradationShape::Square(int32_t x, int32_t y) const {
  const int64_t X = x, Y = y;
  // The box is open: its border pixels paint B, for the smooth kind too.
  if (!(x1_ - a_ < X && X < x1_ + a_ && y1_ - b_ < Y && Y < y1_ + b_)) return EndB;
  // i is folded to the distance from the nearer side edge: a = 10, X = x1 + 3 gives 13, folded to
  // 7.
  int64_t i = Abs64(X - (x1_ - a_));
  if (i > a_) i = 2 * a_ - i;
  int64_t j = Abs64(Y - (y1_ - b_));
  if (j > b_) j = 2 * b_ - j;
  int64_t ip, jp;
  if (smooth_) {
    ip = Px_ - Mirror(100 * i, Px_);
    jp = Py_ - Mirror(100 * j, Py_);
  } else {
    ip = (100 * i) % Px_;
    jp = (100 * j) % Py_;
  }
  // |X − x1| / a < |Y − y1| / b, cross-multiplied to avoid division, puts the pixel on the top or
  // bottom face of the pyramid, which ramps vertically.
  if (Abs64(X - x1_) * b_ < Abs64(Y - y1_) * a_) return {jp, Py_ - jp, Py_};
  return {ip, Px_ - ip, Px_};
}

GradationWeight GradationShape::Circle(int32_t x, int32_t y) const {
  if (a_ == 0 || b_ == 0 || P_ < 1) return smooth_ ? Parity() : EndB;
  const int64_t dx = x - x1_, dy = y - y1_;
  const Int128 a = a_, b = b_;
  const bool inside = a * a * b * b > b * b * dx * dx + a * a * dy * dy;
  if (!inside) return smooth_ ? Parity() : EndB;
  const double bd = static_cast<double>(b_), ad = static_cast<double>(a_), xd = static_cast<double>(dx),
               yd = static_cast<double>(dy);
  // Dividing the inside test by a·b shows k < a·b for every inside pixel.
  const int64_t k = Trunc(bd * xd * xd / ad + ad * yd * yd / bd);
  if (smooth_) {
    const int64_t j = Mirror(k, P_);
    return {j, P_ - j, P_};
  }
  const int64_t j = k % P_;
  return {P_ - j, j, P_};
}

GradationWeight GradationShape::TwoPoint(int32_t x, int32_t y) const {
  const int64_t ax = Abs64(x - x1_), ay = Abs64(y - y1_), bx = Abs64(x2_ - x), by = Abs64(y2_ - y);
  int64_t I, D;
  // Straight distances up to gkTwoPointRadialSmooth, sums of the axis distances up to
  // gkTwoPointCrossSmooth, differences after that; all in hundredths.
  if (kind_ <= gkTwoPointRadialSmooth) {
    I = Trunc(100 * std::sqrt(static_cast<double>(ax * ax + ay * ay)));
    D = Trunc(100 * std::sqrt(static_cast<double>(bx * bx + by * by)));
  } else if (kind_ <= gkTwoPointCrossSmooth) {
    I = 100 * (ax + ay);
    D = 100 * (bx + by);
  } else {
    I = 100 * Abs64(ax - ay);
    D = 100 * Abs64(bx - by);
  }
  // P is per pixel and at least 1: I = 300, D = 500, n = 2 gives P = 401.
  const int64_t P = (I + D + n_) / n_;
  if (smooth_) return {Mirror(I, P), Mirror(D, P), P};
  return {D % P, I % P, P};
}

int32_t GradationShape::Mix(const GradationWeight& w, int32_t f, int32_t b) {
  const int64_t num = f * w.wF + b * w.wB;
  // A double quotient truncates to the same integer while the numerator stays below 2^52 and the
  // period below 2^40 (the quotient is then at least 1/P away from the next integer); it is much
  // quicker than a 64-bit division.
  constexpr int64_t kNum = int64_t{1} << 52, kP = int64_t{1} << 40;
  if (w.P == 1) return static_cast<int32_t>(num);
  if (w.P < kP && num < kNum && num > -kNum)
    return static_cast<int32_t>(static_cast<double>(num) / static_cast<double>(w.P));
  // The exact int64 division truncates toward zero, like the double cast above.
  return static_cast<int32_t>(num / w.P);
}

FillOutput FillGradation(const MainState& m, ProgressSink& sink) {
  const TCrushGradationSettings& rec = m.ToolCrushGradation;
  const FillFrameSetup f = FrameSetupFor(m, rec.Mixup, rec.Trans);
  int32_t fR = m.ColorPaintF.R, fG = m.ColorPaintF.G, fB = m.ColorPaintF.B;
  int32_t bR = m.ColorPaintB.R, bG = m.ColorPaintB.G, bB = m.ColorPaintB.B;
  ClampChannels(fR, fG, fB);
  ClampChannels(bR, bG, bB);
  const int32_t mf = Clamp255(m.ColorMaskF), mb = Clamp255(m.ColorMaskB);
  const GradationShape shape(rec.State, rec.Count, m.StrokeFrom, m.StrokeTo);
  return RunFillFrame(f, sink, [&](int32_t x, int32_t y, FillRgb* p, FillRgb* g) {
    const GradationWeight w = shape.At(x, y);
    if (p) {
      p->r = GradationShape::Mix(w, fR, bR);
      p->g = GradationShape::Mix(w, fG, bG);
      p->b = GradationShape::Mix(w, fB, bB);
      // Mix does not bound its result, so each channel is clamped after blending.
      ClampChannels(p->r, p->g, p->b);
    }
    if (g) {
      // The mask uses the same weights with the mask values and is written as an equal grey.
      const int32_t grey = Clamp255(GradationShape::Mix(w, mf, mb));
      *g = {grey, grey, grey};
    }
    return true;
  });
}

}  // namespace kavrin
