/*
 * Turns each channel's control points into a 256-entry table and keeps the graph, the point editor
 * and the settings file working from the same slots. CurveRows and CurveTable are derived from
 * CurvePoints only by Rebuild (or reset by SetNeutral), so after the editor or a settings read
 * changes the points, the channel must be rebuilt before Output, CurveTables or DrawCurveGraph see
 * the change. The editor reads CurveTable for its curve hover test and LastSlot for the point
 * count, and writes CurvePoints in place.
 */
#include "correction/tone_curve.h"

#include <cstdlib>

#include "files/ini_file.h"
#include "base/numeric.h"
#include "base/tone_range.h"

namespace kavrin {
namespace {

// Built once on first use; only slots 0..2 are set, the other seven keep the default free value
// {-99, -99}.
const CurveChannelPoints& NeutralPoints() {
  static const CurveChannelPoints p = [] {
    CurveChannelPoints q{};
    q[0] = {0, 0};
    q[1] = {127, 127};
    q[2] = {255, 255};
    return q;
  }();
  return p;
}

// Bounds-checked, so the parts of a point's outline outside the graph (points at x 0 or 255) are
// skipped.
inline void Invert(Bitmap& b, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= b.Width() || y >= b.Height()) return;
  uint8_t* p = b.Pixel(x, y);
  p[0] = static_cast<uint8_t>(255 - p[0]);
  p[1] = static_cast<uint8_t>(255 - p[1]);
  p[2] = static_cast<uint8_t>(255 - p[2]);
}

// Unlike Invert, clamps the coordinates, so a row outside 0..255 is drawn on the nearest edge row.
inline void Set(Bitmap& b, int32_t x, int32_t y, uint8_t v) {
  uint8_t* p = b.Pixel(ClampInt(x, 0, 255), ClampInt(y, 0, 255));
  p[0] = p[1] = p[2] = v;
}

}  // namespace

ToneCurves::ToneCurves() {
  for (int32_t ch = 0; ch < 4; ++ch) SetNeutral(ch);
}

void ToneCurves::SetNeutral(int32_t ch) {
  const size_t c = static_cast<size_t>(ch);
  // Rows and table both hold 255 − x, so Output(ch, x) = 255 − (255 − x) = x without a Rebuild.
  CurvePoints[c] = NeutralPoints();
  for (int32_t x = 0; x < 256; ++x) {
    CurveRows[c][static_cast<size_t>(x)] = 255 - x;
    CurveTable[c][static_cast<size_t>(x)] = 255 - x;
  }
}

// Counts from slot 0 while x is not negative; −1 when slot 0 is already free.
int32_t ToneCurves::LastSlot(int32_t ch) const {
  const CurveChannelPoints& p = CurvePoints[static_cast<size_t>(ch)];
  int32_t n = -1;
  while (n + 1 < CurveSlots && p[static_cast<size_t>(n + 1)].x >= 0) ++n;
  return n;
}

void ToneCurves::Rebuild(int32_t ch, int32_t kind) {
  const size_t c = static_cast<size_t>(ch);
  const CurveChannelPoints& p = CurvePoints[c];
  const int32_t n = LastSlot(ch);
  if (n < 2) return;  // the editor and the file reader never leave fewer than three points
  // A scratch copy: CurveRows itself is overwritten only in the final loop.
  CurveSamples out = CurveRows[c];
  for (double& v : out) v = 255.0 - v;  // unwritten columns keep their output
  if (kind == ckStraight) {
    for (int32_t i = 0; i < n; ++i) {
      const CurvePointXY a = p[static_cast<size_t>(i)], b = p[static_cast<size_t>(i + 1)];
      // Guards the division when neighbours share an x; the division truncates toward zero.
      // Example: from (0, 0) to (127, 127), x 64 gives 0 + 127 × 64 / 127 = 64.
      const int32_t span = AtLeast1(b.x - a.x);
      // An inner point is written by two segments, as one's end and the next one's start, with the
      // same value.
      for (int32_t x = a.x; x <= b.x; ++x)
        out[static_cast<size_t>(ClampInt(x, 0, 255))] = a.y + ((b.y - a.y) * (x - a.x)) / span;
    }
  } else {
    std::array<CurvePoint, CurveSlots> q{};
    for (int32_t i = 0; i <= n; ++i)
      q[static_cast<size_t>(i)] = {static_cast<double>(p[static_cast<size_t>(i)].x),
                                   static_cast<double>(p[static_cast<size_t>(i)].y)};
    if (kind == ckQuadraticSpline)
      SampleQuadraticSpline(q.data(), n, out);
    else
      SampleCatmullRom(q.data(), n, out);
  }
  for (size_t x = 0; x < 256; ++x) {
    // The 0.9999 lets whole outputs survive truncation: output 64 gives row 191.9999, table 191
    // and Output 64; 64.3 also gives 64, while 63.99 gives row 192.0099 and Output 63.
    const double row = 255.9999 - out[x];
    CurveTable[c][x] = ClampInt(ToInt(row), 0, 255);
    CurveRows[c][x] = row < 0.0 ? 0.0 : (row > 255.0 ? 255.0 : row);
  }
}

bool ValidCurvePoints(const CurveChannelPoints& p) {
  int32_t n = -1;
  while (n + 1 < CurveSlots && p[static_cast<size_t>(n + 1)].x >= 0) ++n;
  // At least three used points, the first at x 0 and the last at x 255.
  if (n < 2 || p[0].x != 0 || p[static_cast<size_t>(n)].x != 255) return false;
  for (int32_t i = 0; i <= n; ++i) {
    const CurvePointXY& q = p[static_cast<size_t>(i)];
    if (i > 0 && q.x <= p[static_cast<size_t>(i - 1)].x) return false;
  }
  // Every slot after the last used one must equal the free value exactly, so a free x with another
  // y fails; y of used slots is not checked.
  for (int32_t i = n + 1; i < CurveSlots; ++i)
    if (!(p[static_cast<size_t>(i)] == CurvePointXY{})) return false;
  return true;
}

ChannelTables CurveTables(const ToneCurves& c) {
  ChannelTables t{};
  for (int32_t v = 0; v < 256; ++v) {
    // The all-channel curve runs first and its clamped output indexes the colour curve; B, G, R
    // order puts red in t[2].
    const int32_t all = ClampInt(c.Output(ccAll, v), 0, 255);
    t[2][static_cast<size_t>(v)] = static_cast<uint8_t>(ClampInt(c.Output(ccRed, all), 0, 255));
    t[1][static_cast<size_t>(v)] = static_cast<uint8_t>(ClampInt(c.Output(ccGreen, all), 0, 255));
    t[0][static_cast<size_t>(v)] = static_cast<uint8_t>(ClampInt(c.Output(ccBlue, all), 0, 255));
  }
  return t;
}

Bitmap DrawCurveGraph(const ToneCurves& c, int32_t ch) {
  Bitmap g;
  g.SetSize(256, 256, 255, 255, 255);
  // Dots at columns 64, 128, 192 on even rows and rows 64, 128, 192 on even columns; row and
  // column 0 stay white because both loops start at 1.
  for (int32_t r = 1; r < 256; ++r)
    for (int32_t col = 1; col < 256; ++col)
      if ((col % 64 == 0 && r % 2 == 0) || (col % 2 == 0 && r % 64 == 0)) Set(g, col, r, 224);
  const auto& table = c.CurveTable[static_cast<size_t>(ch)];
  for (int32_t x = 1; x < 256; ++x) {
    const int32_t r0 = table[static_cast<size_t>(x - 1)], r1 = table[static_cast<size_t>(x)];
    const int32_t d = std::abs(r1 - r0);
    // A step of 0 or 1 row marks only column x − 1 at row r0.
    if (d < 2) {
      Set(g, x - 1, r0, 64);
      continue;
    }
    // d + 1 pixels from row r0 to row r1: the first ⌈d/2⌉ in column x − 1, the rest in column x.
    const int32_t step = r1 > r0 ? 1 : -1;
    // Example: r0 10, r1 15 give d 5 and left 3: rows 10..12 in column x − 1, rows 13..15 in
    // column x.
    const int32_t left = (d + 1) / 2;
    for (int32_t j = 0; j <= d; ++j) Set(g, j < left ? x - 1 : x, r0 + j * step, 64);
  }
  const CurveChannelPoints& p = c.CurvePoints[static_cast<size_t>(ch)];
  for (int32_t i = 0; i <= c.LastSlot(ch); ++i) {
    // The outline is centred on the point's graph pixel (x, 255 − y).
    const int32_t x0 = p[static_cast<size_t>(i)].x - 3, y0 = 252 - p[static_cast<size_t>(i)].y;
    for (int32_t k = 0; k < 7; ++k) {
      Invert(g, x0 + k, y0);
      Invert(g, x0 + k, y0 + 6);
    }
    // The sides skip the corners already inverted by the top and bottom edges, since a second
    // inversion would undo them.
    for (int32_t k = 1; k < 6; ++k) {
      Invert(g, x0, y0 + k);
      Invert(g, x0 + 6, y0 + k);
    }
  }
  return g;
}

// ---- Editor ---------------------------------------------------------------------------------

namespace {
// A free slot sits at column −99, so it never matches a mouse inside the graph.
bool NearPoint(const CurvePointXY& p, int32_t X, int32_t Y) {
  return std::abs(p.x - X) <= 4 && std::abs((255 - p.y) - Y) <= 4;
}
}  // namespace

int32_t CurveEditor::HoverAt(const ToneCurves& c, int32_t ch, int32_t X, int32_t Y) {
  int32_t h = 0;
  if (X >= 0 && X <= 255 && std::abs(c.CurveTable[static_cast<size_t>(ch)][static_cast<size_t>(X)] - Y) <= 4) h = 1;
  // Points are tested after the curve, so a point wins where both apply.
  for (const CurvePointXY& p : c.CurvePoints[static_cast<size_t>(ch)])
    if (NearPoint(p, X, Y)) h = 2;
  return h;
}

bool CurveEditor::MouseMove(ToneCurves& c, int32_t ch, int32_t X, int32_t Y) {
  if (DragKind == 0) {
    const int32_t h = HoverAt(c, ch, X, Y);
    if (h == HoverKind) return false;
    HoverKind = h;
    return true;
  }
  CurvePointXY& p = c.CurvePoints[static_cast<size_t>(ch)][static_cast<size_t>(DragPoint)];
  // Only the x range fixed at MouseDown keeps the x order; y is just clamped.
  p.x = ClampInt(X, DragMinX, DragMaxX);
  p.y = ClampInt(255 - Y, 0, 255);
  return true;
}

CurveDown CurveEditor::MouseDown(ToneCurves& c, int32_t ch, int32_t X, int32_t Y) {
  CurveChannelPoints& p = c.CurvePoints[static_cast<size_t>(ch)];
  if (HoverKind == 1) {
    const int32_t n = c.LastSlot(ch);
    if (n >= CurveSlots - 1) {
      DragKind = 0;
      DragPoint = 0;
      return CurveDown::Full;
    }
    int32_t k = -1;
    // k is one past the last slot whose x lies strictly below X with the next x strictly above it.
    for (int32_t i = 0; i < CurveSlots - 1; ++i)
      if (p[static_cast<size_t>(i)].x < X && X < p[static_cast<size_t>(i + 1)].x) k = i + 1;
    if (k < 0) return CurveDown::Nothing;  // the column of an existing point: no slot keeps the x order
    DragKind = 1;
    DragPoint = k;
    // Shifts slots k..8 up one; slot 9 is free here. Example: points at x 0, 127, 255 and X 64
    // give k 1, the old points move to slots 2 and 3, and the new point may move between x 1 and
    // 126.
    for (int32_t i = CurveSlots - 1; i > k; --i) p[static_cast<size_t>(i)] = p[static_cast<size_t>(i - 1)];
    p[static_cast<size_t>(k)] = {X, ClampInt(255 - Y, 0, 255)};
    DragMinX = p[static_cast<size_t>(k - 1)].x + 1;
    DragMaxX = p[static_cast<size_t>(k + 1)].x - 1;
    return CurveDown::Added;
  }
  if (HoverKind == 2) {
    DragKind = 2;
    // The highest near slot wins; if none is near, DragPoint keeps its previous value.
    for (int32_t i = 0; i < CurveSlots; ++i)
      if (NearPoint(p[static_cast<size_t>(i)], X, Y)) DragPoint = i;
    const int32_t n = c.LastSlot(ch);
    if (DragPoint == 0) {
      DragMinX = DragMaxX = 0;
    } else if (DragPoint >= n) {
      DragMinX = DragMaxX = 255;
    } else {
      DragMinX = p[static_cast<size_t>(DragPoint - 1)].x + 1;
      DragMaxX = p[static_cast<size_t>(DragPoint + 1)].x - 1;
    }
    return CurveDown::Grabbed;
  }
  // HoverKind 0 leaves DragKind unchanged.
  return CurveDown::Nothing;
}

// ---- Settings file --------------------------------------------------------------------------

std::string CurvePointKey(int32_t ch, int32_t slot, int32_t coordinate) {
  // Channel 0, slot 9, x gives "ptIn0090".
  std::string k = "ptIn" + std::to_string(ch);
  if (slot < 10) k += "0";
  return k + std::to_string(slot) + std::to_string(coordinate);
}

CurveSettings ReadCurveSettings(const std::string& path) {
  const IniFile ini(path);
  CurveSettings s;
  for (int32_t ch = 0; ch < 4; ++ch) {
    CurveChannelPoints& p = s.points[static_cast<size_t>(ch)];
    for (int32_t i = 0; i < CurveSlots; ++i) {
      p[static_cast<size_t>(i)].x = ini.ReadInteger("revCurve", CurvePointKey(ch, i, 0), FreeSlot);
      p[static_cast<size_t>(i)].y = ini.ReadInteger("revCurve", CurvePointKey(ch, i, 1), FreeSlot);
    }
    // Only slots up to the first free x count; the rest are free.
    bool free = false;
    // Once one x is negative, every later slot is reset to free; used y values are clamped, x
    // values are left for the check below.
    for (CurvePointXY& q : p) {
      free = free || q.x < 0;
      if (free)
        q = CurvePointXY{};
      else
        q.y = ClampInt(q.y, 0, 255);
    }
    // A missing section reads every slot as free and fails the check, so that channel alone
    // becomes neutral.
    if (!ValidCurvePoints(p)) p = NeutralPoints();
  }
  s.kind = ClampInt(ini.ReadInteger("revCurve", "setSort", ckStraight), 0, 2);
  s.channel = ClampInt(ini.ReadInteger("revCurve", "setRange", ccAll), 0, 3);
  return s;
}

bool WriteCurveSettings(const ToneCurves& c, int32_t kind, int32_t channel, const std::string& path) {
  IniFile ini(path);
  // All 80 keys are written, free slots as −99.
  for (int32_t ch = 0; ch < 4; ++ch)
    for (int32_t i = 0; i < CurveSlots; ++i) {
      const CurvePointXY& p = c.CurvePoints[static_cast<size_t>(ch)][static_cast<size_t>(i)];
      ini.WriteInteger("revCurve", CurvePointKey(ch, i, 0), p.x);
      ini.WriteInteger("revCurve", CurvePointKey(ch, i, 1), p.y);
    }
  ini.WriteInteger("revCurve", "setSort", kind);
  ini.WriteInteger("revCurve", "setRange", channel);
  return ini.Save();
}

}  // namespace kavrin
