#include "tools/stroke.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "app/main_state.h"
#include "app/numeric.h"
#include "app/pixel.h"
#include "app/random.h"

namespace kavrin {

namespace {

// The resampled tip of the current call (one buffer for the process: the engines run on the ui
// thread, one call at a time).
std::array<int16_t, 3 * TPenTip::Size * TPenTip::Size>& StampBuffer() {
  static std::array<int16_t, 3 * TPenTip::Size * TPenTip::Size> buffer;
  return buffer;
}

constexpr int32_t kPlane = TPenTip::Size * TPenTip::Size;

}  // namespace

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

int32_t StampSpacing(const MainState& m, int32_t W, int32_t H, int32_t space) {
  int32_t s = space;
  if (m.AutoSpaceCheck == 1) s = (W + H) / AtLeast1(m.AutoSpaceSense) + space - 1;
  return s < 1 ? 1 : s;
}

void WalkStroke(MainState& m, const PenStrokeSettings& s, int32_t x, int32_t y, double pressure, const StampFn& stamp) {
  m.StrokeFrom = m.StrokeTo;
  m.StrokeTo = {x, y};
  m.PrevPressure = m.CurPressure;
  m.CurPressure = pressure;
  m.StampRowFlag = 0;
  const int32_t W = s.W, H = s.H;
  const int32_t x0 = m.StrokeFrom.x, y0 = m.StrokeFrom.y, x1 = x, y1 = y;

  // Dirty rectangle from the full pen size.
  {
    const int32_t l = std::min(x0, x1) - W / 2, t = std::min(y0, y1) - H / 2;
    const int32_t r = std::max(x0, x1) + W, b = std::max(y0, y1) + H;
    if (!s.HasExtend || s.Extend <= 100) {
      m.DirtyRect = {l, t, r - l, b - t};
    } else {
      const int32_t w = (r - l) * s.Extend / 100, h = (b - t) * s.Extend / 100;
      m.DirtyRect = {r - w, b - h, w * s.Extend / 100, h * s.Extend / 100};
    }
  }

  const int32_t spacing = StampSpacing(m, W, H, s.Space);
  const int64_t dx = std::llabs(int64_t{x1} - x0), dy = std::llabs(int64_t{y1} - y0);
  const bool xMajor = dx >= dy;
  const int64_t A = xMajor ? dx : dy, B = xMajor ? dy : dx;
  const int32_t extend = s.HasExtend ? s.Extend : 100;
  const int64_t N = A * extend / 100;
  const int32_t sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;

  Stamp st;
  st.W = W;
  st.H = H;
  st.Trans = s.Trans;
  for (int c = 0; c < 3; ++c) st.Planes[c] = s.Tip->Planes[c].data();
  int32_t bufW = 0, bufH = 0;  // size of the resampled tip in the buffer
  const double tabletMax = static_cast<double>(m.TabletMax);

  int64_t e = A / 2;
  int32_t cx = x0, cy = y0;
  for (int64_t L = 0; L <= N; ++L) {
    if (m.StampDistance < spacing) {
      ++m.StampDistance;
    } else {
      st.cx = cx;
      st.cy = cy;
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
        if (s.TabSize == 1 && tabletMax > p) {
          const int32_t w2 = std::max(1, std::min(W, ToInt(p / tabletMax * W)));
          const int32_t h2 = std::max(1, std::min(H, ToInt(p / tabletMax * H)));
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
            bufW = w2;
            bufH = h2;
          }
          st.W = w2;
          st.H = h2;
          for (int c = 0; c < 3; ++c) st.Planes[c] = StampBuffer().data() + c * kPlane;
        } else {
          st.W = W;
          st.H = H;
          for (int c = 0; c < 3; ++c) st.Planes[c] = s.Tip->Planes[c].data();
        }
        if (s.TabLevel == 1 && tabletMax > p)
          st.Trans = 100 - ToInt(p / tabletMax * (100 - s.Trans));
        else
          st.Trans = s.Trans;
      }
      stamp(st);
      m.StampDistance = 1;
    }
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

inline bool Rejected(const PenStrokeSettings& s) { return s.State == 1 && RandomNext() % 100 >= s.Rough; }

bool SameSize(const Bitmap& a, const Bitmap& b) { return a.Width() == b.Width() && a.Height() == b.Height(); }

}  // namespace

void LayStamp(MainState& m, const Stamp& st, const PenStrokeSettings& s, const LaySource& src) {
  Bitmap& doc = m.DocImage;
  if (doc.Empty() || !SameSize(doc, m.BackupImage)) return;
  int32_t width = std::min(doc.Width(), m.ImageWidth > 0 ? m.ImageWidth : doc.Width());
  int32_t height = std::min(doc.Height(), m.ImageHeight > 0 ? m.ImageHeight : doc.Height());
  const bool haveMask = SameSize(doc, m.DocMask) && SameSize(doc, m.BackupMask);
  const bool doImage = m.ProcessTarget != ptMaskOnly;
  const bool doMask = m.ProcessTarget != ptImageOnly && haveMask;
  const bool weight = m.ProcessTarget == ptImageOnly && m.MaskState != mdNoMask && haveMask;
  if (!doImage && !doMask) return;
  // Cells beyond a source picture have no source pixel: they are left unchanged.
  if (src.Image) {
    width = std::min(width, src.Image->Width());
    height = std::min(height, src.Image->Height());
  }
  if (doMask && src.Mask) {
    width = std::min(width, src.Mask->Width());
    height = std::min(height, src.Mask->Height());
  }
  const StampBox box = ClipStamp(st, width, height);
  if (box.Empty()) return;
  const int32_t maskMode = m.ProcessTarget == ptImageAndMask ? static_cast<int32_t>(bmNormal) : s.Mixup;
  const int32_t T = st.Trans;
  const int16_t* p0 = st.Planes[0];
  const int16_t* p1 = st.Planes[1];
  const int16_t* p2 = st.Planes[2];

  for (int32_t k = box.k0; k < box.k1; ++k) {
    const int32_t Y = box.top + k;
    uint8_t* bu = m.BackupImage.ScanLine(Y);
    uint8_t* du = doc.ScanLine(Y);
    uint8_t* bm = haveMask ? m.BackupMask.ScanLine(Y) : nullptr;
    uint8_t* dm = haveMask ? m.DocMask.ScanLine(Y) : nullptr;
    const uint8_t* srow = src.Image ? src.Image->ScanLine(Y) : nullptr;
    const uint8_t* smrow = src.Mask && doMask ? src.Mask->ScanLine(Y) : nullptr;
    for (int32_t j = box.j0; j < box.j1; ++j) {
      const int32_t idx = j * TPenTip::Size + k;
      const int32_t iR = p0[idx], iG = p1[idx], iB = p2[idx];
      if (TipCellOff(iR, iG, iB)) continue;
      const size_t px = static_cast<size_t>(box.left + j) * 3;
      if (doImage) {
        const int32_t uB = bu[px], uG = bu[px + 1], uR = bu[px + 2];
        const int32_t sB = srow ? srow[px] : src.B, sG = srow ? srow[px + 1] : src.G, sR = srow ? srow[px + 2] : src.R;
        const int32_t nR = (uR * (255 - iR) + iR * sR) / 255;
        const int32_t nG = (uG * (255 - iG) + iG * sG) / 255;
        const int32_t nB = (uB * (255 - iB) + iB * sB) / 255;
        int32_t oR = uR, oG = uG, oB = uB;
        Blend(s.Mixup, T, nR, nG, nB, oR, oG, oB);
        if (Rejected(s)) oR = uR, oG = uG, oB = uB;
        if (weight) {
          const int32_t mu = bm[px];
          oR = MaskWeight(uR, mu, oR);
          oG = MaskWeight(uG, mu, oG);
          oB = MaskWeight(uB, mu, oB);
        }
        oR = StrongestChange(du[px + 2], uR, oR);
        oG = StrongestChange(du[px + 1], uG, oG);
        oB = StrongestChange(du[px], uB, oB);
        du[px] = static_cast<uint8_t>(oB);
        du[px + 1] = static_cast<uint8_t>(oG);
        du[px + 2] = static_cast<uint8_t>(oR);
        if (src.WriteBackup) {
          bu[px] = du[px];
          bu[px + 1] = du[px + 1];
          bu[px + 2] = du[px + 2];
        }
      }
      if (doMask) {
        const int32_t mu = bm[px], md = dm[px];
        const int32_t mB = smrow ? smrow[px] : src.MaskGrey, mG = smrow ? smrow[px + 1] : src.MaskGrey,
                      mR = smrow ? smrow[px + 2] : src.MaskGrey;
        const int32_t nR = (mu * (255 - iR) + iR * mR) / 255;
        const int32_t nG = (mu * (255 - iG) + iG * mG) / 255;
        const int32_t nB = (mu * (255 - iB) + iB * mB) / 255;
        int32_t oR = mu, oG = mu, oB = mu;
        Blend(maskMode, T, nR, nG, nB, oR, oG, oB);
        if (Rejected(s)) oR = oG = oB = mu;
        oR = StrongestChange(md, mu, oR);
        oG = StrongestChange(md, mu, oG);
        oB = StrongestChange(md, mu, oB);
        const uint8_t g = static_cast<uint8_t>(GrayLevel(oR, oG, oB));
        dm[px] = dm[px + 1] = dm[px + 2] = g;
        if (src.WriteBackup) bm[px] = bm[px + 1] = bm[px + 2] = g;
      }
    }
  }
}

void StrokeBrush(MainState& m, int32_t x, int32_t y, double pressure) {
  const auto& r = m.ToolPaintBrush;
  PenStrokeSettings s = PenStrokeFor(r);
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
