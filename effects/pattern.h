// Pattern pictures: a texture turned, flipped, scaled and repeated over the document, as the
// pattern brush and fill and the effect dialogs use it (PatternImage).
//
// BuildPattern(texture, rate, spin, flipH, flipV, W, H), in this order:
//   1. spin 1: H×W picture, source (x, y) -> (H − 1 − y, x)        (90° clockwise)
//      spin 2: W×H picture, (x, y) -> (W − 1 − x, H − 1 − y)
//      spin 3: H×W picture, (x, y) -> (y, W − 1 − x)
//      any other spin: unchanged;
//   2. flipH: (x, y) -> (w − 1 − x, y); then flipV: (x, y) -> (x, h − 1 − y);
//   3. scaled by ResampleBilinear (geometry/bilinear.h) to w × rate / 100 by h × rate / 100
//      (integers, truncating; each side at least 1);
//   4. repeated from the top-left corner: pixel (x, y) of the W × H result is pixel
//      (x mod w', y mod h') of the scaled texture.
//   An empty texture counts as one white pixel; W or H below 1 gives an empty picture.
//     64 × 64 texture, rate 100, W × H = 500 × 300: result (130, 70) = texture (2, 6).
//
// PatternThumbnail(texture): the texture resampled to 20 × 20 (its proportions not kept), the
// option bar's preview. PatternLabel(file): the first seven characters ("tex0012.jpg" -> "tex0012").
//
// TextureLoader::Load is the core of LoadTexture (effects/ui/load_texture.h): with the settings of
// the caller it reads texture_dir/file by its lower-cased extension (files/numbered_pictures.h)
// into a temporary picture and builds the pattern into `target` at W × H, reporting
// ReportProgress(100, 20 / 40 / 60 / 80 / 99) and (0, 0) at the end. Outcomes:
//   - the file reads: target := BuildPattern(read picture, ...); thumbnail and label describe it;
//   - no settings, an empty name or a missing file: nothing is read and no error;
//   - the file exists but cannot be read, or the pattern it gives is too large to hold: `failed`
//     is set (the caller warns once);
//   in the last two cases target keeps its old pattern (brought to W × H by repeating it when its
//   size differs; one white pixel repeated when it was empty), so it never holds a part-decoded
//   picture and always has the document's size.
// A Load whose file (path, size, modification time), settings and W × H equal those of the
// previous successful build of the same target, which still holds that result, changes nothing
// (`rebuilt` false).
#pragma once

#include <cstdint>
#include <string>

#include "base/bitmap.h"
#include "base/progress.h"

namespace kavrin {

struct PatternSettings {
  std::string file;    // a name in the texture folder; empty when no source supplies one
  int32_t rate = 100;  // percent
  int32_t spin = 0;    // 1 = 90°, 2 = 180°, 3 = 270° clockwise; any other value: no turn
  bool flipH = false;
  bool flipV = false;
  bool operator==(const PatternSettings&) const = default;
};

inline constexpr int32_t kPatternThumbSide = 20;

// Steps 1 and 2 of BuildPattern.
Bitmap TurnAndFlip(const Bitmap& src, int32_t spin, bool flipH, bool flipV);
// Step 4: a picture of width × height repeating `tile` from the top-left corner.
Bitmap TilePicture(const Bitmap& tile, int32_t width, int32_t height);

Bitmap BuildPattern(const Bitmap& texture, int32_t rate, int32_t spin, bool flipH, bool flipV, int32_t width,
                    int32_t height);

Bitmap PatternThumbnail(const Bitmap& texture);
std::string PatternLabel(const std::string& file);

struct TextureLoadResult {
  bool read = false;     // the file was read and the pattern built from it
  bool failed = false;   // the file exists but could not be read (warn once)
  bool rebuilt = false;  // target was written
  std::string label;     // PatternLabel of the file read ("" when none was read)
  Bitmap thumbnail;      // 20 × 20 preview of the texture read, or of the kept pattern
};

class TextureLoader {
 public:
  // settings == nullptr: no source named; target is only brought to width × height.
  TextureLoadResult Load(Bitmap& target, const PatternSettings* settings, const std::string& texture_dir,
                         int32_t width, int32_t height, ProgressSink& sink);
  // Forgets the last build (the next Load rebuilds).
  void Forget() { last_ = {}; }

 private:
  struct Key {
    std::string path;
    uintmax_t file_size = 0;
    int64_t mtime = 0;
    PatternSettings settings;
    int32_t width = 0, height = 0;
    const Bitmap* target = nullptr;
    const uint8_t* bits = nullptr;
    uint64_t sample = 0;  // a hash of a few pixels of what the target held after the build
    bool valid = false;
    bool operator==(const Key&) const = default;
  };
  static uint64_t Sample(const Bitmap& b);
  Key last_;
  std::string last_label_;
  Bitmap last_thumb_;
};

}  // namespace kavrin
