// GIF files through giflib: the first frame of a file, drawn on the logical screen filled with the
// background colour, and the writer of one frame with its palette and an optional transparent colour.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "files/file_limits.h"
#include "files/image_files.h"
#include "base/numeric.h"

namespace kavrin {
namespace {

// The in-memory file giflib reads through InputFn: pos only moves forward, by what each read hands
// out, and never passes size.
struct GifSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

// Copies at most n bytes from pos, so a file cut short gets fewer than n bytes, and 0 once the
// data is used up; reads then end rather than run past size.
int InputFn(GifFileType* g, GifByteType* buf, int n) {
  auto* s = static_cast<GifSource*>(g->UserData);
  if (n <= 0) return 0;
  const size_t k = std::min(static_cast<size_t>(n), s->size - s->pos);
  std::memcpy(buf, s->data + s->pos, k);
  s->pos += k;
  return static_cast<int>(k);
}

// Appends each block giflib writes to the vector given as UserData to EGifOpen; returning n
// reports every byte as written.
int OutputFn(GifFileType* g, const GifByteType* buf, int n) {
  auto* v = static_cast<std::vector<uint8_t>*>(g->UserData);
  if (n > 0) v->insert(v->end(), buf, buf + n);
  return n;
}

// Always throws, adding giflib's text for the code in brackets when GifErrorString has one, e.g.
// "GIF: cannot open (…)".
[[noreturn]] void Fail(ImageFileErrorKind kind, const std::string& what, int code) {
  const char* s = GifErrorString(code);
  throw ImageFileError(kind, "GIF: " + what + (s ? std::string(" (") + s + ")" : std::string()));
}

// Closes the decoder on every way out of DecodeGif, the throws from Fail and the returned picture
// alike.
struct DecodeGuard {
  GifFileType* g;
  ~DecodeGuard() {
    int e = 0;
    if (g) DGifCloseFile(g, &e);
  }
};

}  // namespace

// Reads records up to the first image descriptor and returns that frame alone. Graphics control
// extensions met before it set the transparent index, and other extensions are read and skipped.
// window_rgb holds red in bits 16–23 and blue in the low byte.
Bitmap DecodeGif(const uint8_t* data, size_t size, uint32_t window_rgb) {
  if (SniffFormat(data, size) != ImageFormat::Gif) throw ImageFileError(ImageFileErrorKind::Broken, "GIF: not a GIF file");
  GifSource src{data, size, 0};
  int err = 0;
  GifFileType* g = DGifOpen(&src, InputFn, &err);
  if (!g) Fail(ImageFileErrorKind::Broken, "cannot open", err);
  DecodeGuard guard{g};

  // -1 means no transparent colour; when several control blocks come before the frame, the last
  // one wins.
  int transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(g, &type) == GIF_ERROR) Fail(ImageFileErrorKind::Broken, "cannot read a record", g->Error);
    if (type == TERMINATE_RECORD_TYPE) throw ImageFileError(ImageFileErrorKind::Broken, "GIF: no picture in the file");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(g, &code, &ext) == GIF_ERROR) Fail(ImageFileErrorKind::Broken, "bad extension", g->Error);
      // ext[0] is the block's length, and a graphics control block needs 4 bytes.
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
      }
      // Each extension's sub-blocks must be read to its end (ext becomes null) before the next
      // record can be read.
      while (ext) {
        if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) Fail(ImageFileErrorKind::Broken, "bad extension", g->Error);
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;

    if (DGifGetImageDesc(g) == GIF_ERROR) Fail(ImageFileErrorKind::Broken, "bad image descriptor", g->Error);
    const GifImageDesc& d = g->Image;
    if (d.Width <= 0 || d.Height <= 0) throw ImageFileError(ImageFileErrorKind::Broken, "GIF: empty frame");
    // The picture is the logical screen, with the frame placed at Left/Top; parts of the frame may
    // lie off the screen.
    int32_t cw = g->SWidth, ch = g->SHeight;
    int32_t left = d.Left, top = d.Top;
    if (cw <= 0 || ch <= 0) {  // no usable logical screen: the frame alone
      cw = d.Width;
      ch = d.Height;
      left = top = 0;
    }
    // Both sizes are checked, since the screen and the frame's row are allocated apart. Example: a
    // 10,000-byte file may claim at most 40,964,095 pixels (pixels / 4096 ≤ 10,000).
    if (!PlausiblePixels(static_cast<int64_t>(cw) * ch, size, kGifPixelsPerByte) ||
        !PlausiblePixels(static_cast<int64_t>(d.Width) * d.Height, size, kGifPixelsPerByte))
      throw ImageFileError(ImageFileErrorKind::TooLarge, "GIF: picture too large");

    // Background: the global table's entry at the background index, else the window colour.
    uint8_t bg[3] = {static_cast<uint8_t>(window_rgb), static_cast<uint8_t>(window_rgb >> 8),
                     static_cast<uint8_t>(window_rgb >> 16)};
    // The background index is checked against the table size, since a file may name an entry it
    // does not have.
    const ColorMapObject* gmap = g->SColorMap;
    if (gmap && gmap->Colors && g->SBackGroundColor >= 0 && g->SBackGroundColor < gmap->ColorCount) {
      const GifColorType& c = gmap->Colors[g->SBackGroundColor];
      bg[0] = c.Blue;
      bg[1] = c.Green;
      bg[2] = c.Red;
    }
    // Frame palette as B, G, R; indexes beyond it are black, and a file without any table shows greys.
    uint8_t pal[256][3] = {};
    // A frame's own table takes precedence over the global one.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gmap;
    if (map && map->Colors) {
      // pal has 256 entries, one for each value an 8-bit pixel index can take, so reading pal[v]
      // needs no bounds check.
      for (int i = 0; i < map->ColorCount && i < 256; ++i) {
        pal[i][0] = map->Colors[i].Blue;
        pal[i][1] = map->Colors[i].Green;
        pal[i][2] = map->Colors[i].Red;
      }
    } else {
      for (int i = 0; i < 256; ++i) pal[i][0] = pal[i][1] = pal[i][2] = static_cast<uint8_t>(i);
    }

    // A frame without a transparent colour that covers the whole screen leaves no background: its
    // rows write every pixel (a frame cut short throws the picture away).
    const bool covers = transparent < 0 && left == 0 && top == 0 && d.Width == cw && d.Height == ch;
    // Pixels are left unset here; Fill runs only when some pixel might not be written by the rows.
    Bitmap out;
    out.SetSizeForOverwrite(cw, ch);
    if (!covers) out.Fill(bg[0], bg[1], bg[2]);
    std::vector<GifPixelType> line(static_cast<size_t>(d.Width));
    // Maps frame row fy to screen row top + fy and drops rows and columns that fall outside the
    // screen.
    auto put_row = [&](int32_t fy) {
      const int32_t y = top + fy;
      if (y < 0 || y >= ch) return;
      uint8_t* o = out.ScanLine(y);
      // The frame matches the screen exactly, so line maps one to one onto the scan line.
      if (covers) {
        for (const GifPixelType v : line) {
          o[0] = pal[v][0];
          o[1] = pal[v][1];
          o[2] = pal[v][2];
          o += 3;
        }
        return;
      }
      for (int32_t fx = 0; fx < d.Width; ++fx) {
        const int32_t x = left + fx;
        if (x < 0 || x >= cw) continue;
        const GifPixelType v = line[static_cast<size_t>(fx)];
        // Transparent pixels keep the background; with transparent at -1 no index matches.
        if (v == transparent) continue;
        std::memcpy(o + static_cast<size_t>(x) * 3, pal[v], 3);
      }
    };
    // Interlaced rows arrive in four passes; for a height of 10 the order is 0, 8, 4, 2, 6, 1, 3,
    // 5, 7, 9.
    if (d.Interlace) {
      static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int32_t fy = kStart[pass]; fy < d.Height; fy += kStep[pass]) {
          // A throw here discards out along with the rows already drawn.
          if (DGifGetLine(g, line.data(), d.Width) == GIF_ERROR) Fail(ImageFileErrorKind::Broken, "pixel data cut short", g->Error);
          put_row(fy);
        }
    } else {
      for (int32_t fy = 0; fy < d.Height; ++fy) {
        if (DGifGetLine(g, line.data(), d.Width) == GIF_ERROR) Fail(ImageFileErrorKind::Broken, "pixel data cut short", g->Error);
        put_row(fy);
      }
    }
    return out;
  }
}

// Writes one frame at 0, 0 that covers the whole screen, using the global colour table only; a
// negative transparent_index means no transparency.
std::vector<uint8_t> EncodeIndexedGif(const IndexedImage& img, int32_t transparent_index) {
  if (img.width <= 0 || img.height <= 0) throw ImageFileError(ImageFileErrorKind::Invalid, "GIF: empty picture");
  // GIF stores width and height in 16 bits.
  if (img.width > 65535 || img.height > 65535)
    throw ImageFileError(ImageFileErrorKind::TooLarge, "GIF: picture too large for the format");
  if (img.palette.empty() || img.palette.size() > 256 ||
      img.index.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height))
    throw ImageFileError(ImageFileErrorKind::Invalid, "GIF: bad indexed picture");
  // Finds the smallest power of two, at least 2, that holds the palette. With 5 colours, bits is 3
  // and count is 8, and entries 5 to 7 stay black.
  int bits = 1;
  while ((size_t{1} << bits) < img.palette.size()) ++bits;
  const int count = 1 << bits;
  std::vector<GifColorType> colors(static_cast<size_t>(count), GifColorType{0, 0, 0});
  for (size_t i = 0; i < img.palette.size(); ++i) {
    colors[i].Red = static_cast<GifByteType>(img.palette[i] >> 16);
    colors[i].Green = static_cast<GifByteType>(img.palette[i] >> 8);
    colors[i].Blue = static_cast<GifByteType>(img.palette[i]);
  }

  std::vector<uint8_t> out;
  int err = 0;
  GifFileType* g = EGifOpen(&out, OutputFn, &err);
  if (!g) Fail(ImageFileErrorKind::Write, "cannot start", err);
  ColorMapObject* map = GifMakeMapObject(count, colors.data());
  // Reads g->Error before EGifCloseFile, which frees g, and frees the map too before throwing.
  auto fail = [&](const char* what) {
    const int code = g->Error;
    int e = 0;
    EGifCloseFile(g, &e);
    if (map) GifFreeMapObject(map);
    Fail(ImageFileErrorKind::Write, what, code);
  };
  if (!map) fail("out of memory");
  // A true argument selects GIF89, which the transparency extension needs.
  EGifSetGifVersion(g, transparent_index >= 0);
  // Colour resolution 8 and background index 0.
  if (EGifPutScreenDesc(g, img.width, img.height, 8, 0, map) == GIF_ERROR) fail("cannot write the screen");
  if (transparent_index >= 0) {
    GraphicsControlBlock gcb;
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    gcb.DelayTime = 0;
    // An index beyond the table is taken as its last entry.
    gcb.TransparentColor = std::min(transparent_index, count - 1);
    GifByteType ext[4];
    const size_t len = EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext) == GIF_ERROR)
      fail("cannot write the transparency");
  }
  // No local colour table and no interlacing.
  if (EGifPutImageDesc(g, 0, 0, img.width, img.height, false, nullptr) == GIF_ERROR) fail("cannot write the frame");
  std::vector<GifPixelType> line(static_cast<size_t>(img.width));
  for (int32_t y = 0; y < img.height; ++y) {
    // giflib masks the line in place, so it gets a copy.
    std::memcpy(line.data(), img.index.data() + static_cast<size_t>(y) * static_cast<size_t>(img.width), line.size());
    if (EGifPutLine(g, line.data(), img.width) == GIF_ERROR) fail("cannot write pixels");
  }
  GifFreeMapObject(map);
  map = nullptr;
  // The closing call writes the end of the file, so out is complete only after it succeeds.
  if (EGifCloseFile(g, &err) == GIF_ERROR) Fail(ImageFileErrorKind::Write, "cannot finish", err);
  return out;
}

// Reduces the picture to at most 256 indexed colours, keeping them exact when there are few
// enough, and writes it as one frame.
std::vector<uint8_t> EncodeGif(const Bitmap& image, const GifWriteOptions& opt) {
  if (image.Empty()) throw ImageFileError(ImageFileErrorKind::Invalid, "GIF: empty picture");
  if (image.Width() > 65535 || image.Height() > 65535)
    throw ImageFileError(ImageFileErrorKind::TooLarge, "GIF: picture too large for the format");
  const IndexedImage q = QuantizeForGif(image, opt.dither);
  int32_t trans = -1;
  if (opt.transparent) {
    // A point outside the picture is taken to the nearest pixel inside it.
    const int32_t x = ClampInt(opt.trans_x, 0, q.width - 1);
    const int32_t y = ClampInt(opt.trans_y, 0, q.height - 1);
    // Transparency is given by that pixel's palette index, so every pixel sharing the index
    // becomes transparent.
    trans = q.index[static_cast<size_t>(y) * static_cast<size_t>(q.width) + static_cast<size_t>(x)];
  }
  return EncodeIndexedGif(q, trans);
}

// The whole file is encoded in memory before WriteFileAtomic runs, so an encoding error throws
// before the path is touched.
void WriteGifFile(const std::string& path, const Bitmap& image, const GifWriteOptions& opt) {
  WriteFileAtomic(path, EncodeGif(image, opt));
}

}  // namespace kavrin
