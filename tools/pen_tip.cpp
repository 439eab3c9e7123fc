/*
 * Builds a tool's pen tip into its three planes, plus a 20 by 20 preview, from either a built-in
 * shape or a picture file. BuildPenTip gets the pen head for the code, makes a gamma table from
 * PenGamma and scales ink by PenThick. A name from PenShapeNames is drawn by PenShapeCover; any
 * other name is read, turned by Turned, toned through the table and resized by StretchPenPicture.
 * The cells go into column-major planes, then into the head's tip, and the view gets the label,
 * the warning and the tablet flags.
 */
#include "tools/pen_tip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "files/image_files.h"
#include "files/numbered_pictures.h"
#include "base/numeric.h"
#include "base/progress.h"
#include "tools/tool_settings.h"

namespace kavrin {

namespace {

constexpr int32_t N = TPenTip::Size;

// A null sink skips reporting; otherwise the sink is pumped after each report.
void Report(ProgressSink* p, int32_t total, int32_t pos) {
  if (!p) return;
  p->ReportProgress(total, pos);
  p->Pump();
}

// The tablet flags of the painting and filter-brush records (nullptr for the shape tools).
template <typename F>
bool WithTabFlags(ToolSettings& t, int32_t code, F f) {
  // f is called with a different record type per case, so it must be generic; other codes leave f
  // uncalled and return false.
  switch (code) {
    case 1401: f(t.ToolPaintBrush); return true;
    case 1402: f(t.ToolPaintMaker); return true;
    case 1403: f(t.ToolPaintBlow); return true;
    case 1404: f(t.ToolPaintBlur); return true;
    case 1405: f(t.ToolPaintWrite); return true;
    case 1406: f(t.ToolPaintClone); return true;
    case 1407: f(t.ToolPaintPattern); return true;
    case 1501: f(t.ToolFilterSharp); return true;
    case 1502: f(t.ToolFilterSmooth); return true;
    case 1503: f(t.ToolFilterNoise); return true;
    case 1504: f(t.ToolFilterImage); return true;
    case 1505: f(t.ToolFilterEye); return true;
    default: return false;
  }
}

// Triangle direction: 0 apex up, 1 right, 2 down, 3 left.
int32_t TriangleDirection(int32_t spin, bool flipH, bool flipP) {
  int32_t d = spin >= 0 && spin <= 3 ? spin : 0;
  if (flipH) d = (4 - d) % 4;             // 0, 3, 2, 1
  if (flipP) d = d == 0 ? 2 : d == 2 ? 0 : d;  // 2, 1, 0, 3
  return d;
}

std::string FirstChars(const std::string& s, size_t n) {
  size_t i = 0, count = 0;
  while (i < s.size() && count < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the UTF-8 length: below 0x80 one byte, 110xxxxx two, 1110xxxx three,
    // anything else four.
    i += c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    ++count;
  }
  // The min keeps a sequence cut short at the end within the string; n = 7 keeps the first seven
  // characters.
  return s.substr(0, std::min(i, s.size()));
}

std::string NameExtension(const std::string& name) {
  // The part from the last dot on, lower-cased with the dot: Tip.JPG gives .jpg; no dot gives an
  // empty string.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string e = name.substr(dot);
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

Bitmap Turned(const Bitmap& src, int32_t spin, bool flipH, bool flipP) {
  const int32_t w = src.Width(), h = src.Height();
  // A quarter turn swaps width and height; a spin outside 0..3 copies without turning.
  const bool quarter = spin == 1 || spin == 3;
  const int32_t ow = quarter ? h : w, oh = quarter ? w : h;
  Bitmap out(ow, oh);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* s = src.ScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      int32_t X = x, Y = y;
      // Spin 1 sends source (0, 0) to (h − 1, 0), a clockwise quarter turn; 2 is a half turn and 3
      // the other quarter turn. The flips then mirror the turned picture.
      if (spin == 1) X = h - 1 - y, Y = x;
      else if (spin == 2) X = w - 1 - x, Y = h - 1 - y;
      else if (spin == 3) X = y, Y = w - 1 - x;
      if (flipH) X = ow - 1 - X;
      if (flipP) Y = oh - 1 - Y;
      uint8_t* d = out.Pixel(X, Y);
      d[0] = s[x * 3];
      d[1] = s[x * 3 + 1];
      d[2] = s[x * 3 + 2];
    }
  }
  return out;
}

}  // namespace

std::vector<uint8_t> PenShapeCover(int shape, int32_t W, int32_t H, int32_t spin, bool flipH, bool flipP) {
  // Mask of W × H cells, row-major at y × W + x, with 1 where the shape covers; cover drops cells
  // outside the box, and an unknown shape leaves all cells 0.
  std::vector<uint8_t> c(static_cast<size_t>(W) * H, 0);
  auto cover = [&](int64_t x, int64_t y) {
    if (x >= 0 && y >= 0 && x < W && y < H) c[static_cast<size_t>(y) * W + static_cast<size_t>(x)] = 1;
  };
  auto all = [&] { std::fill(c.begin(), c.end(), 1); };
  switch (shape) {
    case 0: all(); break;
    case 1: {  // midpoint ellipse walk in reals
      // Midpoint ellipse walk with the axes scaled by 100; A and B weight x and y by the aspect
      // ratio squared, so x starts at W / 2 in every branch. Each step fills the two rows at cy +
      // y − 0.5 and cy − y, and the guard caps the walk at 100000 steps.
      const double cx = W * 0.5, cy = H * 0.5;
      double R, A, B;
      if (W == H) {
        R = W * 100 * 0.5, A = 10000, B = 10000;
      } else if (W > H) {
        R = W * 100 * 0.5, A = 10000, B = (static_cast<double>(W) * W / (static_cast<double>(H) * H)) * 10000;
      } else {
        R = H * 100 * 0.5, A = (static_cast<double>(H) * H / (static_cast<double>(W) * W)) * 10000, B = 10000;
      }
      const double sA = std::sqrt(A);
      double x = R / sA, y = 0, d1 = -2 * sA * R + A + 2 * B, d2 = -4 * sA * R + 2 * A + B;
      for (int guard = 0; x > 0 && guard < 100000; ++guard) {
        for (int32_t i = -ToInt(x); i < x; ++i) cover(ToInt(i + cx), ToInt(cy + y - 0.5));
        for (int32_t i = -ToInt(x); i < x; ++i) cover(ToInt(i + cx), ToInt(cy - y));
        if (d1 < 0) {
          y += 1;
          d1 += 4 * B * y + 2 * B;
          d2 += 4 * B * y;
        } else if (d2 > 0) {
          x -= 1;
          d1 -= 4 * A * x;
          d2 -= 4 * A * x - 2 * A;
        } else {
          x -= 1;
          y += 1;
          d1 += 4 * B * y - 4 * A * x + 2 * B;
          d2 += 4 * B * y - 4 * A * x + 2 * A;
        }
      }
      break;
    }
    case 2: {
      const int32_t d = TriangleDirection(spin, flipH, flipP);
      if (d == 0 || d == 2) {
        // A width of 1 would divide by W − 1 below, so the shape is the full cell.
        if (W == 1) { all(); break; }
        for (int32_t y = 0; y < H; ++y) {
          // Row y covers v + 1 centred cells: W = 5, H = 4, d = 0 gives cell 2 alone at y = 0 and
          // cells 0..3 at y = 3.
          const int32_t v = d == 0 ? (W - 1) * y / H : (W - 1) * (H - y) / H;
          for (int32_t x = 0; x < W; ++x) cover((W - 1 - v) / 2 + x * v / (W - 1), y);
        }
      } else {
        if (H == 1) { all(); break; }
        for (int32_t x = 0; x < W; ++x) {
          const int32_t v = d == 1 ? (H - 1) * (W - x) / W : (H - 1) * x / W;
          for (int32_t y = 0; y < H; ++y) cover(x, (H - 1 - v) / 2 + y * v / (H - 1));
        }
      }
      break;
    }
    case 3: {
      // Diamond: the half span t grows to hw at the middle row and shrinks after it; a half size
      // of 0 would divide by zero, so such tips are full.
      const int32_t hw = W / 2, hh = H / 2;
      if (hw == 0 || hh == 0) { all(); break; }
      for (int32_t y = 0; y < H; ++y) {
        const int32_t t = y <= hh ? hw * y / hh : hw * (H - y) / hh;
        for (int32_t x = 0; x < W; ++x) cover(hw - t + x * t / hw, y);
      }
      break;
    }
    case 4: {
      // The line runs top-left to bottom-right for e = 0 and along the other diagonal for e = 1; a
      // quarter turn and each flip swap them.
      int32_t e = (spin == 1 || spin == 3) ? 1 : 0;
      if (flipH) e = 1 - e;
      if (flipP) e = 1 - e;
      if (W <= H) {
        for (int32_t y = 0; y < H; ++y) cover(e == 0 ? W * y / H : (H - y - 1) * W / H, y);
      } else {
        for (int32_t x = 0; x < W; ++x) cover(x, e == 0 ? H * x / W : (W - x - 1) * H / W);
      }
      break;
    }
    default: break;
  }
  return c;
}

Bitmap StretchPenPicture(const Bitmap& src, int32_t dw, int32_t dh) {
  Bitmap out;
  if (dw <= 0 || dh <= 0) return out;
  // A white canvas; an empty source leaves it white, and a size of 0 or less gives an empty
  // bitmap.
  out.SetSize(dw, dh, 255, 255, 255);
  if (src.Empty()) return out;
  const int32_t w = src.Width(), h = src.Height();
  for (int32_t y = 0; y < dh; ++y) {
    // Bilinear sampling at the source position y · h / dh; on the last row or column the missing
    // neighbours repeat p.
    const double fy = static_cast<double>(y) * h / dh;
    const int32_t iy = ToIndex(fy, h);
    const double dy = fy - iy;
    const bool down = iy < h - 1;
    const uint8_t* r0 = src.ScanLine(iy);
    const uint8_t* r1 = src.ScanLine(down ? iy + 1 : iy);
    uint8_t* o = out.ScanLine(y);
    for (int32_t x = 0; x < dw; ++x) {
      const double fx = static_cast<double>(x) * w / dw;
      const int32_t ix = ToIndex(fx, w);
      const double dx = fx - ix;
      const bool right = ix < w - 1;
      for (int c = 0; c < 3; ++c) {
        const double p = r0[ix * 3 + c];
        const double r = right ? r0[(ix + 1) * 3 + c] : p;
        const double q = down ? r1[ix * 3 + c] : p;
        const double s = right && down ? r1[(ix + 1) * 3 + c] : p;
        const double top = p * (1 - dx) + r * dx;
        const double bottom = q * (1 - dx) + s * dx;
        o[x * 3 + c] = static_cast<uint8_t>(ClampInt(ToInt((1 - dy) * top + dy * bottom + 0.5), 0, 255));
      }
    }
  }
  return out;
}

PenTipView BuildPenTip(ToolSettings& t, int32_t code, const std::string& penFolder, ProgressSink* progress) {
  PenTipView view;
  TPenHead* head = PenHeadFor(t, code);
  // With no pen head for the code, the view stays unbuilt.
  if (!head) return view;
  const int32_t W = ClampInt(head->PenWidth, 1, N), H = ClampInt(head->PenHeight, 1, N);
  Report(progress, 100, 20);

  // Gamma table. The small lift keeps exact products (255 × 127 / 255) from falling a bit short.
  int32_t T[256];
  // PenGamma is in hundredths, so 100 gives exponent 1.
  const double g = head->PenGamma * 0.01;
  for (int32_t i = 0; i < 256; ++i) {
    const double q = i / 255.0;
    T[i] = ClampInt(ToInt(255.0 * std::pow(q, g) + 1e-9), 0, 255);
  }
  // PenThick is a percentage of 255, computed in int64 to avoid overflow: 50 gives k = 127, and
  // ink is its toned value.
  const int32_t k = ClampInt(static_cast<int32_t>(int64_t{head->PenThick} * 255 / 100), 0, 255);
  const int32_t ink = T[k];

  std::vector<int16_t> planes[3];
  for (auto& p : planes) p.assign(static_cast<size_t>(W) * H, 0);  // cell (x, y) at x × H + y
  auto set = [&](int c, int32_t x, int32_t y, int32_t v) { planes[c][static_cast<size_t>(x) * H + y] = static_cast<int16_t>(v); };

  // The last matching built-in name wins; −1 means the name is a picture file.
  int shape = -1;
  for (int s = 0; s < 5; ++s)
    if (head->PenFile == PenShapeNames[static_cast<size_t>(s)]) shape = s;

  if (shape >= 0) {
    const bool fh = head->PenFlipH == 1, fp = head->PenFlipP == 1;
    const auto small = PenShapeCover(shape, 20, 20, head->PenSpin, fh, fp);
    view.Preview.SetSize(20, 20, 255, 255, 255);
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 20; ++x)
        if (small[static_cast<size_t>(y) * 20 + x]) {
          uint8_t* p = view.Preview.Pixel(x, y);
          p[0] = p[1] = p[2] = static_cast<uint8_t>(255 - ink);
        }
    const auto cover = PenShapeCover(shape, W, H, head->PenSpin, fh, fp);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        // 256 marks a cell with no ink, kept apart from every ink value 0..255.
        const int32_t v = cover[static_cast<size_t>(y) * W + x] ? ink : 256;
        for (int c = 0; c < 3; ++c) set(c, x, y, v);
      }
    view.Label = std::string(PenShapeNames[static_cast<size_t>(shape)]);
  } else {
    Bitmap picture;
    const std::string path = penFolder + "/" + head->PenFile;
    std::error_code ec;
    // The error_code form of is_regular_file reports failure instead of throwing; a missing file
    // leaves picture empty, so the tip is all 256 and the preview white.
    if (!head->PenFile.empty() && std::filesystem::is_regular_file(path, ec)) {
      try {
        const std::string ext = NameExtension(head->PenFile);
        // Other extensions leave picture empty but still set the label.
        if (ext == ".bmp" || ext == ".dib" || ext == ".jpg") picture = ReadNumberedPicture(path);
        view.Label = FirstChars(head->PenFile, 7);
      } catch (...) {
        picture = Bitmap();
        // A failed read clears the picture and sets Warning; Label is not set because the read
        // comes first.
        view.Warning = true;
      }
    }
    Report(progress, 100, 40);
    if (!picture.Empty()) {
      picture = Turned(picture, head->PenSpin, head->PenFlipH == 1, head->PenFlipP == 1);
      Report(progress, 100, 60);
      const int32_t thick = head->PenThick;
      for (int32_t y = 0; y < picture.Height(); ++y) {
        uint8_t* row = picture.ScanLine(y);
        for (size_t i = 0; i < picture.Stride(); ++i) {
          // Darkness 255 − byte is scaled by PenThick, then toned: thick 50 turns byte 55 into
          // darkness 100, stored as T[155].
          const int32_t kk = ClampInt(static_cast<int32_t>((255 - int64_t{row[i]}) * thick / 100), 0, 255);
          row[i] = static_cast<uint8_t>(T[255 - kk]);
        }
      }
    }
    view.Preview = StretchPenPicture(picture, 20, 20);
    Report(progress, 100, 80);
    const Bitmap tip = StretchPenPicture(picture, W, H);
    for (int32_t y = 0; y < H; ++y) {
      const uint8_t* row = tip.ScanLine(y);
      for (int32_t x = 0; x < W; ++x)
        for (int c = 0; c < 3; ++c) {
          // Plane c reads byte 2 − c, reversing the byte order; white 255 becomes 256, no ink, and
          // other values become their darkness.
          const int32_t v = row[x * 3 + (2 - c)];
          set(c, x, y, v == 255 ? 256 : 255 - v);
        }
    }
  }
  Report(progress, 100, 99);
  // The head's Tip must exist; each column x lands at x × N, and cells beyond W columns or H rows
  // keep their old values.
  TPenTip& tipOut = *head->Tip;
  for (int c = 0; c < 3; ++c)
    for (int32_t x = 0; x < W; ++x)
      std::copy_n(planes[c].begin() + static_cast<ptrdiff_t>(x) * H, H, tipOut.Planes[c].begin() + static_cast<ptrdiff_t>(x) * N);
  view.Built = true;
  // Only painting and filter-brush codes set the tablet flags; other codes keep the view's
  // defaults.
  WithTabFlags(t, code, [&](const auto& r) {
    view.TabSize = r.TabSize == 1;
    view.TabLevel = r.TabLevel == 1;
  });
  Report(progress, 0, 0);
  return view;
}

}  // namespace kavrin
