/*
 * Builds the texture picture used by the painting mix. The texture is turned and flipped, scaled
 * by a percentage rate into a tile, and the tile is repeated to fill the document's size.
 * TextureLoader::Load reads the numbered picture file and builds the target. It keeps a key of the
 * file's identity, the settings, the requested size and the target's address, bits and pixel
 * sample; when that key is unchanged it returns the last label and thumbnail without reading or
 * rebuilding. When reading or building fails, the old target is kept and retiled to the document's
 * size. Progress is reported at fixed percentages.
 */
#include "effects/pattern.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "files/image_files.h"
#include "files/ini_file.h"
#include "files/numbered_pictures.h"
#include "geometry/bilinear.h"

namespace kavrin {

// Spin 1 sends the top-left pixel to the top-right corner, 2 to the bottom-right and 3 to the
// bottom-left; other values do no turn. The flips are applied after the turn, in output
// coordinates.
Bitmap TurnAndFlip(const Bitmap& src, int32_t spin, bool flipH, bool flipV) {
  const int32_t W = src.Width(), H = src.Height();
  if (src.Empty()) return Bitmap();
  const bool sideways = spin == 1 || spin == 3;
  // A quarter turn swaps the sides; for example, a 4×2 picture with spin 1 gives 2×4.
  const int32_t w = sideways ? H : W, h = sideways ? W : H;
  Bitmap out(w, h);
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* s = src.ScanLine(y);
    for (int32_t x = 0; x < W; ++x) {
      int32_t tx, ty;
      switch (spin) {
        case 1: tx = H - 1 - y; ty = x; break;
        case 2: tx = W - 1 - x; ty = H - 1 - y; break;
        case 3: tx = y; ty = W - 1 - x; break;
        default: tx = x; ty = y; break;
      }
      if (flipH) tx = w - 1 - tx;
      if (flipV) ty = h - 1 - ty;
      std::memcpy(out.Pixel(tx, ty), s + static_cast<size_t>(x) * 3, 3);
    }
  }
  return out;
}

Bitmap TilePicture(const Bitmap& tile, int32_t width, int32_t height) {
  if (width < 1 || height < 1) return Bitmap();
  Bitmap white;
  const Bitmap* t = &tile;
  // An empty tile counts as one white pixel, so the whole result is white.
  if (tile.Empty()) {
    white.SetSize(1, 1, 255, 255, 255);
    t = &white;
  }
  const int32_t tw = t->Width(), th = t->Height();
  Bitmap out(width, height);
  const size_t stride = out.Stride();
  const size_t chunk = static_cast<size_t>(tw) * 3;
  // The first min(th, height) rows are made by repeating the tile's rows; every later row is a
  // copy of the row one tile height above.
  for (int32_t y = 0; y < std::min(th, height); ++y) {
    uint8_t* o = out.ScanLine(y);
    const uint8_t* s = t->ScanLine(y);
    // A tile row wider than the output row is cut to the stride.
    size_t done = std::min(chunk, stride);
    std::memcpy(o, s, done);
    // Doubling copies: each pass repeats what is already there.
    while (done < stride) {
      // For example, with a 2-pixel tile (chunk 6) and a stride of 30, done grows 6, 12, 24 and
      // then 30, the last copy being 6 bytes.
      const size_t n = std::min(done, stride - done);
      std::memcpy(o + done, o, n);
      done += n;
    }
  }
  // Row y % th is always among the rows already built, because it is below th.
  for (int32_t y = th; y < height; ++y) std::memcpy(out.ScanLine(y), out.ScanLine(y % th), stride);
  return out;
}

namespace {

// Steps 1 to 3 of BuildPattern: the tile that is repeated.
Bitmap PatternTile(const Bitmap& texture, int32_t rate, int32_t spin, bool flipH, bool flipV) {
  Bitmap t = texture.Empty() ? Bitmap(1, 1) : TurnAndFlip(texture, spin, flipH, flipV);
  if (texture.Empty()) t.Fill(255, 255, 255);
  // The product is taken in int64 so that width × rate cannot overflow. For example, 640 at rate
  // 50 gives 320, and rate 0 gives 0, which is raised to 1.
  const int64_t w = static_cast<int64_t>(t.Width()) * rate / 100;
  const int64_t h = static_cast<int64_t>(t.Height()) * rate / 100;
  // Each side at least 1; a side beyond the largest picture is refused by the resampler's
  // allocation (Bitmap::MaxPixels), never silently wrapped.
  const int32_t sw = static_cast<int32_t>(std::clamp<int64_t>(w, 1, Bitmap::MaxPixels));
  const int32_t sh = static_cast<int32_t>(std::clamp<int64_t>(h, 1, Bitmap::MaxPixels));
  if (sw == t.Width() && sh == t.Height()) return t;  // the resampler would copy it unchanged
  return ResampleBilinear(t, sw, sh);
}

}  // namespace

Bitmap BuildPattern(const Bitmap& texture, int32_t rate, int32_t spin, bool flipH, bool flipV, int32_t width,
                    int32_t height) {
  if (width < 1 || height < 1) return Bitmap();
  return TilePicture(PatternTile(texture, rate, spin, flipH, flipV), width, height);
}

Bitmap PatternThumbnail(const Bitmap& texture) {
  if (texture.Empty()) return Bitmap();
  return ResampleBilinear(texture, kPatternThumbSide, kPatternThumbSide);
}

// The label is the first seven characters; a shorter name is kept whole.
std::string PatternLabel(const std::string& file) { return file.substr(0, 7); }

// x steps evenly across the width while y goes through (k·37) % 64, so the 64 samples are spread
// over both axes. The three bytes of each sample are folded into the 64-bit value. An empty
// picture gives 0.
uint64_t TextureLoader::Sample(const Bitmap& b) {
  if (b.Empty()) return 0;
  uint64_t h = 1469598103934665603ull;
  for (int32_t k = 0; k < 64; ++k) {
    const int32_t x = static_cast<int32_t>(static_cast<int64_t>(b.Width() - 1) * k / 63);
    const int32_t y = static_cast<int32_t>(static_cast<int64_t>(b.Height() - 1) * ((k * 37) % 64) / 63);
    const uint8_t* p = b.Pixel(x, y);
    for (int32_t c = 0; c < 3; ++c) h = (h ^ p[c]) * 1099511628211ull;
  }
  return h;
}

TextureLoadResult TextureLoader::Load(Bitmap& target, const PatternSettings* settings,
                                      const std::string& texture_dir, int32_t width, int32_t height,
                                      ProgressSink& sink) {
  namespace fs = std::filesystem;
  TextureLoadResult r;
  // When there are no settings or the file name is empty, nothing is read and the old pattern is
  // kept.
  const std::string path = settings && !settings->file.empty() ? JoinPath(texture_dir, settings->file) : "";
  sink.ReportProgress(100, 20);

  // The file: tested and read into a temporary picture.
  Bitmap texture;
  Key key;
  std::error_code ec;
  if (!path.empty() && fs::is_regular_file(path, ec)) {
    key.path = path;
    key.file_size = fs::file_size(path, ec);
    const auto t = fs::last_write_time(path, ec);
    // A time that cannot be read is recorded as 0.
    key.mtime = ec ? 0 : static_cast<int64_t>(t.time_since_epoch().count());
    key.settings = *settings;
    key.width = width;
    key.height = height;
    // The target's address, buffer and sample are part of the key, so a target that was replaced
    // or repainted elsewhere forces a rebuild.
    key.target = &target;
    key.bits = target.Bits();
    key.sample = Sample(target);
    key.valid = true;
    if (last_.valid && key == last_ && target.Width() == width && target.Height() == height) {
      // Nothing changed since the last build of this target.
      r.read = true;
      r.label = last_label_;
      r.thumbnail = last_thumb_;
      sink.ReportProgress(0, 0);
      return r;
    }
    try {
      texture = ReadNumberedPicture(path);
      // A picture that decodes as empty counts as not read, but not as failed.
      r.read = !texture.Empty();
    } catch (const std::exception&) {
      r.failed = true;
      texture.Clear();
    }
  }
  sink.ReportProgress(100, 40);

  if (r.read) {
    try {
      r.thumbnail = PatternThumbnail(texture);
      sink.ReportProgress(100, 60);
      Bitmap turned = TurnAndFlip(texture, settings->spin, settings->flipH, settings->flipV);
      sink.ReportProgress(100, 80);
      // The turn and flips are already applied, so this call only scales the tile.
      Bitmap tile = PatternTile(turned, settings->rate, 0, false, false);
      sink.ReportProgress(100, 99);
      Bitmap built = TilePicture(tile, width, height);
      target = std::move(built);
    } catch (const std::exception&) {
      // A pattern too large to hold (a huge rate): the same as a picture that cannot be read.
      r.read = false;
      r.failed = true;
    }
  }
  if (r.read) {
    r.label = PatternLabel(settings->file);
    r.rebuilt = true;
    // The key is refreshed after the rebuild, because the target's buffer and sample have changed.
    key.bits = target.Bits();
    key.sample = Sample(target);
    last_ = key;
    last_label_ = r.label;
    last_thumb_ = r.thumbnail;
  } else {
    // Keep the old pattern, at the document's size.
    r.thumbnail = PatternThumbnail(target);
    sink.ReportProgress(100, 60);
    sink.ReportProgress(100, 80);
    sink.ReportProgress(100, 99);
    // An empty target becomes all white through TilePicture's single white pixel.
    if (target.Empty() || target.Width() != width || target.Height() != height) {
      Bitmap kept = TilePicture(target, width, height);
      target = std::move(kept);
      r.rebuilt = true;
      if (r.thumbnail.Empty()) r.thumbnail = PatternThumbnail(target);
    }
    // The cache is cleared, so the next call reads the file again.
    last_ = {};
  }
  sink.ReportProgress(0, 0);
  return r;
}

}  // namespace kavrin
