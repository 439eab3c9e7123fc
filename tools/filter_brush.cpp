/*
 * Stamps five filter brushes along a pen stroke. Each stroke call resolves the pictures and their
 * routing once with PicturesFor, and then WalkStroke hands every stamp to a lambda that
 * FilterStamp runs over the stamp's inked cells. Every rule reads BackupImage and BackupMask and
 * writes DocImage and DocMask, so a stamp never filters pixels an earlier stamp already changed. A
 * brush supplies an image rule that gives raw channels and a mask rule that writes the mask pixel;
 * FilterStamp clamps, applies the mask weight and lets StrongestChange choose, per channel,
 * between the document byte and the new value against the backup.
 */
#include "tools/filter_brush.h"

#include <array>
#include <cmath>
#include <utility>

#include "app/main_state.h"
#include "base/numeric.h"
#include "base/pixel.h"
#include "tools/canvas_controller.h"
#include "tools/committing_stroke.h"
#include "tools/stroke.h"

namespace kavrin {

namespace {

// What one call works on: the four pictures and the routing.
struct BrushPictures {
  // doc and docMask are written; backup and backupMask are only read, so every stamp starts from
  // the same unchanged source.
  Bitmap* doc = nullptr;
  const Bitmap* backup = nullptr;
  Bitmap* docMask = nullptr;
  const Bitmap* backupMask = nullptr;
  // image and mask say which pictures a stamp writes; weighted pulls the image result toward the
  // backup by the backup mask's blue byte.
  bool image = false, mask = false, weighted = false;
  int32_t w = 0, h = 0;
};

bool SameSize(const Bitmap& a, const Bitmap& b) { return a.Width() == b.Width() && a.Height() == b.Height(); }

// False when the backups do not belong to the document (nothing can be stamped then).
bool PicturesFor(MainState& m, BrushPictures& p) {
  // An empty document or a backup of another size leaves p unset, and every stamp of the call then
  // returns at once.
  if (m.DocImage.Empty() || !SameSize(m.DocImage, m.BackupImage)) return false;
  p.doc = &m.DocImage;
  p.backup = &m.BackupImage;
  p.w = m.DocImage.Width();
  p.h = m.DocImage.Height();
  // Masks of any other size switch both the mask target and the weighting off while the image
  // still paints; the mask pointers are set anyway but are only read when one of these flags is
  // on.
  const bool masks = SameSize(m.DocMask, m.DocImage) && SameSize(m.BackupMask, m.DocImage);
  p.docMask = &m.DocMask;
  p.backupMask = &m.BackupMask;
  p.image = m.ProcessTarget == ptImageOnly || m.ProcessTarget == ptImageAndMask;
  p.mask = masks && (m.ProcessTarget == ptImageAndMask || m.ProcessTarget == ptMaskOnly);
  p.weighted = masks && m.ProcessTarget == ptImageOnly && m.MaskState != mdNoMask;
  return true;
}

// The rule, clamp and grey of the mask part: o (B, G, R) against mu and md.
void FinishMask(int32_t* o, int32_t mu, int32_t md, uint8_t* dst) {
  // The order matters: the keep rule sees unclamped values against md and mu, then the clamp runs,
  // then one grey goes into all three bytes (o is B, G, R, and GrayLevel takes R, G, B).
  for (int c = 0; c < 3; ++c) o[c] = StrongestChange(md, mu, o[c]);
  ClampChannels(o[0], o[1], o[2]);
  dst[0] = dst[1] = dst[2] = static_cast<uint8_t>(GrayLevel(o[2], o[1], o[0]));
}

// The frame of one stamp. imageOp(X, Y, t, u, o) gives the image channels before clamping
// (B, G, R); maskOp(X, Y, t, mu, md, dst) writes the mask pixel.
template <typename ImageOp, typename MaskOp>
void FilterStamp(const BrushPictures& p, const Stamp& st, ImageOp&& imageOp, MaskOp&& maskOp) {
  // ClipStamp gives the tip rows k0..k1 and columns j0..j1 that land inside the picture; top and
  // left turn them into picture coordinates.
  const StampBox box = ClipStamp(st, p.w, p.h);
  if (box.Empty()) return;
  for (int32_t k = box.k0; k < box.k1; ++k) {
    const int32_t Y = box.top + k;
    const int16_t* cells = st.Row(k);
    uint8_t* drow = p.doc->ScanLine(Y);
    const uint8_t* urow = p.backup->ScanLine(Y);
    // Mask rows are fetched for the weighting too, because it reads murow; PicturesFor sets mask
    // or weighted only when both masks have the image's size.
    const bool maskRows = p.mask || p.weighted;
    uint8_t* mdrow = maskRows ? p.docMask->ScanLine(Y) : nullptr;
    const uint8_t* murow = maskRows ? p.backupMask->ScanLine(Y) : nullptr;
    for (int32_t j = box.j0; j < box.j1; ++j) {
      const int16_t* t = cells + 3 * static_cast<size_t>(j);
      // Cells whose ink turns them off are skipped, so neither picture changes under them.
      if (TipCellOff(t[0], t[1], t[2])) continue;
      const int32_t X = box.left + j;
      const size_t i = 3 * static_cast<size_t>(X);
      if (p.image) {
        const uint8_t* u = urow + i;
        uint8_t* d = drow + i;
        int32_t o[3];
        imageOp(X, Y, t, u, o);
        // The clamp comes before the weight and the keep rule, so both see 0..255; murow[i] is the
        // pixel's first byte, the blue one.
        ClampChannels(o[0], o[1], o[2]);
        for (int c = 0; c < 3; ++c) {
          if (p.weighted) o[c] = MaskWeight(u[c], murow[i], o[c]);
          d[c] = static_cast<uint8_t>(StrongestChange(d[c], u[c], o[c]));
        }
      }
      // maskOp gets the blue bytes of the backup and current mask and writes all three bytes
      // itself.
      if (p.mask) maskOp(X, Y, t, static_cast<int32_t>(murow[i]), static_cast<int32_t>(mdrow[i]), mdrow + i);
    }
  }
}

// The 3 × 3 window of (X, Y) clipped to the picture (inclusive bounds).
struct Window3 {
  int32_t x0, x1, y0, y1;
  // At the border the window is cut short: Count is 9 inside, 6 on an edge and 4 in a corner. For
  // example, X = 0 with Y inside gives x0 = 0, x1 = 1 and three rows, so 6 pixels.
  Window3(int32_t X, int32_t Y, int32_t w, int32_t h)
      : x0(X > 0 ? X - 1 : X), x1(X < w - 1 ? X + 1 : X), y0(Y > 0 ? Y - 1 : Y), y1(Y < h - 1 ? Y + 1 : Y) {}
  int32_t Count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

// Sums of the three channels over the window, the centre included.
void WindowSums(const Bitmap& b, const Window3& win, int32_t* sum) {
  sum[0] = sum[1] = sum[2] = 0;
  for (int32_t y = win.y0; y <= win.y1; ++y) {
    const uint8_t* px = b.ScanLine(y) + 3 * static_cast<size_t>(win.x0);
    for (int32_t x = win.x0; x <= win.x1; ++x, px += 3) {
      sum[0] += px[0];
      sum[1] += px[1];
      sum[2] += px[2];
    }
  }
}

// Moves u toward f by t·s / divisor, with the product taken in 64 bits and a truncating division.
// With u 100, f 200, ink 255 and strength 100, divisor 25500 gives 200, and divisor 102000 gives
// 125.
int32_t Weighted(int32_t u, int32_t f, int32_t t, int32_t s, int32_t divisor) {
  return u + static_cast<int32_t>(int64_t{f - u} * t * s / divisor);
}

template <typename R>
PenStrokeSettings FilterPen(const R& r) {
  PenStrokeSettings s;
  s.Tip = r.Tip.get();
  // Only the tip, the size (held in 1..TPenTip::Size), the tablet options and Space come from the
  // record; everything else keeps PenStrokeSettings' defaults.
  s.W = ClampInt(r.PenWidth, 1, TPenTip::Size);
  s.H = ClampInt(r.PenHeight, 1, TPenTip::Size);
  s.TabSize = r.TabSize;
  s.TabLevel = r.TabLevel;
  s.Space = r.Space;
  return s;
}

// The strength of a stamp.
int32_t Strength(const MainState& m, uint8_t tabLevel, int32_t count, const Stamp& st) {
  // Only a detected pen (PenDetected 1) with TabLevel 1 and a pressure below TabletMax scales the
  // count; Count 100 at half of TabletMax gives 50.
  if (m.PenDetected != 1) return count;
  const double tabletMax = static_cast<double>(m.TabletMax);
  if (tabLevel == 1 && tabletMax > st.Pressure) return ToInt(count * st.Pressure / tabletMax);
  return count;
}

// Sharpen (divisor 102000) and smooth (25500).
void StrokeKernel(MainState& m, const TFilterCountSettings& rec, bool sharpen, int32_t x, int32_t y, double pressure) {
  BrushPictures p;
  // The pictures are resolved once per call; when they do not fit, the stroke is still walked, but
  // each stamp returns at once.
  const bool ok = PicturesFor(m, p);
  const int32_t divisor = sharpen ? 102000 : 25500;
  WalkStroke(m, FilterPen(rec), x, y, pressure, [&](const Stamp& st) {
    if (!ok) return;
    const int32_t s = Strength(m, rec.TabLevel, rec.Count, st);
    auto filter = [&](int32_t z, int32_t sumAll, int32_t n) {
      const int32_t sumN = sumAll - z;  // the neighbours
      // Smooth takes the window mean. Sharpen gives n·z minus the neighbours: a 120 among eight
      // 100s gives 9·120 − 800 = 280, and with ink 255, strength 100 and divisor 102000 the result
      // is 120 + 160·25500/102000 = 160. A flat area gives f = z.
      return sharpen ? n * z - sumN : (z + sumN) / n;  // n = q + 1
    };
    FilterStamp(
        p, st,
        [&](int32_t X, int32_t Y, const int16_t* t, const uint8_t* u, int32_t* o) {
          const Window3 win(X, Y, p.w, p.h);
          int32_t sum[3];
          WindowSums(*p.backup, win, sum);
          const int32_t n = win.Count();
          for (int c = 0; c < 3; ++c) o[c] = Weighted(u[c], filter(u[c], sum[c], n), t[c], s, divisor);
        },
        [&](int32_t X, int32_t Y, const int16_t* t, int32_t mu, int32_t md, uint8_t* dst) {
          const Window3 win(X, Y, p.w, p.h);
          int32_t sum[3];
          WindowSums(*p.backupMask, win, sum);
          // own[c] is taken out of each channel's sum so that the centre adds mu instead of its
          // own byte.
          const uint8_t* own = p.backupMask->ScanLine(Y) + 3 * static_cast<size_t>(X);
          const int32_t n = win.Count();
          int32_t o[3];
          // The centre counts as mu in every channel.
          for (int c = 0; c < 3; ++c) o[c] = Weighted(mu, filter(mu, sum[c] - own[c] + mu, n), t[c], s, divisor);
          FinishMask(o, mu, md, dst);
        });
  });
}

}  // namespace

int32_t RankValue(int32_t* a, int32_t n, int32_t type) {
  // No samples give 0.
  if (n < 1) return 0;
  // Nine samples go through the fixed network; fewer, from a clipped window, go through insertion
  // sort. Either way a ends up sorted ascending.
  if (n == 9) {
    // A full window: a sorting network of 25 compare-exchanges (no branches).
    static constexpr uint8_t kNet[25][2] = {{0, 3}, {1, 7}, {2, 5}, {4, 8}, {0, 7}, {2, 4}, {3, 8}, {5, 6}, {0, 2},
                                            {1, 3}, {4, 5}, {7, 8}, {1, 4}, {3, 6}, {5, 7}, {0, 1}, {2, 4}, {3, 5},
                                            {6, 8}, {2, 3}, {4, 5}, {6, 7}, {1, 2}, {3, 4}, {5, 6}};
    for (const auto& c : kNet) {
      const int32_t x = a[c[0]], y = a[c[1]];
      a[c[0]] = x < y ? x : y;
      a[c[1]] = x < y ? y : x;
    }
  } else {
    for (int32_t i = 1; i < n; ++i) {  // one insertion pass: the Shell sort's only gap for n ≤ 9
      const int32_t v = a[i];
      int32_t j = i;
      for (; j > 0 && a[j - 1] > v; --j) a[j] = a[j - 1];
      a[j] = v;
    }
  }
  static constexpr double kShift[5] = {-1.5, -1.0, -0.5, 0.0, 0.5};
  // q is n/2 plus the Type's shift, held in 0..n − 1, so a[k + 1] is read only when phi > 0 and
  // thus k < n − 1. With n 9, Type 0 gives 4.5, the mean of a[4] and a[5] plus 0.5 before ToInt;
  // Type −1 gives 4.0, the median a[4].
  double q = n * 0.5 + kShift[ClampInt(type, -2, 2) + 2];
  if (q < 0) q = 0;
  if (q > n - 1) q = n - 1;
  const int32_t k = static_cast<int32_t>(q);
  const double phi = q - k;
  if (phi == 0.0) return a[k];
  return ToInt(a[k] * (1 - phi) + a[k + 1] * phi + 0.5);
}

void StrokeSharpen(MainState& m, int32_t x, int32_t y, double pressure) {
  StrokeKernel(m, m.ToolFilterSharp, true, x, y, pressure);
}

void StrokeSmooth(MainState& m, int32_t x, int32_t y, double pressure) {
  StrokeKernel(m, m.ToolFilterSmooth, false, x, y, pressure);
}

void StrokeDenoise(MainState& m, int32_t x, int32_t y, double pressure) {
  const TFilterNoiseSettings& rec = m.ToolFilterNoise;
  BrushPictures p;
  const bool ok = PicturesFor(m, p);
  const int32_t type = ClampInt(rec.Type, -2, 2);
  // Samples of the three channels of the window; `centre` (≥ 0) replaces the pixel's own bytes.
  auto gather = [&](const Bitmap& b, int32_t X, int32_t Y, int32_t centre, int32_t (*smp)[9]) {
    const Window3 win(X, Y, p.w, p.h);
    int32_t n = 0;
    for (int32_t yy = win.y0; yy <= win.y1; ++yy) {
      const uint8_t* px = b.ScanLine(yy) + 3 * static_cast<size_t>(win.x0);
      for (int32_t xx = win.x0; xx <= win.x1; ++xx, px += 3, ++n) {
        const bool mid = centre >= 0 && xx == X && yy == Y;
        for (int c = 0; c < 3; ++c) smp[c][n] = mid ? centre : px[c];
      }
    }
    return n;
  };
  WalkStroke(m, FilterPen(rec), x, y, pressure, [&](const Stamp& st) {
    if (!ok) return;
    const int32_t s = Strength(m, rec.TabLevel, rec.Count, st);
    FilterStamp(
        p, st,
        [&](int32_t X, int32_t Y, const int16_t* t, const uint8_t* u, int32_t* o) {
          int32_t smp[3][9];
          const int32_t n = gather(*p.backup, X, Y, -1, smp);
          for (int c = 0; c < 3; ++c) o[c] = Weighted(u[c], RankValue(smp[c], n, type), t[c], s, 25500);
        },
        [&](int32_t X, int32_t Y, const int16_t* t, int32_t mu, int32_t md, uint8_t* dst) {
          int32_t smp[3][9];
          const int32_t n = gather(*p.backupMask, X, Y, mu, smp);
          int32_t o[3];
          for (int c = 0; c < 3; ++c) o[c] = Weighted(mu, RankValue(smp[c], n, type), t[c], s, 25500);
          FinishMask(o, mu, md, dst);
        });
  });
}

void StrokeRedEye(MainState& m, int32_t x, int32_t y, double pressure) {
  const TFilterCountSettings& rec = m.ToolFilterEye;
  BrushPictures p;
  const bool ok = PicturesFor(m, p);
  WalkStroke(m, FilterPen(rec), x, y, pressure, [&](const Stamp& st) {
    if (!ok) return;
    const int32_t s = Strength(m, rec.TabLevel, rec.Count, st);
    FilterStamp(
        p, st,
        [&](int32_t, int32_t, const int16_t* t, const uint8_t* u, int32_t* o) {
          double H, L, S;
          RgbToHls(u[2], u[1], u[0], H, L, S);
          // Hues at or below 180 are mirrored, so hp > 300 selects hues above 300 or below 60, the
          // reds on both sides of zero.
          const double hp = H <= 180 ? 360 - H : H;
          if (hp > 300) {
            // The loss grows linearly up to all of S at pure red: H 0 with strength 100 drops S to
            // 0, and H 30 halves it. Strength acts only here; afterwards the ink mixes w into u by
            // t / 255.
            S = S - (hp - 300) * S * (1.0 / 60) * s * 0.01;
            if (S < 0) S = 0;
          }
          int32_t w[3];
          HlsToRgb(H, L, S, w[2], w[1], w[0]);
          for (int c = 0; c < 3; ++c) o[c] = u[c] + (w[c] - u[c]) * t[c] / 255;
        },
        [&](int32_t, int32_t, const int16_t*, int32_t mu, int32_t, uint8_t* dst) {
          // The mask pixel is reset to the backup mask's blue byte, with no keep rule applied.
          dst[0] = dst[1] = dst[2] = static_cast<uint8_t>(mu);
        });
  });
}

void StrokeImageAdjust(MainState& m, int32_t x, int32_t y, double pressure) {
  const TFilterImageSettings& rec = m.ToolFilterImage;
  BrushPictures p;
  const bool ok = PicturesFor(m, p);
  // Mixup selects the tone range: 0 means none, and 1..3 index a row of the weights.
  const int32_t range = ClampInt(rec.Mixup, 0, 3);
  const ToneRangeWeights& W = m.ToneRangeWeights;
  std::array<int32_t, 256> table{};
  // The gamma table is rebuilt only when a stamp's gamma differs from the last one built; −1
  // forces the first build.
  int32_t builtGamma = -1;
  auto build = [&](int32_t gamma) {
    if (gamma == builtGamma) return;
    // Gamma 100 gives the identity; gamma 200 maps 128 to 255·(128/255)² ≈ 64.25, so 64.
    for (int32_t i = 0; i < 256; ++i)
      // A whole value may come out an ulp below its integer: it is taken as that integer.
      table[i] = Clamp255(ToInt(255 * std::pow(i / 255.0, gamma / 100.0) + 1e-9));
    builtGamma = gamma;
  };
  const double tabletMax = static_cast<double>(m.TabletMax);
  // One channel's chain from u with ink t.
  auto chain = [&](int32_t u, int32_t t, int32_t kappa, int32_t beta) {
    // The ink mixes gamma in: with t 255, v is table[u], and with t 0 it stays u.
    int32_t v = Clamp255(u + t * (table[u] - u) / 255);
    // The tone range is applied after gamma and again after contrast, both times measured at the
    // original u.
    if (range > 0) v = Clamp255(ApplyToneRange(W, range, u, v));
    // Positive contrast pushes v away from 127.5 in doubles: v 200, t 255 and κ 10 add about 18.5.
    // Negative contrast stays in integers: v 200, t 255 and κ −50 give 200 + 73·255·(−50)/25500 =
    // 200 − 36 = 164.
    if (kappa >= 0)
      v = Clamp255(ToInt(v + (v - 127.5) * t * kappa * 0.0001));
    else
      v = Clamp255(v + (v - 127) * t * kappa / 25500);
    if (range > 0) v = Clamp255(ApplyToneRange(W, range, u, v));
    // Brightness t·β / 255 is computed in integers first; with a tone range it is then scaled by
    // the weight at the current v, read as a percentage.
    if (range == 0)
      v = Clamp255(v + t * beta / 255);
    else
      v = Clamp255(ToInt(v + (t * beta / 255) * W[range - 1][v] * 0.01));
    return v;
  };
  WalkStroke(m, FilterPen(rec), x, y, pressure, [&](const Stamp& st) {
    if (!ok) return;
    int32_t gamma = rec.Gamma, kappa = rec.Contrast, beta = rec.Bright;
    // With a pen at TabLevel 1 below TabletMax, the three settings move toward their neutral
    // values 100, 0 and 0; gamma 200 at half of TabletMax becomes 150.
    if (m.PenDetected == 1 && rec.TabLevel == 1 && tabletMax > st.Pressure) {
      gamma = rec.Gamma >= 100 ? ToInt((rec.Gamma - 100) * st.Pressure / tabletMax + 100)
                               : 100 - ToInt((100 - rec.Gamma) * st.Pressure / tabletMax);
      kappa = ToInt(rec.Contrast * st.Pressure / tabletMax);
      beta = ToInt(rec.Bright * st.Pressure / tabletMax);
    }
    // The table is built after the pressure scaling, so a changing pressure can rebuild it for
    // each stamp.
    build(gamma);
    FilterStamp(
        p, st,
        [&](int32_t, int32_t, const int16_t* t, const uint8_t* u, int32_t* o) {
          for (int c = 0; c < 3; ++c) o[c] = chain(u[c], t[c], kappa, beta);
        },
        [&](int32_t, int32_t, const int16_t* t, int32_t mu, int32_t md, uint8_t* dst) {
          int32_t o[3];
          for (int c = 0; c < 3; ++c) o[c] = chain(mu, t[c], kappa, beta);
          FinishMask(o, mu, md, dst);
        });
  });
}

void InstallFilterBrushes(ToolEngines& e, std::function<void(MainState&)> commit) {
  // Each brush is wrapped by CommittingStroke with the same commit callback.
  e.StrokeSharpen = CommittingStroke(StrokeSharpen, commit);
  e.StrokeSmooth = CommittingStroke(StrokeSmooth, commit);
  e.StrokeDenoise = CommittingStroke(StrokeDenoise, commit);
  e.StrokeImageAdjust = CommittingStroke(StrokeImageAdjust, commit);
  e.StrokeRedEye = CommittingStroke(StrokeRedEye, commit);
}

}  // namespace kavrin
