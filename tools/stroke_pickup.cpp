// The blur and writing brushes: each pen cell carries a colour (and a mask value) picked up at the
// press, mixes it into every pixel it passes and takes the result as its new carried colour. The
// results go into the backups as well as the document, so there is no strongest-change rule.
#include <algorithm>

#include "app/main_state.h"
#include "base/numeric.h"
#include "base/pixel.h"
#include "base/random.h"
#include "tools/stroke.h"

namespace kavrin {

namespace {

// Fills the carried planes from the backup image under a W × H pen centred at (x, y). Planes 0 to
// 2 hold red, green and blue, and planes 3 to 5 hold the mask bytes in the same order, or 255 when
// no backup mask of the image's size exists. Positions beyond the image clamp to the nearest edge
// pixel instead of being skipped. For example, with x = 0 and W = 20, column j = 0 reads X =
// clamp(−10) = 0.
void PickUp(MainState& m, TPaintPickUpSettings& r, int32_t x, int32_t y) {
  const Bitmap& img = m.BackupImage;
  if (img.Empty()) return;
  const int32_t W = ClampInt(r.PenWidth, 1, TPenTip::Size), H = ClampInt(r.PenHeight, 1, TPenTip::Size);
  const int32_t iw = img.Width(), ih = img.Height();
  const bool haveMask = m.BackupMask.Width() == iw && m.BackupMask.Height() == ih;
  auto& p = r.PickUp->Planes;
  for (int32_t i = 0; i < H; ++i) {
    // The sum is widened to 64 bits and clamped so it cannot overflow before it is clamped to the
    // row range.
    const int32_t Y = ClampInt(static_cast<int32_t>(std::clamp<int64_t>(int64_t{y} + i - H / 2, INT32_MIN, INT32_MAX)), 0, ih - 1);
    const uint8_t* row = img.ScanLine(Y);
    const uint8_t* mrow = haveMask ? m.BackupMask.ScanLine(Y) : nullptr;
    for (int32_t j = 0; j < W; ++j) {
      const int32_t X =
          ClampInt(static_cast<int32_t>(std::clamp<int64_t>(int64_t{x} + j - W / 2, INT32_MIN, INT32_MAX)), 0, iw - 1);
      // Uses the same column-major cell layout as Stamp::Cell, so stamps read these planes at
      // their own idx.
      const size_t idx = static_cast<size_t>(j * TPenTip::Size + i), px = static_cast<size_t>(X) * 3;
      p[0][idx] = row[px + 2];
      p[1][idx] = row[px + 1];
      p[2][idx] = row[px];
      p[3][idx] = mrow ? mrow[px + 2] : 255;
      p[4][idx] = mrow ? mrow[px + 1] : 255;
      p[5][idx] = mrow ? mrow[px] : 255;
    }
  }
}

// Draws from the shared generator only in scatter mode. It is called once for the image part and
// once for the mask part of a cell.
inline bool Rejected(const PenStrokeSettings& s) { return s.State == 1 && RandomNext() % 100 >= s.Rough; }

// write = false: the blur rule; true: the writing brush's rule.
void CarryStamp(MainState& m, const Stamp& st, const PenStrokeSettings& s, TPickUp& pick, int32_t S, bool write) {
  Bitmap& doc = m.DocImage;
  const int32_t iw = doc.Width(), ih = doc.Height();
  // A backup whose size differs from the document's leaves the stamp unpainted.
  if (doc.Empty() || m.BackupImage.Width() != iw || m.BackupImage.Height() != ih) return;
  const bool haveMask = m.DocMask.Width() == iw && m.DocMask.Height() == ih && m.BackupMask.Width() == iw &&
                        m.BackupMask.Height() == ih;
  const bool doImage = m.ProcessTarget != ptMaskOnly;
  const bool doMask = m.ProcessTarget != ptImageOnly && haveMask;
  const bool weight = m.ProcessTarget == ptImageOnly && m.MaskState != mdNoMask && haveMask;
  // Clips to the smaller of the bitmap and the document size, when that size is positive.
  const StampBox box = ClipStamp(st, std::min(iw, m.ImageWidth > 0 ? m.ImageWidth : iw),
                                 std::min(ih, m.ImageHeight > 0 ? m.ImageHeight : ih));
  if (box.Empty()) return;
  // When painting image and mask together, the mask blends normally; otherwise it uses the tool's
  // Mixup.
  const int32_t maskMode = m.ProcessTarget == ptImageAndMask ? static_cast<int32_t>(bmNormal) : s.Mixup;
  const int32_t T = st.Trans;
  const int32_t P[3] = {m.ColorPaintF.R, m.ColorPaintF.G, m.ColorPaintF.B};
  const int32_t PM = m.ColorMaskF;
  int16_t* q[6];
  for (int c = 0; c < 6; ++c) q[c] = pick.Planes[c].data();

  for (int32_t k = box.k0; k < box.k1; ++k) {
    const int32_t Y = box.top + k;
    uint8_t* bu = m.BackupImage.ScanLine(Y);
    uint8_t* du = doc.ScanLine(Y);
    uint8_t* bm = haveMask ? m.BackupMask.ScanLine(Y) : nullptr;
    uint8_t* dm = haveMask ? m.DocMask.ScanLine(Y) : nullptr;
    for (int32_t j = box.j0; j < box.j1; ++j) {
      const int32_t idx = j * TPenTip::Size + k;
      const int32_t ink[3] = {st.Planes[0][idx], st.Planes[1][idx], st.Planes[2][idx]};
      if (TipCellOff(ink[0], ink[1], ink[2])) continue;
      const size_t px = static_cast<size_t>(box.left + j) * 3;
      if (doImage) {
        const int32_t u[3] = {bu[px + 2], bu[px + 1], bu[px]};
        int32_t n[3];
        for (int c = 0; c < 3; ++c) {
          // The blur mixes the pixel with the carried colour by S percent, then lays the result
          // with ink level i. For example, u = 100, carried = 200, S = 50 and i = 255 give 150,
          // while i = 0 leaves u. The writing brush first lays paint P over u by i, then adds the
          // carried colour weighted (S + 900)/1000. For example, P = 0, i = 255, S = 50 and
          // carried = 200 give 190.
          const int32_t i = ink[c], carried = q[c][idx];
          if (write) {
            const int32_t w = (P[c] * i + (255 - i) * u[c]) / 255;
            n[c] = (w * (100 - S) + carried * (S + 900)) / 1000;
          } else {
            n[c] = ((u[c] * (100 - S) + carried * S) / 100 * i + (255 - i) * u[c]) / 255;
          }
        }
        int32_t o[3] = {u[0], u[1], u[2]};
        BlendPixel(s.Mixup, T, n[0], n[1], n[2], o[0], o[1], o[2]);
        // The carried colour takes the blended result before scatter rejection and mask weighting,
        // so a rejected cell still updates it.
        for (int c = 0; c < 3; ++c) q[c][idx] = static_cast<int16_t>(o[c]);
        if (Rejected(s)) o[0] = u[0], o[1] = u[1], o[2] = u[2];
        if (weight)
          for (int c = 0; c < 3; ++c) o[c] = MaskWeight(u[c], bm[px], o[c]);
        // Writing the backup as well lets the next stamp mix from the new pixel.
        bu[px + 2] = du[px + 2] = static_cast<uint8_t>(o[0]);
        bu[px + 1] = du[px + 1] = static_cast<uint8_t>(o[1]);
        bu[px] = du[px] = static_cast<uint8_t>(o[2]);
      }
      if (doMask) {
        const int32_t v[3] = {bm[px + 2], bm[px + 1], bm[px]};
        // The blend and the writing rule start from the mask's blue byte, while the blur mixes
        // each mask byte separately.
        const int32_t mu = bm[px];
        int32_t n[3];
        for (int c = 0; c < 3; ++c) {
          const int32_t i = ink[c], carried = q[3 + c][idx];
          if (write) {
            const int32_t w = (PM * i + (255 - i) * mu) / 255;
            n[c] = (w * (100 - S) + carried * (S + 900)) / 1000;
          } else {
            n[c] = ((v[c] * (100 - S) + carried * S) / 100 * i + (255 - i) * mu) / 255;
          }
        }
        int32_t o[3] = {mu, mu, mu};
        BlendPixel(maskMode, T, n[0], n[1], n[2], o[0], o[1], o[2]);
        // The mask's carried values take the blended result before rejection, as the image's do.
        for (int c = 0; c < 3; ++c) q[3 + c][idx] = static_cast<int16_t>(o[c]);
        if (Rejected(s)) o[0] = o[1] = o[2] = mu;
        const uint8_t g = static_cast<uint8_t>(GrayLevel(o[0], o[1], o[2]));
        bm[px] = bm[px + 1] = bm[px + 2] = g;
        dm[px] = dm[px + 1] = dm[px + 2] = g;
      }
    }
  }
}

// The carried planes live in the tool's record and persist across stamps and calls. They hold the
// picked colours only once PickUp has run at the press.
void StrokeCarry(MainState& m, TPaintPickUpSettings& r, int32_t x, int32_t y, double pressure, bool write) {
  const PenStrokeSettings s = PenStrokeFor(r);
  const int32_t S = r.Count;
  TPickUp& pick = *r.PickUp;
  WalkStroke(m, s, x, y, pressure, [&](const Stamp& st) { CarryStamp(m, st, s, pick, S, write); });
}

}  // namespace

// Each pick-up fills its own tool's carried planes, so the blur and writing brushes never share
// them.
void PickUpBlur(MainState& m, int32_t x, int32_t y) { PickUp(m, m.ToolPaintBlur, x, y); }
void PickUpWrite(MainState& m, int32_t x, int32_t y) { PickUp(m, m.ToolPaintWrite, x, y); }

void StrokeBlur(MainState& m, int32_t x, int32_t y, double pressure) {
  StrokeCarry(m, m.ToolPaintBlur, x, y, pressure, false);
}
void StrokeWrite(MainState& m, int32_t x, int32_t y, double pressure) {
  StrokeCarry(m, m.ToolPaintWrite, x, y, pressure, true);
}

}  // namespace kavrin
