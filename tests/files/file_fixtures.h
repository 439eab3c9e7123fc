// Small helpers for building picture files byte by byte in the tests.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/bitmap.h"

namespace kavrin::testing {

struct Bytes {
  std::vector<uint8_t> b;
  Bytes& u8(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Bytes& u16(uint32_t v) { return u8(v).u8(v >> 8); }
  Bytes& u32(uint32_t v) { return u16(v).u16(v >> 16); }
  Bytes& s32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
  Bytes& raw(std::initializer_list<int> v) {
    for (int x : v) u8(static_cast<uint32_t>(x));
    return *this;
  }
  Bytes& add(const std::vector<uint8_t>& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
};

// A Windows information header of hsize bytes (40, 52, 56, 108 or 124); fields past 40 are zero
// except the masks given.
inline std::vector<uint8_t> InfoHeader(int32_t w, int32_t h, int bpp, uint32_t compression = 0, uint32_t used = 0,
                                       uint32_t hsize = 40, uint32_t rmask = 0, uint32_t gmask = 0, uint32_t bmask = 0) {
  Bytes x;
  x.u32(hsize).s32(w).s32(h).u16(1).u16(static_cast<uint32_t>(bpp)).u32(compression).u32(0).u32(0).u32(0).u32(used).u32(0);
  if (hsize >= 52) x.u32(rmask).u32(gmask).u32(bmask);
  while (x.b.size() < hsize) x.u8(0);
  return x.b;
}

// "BM" file around an information header, the bytes between it and the pixels (colour table, masks)
// and the pixel data; bfOffBits points right after the middle part unless given.
inline std::vector<uint8_t> BmpFile(const std::vector<uint8_t>& info, const std::vector<uint8_t>& middle,
                                    const std::vector<uint8_t>& pixels, int64_t offbits = -1) {
  const uint32_t off = offbits >= 0 ? static_cast<uint32_t>(offbits) : static_cast<uint32_t>(14 + info.size() + middle.size());
  Bytes f;
  f.raw({'B', 'M'}).u32(static_cast<uint32_t>(14 + info.size() + middle.size() + pixels.size())).u32(0).u32(off);
  f.add(info).add(middle).add(pixels);
  return f.b;
}

// Colour table of 4-byte entries B, G, R, 0 from 0xRRGGBB values.
inline std::vector<uint8_t> Palette(std::initializer_list<uint32_t> rgb) {
  Bytes p;
  for (uint32_t c : rgb) p.u8(c).u8(c >> 8).u8(c >> 16).u8(0);
  return p.b;
}

// 0xRRGGBB of a pixel.
inline uint32_t Rgb(const Bitmap& b, int32_t x, int32_t y) {
  const uint8_t* p = b.Pixel(x, y);
  return (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
}

// A picture with many colours: smooth gradients plus a little structure.
inline Bitmap Gradient(int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h > 1 ? h - 1 : 1));
      p[2] = static_cast<uint8_t>((x + y) * 7 % 256);
    }
  return b;
}

// A temporary folder removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    static int n = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("kavrin_files_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::vector<uint8_t> Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
inline void Spit(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kavrin::testing
