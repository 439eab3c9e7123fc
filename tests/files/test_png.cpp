/*
 * Tests the PNG reader and writer against files assembled chunk by chunk with zlib, so each case
 * sets its own header fields, filter bytes and transparency chunks. Decoded results are compared
 * as rows of 0xRRGGBB colours from the fixtures' Rgb and as rows of grey mask levels. Where a file
 * carries alpha, the mask level is 255 minus alpha, and the writer turns a mask back into alpha
 * the same way. Written files are also read with libpng's simplified API, so the writer is checked
 * by a reader other than our own.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>

#include "files/image_files.h"
#include "file_fixtures.h"

using namespace kavrin;
using namespace kavrin::testing;

namespace {

// PNG stores every multi-byte integer most significant byte first.
void PutBE32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 3; i >= 0; --i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// Lays out length, type, data and a CRC over type plus data. The guard matters because an empty
// vector's data() may be null, and zlib's crc32 returns its initial value for a null buffer, which
// would drop the type bytes from the CRC.
std::vector<uint8_t> Chunk(const char* type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> c;
  PutBE32(c, static_cast<uint32_t>(data.size()));
  c.insert(c.end(), type, type + 4);
  c.insert(c.end(), data.begin(), data.end());
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
  PutBE32(c, static_cast<uint32_t>(crc));
  return c;
}

// A PNG file built chunk by chunk: rows are given raw, each beginning with its filter byte.
std::vector<uint8_t> MakePng(uint32_t w, uint32_t h, int depth, int color_type, const std::vector<uint8_t>& rows,
                             const std::vector<std::vector<uint8_t>>& extra = {}) {
  // The fixed eight-byte PNG signature that every reader checks first.
  std::vector<uint8_t> f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  PutBE32(ihdr, w);
  PutBE32(ihdr, h);
  // Bit depth and colour type, then compression, filter and interlace, all 0.
  ihdr.insert(ihdr.end(), {static_cast<uint8_t>(depth), static_cast<uint8_t>(color_type), 0, 0, 0});
  auto add = [&](const std::vector<uint8_t>& c) { f.insert(f.end(), c.begin(), c.end()); };
  add(Chunk("IHDR", ihdr));
  // Extra chunks go between IHDR and IDAT, which is where PLTE and tRNS must stand.
  for (const auto& e : extra) add(e);
  // All rows go into a single IDAT chunk; compressBound gives a buffer large enough, and zlen is
  // then cut down to the bytes compress actually wrote.
  uLongf zlen = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> z(zlen);
  compress(z.data(), &zlen, rows.data(), static_cast<uLong>(rows.size()));
  z.resize(zlen);
  add(Chunk("IDAT", z));
  add(Chunk("IEND", {}));
  return f;
}

std::vector<uint32_t> RowRgb(const Bitmap& b, int32_t y) {
  std::vector<uint32_t> r;
  for (int32_t x = 0; x < b.Width(); ++x) r.push_back(Rgb(b, x, y));
  return r;
}
// Mask levels of a row; also checks the mask is grey.
std::vector<int> MaskRow(const Bitmap& m, int32_t y) {
  std::vector<int> r;
  for (int32_t x = 0; x < m.Width(); ++x) {
    const uint8_t* p = m.Pixel(x, y);
    // An EXPECT inside the helper reports a non-grey pixel without stopping, and its blue byte is
    // still pushed so the row comparison also runs.
    EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
    r.push_back(p[0]);
  }
  return r;
}

// RGBA of a PNG as libpng's own simplified reader sees it (independent of our reader).
std::vector<uint8_t> LibpngRgba(const std::vector<uint8_t>& file, uint32_t& w, uint32_t& h) {
  png_image img;
  // The simplified API needs a zeroed png_image with only the version set before begin_read.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&img, file.data(), file.size()));
  // The format is chosen after the header is read and before PNG_IMAGE_SIZE, which depends on it;
  // for example, 4 × 1 RGBA gives 16 bytes.
  img.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
  // A row stride of 0 means rows packed back to back, and no background or colour map is given.
  EXPECT_TRUE(png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr));
  w = img.width;
  h = img.height;
  return buf;
}

}  // namespace

TEST(PngReader, TransparencyClassesGiveTheMask) {
  const auto plte = Chunk("PLTE", {10, 20, 30, 40, 50, 60, 10, 20, 30, 7, 7, 7});
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<uint32_t> colours;
    std::vector<int> mask;
  };
  // In the 16-bit case only the high byte of each sample survives: 0x1234, 0xABCD and 0xFFFF give
  // 0x12, 0xAB and 0xFF. In the 1-bit case the bits 101 become 255, 0, 255, and the tRNS value 1
  // marks the white pixels.
  const std::vector<Case> cases = {
      {"RGB, no tRNS", MakePng(2, 1, 8, 2, {0, 1, 2, 3, 4, 5, 6}), {0x010203, 0x040506}, {255, 255}},
      {"RGB + tRNS colour: 255 exactly on that colour",
       MakePng(3, 1, 8, 2, {0, 10, 20, 30, 10, 20, 31, 0, 0, 0}, {Chunk("tRNS", {0, 10, 0, 20, 0, 30})}),
       {0x0A141E, 0x0A141F, 0}, {255, 0, 0}},
      {"grey + alpha: grey colours, 255 - alpha", MakePng(2, 1, 8, 4, {0, 100, 255, 50, 0}), {0x646464, 0x323232},
       {0, 255}},
      {"RGBA: stored colours even where alpha is 0", MakePng(2, 1, 8, 6, {0, 1, 2, 3, 128, 4, 5, 6, 0}),
       {0x010203, 0x040506}, {127, 255}},
      {"palette, one transparent entry: every pixel of its colour",
       MakePng(4, 1, 8, 3, {0, 0, 1, 2, 3}, {plte, Chunk("tRNS", {0})}),
       {0x0A141E, 0x28323C, 0x0A141E, 0x070707}, {255, 0, 255, 0}},
      // No alpha rows to copy the colours back from: each entry's colour over black
      // (10 × 128 / 255 = 5, 20 → 10, 30 → 15), 255 - entry alpha as the mask.
      {"palette, partial alpha: colours laid over black, 255 - entry alpha",
       MakePng(4, 1, 8, 3, {0, 0, 1, 2, 3}, {plte, Chunk("tRNS", {128, 0, 255})}),
       {0x050A0F, 0, 0x0A141E, 0x070707}, {127, 255, 0, 0}},
      {"grey 1-bit + tRNS 1: samples scaled before comparing",
       MakePng(3, 1, 1, 0, {0, 0b10100000}, {Chunk("tRNS", {0, 1})}), {0xFFFFFF, 0, 0xFFFFFF}, {255, 0, 255}},
      {"16-bit RGB keeps the high byte", MakePng(1, 1, 16, 2, {0, 0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF}), {0x12ABFF},
       {255}},
  };
  // Every case is one row high, so row 0 is the whole picture.
  for (const Case& c : cases) {
    const LoadedImage li = DecodePng(c.file.data(), c.file.size());
    EXPECT_EQ(RowRgb(li.image, 0), c.colours) << c.name;
    EXPECT_EQ(MaskRow(li.mask, 0), c.mask) << c.name;
  }
}

TEST(PngWriter, RoundTripsWithAndWithoutMask) {
  const Bitmap img = Gradient(37, 23);
  Bitmap mask(37, 23);
  // The levels (7x + 11y) mod 256 spread over many values, so a wrong alpha conversion at any
  // level would show up.
  for (int32_t y = 0; y < 23; ++y)
    for (int32_t x = 0; x < 37; ++x) {
      const uint8_t v = static_cast<uint8_t>((x * 7 + y * 11) % 256);
      uint8_t* p = mask.Pixel(x, y);
      p[0] = p[1] = p[2] = v;
    }
  // Covers all four combinations of interlace on or off and compression level 5 or 9.
  for (bool interlace : {false, true}) {
    for (int level : {5, 9}) {
      const PngWriteOptions opt{level, interlace};
      const auto plain = EncodePng(img, nullptr, opt);
      // Offset 25 is IHDR's colour-type byte: 8 signature bytes, 4 for the length, 4 for the type,
      // 8 for width and height, then 1 for the depth. Offset 28 is the interlace byte after the
      // compression and filter bytes.
      EXPECT_EQ(plain[25], 2);  // truecolour
      EXPECT_EQ(plain[28], interlace ? 1 : 0);
      const LoadedImage a = DecodePng(plain.data(), plain.size());
      EXPECT_EQ(a.image, img);
      // A file written without a mask reads back with a mask of 255 at every pixel.
      EXPECT_EQ(MaskRow(a.mask, 5), std::vector<int>(37, 255));

      const auto withMask = EncodePng(img, &mask, opt);
      EXPECT_EQ(withMask[25], 6);  // truecolour with alpha
      const LoadedImage b = DecodePng(withMask.data(), withMask.size());
      EXPECT_EQ(b.image, img);
      // The mask comes back exactly, so writing alpha as 255 minus the level and reading it back
      // loses nothing.
      EXPECT_EQ(b.mask, mask);
    }
  }
}

TEST(PngWriter, AlphaIs255MinusTheMasksBlueByte) {
  Bitmap img;
  // The fill bytes are given as B, G, R, which is why libpng reports R, G, B as 7, 8, 9.
  img.SetSize(4, 1, 9, 8, 7);
  Bitmap mask(4, 1);
  const uint8_t levels[4][3] = {{0, 0, 0}, {255, 255, 255}, {128, 128, 128}, {10, 200, 250}};  // B, G, R
  for (int x = 0; x < 4; ++x) std::memcpy(mask.Pixel(x, 0), levels[x], 3);
  const auto f = EncodePng(img, &mask, PngWriteOptions{});
  uint32_t w = 0, h = 0;
  const auto rgba = LibpngRgba(f, w, h);
  ASSERT_EQ(w, 4u);
  ASSERT_EQ(h, 1u);
  // Alpha is 255 minus the mask's blue byte alone: 0 → 255, 255 → 0, 128 → 127, and the coloured
  // pixel's blue 10 → 245 whatever its green and red.
  EXPECT_EQ((std::vector<uint8_t>{rgba[3], rgba[7], rgba[11], rgba[15]}), (std::vector<uint8_t>{255, 0, 127, 245}));
  EXPECT_EQ((std::vector<uint8_t>{rgba[0], rgba[1], rgba[2]}), (std::vector<uint8_t>{7, 8, 9}));  // R, G, B
  // The read mask is grey: the coloured mask pixel comes back as its blue byte.
  const LoadedImage back = DecodePng(f.data(), f.size());
  EXPECT_EQ(MaskRow(back.mask, 0), (std::vector<int>{0, 255, 128, 10}));
  // A mask of another size is refused.
  Bitmap small(2, 1);
  EXPECT_THROW(EncodePng(img, &small, PngWriteOptions{}), ImageFileError);
}

TEST(PngReader, BrokenFilesAreErrors) {
  const auto good = MakePng(2, 2, 8, 2, {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12});
  ASSERT_NO_THROW(DecodePng(good.data(), good.size()));
  auto bad_sig = good;
  bad_sig[1] = 'Q';
  auto bad_crc = good;
  // IHDR's 13 data bytes run from offset 16 to 28, so offset 29 is the first byte of its CRC.
  bad_crc[29] ^= 0xFF;  // IHDR's CRC
  // The header claims three rows, but the data holds two rows of 1 + 6 bytes each.
  const auto short_idat = MakePng(2, 3, 8, 2, {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12});
  // A header this large is reported as TooLarge, while 2000 × 2000 with a single data byte further
  // down is Broken.
  const auto huge = MakePng(100000, 100000, 8, 2, {0, 1, 2, 3});
  const auto zero = MakePng(0, 1, 8, 2, {0});
  // PNG defines no colour type 5.
  const auto bad_type = MakePng(1, 1, 8, 5, {0, 1});
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    ImageFileErrorKind kind;
  };
  const std::vector<Case> cases = {
      {"signature", bad_sig, ImageFileErrorKind::Broken},
      {"header CRC", bad_crc, ImageFileErrorKind::Broken},
      {"too little image data", short_idat, ImageFileErrorKind::Broken},
      {"rows the file cannot hold", MakePng(2000, 2000, 8, 2, {0}), ImageFileErrorKind::Broken},
      {"cut before IEND", std::vector<uint8_t>(good.begin(), good.end() - 6), ImageFileErrorKind::Broken},
      {"huge", huge, ImageFileErrorKind::TooLarge},
      {"width 0", zero, ImageFileErrorKind::Broken},
      {"colour type 5", bad_type, ImageFileErrorKind::Broken},
  };
  for (const Case& c : cases) {
    try {
      DecodePng(c.file.data(), c.file.size());
      ADD_FAILURE() << c.name << ": no error";
    } catch (const ImageFileError& e) {
      EXPECT_EQ(e.Kind(), c.kind) << c.name << ": " << e.what();
    }
  }
}

// A header is judged by the bytes its rows inflate to: 18,743,298 × 1 pixels of 16-bit RGB claim
// 112 MB of rows, which a file of 2.4 KB cannot hold (by pixels alone it could: 2231 bytes), so it
// is refused before anything is allocated. A real 16-bit picture of one grey, the best case of
// deflate, still reads.
TEST(PngReader, RowBytesMustFitTheFile) {
  const auto lie = MakePng(18743298, 1, 16, 2, {0}, {Chunk("tEXt", std::vector<uint8_t>(2400, 'a'))});
  try {
    DecodePng(lie.data(), lie.size());
    ADD_FAILURE() << "decoded";
  } catch (const ImageFileError& e) {
    EXPECT_EQ(e.Kind(), ImageFileErrorKind::TooLarge) << e.what();
  }
  // 2100 rows of 1 + 4400 bytes make 9,242,100 bytes of 0x80, each row led by filter byte 0. Bytes
  // that are all the same deflate to very little, so a file this small is honestly this large once
  // inflated.
  const uint32_t w = 2200, h = 2100;  // 4.6 million pixels: judged by their bytes
  std::vector<uint8_t> rows(static_cast<size_t>(h) * (1 + w * 2), 0x80);
  for (uint32_t y = 0; y < h; ++y) rows[static_cast<size_t>(y) * (1 + w * 2)] = 0;  // filter: none
  const auto grey = MakePng(w, h, 16, 0, rows);
  const LoadedImage li = DecodePng(grey.data(), grey.size());
  EXPECT_EQ(li.image.Width(), static_cast<int32_t>(w));
  // The 16-bit sample 0x8080 keeps its high byte, 0x80.
  EXPECT_EQ(li.image.Pixel(w - 1, h - 1)[0], 0x80);
}
