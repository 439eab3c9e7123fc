#include "effects/outline.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/pixel.h"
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

// A value held to its slider row's range: the dialog never gives another, and a caller of the
// engine that does cannot make a product overflow.
inline int32_t InRow(int32_t v, const OutlineSliderRow& r) { return std::clamp(v, r.min, r.max); }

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
    if (bytes > 0) std::memcpy(dst.ScanLine(y), src.ScanLine(y), bytes);  // a 0-wide picture has no rows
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

// The rank value of one clipped window, by insertion sort (the border pixels).
inline int32_t WindowRank(Rank r, const Bitmap& src, int32_t x, int32_t y, int c) {
  const int32_t w = src.Width(), h = src.Height();
  const int32_t x0 = x > 0 ? x - 1 : 0, x1 = x + 1 < w ? x + 1 : w - 1;
  const int32_t y0 = y > 0 ? y - 1 : 0, y1 = y + 1 < h ? y + 1 : h - 1;
  int32_t s[9];
  int n = 0;
  for (int32_t yy = y0; yy <= y1; ++yy) {
    const uint8_t* p = src.ScanLine(yy) + static_cast<size_t>(x0) * 3 + static_cast<size_t>(c);
    for (int32_t xx = x0; xx <= x1; ++xx, p += 3) s[n++] = *p;
  }
  InsertionSort(s, n);
  return RankOf(r, s, n);
}

// A sorting network for nine values: Batcher's odd-even merge sort of sixteen with the
// comparators that touch only the first nine (the other seven would hold maxima that never move).
struct Network9 {
  int count = 0;
  uint8_t a[64] = {}, b[64] = {};
  constexpr Network9() {
    constexpr int kN = 16;
    for (int p = 1; p < kN; p <<= 1)
      for (int k = p; k >= 1; k >>= 1)
        for (int j = k % p; j + k < kN; j += 2 * k)
          for (int i = 0; i < k && i < kN - j - k; ++i)
            if ((i + j) / (2 * p) == (i + j + k) / (2 * p) && i + j + k < 9) {
              a[count] = static_cast<uint8_t>(i + j);
              b[count] = static_cast<uint8_t>(i + j + k);
              ++count;
            }
  }
};
constexpr Network9 kNetwork9{};

// Sixteen lanes of bytes; the network runs on sixteen neighbouring windows at once.
typedef uint8_t Lanes __attribute__((vector_size(16)));
inline Lanes Load(const uint8_t* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// One rank pass src -> dst. Inside the picture the nine values of sixteen neighbouring windows
// are sorted at once by the network, one channel at a time; the border pixels (clipped windows)
// go through WindowRank. Returns false when a cancel ended it.
bool RankPass(const Bitmap& src, Bitmap& dst, Rank r, const RowControl& rc) {
  const int32_t w = src.Width(), h = src.Height();
  const size_t pad = static_cast<size_t>(w) + 32;
  std::vector<uint8_t> plane(pad * 3), out(pad);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* o = dst.ScanLine(y);
    const bool inner_row = y > 0 && y + 1 < h;
    if (inner_row && w >= 3) {
      for (int c = 0; c < 3; ++c) {
        // The channel of the three rows as planes of bytes.
        for (int k = 0; k < 3; ++k) {
          const uint8_t* row = src.ScanLine(y - 1 + k) + c;
          uint8_t* pl = plane.data() + pad * static_cast<size_t>(k);
          for (int32_t x = 0; x < w; ++x) pl[x] = row[static_cast<size_t>(x) * 3];
        }
        const int32_t inner = w - 2;  // windows centred on columns 1 .. w - 2
        for (int32_t i = 0; i < inner; i += 16) {
          Lanes v[9];
          for (int k = 0; k < 3; ++k) {
            const uint8_t* pl = plane.data() + pad * static_cast<size_t>(k) + static_cast<size_t>(i);
            v[k * 3] = Load(pl);
            v[k * 3 + 1] = Load(pl + 1);
            v[k * 3 + 2] = Load(pl + 2);
          }
          for (int n = 0; n < kNetwork9.count; ++n) {
            const Lanes lo = v[kNetwork9.a[n]], hi = v[kNetwork9.b[n]];
            v[kNetwork9.a[n]] = lo < hi ? lo : hi;
            v[kNetwork9.b[n]] = lo < hi ? hi : lo;
          }
          uint8_t s3[16], s4[16], s5[16];
          std::memcpy(s3, &v[3], 16);
          std::memcpy(s4, &v[4], 16);
          std::memcpy(s5, &v[5], 16);
          uint8_t* op = out.data() + static_cast<size_t>(i);
          if (r == Rank::Median)
            std::memcpy(op, s4, 16);
          else
            for (int l = 0; l < 16; ++l) op[l] = static_cast<uint8_t>((s3[l] + 2 * s4[l] + s5[l]) / 4);
        }
        for (int32_t x = 1; x + 1 < w; ++x) o[static_cast<size_t>(x) * 3 + static_cast<size_t>(c)] = out[static_cast<size_t>(x - 1)];
        o[static_cast<size_t>(c)] = static_cast<uint8_t>(WindowRank(r, src, 0, y, c));
        o[static_cast<size_t>(w - 1) * 3 + static_cast<size_t>(c)] = static_cast<uint8_t>(WindowRank(r, src, w - 1, y, c));
      }
    } else {
      for (int32_t x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c)
          o[static_cast<size_t>(x) * 3 + static_cast<size_t>(c)] = static_cast<uint8_t>(WindowRank(r, src, x, y, c));
    }
    if (!rc.EndRow(y, h)) return false;
  }
  return true;
}

// ---- Sharp outlines -----------------------------------------------------------------------------

void ThresholdPass(const Bitmap& src, Bitmap& dst, int32_t e, int32_t t, int32_t hth, const RowControl& rc) {
  const int32_t w = src.Width(), h = src.Height();
  // v = 255 − d·E/100 − (255 − a)·T/100, each quotient truncated on its own: two tables.
  int32_t by_diff[256], by_value[256];
  for (int32_t i = 0; i < 256; ++i) {
    by_diff[i] = (i * e) / 100;
    by_value[i] = ((255 - i) * t) / 100;
  }
  // k is 255 or 0 per channel: the grey of the eight combinations.
  uint8_t grey[8];
  for (int m = 0; m < 8; ++m) grey[m] = static_cast<uint8_t>(GrayLevel(m & 4 ? 255 : 0, m & 2 ? 255 : 0, m & 1 ? 255 : 0));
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
      int m = 0;
      for (int c = 0; c < 3; ++c) {
        const int32_t a = p[c];
        const int32_t v = 255 - by_diff[std::abs(a - nb[c])] - by_value[a];
        m |= (v > hth ? 1 : 0) << c;  // bit 0 blue, 1 green, 2 red
      }
      PutGrey(out + static_cast<size_t>(x) * 3, grey[m]);
    }
    if (!rc.EndRow(y, h)) return;
  }
}

void SharpCycle(Bitmap& work, Bitmap& result, const OutlineValues& v, const RowControl& rc) {
  RankPass(work, result, Rank::Median, rc);
  CopyPass(result, work, rc.sink);
  RankPass(work, result, Rank::Mean, rc);
  CopyPass(result, work, rc.sink);
  ThresholdPass(work, result, InRow(v.v1, kSharpRows0), InRow(v.v2, kSharpRows1), v.v3, rc);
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

// The single and double line methods: the picture becomes the work picture, `cycle(work, result)`
// runs once (`cycles` 1), or twice with the result copied back into the work picture after each
// (`cycles` 2); the result then replaces the caller's picture.
template <typename Cycle>
void RunCycles(Bitmap& picture, int cycles, ProgressSink& sink, Cycle cycle) {
  Bitmap work = std::move(picture);  // the caller's picture is replaced in any case
  Bitmap result = work;
  for (int c = 0; c < cycles; ++c) {
    cycle(work, result);
    if (cycles > 1) CopyPass(result, work, sink);
  }
  Finish(picture, result);
}

}  // namespace

std::array<int32_t, 256> LevelTable(int32_t low, int32_t high) {
  low = std::clamp(low, 0, 255);
  high = std::clamp(high, 0, 255);
  std::array<int32_t, 256> t{};
  for (int32_t i = 0; i < 256; ++i) {
    if (low == high) t[static_cast<size_t>(i)] = i == low ? 128 : (i < low ? 0 : 255);
    else t[static_cast<size_t>(i)] = ((i - low) * 255 + (high - low) / 2) / (high - low);
  }
  return t;
}

void LineEdgeWhole(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel, ProgressSink& sink) {
  const RowControl rc{cancel, sink};
  const int32_t gain = InRow(v.v1, kKinds[0].rows[0]);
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
  Bitmap work = std::move(picture);  // the caller's picture is replaced in any case
  Bitmap result = work;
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
  RunCycles(picture, 1, sink, [&](Bitmap& work, Bitmap& result) { SharpCycle(work, result, v, rc); });
}

void LineSharpDouble(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel, ProgressSink& sink) {
  const RowControl rc{cancel, sink};
  RunCycles(picture, 2, sink, [&](Bitmap& work, Bitmap& result) { SharpCycle(work, result, v, rc); });
}

void LineBlurThin(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel, ProgressSink& sink) {
  const RowControl rc{cancel, sink};
  const std::array<int32_t, 256> table = LevelTable(v.v1, v.v2);
  RunCycles(picture, 1, sink, [&](Bitmap& work, Bitmap& result) { BlurCycle(work, result, table, rc); });
}

void LineBlurThick(Bitmap& picture, const OutlineValues& v, const std::atomic<uint8_t>& cancel, ProgressSink& sink) {
  const RowControl rc{cancel, sink};
  const std::array<int32_t, 256> table = LevelTable(v.v1, v.v2);
  RunCycles(picture, 2, sink, [&](Bitmap& work, Bitmap& result) { BlurCycle(work, result, table, rc); });
}

std::span<const OutlineKindInfo> OutlineKinds() { return kKinds; }

const OutlineKindInfo* FindOutlineKind(std::string_view caption) {
  for (const OutlineKindInfo& k : kKinds)
    if (k.caption == caption) return &k;
  return nullptr;
}

}  // namespace kavrin
