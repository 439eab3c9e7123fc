/*
 * Runs the pen engine. WalkStroke steps a Bresenham walk from the previous stroke point to the new
 * one and picks the stamping places by spacing. For each place it builds a Stamp, possibly a
 * pressure-shrunk copy of the tip. LayStamp clips that stamp to the picture and blends its cells
 * into DocImage and DocMask, measured against BackupImage and BackupMask. The packed tips live in
 * function-local statics, so only one call may run at a time, and StampDistance ≥ 100000 at the
 * press forces a fresh pack. StrokeBrush feeds the paint-brush record and the foreground colours
 * into the two.
 */
#include "tools/stroke.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "app/main_state.h"
#include "base/numeric.h"
#include "base/pixel.h"
#include "base/random.h"

namespace kavrin {

namespace {

// The resampled tip of the current call (one buffer for the process: the engines run on the ui
// thread, one call at a time).
std::array<int16_t, 3 * TPenTip::Size * TPenTip::Size>& StampBuffer() {
  // Holds three column-major planes, each Size × Size, kPlane entries apart.
  static std::array<int16_t, 3 * TPenTip::Size * TPenTip::Size> buffer;
  return buffer;
}

constexpr int32_t kPlane = TPenTip::Size * TPenTip::Size;

// The row-packed full tip of the current stroke and what it was made from.
struct PackedTip {
  // The cache key is the tip's address together with W and H, checked by WalkStroke before each
  // walk.
  std::array<int16_t, 3 * TPenTip::Size * TPenTip::Size> cells;
  const TPenTip* tip = nullptr;
  int32_t W = 0, H = 0;
};
PackedTip& FullPacked() {
  static PackedTip p;
  return p;
}
// Row-packed form of the pressure-shrunk tip held in StampBuffer.
std::array<int16_t, 3 * TPenTip::Size * TPenTip::Size>& SmallPacked() {
  static std::array<int16_t, 3 * TPenTip::Size * TPenTip::Size> buffer;
  return buffer;
}

// Packs W × H column-major planes (column stride 250) row by row.
void Pack(const int16_t* const planes[3], int32_t W, int32_t H, int16_t* out) {
  // Cells that TipCellOff rejects become 256 on every channel, the marker LayRows and LayBytes
  // skip. Other cells go out as B, G, R.
  for (int32_t k = 0; k < H; ++k) {
    int16_t* o = out + static_cast<size_t>(k) * W * 3;
    for (int32_t j = 0; j < W; ++j) {
      const size_t idx = static_cast<size_t>(j) * TPenTip::Size + k;
      const int16_t r = planes[0][idx], g = planes[1][idx], b = planes[2][idx];
      const bool off = TipCellOff(r, g, b);
      o[j * 3] = off ? 256 : b;
      o[j * 3 + 1] = off ? 256 : g;
      o[j * 3 + 2] = off ? 256 : r;
    }
  }
}

}  // namespace

// Example: cx = 1, W = 5, width 10 gives left = −1, j0 = 1, j1 = 5, so tip columns 1..4 land on
// picture columns 0..3. The arithmetic is 64-bit so far-off centres cannot overflow, and left and
// top are clamped back into 32 bits.
StampBox ClipStamp(const Stamp& st, int32_t width, int32_t height) {
  StampBox b;
  const int64_t left = int64_t{st.cx} - st.W / 2, top = int64_t{st.cy} - st.H / 2;
  b.j0 = static_cast<int32_t>(std::clamp<int64_t>(-left, 0, st.W));
  b.j1 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{width} - left, 0, st.W));
  b.k0 = static_cast<int32_t>(std::clamp<int64_t>(-top, 0, st.H));
  b.k1 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{height} - top, 0, st.H));
  b.left = static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
  b.top = static_cast<int32_t>(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX));
  return b;
}

// Example: auto spacing with W = 20, H = 10, sensitivity 3 and space 2 gives 30 / 3 + 2 − 1 = 11.
// The result is never below 1. AtLeast1 keeps a zero sensitivity from dividing by zero.
int32_t StampSpacing(const MainState& m, int32_t W, int32_t H, int32_t space) {
  int32_t s = space;
  if (m.AutoSpaceCheck == 1) s = (W + H) / AtLeast1(m.AutoSpaceSense) + space - 1;
  return s < 1 ? 1 : s;
}

// The previous end point and pressure shift into StrokeFrom and PrevPressure, so each call draws
// one segment from the last point to (x, y).
void WalkStroke(MainState& m, const PenStrokeSettings& s, int32_t x, int32_t y, double pressure, const StampFn& stamp) {
  m.StrokeFrom = m.StrokeTo;
  m.StrokeTo = {x, y};
  m.PrevPressure = m.CurPressure;
  m.CurPressure = pressure;
  m.StampRowFlag = 0;
  const int32_t W = s.W, H = s.H;
  PackedTip& full = FullPacked();
  // The full tip is repacked at the start of a stroke or when the tip's address or size changed.
  if (m.StampDistance >= 100000 || full.tip != s.Tip || full.W != W || full.H != H) {
    const int16_t* planes[3] = {s.Tip->Planes[0].data(), s.Tip->Planes[1].data(), s.Tip->Planes[2].data()};
    Pack(planes, W, H, full.cells.data());
    full.tip = s.Tip;
    full.W = W;
    full.H = H;
  }
  const int32_t x0 = m.StrokeFrom.x, y0 = m.StrokeFrom.y, x1 = x, y1 = y;

  // Dirty rectangle from the full pen size.
  {
    const int32_t l = std::min(x0, x1) - W / 2, t = std::min(y0, y1) - H / 2;
    const int32_t r = std::max(x0, x1) + W, b = std::max(y0, y1) + H;
    // The rectangle covers both end points plus the tip; the right and bottom edges add the whole
    // W and H.
    if (!s.HasExtend || s.Extend <= 100) {
      m.DirtyRect = {l, t, r - l, b - t};
    } else {
      // The extended rectangle is anchored at the right and bottom edges r and b and grows to the
      // left and up.
      const int32_t w = (r - l) * s.Extend / 100, h = (b - t) * s.Extend / 100;
      m.DirtyRect = {r - w, b - h, w * s.Extend / 100, h * s.Extend / 100};
    }
  }

  const int32_t spacing = StampSpacing(m, W, H, s.Space);
  const int64_t dx = std::llabs(int64_t{x1} - x0), dy = std::llabs(int64_t{y1} - y0);
  const bool xMajor = dx >= dy;
  const int64_t A = xMajor ? dx : dy, B = xMajor ? dy : dx;
  const int32_t extend = s.HasExtend ? s.Extend : 100;
  // Extend moves the walk past the end point. Example: A = 40 with Extend 150 gives N = 60, so 61
  // positions, the last 20 beyond (x1, y1) on the same slope.
  const int64_t N = A * extend / 100;
  const int32_t sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;

  Stamp st;
  st.W = W;
  st.H = H;
  st.Trans = s.Trans;
  for (int c = 0; c < 3; ++c) st.Planes[c] = s.Tip->Planes[c].data();
  st.Packed = full.cells.data();
  int32_t bufW = 0, bufH = 0;  // size of the resampled tip in the buffer
  const double tabletMax = static_cast<double>(m.TabletMax);

  // The error starts at A / 2, so the minor coordinate steps at the midpoint of each run.
  int64_t e = A / 2;
  int32_t cx = x0, cy = y0;
  for (int64_t L = 0; L <= N; ++L) {
    if (m.StampDistance < spacing) {
      ++m.StampDistance;
    } else {
      st.cx = cx;
      st.cy = cy;
      // Pressure is interpolated from PrevPressure at L = 0 to CurPressure at L = N. Example: Prev
      // 0.2, Cur 0.6, N = 4, L = 1 gives (0.6 + 3 × 0.2) / 4 = 0.3. A segment with no movement
      // uses 0.00001.
      if (m.PenDetected == 1) {
        double p;
        if (A == 0)
          p = 0.00001;
        else if (N == 0)
          p = m.CurPressure;
        else
          p = (static_cast<double>(L) * m.CurPressure + static_cast<double>(N - L) * m.PrevPressure) /
              static_cast<double>(N);
        st.Pressure = p;
        // The shrunk size is kept within 1..W and 1..H. Example: W = 40 at 0.3 of TabletMax gives
        // 12. Full pressure keeps the full tip.
        if (s.TabSize == 1 && tabletMax > p) {
          const int32_t w2 = std::max(1, std::min(W, ToInt(p / tabletMax * W)));
          const int32_t h2 = std::max(1, std::min(H, ToInt(p / tabletMax * H)));
          // bufW starts at 0, so the first shrunk stamp of a call always builds. Later stamps
          // rebuild only when the size changes. Sampling is nearest-neighbour: for W = 40, w2 =
          // 12, column j = 5 reads tip column 16.
          if (w2 != bufW || h2 != bufH) {
            auto& buf = StampBuffer();
            for (int c = 0; c < 3; ++c) {
              const int16_t* src = s.Tip->Planes[c].data();
              int16_t* dst = buf.data() + c * kPlane;
              for (int32_t j = 0; j < w2; ++j) {
                const int16_t* col = src + (W * j / w2) * TPenTip::Size;
                int16_t* out = dst + j * TPenTip::Size;
                for (int32_t k = 0; k < h2; ++k) out[k] = col[H * k / h2];
              }
            }
            const int16_t* planes[3] = {buf.data(), buf.data() + kPlane, buf.data() + 2 * kPlane};
            Pack(planes, w2, h2, SmallPacked().data());
            bufW = w2;
            bufH = h2;
          }
          st.W = w2;
          st.H = h2;
          for (int c = 0; c < 3; ++c) st.Planes[c] = StampBuffer().data() + c * kPlane;
          st.Packed = SmallPacked().data();
        } else {
          st.W = W;
          st.H = H;
          for (int c = 0; c < 3; ++c) st.Planes[c] = s.Tip->Planes[c].data();
          st.Packed = full.cells.data();
        }
        // Low pressure raises the transparency toward 100. Example: Trans 20 at 0.25 of TabletMax
        // gives 100 − 20 = 80.
        if (s.TabLevel == 1 && tabletMax > p)
          st.Trans = 100 - ToInt(p / tabletMax * (100 - s.Trans));
        else
          st.Trans = s.Trans;
      }
      stamp(st);
      // Resetting to 1 makes the next stamp wait for spacing − 1 more positions.
      m.StampDistance = 1;
    }
    // The usual Bresenham step: the minor coordinate moves when the error reaches A.
    e += B;
    if (e >= A) {
      e -= A;
      if (xMajor)
        cy += sy;
      else
        cx += sx;
    }
    if (xMajor)
      cx += sx;
    else
      cy += sy;
  }
}

namespace {

// T weighs the current value and 100 − T the new one.
inline void Blend(int32_t mode, int32_t T, int32_t nr, int32_t ng, int32_t nb, int32_t& r, int32_t& g, int32_t& b) {
  if (mode == bmNormal) {  // BlendPixel's bmNormal, without the call
    const int32_t U = 100 - T;
    r = (r * T + nr * U) / 100;
    g = (g * T + ng * U) / 100;
    b = (b * T + nb * U) / 100;
  } else {
    BlendPixel(mode, T, nr, ng, nb, r, g, b);
  }
}

// Example: Rough 70 rejects on the draws 70..99, 30 of 100. A random number is drawn only when
// State is 1.
inline bool Rejected(const PenStrokeSettings& s) { return s.State == 1 && RandomNext() % 100 >= s.Rough; }

bool SameSize(const Bitmap& a, const Bitmap& b) { return a.Width() == b.Width() && a.Height() == b.Height(); }

}  // namespace

namespace {

// Which parts a stamp touches, computed once per stamp in LayStamp.
struct LayFrame {
  bool doImage, doMask, weight, haveMask;
  int32_t maskMode;
};

// The cells of one stamp; kSrc: the colour comes from a source picture; kNormal: bmNormal.
template <bool kSrc, bool kNormal>
void LayRows(MainState& m, const Stamp& st, const StampBox& box, const PenStrokeSettings& s, const LaySource& src,
             const LayFrame& f) {
  const int32_t T = st.Trans, U = 100 - T;
  // The rows' pointers start at the stamp's first column inside the picture (box.left may be
  // negative: a pointer before column 0 would be undefined even unread).
  const size_t x0 = static_cast<size_t>(box.left + box.j0) * 3;
  for (int32_t k = box.k0; k < box.k1; ++k) {
    const int32_t Y = box.top + k;
    uint8_t* bu = m.BackupImage.ScanLine(Y) + x0;
    uint8_t* du = m.DocImage.ScanLine(Y) + x0;
    uint8_t* bm = f.haveMask ? m.BackupMask.ScanLine(Y) + x0 : nullptr;
    uint8_t* dm = f.haveMask ? m.DocMask.ScanLine(Y) + x0 : nullptr;
    // With a source picture, the colour is read at the same pixel as the one being drawn.
    const uint8_t* srow = kSrc ? src.Image->ScanLine(Y) + x0 : nullptr;
    // The mask source row is read only when the mask part is drawn.
    const uint8_t* smrow = src.Mask && f.doMask ? src.Mask->ScanLine(Y) + x0 : nullptr;
    const int16_t* cells = st.Row(k);
    for (int32_t j = box.j0; j < box.j1; ++j) {
      const int16_t* cell = cells + j * 3;
      const int32_t iB = cell[0], iG = cell[1], iR = cell[2];
      // Off cells leave both pictures untouched.
      if (TipCellOff(iR, iG, iB)) continue;
      const size_t px = static_cast<size_t>(j - box.j0) * 3;
      if (f.doImage) {
        const int32_t uB = bu[px], uG = bu[px + 1], uR = bu[px + 2];
        int32_t sB = src.B, sG = src.G, sR = src.R;
        if constexpr (kSrc) sB = srow[px], sG = srow[px + 1], sR = srow[px + 2];
        // The ink mixes the backup toward the source. Example: uR = 100, sR = 200, iR = 51 gives
        // (20400 + 10200) / 255 = 120.
        const int32_t nR = (uR * (255 - iR) + iR * sR) / 255;
        const int32_t nG = (uG * (255 - iG) + iG * sG) / 255;
        const int32_t nB = (uB * (255 - iB) + iB * sB) / 255;
        int32_t oR = uR, oG = uG, oB = uB;
        if constexpr (kNormal) {
          oR = (uR * T + nR * U) / 100;
          oG = (uG * T + nG * U) / 100;
          oB = (uB * T + nB * U) / 100;
        } else {
          BlendPixel(s.Mixup, T, nR, nG, nB, oR, oG, oB);
        }
        // Scatter restores the backup value, so the cell makes no change of its own.
        if (s.State == 1 && Rejected(s)) oR = uR, oG = uG, oB = uB;
        if (f.weight) {
          // The weight is taken from the blue byte of the backup mask.
          const int32_t mu = bm[px];
          oR = MaskWeight(uR, mu, oR);
          oG = MaskWeight(uG, mu, oG);
          oB = MaskWeight(uB, mu, oB);
        }
        // Overlapping stamps of one stroke do not build up: each pixel keeps whichever change from
        // the backup is stronger. LayBytes applies the same rule.
        oR = StrongestChange(du[px + 2], uR, oR);
        oG = StrongestChange(du[px + 1], uG, oG);
        oB = StrongestChange(du[px], uB, oB);
        du[px] = static_cast<uint8_t>(oB);
        du[px + 1] = static_cast<uint8_t>(oG);
        du[px + 2] = static_cast<uint8_t>(oR);
        // With WriteBackup the result also becomes the reference, so later stamps blend over it.
        if (src.WriteBackup) {
          bu[px] = du[px];
          bu[px + 1] = du[px + 1];
          bu[px + 2] = du[px + 2];
        }
      }
      if (f.doMask) {
        // The mask is grey, so the blue byte stands for the pixel.
        const int32_t mu = bm[px], md = dm[px];
        const int32_t mB = smrow ? smrow[px] : src.MaskGrey, mG = smrow ? smrow[px + 1] : src.MaskGrey,
                      mR = smrow ? smrow[px + 2] : src.MaskGrey;
        const int32_t nR = (mu * (255 - iR) + iR * mR) / 255;
        const int32_t nG = (mu * (255 - iG) + iG * mG) / 255;
        const int32_t nB = (mu * (255 - iB) + iB * mB) / 255;
        int32_t oR = mu, oG = mu, oB = mu;
        Blend(f.maskMode, T, nR, nG, nB, oR, oG, oB);
        // Rejected draws a random number only under scatter, and this draw is separate from the
        // image part's draw.
        if (Rejected(s)) oR = oG = oB = mu;
        oR = StrongestChange(md, mu, oR);
        oG = StrongestChange(md, mu, oG);
        oB = StrongestChange(md, mu, oB);
        // GrayLevel of the blended channels is stored in all three bytes, keeping the mask grey.
        const uint8_t g = static_cast<uint8_t>(GrayLevel(oR, oG, oB));
        dm[px] = dm[px + 1] = dm[px + 2] = g;
        if (src.WriteBackup) bm[px] = bm[px + 1] = bm[px + 2] = g;
      }
    }
  }
}

// The common case as one pass over the row's bytes (each byte has its own ink): image only,
// bmNormal, no scatter, no mask weight. Every step fits 16 bits, so the loop vectorises.
#if defined(__GNUC__) && !defined(__clang__)  // clang vectorises it at -O2 as it stands
#pragma GCC push_options
#pragma GCC optimize("tree-vectorize")
#endif
// Ink above 255 marks an off cell and leaves du unchanged. Clamping i to 255 keeps u × (255 − i) +
// i × s within 65025, and o within 25500. Example: u = d = 100, s = 200, i = 51, T = 0 gives nn =
// 120 and o = 120; dd = 0 < od = 20, so du becomes 120.
void LayBytes(const int16_t* ink, const uint8_t* s, uint8_t* bu, uint8_t* du, int32_t n, int32_t T, bool writeBackup) {
  const uint16_t t = static_cast<uint16_t>(T), v = static_cast<uint16_t>(100 - T);
  for (int32_t b = 0; b < n; ++b) {
    const uint16_t i0 = static_cast<uint16_t>(ink[b]);
    const uint16_t i = i0 > 255 ? 255 : i0;
    const uint16_t u = bu[b], d = du[b];
    const uint16_t nn = static_cast<uint16_t>(static_cast<uint16_t>(u * (255 - i) + i * s[b]) / 255);
    const uint16_t o = static_cast<uint16_t>(static_cast<uint16_t>(u * t + nn * v) / 100);
    const uint16_t dd = d > u ? d - u : u - d, od = o > u ? o - u : u - o;
    du[b] = static_cast<uint8_t>(i0 > 255 || dd >= od ? d : o);
  }
  // Off cells keep their backup byte.
  if (writeBackup)
    for (int32_t b = 0; b < n; ++b) bu[b] = ink[b] > 255 ? bu[b] : du[b];
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif

void LayFast(MainState& m, const Stamp& st, const StampBox& box, const LaySource& src) {
  std::array<uint8_t, 3 * TTextTip::Size> colour;  // wide enough for the text tip (800)
  // The colour row is filled only for a plain colour; with a source picture the row is read from
  // it.
  if (!src.Image)
    for (int32_t j = 0; j < TTextTip::Size; ++j) {
      colour[static_cast<size_t>(j) * 3] = static_cast<uint8_t>(src.B);
      colour[static_cast<size_t>(j) * 3 + 1] = static_cast<uint8_t>(src.G);
      colour[static_cast<size_t>(j) * 3 + 2] = static_cast<uint8_t>(src.R);
    }
  // Clipping makes box.left + box.j0 at least 0, so the unsigned offset is the first covered byte.
  const size_t x0 = (static_cast<size_t>(box.left) + static_cast<size_t>(box.j0)) * 3;
  const int32_t n = (box.j1 - box.j0) * 3;
  for (int32_t k = box.k0; k < box.k1; ++k) {
    const int32_t Y = box.top + k;
    const uint8_t* s = src.Image ? src.Image->ScanLine(Y) + x0 : colour.data();
    LayBytes(st.Row(k) + box.j0 * 3, s, m.BackupImage.ScanLine(Y) + x0, m.DocImage.ScanLine(Y) + x0, n, st.Trans,
             src.WriteBackup);
  }
}

}  // namespace

// Returns without drawing when the document is empty, when the backup differs in size, or when
// neither part is targeted. A positive ImageWidth or ImageHeight narrows the area too.
void LayStamp(MainState& m, const Stamp& st, const PenStrokeSettings& s, const LaySource& src) {
  Bitmap& doc = m.DocImage;
  if (doc.Empty() || !SameSize(doc, m.BackupImage)) return;
  int32_t width = std::min(doc.Width(), m.ImageWidth > 0 ? m.ImageWidth : doc.Width());
  int32_t height = std::min(doc.Height(), m.ImageHeight > 0 ? m.ImageHeight : doc.Height());
  LayFrame f;
  f.haveMask = SameSize(doc, m.DocMask) && SameSize(doc, m.BackupMask);
  f.doImage = m.ProcessTarget != ptMaskOnly;
  f.doMask = m.ProcessTarget != ptImageOnly && f.haveMask;
  f.weight = m.ProcessTarget == ptImageOnly && m.MaskState != mdNoMask && f.haveMask;
  f.maskMode = m.ProcessTarget == ptImageAndMask ? static_cast<int32_t>(bmNormal) : s.Mixup;
  if (!f.doImage && !f.doMask) return;
  // Cells beyond a source picture have no source pixel: they are left unchanged.
  if (src.Image) {
    width = std::min(width, src.Image->Width());
    height = std::min(height, src.Image->Height());
  }
  if (f.doMask && src.Mask) {
    width = std::min(width, src.Mask->Width());
    height = std::min(height, src.Mask->Height());
  }
  const StampBox box = ClipStamp(st, width, height);
  if (box.Empty()) return;
  const bool normal = s.Mixup == bmNormal;
  // The fast path needs image only, bmNormal, no scatter, no weight, and transparency and colour
  // in range. The mask is not touched there.
  if (normal && f.doImage && !f.doMask && !f.weight && s.State != 1 && st.Trans >= 0 && st.Trans <= 100 &&
      src.R >= 0 && src.R <= 255 && src.G >= 0 && src.G <= 255 && src.B >= 0 && src.B <= 255) {
    LayFast(m, st, box, src);
    return;
  }
  // Picks one of the four LayRows instantiations, so the source and blend-mode tests are decided
  // once per stamp instead of once per cell.
  if (src.Image)
    normal ? LayRows<true, true>(m, st, box, s, src, f) : LayRows<true, false>(m, st, box, s, src, f);
  else
    normal ? LayRows<false, true>(m, st, box, s, src, f) : LayRows<false, false>(m, st, box, s, src, f);
}

void StrokeBrush(MainState& m, int32_t x, int32_t y, double pressure) {
  const auto& r = m.ToolPaintBrush;
  PenStrokeSettings s = PenStrokeFor(r);
  // Only the paint brush turns on Extend, from its own record.
  s.HasExtend = true;
  s.Extend = r.Extend;
  LaySource src;
  src.R = m.ColorPaintF.R;
  src.G = m.ColorPaintF.G;
  src.B = m.ColorPaintF.B;
  src.MaskGrey = m.ColorMaskF;
  WalkStroke(m, s, x, y, pressure, [&](const Stamp& st) { LayStamp(m, st, s, src); });
}

}  // namespace kavrin
