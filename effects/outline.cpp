#include "effects/outline.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/pixel.h"
#include "effects/effect_frame.h"

namespace kavrin {

namespace {

constexpr OutlineSliderRow kHidden{};
constexpr OutlineSliderRow kSharpRows0{"エッジ部 :", 1, 2000, 1000};
constexpr OutlineSliderRow kSharpRows1{"色合い :", 0, 100, 50};
constexpr OutlineSliderRow kSharpRows2{"しきい値 :", 0, 255, 128};

constexpr OutlineKindInfo kKinds[] = {
    {"エッジ部分全体", LineEdgeWhole, {{{"度合 :", 1, 2000, 1000}, kHidden, kHidden}}},
    {"くっきりとした1本線", LineSharpSingle, {{kSharpRows0, kSharpRows1, kSharpRows2}}},
    {"くっきりとした2本線", LineSharpDouble, {{kSharpRows0, kSharpRows1, kSharpRows2}}},
    {"ぼやけた細線", LineBlurThin, {{{"最小値 :", 0, 255, 64}, {"最大値 :", 0, 255, 224}, kHidden}}},
    {"ぼやけた太線", LineBlurThick, {{{"最小値 :", 0, 255, 0}, {"最大値 :", 0, 255, 192}, kHidden}}},
    {"輪郭をトレース", LineTrace, {{{"数字.1 :", 0, 255, 64}, {"数字.2 :", 0, 255, 128}, {"数字.3 :", 0, 255, 192}}}},
};

inline int32_t Clamp255(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

inline void PutGrey(uint8_t* p, int32_t g) {
  const auto v = static_cast<uint8_t>(g);
  p[0] = v;
  p[1] = v;
  p[2] = v;
}

// The result picture back into the caller's picture (also after a cancel).
void Finish(Bitmap& picture, Bitmap& result) { picture = std::move(result); }

// Copy pass: every row of src into dst; it only lets messages through.
void CopyPass(const Bitmap& src, Bitmap& dst, ProgressSink& sink) {
  const int32_t h = src.Height();
  const size_t bytes = static_cast<size_t>(src.Width()) * 3;
  for (int32_t y = 0; y < h; ++y) {
    std::memcpy(dst.ScanLine(y), src.ScanLine(y), bytes);
    sink.Pump();
  }
}

// ---- Rank passes over the clipped 3 × 3 window ---------------------------------------------------

enum class Rank { Median, Mean };

inline void InsertionSort(int32_t* s, int n) {
  for (int i = 1; i < n; ++i) {
    const int32_t v = s[i];
    int j = i - 1;
    while (j >= 0 && s[j] > v) {
      s[j + 1] = s[j];
      --j;
    }
    s[j + 1] = v;
  }
}

// The rank value of n sorted values (n is 9, 6 or 4 in a picture of two rows and columns or more;
// 3, 2 or 1 in a picture one pixel wide or high).
inline int32_t RankOf(Rank r, const int32_t* s, int n) {
  if (r == Rank::Median) {
    switch (n) {
      case 9: return s[4];
      case 6: return (s[2] + s[3]) / 2;
      case 4: return (s[1] + s[2]) / 2;
      case 3: return s[1];
      case 2: return (s[0] + s[1]) / 2;
      default: return s[0];
    }
  }
  switch (n) {
    case 9: return (s[3] + 2 * s[4] + s[5]) / 4;
    case 6: return (s[1] + 3 * s[2] + 3 * s[3] + s[4]) / 8;
    case 4: return (s[0] + 3 * s[1] + 3 * s[2] + s[3]) / 8;
    case 3: return (s[0] + 2 * s[1] + s[2]) / 4;
    case 2: return (s[0] + s[1]) / 2;
    default: return s[0];
  }
}

// One rank pass src -> dst. Returns false when a cancel ended it.
bool RankPass(const Bitmap& src, Bitmap& dst, Rank r, const RowControl& rc) {
  const int32_t w = src.Width(), h = src.Height();
  int32_t s[3][9];
  for (int32_t y = 0; y < h; ++y) {
    const int32_t y0 = y > 0 ? y - 1 : 0, y1 = y + 1 < h ? y + 1 : h - 1;
    const uint8_t* rows[3];
    int nr = 0;
    for (int32_t yy = y0; yy <= y1; ++yy) rows[nr++] = src.ScanLine(yy);
    uint8_t* out = dst.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      const int32_t x0 = x > 0 ? x - 1 : 0, x1 = x + 1 < w ? x + 1 : w - 1;
      int n = 0;
      for (int i = 0; i < nr; ++i) {
        const uint8_t* p = rows[i] + static_cast<size_t>(x0) * 3;
        for (int32_t xx = x0; xx <= x1; ++xx, p += 3) {
          s[0][n] = p[0];
          s[1][n] = p[1];
          s[2][n] = p[2];
          ++n;
        }
      }
      for (int c = 0; c < 3; ++c) {
        InsertionSort(s[c], n);
        out[static_cast<size_t>(x) * 3 + static_cast<size_t>(c)] = static_cast<uint8_t>(RankOf(r, s[c], n));
      }
    }
    if (!rc.EndRow(y, h)) return false;
  }
  return true;
}

// ---- Sharp outlines -----------------------------------------------------------------------------

void ThresholdPass(const Bitmap& src, Bitmap& dst, int32_t e, int32_t t, int32_t hth, const RowControl& rc) {
  const int32_t w = src.Width(), h = src.Height();
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = src.ScanLine(y);
    const uint8_t* below = src.ScanLine(y + 1 < h ? y + 1 : y);
    uint8_t* out = dst.ScanLine(y);
    const bool last_row = y == h - 1;
    for (int32_t x = 0; x < w; ++x) {
      const bool last_col = x == w - 1;
      const uint8_t* p = row + static_cast<size_t>(x) * 3;
      const uint8_t* nb;
      if (!last_row && !last_col) nb = below + static_cast<size_t>(x + 1) * 3;
      else if (!last_row) nb = below + static_cast<size_t>(x) * 3;
      else if (!last_col) nb = row + static_cast<size_t>(x + 1) * 3;
      else nb = p;
      int32_t k[3];
      for (int c = 0; c < 3; ++c) {
        const int32_t a = p[c], b = nb[c];
        const int32_t d = std::abs(a - b);
        const int32_t v = 255 - (d * e) / 100 - ((255 - a) * t) / 100;
        k[c] = v > hth ? 255 : 0;
      }
      PutGrey(out + static_cast<size_t>(x) * 3, GrayLevel(k[2], k[1], k[0]));
    }
    if (!rc.EndRow(y, h)) return;
  }
}

void SharpCycle(Bitmap& work, Bitmap& result, const OutlineValues& v, const RowControl& rc) {
  RankPass(work, result, Rank::Median, rc);
  CopyPass(result, work, rc.sink);
  RankPass(work, result, Rank::Mean, rc);
  CopyPass(result, work, rc.sink);
  ThresholdPass(work, result, v.v1, v.v2, v.v3, rc);
}

// ---- Blurred outlines ---------------------------------------------------------------------------

// Edge strength of one channel at (x, y): the Sobel sum inside; on a first or last column the
// vertical terms of the columns that exist, on a first or last row the horizontal terms of the
// rows that exist; 0 at the corners.
void EdgePass(const Bitmap& src, Bitmap& dst, const RowControl& rc) {
  const int32_t w = src.Width(), h = src.Height();
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* up = y > 0 ? src.ScanLine(y - 1) : nullptr;
    const uint8_t* mid = src.ScanLine(y);
    const uint8_t* dn = y + 1 < h ? src.ScanLine(y + 1) : nullptr;
    uint8_t* out = dst.ScanLine(y);
    const bool edge_row = up == nullptr || dn == nullptr;
    for (int32_t x = 0; x < w; ++x) {
      const bool first_col = x == 0, last_col = x == w - 1;
      const size_t xi = static_cast<size_t>(x) * 3;
      int32_t e[3];
      for (int c = 0; c < 3; ++c) {
        int32_t m = 0;
        if (edge_row && (first_col || last_col)) {
          m = 0;
        } else if (first_col || last_col) {
          // gy over the columns x − 1 (1), x (2), x + 1 (1) that exist.
          int32_t g = 2 * (up[xi + c] - dn[xi + c]);
          if (!first_col) g += up[xi - 3 + c] - dn[xi - 3 + c];
          if (!last_col) g += up[xi + 3 + c] - dn[xi + 3 + c];
          m = std::abs(g);
        } else if (edge_row) {
          // gx over the rows y − 1 (1), y (2), y + 1 (1) that exist.
          int32_t g = 2 * (mid[xi - 3 + c] - mid[xi + 3 + c]);
          if (up) g += up[xi - 3 + c] - up[xi + 3 + c];
          if (dn) g += dn[xi - 3 + c] - dn[xi + 3 + c];
          m = std::abs(g);
        } else {
          const int32_t gx = up[xi - 3 + c] + 2 * mid[xi - 3 + c] + dn[xi - 3 + c] - up[xi + 3 + c] -
                             2 * mid[xi + 3 + c] - dn[xi + 3 + c];
          const int32_t gy = up[xi - 3 + c] + 2 * up[xi + c] + up[xi + 3 + c] - dn[xi - 3 + c] - 2 * dn[xi + c] -
                             dn[xi + 3 + c];
          m = std::abs(gx) + std::abs(gy);
        }
        e[c] = 255 - Clamp255(m);
      }
      PutGrey(out + xi, GrayLevel(e[2], e[1], e[0]));
    }
    if (!rc.EndRow(y, h)) return;
  }
}

void LevelsPass(Bitmap& work, const std::array<int32_t, 256>& table, const RowControl& rc) {
  const int32_t w = work.Width(), h = work.Height();
  uint8_t lut[256];
  for (int i = 0; i < 256; ++i) lut[i] = static_cast<uint8_t>(Clamp255(table[static_cast<size_t>(i)]));
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = work.ScanLine(y);
    for (size_t i = 0, n = static_cast<size_t>(w) * 3; i < n; ++i) p[i] = lut[p[i]];
    if (!rc.EndRow(y, h)) return;
  }
}

void BlurCycle(Bitmap& work, Bitmap& result, const std::array<int32_t, 256>& table, const RowControl& rc) {
  EdgePass(work, result, rc);
  CopyPass(result, work, rc.sink);
  LevelsPass(work, table, rc);
  RankPass(work, result, Rank::Mean, rc);
}

}  // namespace

std::array<int32_t, 256> LevelTable(int32_t low, int32_t high) {
  std::array<int32_t, 256> t{};
  for (int32_t i = 0; i < 256; ++i) {
    if (low == high) t[static_cast<size_t>(i)] = i == low ? 128 : (i < low ? 0 : 255);
    else t[static_cast<size_t>(i)] = ((i - low) * 255 + (high - low) / 2) / (high - low);
  }
  return t;
}

void LineEdgeWhole(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel, ProgressSink& sink) {
  const RowControl rc{cancel, sink};
  const int32_t gain = v.v1;
  const Bitmap& work = picture;
  Bitmap result = picture;
  const int32_t w = work.Width(), h = work.Height();
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = work.ScanLine(y);
    const uint8_t* below = y + 1 < h ? work.ScanLine(y + 1) : nullptr;
    uint8_t* out = result.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      const size_t xi = static_cast<size_t>(x) * 3;
      int32_t dv = 0, dh = 0;
      for (int c = 0; c < 3; ++c) {
        if (below) dv = std::max(dv, std::abs(row[xi + c] - below[xi + c]));
        if (x + 1 < w) dh = std::max(dh, std::abs(row[xi + c] - row[xi + 3 + c]));
      }
      int32_t val = std::max(dv, dh) * gain / 100;
      if (val > 255) val = 255;
      if (val < 0) val = 0;
      PutGrey(out + xi, 255 - val);
    }
    if (!rc.EndRow(y, h)) break;
  }
  Finish(picture, result);
}

void LineTrace(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel, ProgressSink& sink) {
  const RowControl rc{cancel, sink};
  int32_t t[3] = {v.v1, v.v2, v.v3};
  std::sort(t, t + 3);
  const int32_t lo = t[0], mid = t[1], hi = t[2];
  Bitmap work = picture;
  Bitmap result = picture;
  const int32_t w = work.Width(), h = work.Height();
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = work.ScanLine(y);
    for (int32_t x = 0; x < w; ++x, p += 3) {
      const int32_t m = (p[0] + p[1] + p[2]) / 3;
      const uint8_t g = m < lo ? 0 : (m < mid ? 255 : (m < hi ? 0 : 255));
      p[0] = g;
      p[1] = g;
      p[2] = g;
    }
    if (!rc.EndRow(y, h)) break;
  }
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = work.ScanLine(y);
    const uint8_t* below = y + 1 < h ? work.ScanLine(y + 1) : nullptr;
    uint8_t* out = result.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      const size_t xi = static_cast<size_t>(x) * 3;
      for (size_t c = 0; c < 3; ++c) {
        const int32_t dh = x + 1 < w ? std::abs(row[xi + c] - row[xi + 3 + c]) : 0;
        const int32_t dv = below ? std::abs(row[xi + c] - below[xi + c]) : 0;
        int32_t d = std::max(dh, dv);
        if (d > 32) d = 255;
        out[xi + c] = static_cast<uint8_t>(255 - d);
      }
    }
    if (!rc.EndRow(y, h)) break;
  }
  Finish(picture, result);
}

void LineSharpSingle(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel, ProgressSink& sink) {
  const RowControl rc{cancel, sink};
  Bitmap work = picture;
  Bitmap result = picture;
  SharpCycle(work, result, v, rc);
  Finish(picture, result);
}

void LineSharpDouble(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel, ProgressSink& sink) {
  const RowControl rc{cancel, sink};
  Bitmap work = picture;
  Bitmap result = picture;
  for (int cycle = 0; cycle < 2; ++cycle) {
    SharpCycle(work, result, v, rc);
    CopyPass(result, work, sink);
  }
  Finish(picture, result);
}

void LineBlurThin(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel, ProgressSink& sink) {
  const RowControl rc{cancel, sink};
  const std::array<int32_t, 256> table = LevelTable(v.v1, v.v2);
  Bitmap work = picture;
  Bitmap result = picture;
  BlurCycle(work, result, table, rc);
  Finish(picture, result);
}

void LineBlurThick(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel, ProgressSink& sink) {
  const RowControl rc{cancel, sink};
  const std::array<int32_t, 256> table = LevelTable(v.v1, v.v2);
  Bitmap work = picture;
  Bitmap result = picture;
  for (int cycle = 0; cycle < 2; ++cycle) {
    BlurCycle(work, result, table, rc);
    CopyPass(result, work, sink);
  }
  Finish(picture, result);
}

std::span<const OutlineKindInfo> OutlineKinds() { return kKinds; }

const OutlineKindInfo* FindOutlineKind(std::string_view caption) {
  for (const OutlineKindInfo& k : kKinds)
    if (k.caption == caption) return &k;
  return nullptr;
}

}  // namespace kavrin
