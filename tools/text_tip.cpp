/*
 * Renders the text tool's lines into a white three-byte-per-pixel picture through a TextRasterizer
 * and reshapes it into the font brush tip. MeasureTextCanvas fixes the canvas size and line tops.
 * RenderTextTip draws the lines, then runs the passes on the same Bitmap in a fixed order: turn,
 * threshold, smooth, edge, crop, stretch, density and gamma, invert. Most passes are 256-entry
 * tables applied by ApplyTable, while turning and halving sample through SampleBilinear.
 * BuildFontTip fills a TextTipInput from TFontToolSettings, renders, and writes the result into
 * the record's tip planes while reporting to a ProgressSink.
 */
#include "tools/text_tip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "base/numeric.h"
#include "tools/tool_codes.h"
#include "tools/tool_settings.h"

namespace kavrin {

namespace {

constexpr double kPi = 3.141592653589793;

// Called after each finished row, so a pass of n rows reports (n, 0) through (n, n − 1), and each
// report is followed by Pump.
void Row(ProgressSink& p, int32_t total, int32_t y) {
  p.ReportProgress(total, y);
  p.Pump();
}

inline uint8_t Clamp255(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Each side is capped at INT32_MAX first, so the int64 product cannot overflow; zero sizes pass
// and negative ones fail.
bool Fits(int64_t w, int64_t h) { return w >= 0 && h >= 0 && w <= INT32_MAX && h <= INT32_MAX && w * h <= kMaxTextPixels; }

// A white picture of w × h; false when refused or out of memory.
bool MakeWhite(Bitmap& b, int64_t w, int64_t h) {
  if (!Fits(w, h)) return false;
  try {
    b.SetSize(static_cast<int32_t>(w), static_cast<int32_t>(h), 255, 255, 255);
  } catch (const std::bad_alloc&) {
    b.Clear();
    return false;
  }
  return true;
}

// Applies a 256-entry table to every byte, row by row.
void ApplyTable(Bitmap& img, const std::array<uint8_t, 256>& t, ProgressSink& p) {
  const int32_t h = img.Height();
  const size_t n = img.Stride();
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = img.ScanLine(y);
    for (size_t i = 0; i < n; ++i) row[i] = t[row[i]];
    Row(p, h, y);
  }
}

void ExactTurn(Bitmap& img, int32_t deg, ProgressSink& p) {
  const int32_t W = img.Width(), H = img.Height();
  Bitmap out;
  if (deg == 180)
    out.SetSize(W, H);
  else
    out.SetSize(H, W);
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* s = img.ScanLine(y);
    for (int32_t x = 0; x < W; ++x) {
      // Pixel takes the column first. For W = 3, H = 2 at 90°, source (0, 0) lands at (1, 0), the
      // top-right of the 2 × 3 result; at 270° it lands at (0, 2), bottom-left.
      uint8_t* d = deg == 90 ? out.Pixel(H - 1 - y, x) : deg == 180 ? out.Pixel(W - 1 - x, H - 1 - y) : out.Pixel(y, W - 1 - x);
      d[0] = s[x * 3];
      d[1] = s[x * 3 + 1];
      d[2] = s[x * 3 + 2];
    }
    Row(p, H, y);
  }
  img = std::move(out);
}

}  // namespace

// Each CR, LF or CR LF ends the current line, even an empty one: "a\r\nb\n" gives {"a", "b"},
// "a\n\nb" gives {"a", "", "b"}, and "\n" gives one empty line.
std::vector<std::string> SplitTextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

namespace {
TextFont FontOf(const TextTipInput& in) {
  TextFont f;
  // At most 31 characters of the face name (UTF-8).
  size_t end = 0;
  // Counts characters by UTF-8 lead bytes: each step takes one byte plus every following 10xxxxxx
  // continuation byte, so the cut never splits a character.
  for (int n = 0; end < in.Face.size() && n < 31; ++n) {
    ++end;
    while (end < in.Face.size() && (static_cast<uint8_t>(in.Face[end]) & 0xC0) == 0x80) ++end;
  }
  f.Face = in.Face.substr(0, end);
  // Doubled when smoothing, because SmoothText later halves the picture.
  f.CellHeight = (in.Smooth ? 2 : 1) * in.Height;
  f.Weight = in.Weight;
  f.Italic = in.Italic;
  f.Underline = in.Underline;
  f.StrikeOut = in.StrikeOut;
  return f;
}
}  // namespace

TextCanvasSize MeasureTextCanvas(const TextTipInput& in, TextRasterizer& r) {
  TextCanvasSize s;
  const int64_t k = in.Smooth ? 2 : 1;
  // Line pitch; L may be negative. With H = 12, L = 1 and no smoothing the pitch is 13, so three
  // lines get tops 2, 15 and 28 and a height of 3·13 + 102 = 141.
  const int64_t pitch = k * (int64_t{in.Height} + in.Spacing);
  const TextFont f = FontOf(in);
  int64_t widest = 1;
  for (size_t i = 0; i < in.Lines.size(); ++i) {
    s.Tops.push_back(static_cast<int32_t>(std::clamp<int64_t>(pitch * static_cast<int64_t>(i) + 2, INT32_MIN, INT32_MAX)));
    widest = std::max<int64_t>(widest, r.MeasureWidth(f, in.Lines[i]));
  }
  // Italic adds half the cell height plus 32: H = 12 without smoothing gives W0 + 38.
  s.Width = widest + (in.Italic ? k * in.Height / 2 + 32 : 16);
  s.Left = in.Italic ? 16 : 8;
  if (in.Lines.empty()) {
    s.Height = 1;
  } else {
    s.Height = pitch * static_cast<int64_t>(in.Lines.size()) + 102;
    // A negative spacing is added back once, yet a very negative one can still leave Height ≤ 0: H
    // = 12, L = −100, three lines give −264 + 102 + 100 = −62.
    if (in.Spacing < 0) s.Height += k * -int64_t{in.Spacing};
  }
  return s;
}

TextRenderStatus RenderTextTip(const TextTipInput& in, TextRasterizer& r, ProgressSink& progress, Bitmap& out) {
  const TextCanvasSize s = MeasureTextCanvas(in, r);
  Bitmap a;
  // A height ≤ 0 (a spacing so negative) leaves nothing to draw: an empty result.
  if (s.Height <= 0) {
    out.Clear();
    return TextRenderStatus::Ok;
  }
  if (!MakeWhite(a, s.Width, s.Height)) return TextRenderStatus::TooLarge;
  const TextFont f = FontOf(in);
  for (size_t i = 0; i < in.Lines.size(); ++i) r.DrawLine(f, in.Lines[i], s.Left, s.Tops[i], a);
  try {
    if (TurnText(a, in.AngleWhole, in.AngleHundredths, progress) != TextRenderStatus::Ok)
      return TextRenderStatus::TooLarge;
    if (in.Thresh) ThresholdText(a, progress);
    if (in.Smooth) SmoothText(a, in.Thick, progress);
    if (in.Edge) EdgeText(a, progress);
    CropInk(a);
    StretchLevels(a, progress);
    DensityGamma(a, in.Thick, in.Gamma, progress);
    if (in.Turn) InvertText(a, progress);
  } catch (const std::bad_alloc&) {
    return TextRenderStatus::TooLarge;
  }
  out = std::move(a);
  return TextRenderStatus::Ok;
}

bool SampleBilinear(const Bitmap& src, double sx, double sy, uint8_t out[3]) {
  const int32_t w = src.Width(), h = src.Height();
  // Written as negated comparisons, so a NaN coordinate fails them and is rejected; the open
  // bounds admit −1 < sx < w.
  if (!(sx > -1.0) || !(sy > -1.0) || !(sx < w) || !(sy < h)) return false;
  const int32_t ix = ToInt(sx), iy = ToInt(sy);
  if (ix < 0 || ix > w - 1 || iy < 0 || iy > h - 1) return false;
  const double fx = sx - ix, fy = sy - iy;
  const bool right = ix < w - 1, down = iy < h - 1;
  const uint8_t* p00 = src.Pixel(ix, iy);
  const uint8_t* p10 = right ? src.Pixel(ix + 1, iy) : p00;
  const uint8_t* p01 = down ? src.Pixel(ix, iy + 1) : p00;
  const uint8_t* p11 = right && down ? src.Pixel(ix + 1, iy + 1) : p00;
  for (int c = 0; c < 3; ++c) {
    double v = (1 - fy) * ((1 - fx) * p00[c] + fx * p10[c]) + fy * ((1 - fx) * p01[c] + fx * p11[c]);
    v = v < 0 ? 0 : (v > 255 ? 255 : v);
    out[c] = static_cast<uint8_t>(v + 0.5);
  }
  return true;
}

TextRenderStatus TurnText(Bitmap& img, int32_t whole, int32_t hundredths, ProgressSink& p) {
  whole = PosMod(whole, 360);
  hundredths = ClampInt(hundredths, 0, 99);
  if (whole == 0 && hundredths == 0) return TextRenderStatus::Ok;
  // Only whole right angles with no hundredths take the exact path; 90.01 becomes an exact 90°
  // turn plus a 0.01° free turn.
  if (hundredths == 0 && (whole == 90 || whole == 180 || whole == 270)) {
    ExactTurn(img, whole, p);
    return TextRenderStatus::Ok;
  }
  double a = whole + hundredths * 0.01;
  // The largest exact turn goes first and only the remainder is resampled: 135.50 becomes 90°
  // exactly plus a free 45.5°.
  if (whole >= 270) {
    ExactTurn(img, 270, p);
    a -= 270;
  } else if (whole >= 180) {
    ExactTurn(img, 180, p);
    a -= 180;
  } else if (whole >= 90) {
    ExactTurn(img, 90, p);
    a -= 90;
  }
  const double rad = a * kPi / 180.0;
  const double c = std::cos(rad), s = std::sin(rad);
  const int32_t W = img.Width(), H = img.Height();
  // Truncated bounding box of the turned picture, and v, the column on the top row where source
  // (0, 0) lands: W = 100, H = 50 at 30° gives 111 × 93 and v = 25.
  const int64_t wn = static_cast<int64_t>(c * W + s * H), hn = static_cast<int64_t>(s * W + c * H);
  const double v = static_cast<double>(static_cast<int64_t>(s * H));
  Bitmap out;
  // The turned size is checked before allocating, and img keeps the exact-turned picture when
  // refused; destination points that map outside the source are never written and stay white.
  if (!MakeWhite(out, wn, hn)) return TextRenderStatus::TooLarge;
  for (int32_t y = 0; y < out.Height(); ++y) {
    uint8_t* d = out.ScanLine(y);
    for (int32_t x = 0; x < out.Width(); ++x) {
      const double sx = c * (x - v) + s * y, sy = -s * (x - v) + c * y;
      SampleBilinear(img, sx, sy, d + static_cast<size_t>(x) * 3);
    }
    Row(p, out.Height(), y);
  }
  img = std::move(out);
  return TextRenderStatus::Ok;
}

void ThresholdText(Bitmap& img, ProgressSink& p) {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = i >= 192 ? 255 : 0;
  ApplyTable(img, t, p);
}

void SmoothText(Bitmap& img, int32_t thick, ProgressSink& p) {
  const int32_t W = img.Width(), H = img.Height();
  if (W <= 0 || H <= 0) return;
  // Box mean.
  {
    Bitmap out(W, H);
    for (int32_t y = 0; y < H; ++y) {
      // The 3 × 3 window is clipped at the border, so n below is 4 at a corner, 6 along an edge
      // and 9 inside; the mean truncates.
      const int32_t y0 = std::max(0, y - 1), y1 = std::min(H - 1, y + 1);
      uint8_t* d = out.ScanLine(y);
      for (int32_t x = 0; x < W; ++x) {
        const int32_t x0 = std::max(0, x - 1), x1 = std::min(W - 1, x + 1);
        int32_t sum[3] = {0, 0, 0};
        for (int32_t yy = y0; yy <= y1; ++yy) {
          const uint8_t* s = img.ScanLine(yy);
          for (int32_t xx = x0; xx <= x1; ++xx)
            for (int c = 0; c < 3; ++c) sum[c] += s[xx * 3 + c];
        }
        const int32_t n = (y1 - y0 + 1) * (x1 - x0 + 1);
        for (int c = 0; c < 3; ++c) d[x * 3 + c] = static_cast<uint8_t>(sum[c] / n);
      }
      Row(p, H, y);
    }
    img = std::move(out);
  }
  // Halve.
  {
    // Half size plus one: W = 101 gives 51 columns sampled at x·101/51, so the last one reads near
    // 99.0 and every point stays inside the picture.
    const int32_t nw = W / 2 + 1, nh = H / 2 + 1;
    Bitmap out(nw, nh);
    out.Fill(255, 255, 255);
    for (int32_t y = 0; y < nh; ++y) {
      uint8_t* d = out.ScanLine(y);
      const double sy = static_cast<double>(y) * H / nh;
      for (int32_t x = 0; x < nw; ++x) SampleBilinear(img, static_cast<double>(x) * W / nw, sy, d + x * 3);
      Row(p, nh, y);
    }
    img = std::move(out);
  }
  // Contrast by density.
  const int32_t d = thick * 8 / 100, lo = 24 + d, hi = 232 - d;
  std::array<uint8_t, 256> t{};
  // With thick 100, d = 8, lo 32 and hi 224: 32 maps to 0, 224 to 255 and 128 to (96·255 + 96)/192
  // = 128. When lo equals hi the table is a hard step with 128 at lo.
  for (int32_t i = 0; i < 256; ++i) {
    if (lo == hi)
      t[i] = i < lo ? 0 : (i == lo ? 128 : 255);
    else
      t[i] = Clamp255(((i - lo) * 255 + (hi - lo) / 2) / (hi - lo));
  }
  ApplyTable(img, t, p);
}

void EdgeText(Bitmap& img, ProgressSink& p) {
  const int32_t W = img.Width(), H = img.Height();
  if (W < 3 || H < 3) {
    for (int32_t y = 1; y < H; ++y) Row(p, H - 1, y - 1);
    return;
  }
  // Copying first keeps the one-pixel border unchanged, since the loops write only inner pixels
  // and read only from img.
  Bitmap out = img;
  for (int32_t y = 1; y < H - 1; ++y) {
    const uint8_t* r0 = img.ScanLine(y - 1);
    const uint8_t* r1 = img.ScanLine(y);
    const uint8_t* r2 = img.ScanLine(y + 1);
    uint8_t* d = out.ScanLine(y);
    for (int32_t x = 1; x < W - 1; ++x) {
      int32_t D[3], S[3];
      for (int c = 0; c < 3; ++c) {
        const int32_t a0 = r0[(x - 1) * 3 + c], a1 = r0[x * 3 + c], a2 = r0[(x + 1) * 3 + c];
        const int32_t b0 = r1[(x - 1) * 3 + c], b1 = r1[x * 3 + c], b2 = r1[(x + 1) * 3 + c];
        const int32_t c0 = r2[(x - 1) * 3 + c], c1 = r2[x * 3 + c], c2 = r2[(x + 1) * 3 + c];
        const int32_t colL = a0 + b0 + c0, colM = a1 + b1 + c1, colR = a2 + b2 + c2;
        const int32_t rowT = a0 + a1 + a2, rowM = b0 + b1 + b2, rowB = c0 + c1 + c2;
        // The centre column and centre row each minus half of their neighbours, with truncating
        // halves: a flat 255 area gives 765 − 382 − 382 = 1 per direction, so D = 2.
        D[c] = (colM - colL / 2 - colR / 2) + (rowM - rowT / 2 - rowB / 2);
        S[c] = colL + colM + colR;
      }
      // Weights 0.299, 0.587 and 0.114 on bytes 2, 1 and 0; the flat-255 example gives g = 2.
      const int32_t g = (D[2] * 2990 + D[1] * 5870 + D[0] * 1140) / 10000;
      for (int c = 0; c < 3; ++c) {
        int32_t v = g;
        if (std::abs(S[c] - 2040) < 64) v = 255;
        if (v >= 192)
          v = 255;
        else if (v < 32)
          v = 0;
        // Stored inverted: g = 2 gives v 0 and a white 255, so flat areas come out white and
        // values of 192 or more come out black.
        d[x * 3 + c] = static_cast<uint8_t>(255 - v);
      }
    }
    Row(p, H - 1, y);
  }
  img = std::move(out);
}

void CropInk(Bitmap& img) {
  const int32_t W = img.Width(), H = img.Height();
  int32_t l = W, t = H, r = -1, b = -1;
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* s = img.ScanLine(y);
    for (int32_t x = 0; x < W; ++x)
      if (s[x * 3] < 252) {
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = y;
      }
  }
  if (r < 0) {
    img.Clear();
    return;
  }
  Bitmap out(r - l + 1, b - t + 1);
  for (int32_t y = t; y <= b; ++y)
    std::copy(img.ScanLine(y) + static_cast<size_t>(l) * 3, img.ScanLine(y) + static_cast<size_t>(r + 1) * 3, out.ScanLine(y - t));
  img = std::move(out);
}

void StretchLevels(Bitmap& img, ProgressSink& p) {
  if (img.Empty()) return;
  int32_t lo = 255;
  for (int32_t y = 0; y < img.Height(); ++y) {
    const uint8_t* s = img.ScanLine(y);
    for (int32_t x = 0; x < img.Width(); ++x) lo = std::min(lo, (s[x * 3] + s[x * 3 + 1] + s[x * 3 + 2]) / 3);
  }
  // Capped at 248 so the divisor 255 − lo is at least 7. With lo = 40, level 40 maps to 0 and 255
  // stays (215·255 + 107)/215 = 255.
  lo = std::min(lo, 248);
  std::array<uint8_t, 256> t{};
  for (int32_t i = 0; i < 256; ++i) t[i] = Clamp255(((i - lo) * 255 + (255 - lo) / 2) / (255 - lo));
  ApplyTable(img, t, p);
}

void DensityGamma(Bitmap& img, int32_t thick, int32_t gamma, ProgressSink& p) {
  const double g = gamma * 0.01;
  std::array<int32_t, 256> G{};
  for (int32_t i = 0; i < 256; ++i) G[i] = ToInt(255.0 * std::pow(i * (1.0 / 255), g));
  std::array<uint8_t, 256> t{};
  for (int32_t v = 0; v < 256; ++v) {
    // Darkness 255 − v is scaled by thick/100, clamped and bent by the gamma curve G; with thick
    // 50 and gamma 100, black v = 0 gets ink G[127], so t[0] is about 128.
    const int32_t ink = Clamp255(G[Clamp255(thick * (255 - v) / 100)]);
    t[v] = static_cast<uint8_t>(255 - ink);
  }
  ApplyTable(img, t, p);
}

void InvertText(Bitmap& img, ProgressSink& p) {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(255 - i);
  ApplyTable(img, t, p);
}

bool TextInputFromRecord(const TFontToolSettings& r, const std::vector<std::string>& fonts, TextTipInput& in) {
  if (r.FontName < 0 || static_cast<size_t>(r.FontName) >= fonts.size()) return false;
  in.Lines = SplitTextLines(r.Text);
  in.Face = fonts[static_cast<size_t>(r.FontName)];
  in.Height = r.FontHeight;
  in.Spacing = r.FontLines;
  in.AngleWhole = r.FontAngle1;
  in.AngleHundredths = r.FontAngle2;
  in.Weight = r.FontWeight;
  in.Italic = r.FontItalic != 0;
  in.Underline = r.FontUnderline != 0;
  in.StrikeOut = r.FontStrikeOut != 0;
  in.Thresh = r.FontThresh != 0;
  in.Smooth = r.FontSmooth != 0;
  in.Edge = r.FontEdge != 0;
  in.Turn = r.FontTurn != 0;
  in.Thick = r.FontThick;
  in.Gamma = r.FontGamma;
  return true;
}

void StoreTextTip(const Bitmap& img, TFontToolSettings& r) {
  // Only the top-left Size × Size corner is stored; larger results are cut, and plane entries
  // beyond tw × th are not written.
  const int32_t tw = std::min(img.Width(), TTextTip::Size), th = std::min(img.Height(), TTextTip::Size);
  for (int32_t y = 0; y < th; ++y) {
    const uint8_t* s = img.ScanLine(y);
    for (int32_t x = 0; x < tw; ++x) {
      const size_t idx = static_cast<size_t>(x) * TTextTip::Size + static_cast<size_t>(y);
      for (int c = 0; c < 3; ++c) {  // plane 0 red, 1 green, 2 blue
        const int32_t v = s[x * 3 + 2 - c];
        // Plane c reads byte 2 − c, stored column first; white 255 becomes 256, any other byte 255
        // − v, so black 0 becomes 255.
        r.Tip->Planes[c][idx] = static_cast<int16_t>(v == 255 ? 256 : 255 - v);
      }
    }
  }
  r.TipWidth = static_cast<int16_t>(tw);
  r.TipHeight = static_cast<int16_t>(th);
}

FontTipResult BuildFontTip(int32_t toolCode, TFontToolSettings& r, const std::vector<std::string>& fonts,
                           TextRasterizer& raster, ProgressSink& progress) {
  if (toolCode != tcFontBrush) return FontTipResult::NotTextTool;
  TextTipInput in;
  if (!TextInputFromRecord(r, fonts, in)) return FontTipResult::BadFace;
  progress.ReportProgress(100, 20);
  progress.Pump();
  Bitmap out;
  const TextRenderStatus st = RenderTextTip(in, raster, progress, out);
  // On failure only the progress is reset; StoreTextTip is not reached, so r keeps its previous
  // tip.
  if (st != TextRenderStatus::Ok) {
    progress.ReportProgress(0, 0);
    return FontTipResult::TooLarge;
  }
  StoreTextTip(out, r);
  progress.ReportProgress(100, 99);
  progress.ReportProgress(0, 0);
  progress.Pump();
  return FontTipResult::Built;
}

}  // namespace kavrin
