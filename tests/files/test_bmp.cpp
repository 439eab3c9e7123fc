#include <gtest/gtest.h>

#include "files/image_files.h"
#include "file_fixtures.h"

using namespace kavrin;
using namespace kavrin::testing;

namespace {

ImageFileErrorKind DecodeError(const std::vector<uint8_t>& f) {
  try {
    DecodeBmp(f.data(), f.size());
  } catch (const ImageFileError& e) {
    return e.Kind();
  }
  ADD_FAILURE() << "decoded without error";
  return ImageFileErrorKind::Invalid;
}

std::vector<uint32_t> Row(const Bitmap& b, int32_t y) {
  std::vector<uint32_t> r;
  for (int32_t x = 0; x < b.Width(); ++x) r.push_back(Rgb(b, x, y));
  return r;
}

}  // namespace

TEST(BmpWriter, ThreeByTwoIs78BytesBottomRowFirst) {
  Bitmap img(3, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) {
      uint8_t* p = img.Pixel(x, y);
      p[0] = static_cast<uint8_t>(10 * x + y);  // B
      p[1] = static_cast<uint8_t>(100 + x);     // G
      p[2] = static_cast<uint8_t>(200 + y);     // R
    }
  const std::vector<uint8_t> f = EncodeBmp(img);
  ASSERT_EQ(f.size(), 78u);
  EXPECT_EQ(BmpFileSize(3, 2), 78);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(f[2], 78);             // bfSize
  EXPECT_EQ(f[10], 54);            // bfOffBits
  EXPECT_EQ(f[14], 40);            // biSize
  EXPECT_EQ(f[18], 3);             // width
  EXPECT_EQ(f[22], 2);             // height (positive: bottom-up)
  EXPECT_EQ(f[28], 24);            // bits per pixel
  EXPECT_EQ(f[30], 0);             // no compression
  EXPECT_EQ(f[34], 24);            // image size: 2 rows of 12 bytes
  // First stored row is the bottom row (y = 1): B, G, R of (0,1), then (1,1), (2,1), then 3 pad bytes.
  EXPECT_EQ(std::vector<uint8_t>(f.begin() + 54, f.begin() + 66),
            (std::vector<uint8_t>{1, 100, 201, 11, 101, 201, 21, 102, 201, 0, 0, 0}));
  EXPECT_EQ(f[66], 0);  // top row starts: B of (0,0)
  EXPECT_EQ(f[68], 200);
  EXPECT_EQ(DecodeBmp(f.data(), f.size()), img);
}

TEST(BmpWriter, RoundTripOddWidthsBitExact) {
  for (int32_t w : {1, 2, 3, 4, 5, 7, 33}) {
    const Bitmap img = Gradient(w, 5);
    const std::vector<uint8_t> f = EncodeBmp(img);
    EXPECT_EQ(static_cast<int64_t>(f.size()), BmpFileSize(w, 5));
    EXPECT_EQ(DecodeBmp(f.data(), f.size()), img) << "width " << w;
  }
  EXPECT_THROW(EncodeBmp(Bitmap()), ImageFileError);
}

TEST(BmpReader, PaletteDepths) {
  // 1 bit, 10 × 2: bits are MSB first, rows padded to 4 bytes, bottom-up.
  {
    const auto f = BmpFile(InfoHeader(10, 2, 1), Palette({0x102030, 0xA0B0C0}),
                           Bytes().raw({0b10000000, 0b01000000, 0, 0, 0b01010101, 0b11000000, 0, 0}).b);
    const Bitmap b = DecodeBmp(f.data(), f.size());
    ASSERT_EQ(b.Width(), 10);
    ASSERT_EQ(b.Height(), 2);
    const uint32_t o = 0x102030, i = 0xA0B0C0;
    EXPECT_EQ(Row(b, 1), (std::vector<uint32_t>{i, o, o, o, o, o, o, o, o, i}));
    EXPECT_EQ(Row(b, 0), (std::vector<uint32_t>{o, i, o, i, o, i, o, i, i, i}));
  }
  // 4 bit, 3 × 1: high nibble first.
  {
    const auto f = BmpFile(InfoHeader(3, 1, 4, 0, 3), Palette({0x000001, 0x000002, 0x000003}),
                           Bytes().raw({0x21, 0x00, 0, 0}).b);
    const Bitmap b = DecodeBmp(f.data(), f.size());
    EXPECT_EQ(Row(b, 0), (std::vector<uint32_t>{3, 2, 1}));
  }
  // 8 bit with a table of 3 entries: an index past the table is black, not a read past it.
  {
    const auto f = BmpFile(InfoHeader(4, 1, 8, 0, 3), Palette({0x112233, 0x445566, 0x778899}),
                           Bytes().raw({2, 0, 200, 1}).b);
    const Bitmap b = DecodeBmp(f.data(), f.size());
    EXPECT_EQ(Row(b, 0), (std::vector<uint32_t>{0x778899, 0x112233, 0, 0x445566}));
  }
}

TEST(BmpReader, DirectColourDepthsAndBitFields) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<uint32_t> want;
  };
  const std::vector<Case> cases = {
      {"16-bit 5-5-5", BmpFile(InfoHeader(3, 1, 16), {}, Bytes().u16(0x7FFF).u16(0x001F).u16(0x4010).u16(0).b),
       {0xFFFFFF, 0x0000FF, 0x840084}},
      {"16-bit bit fields 5-6-5",
       BmpFile(InfoHeader(3, 1, 16, 3), Bytes().u32(0xF800).u32(0x07E0).u32(0x001F).b,
               Bytes().u16(0x07E0).u16(0x0400).u16(0xF800).u16(0).b),
       {0x00FF00, 0x008200, 0xFF0000}},
      {"32-bit, fourth byte dropped", BmpFile(InfoHeader(2, 1, 32), {}, Bytes().raw({1, 2, 3, 0x80, 4, 5, 6, 0xFF}).b),
       {0x030201, 0x060504}},
      {"32-bit bit fields, red in the low byte",
       BmpFile(InfoHeader(1, 1, 32, 3), Bytes().u32(0x0000FF).u32(0x00FF00).u32(0xFF0000).b,
               Bytes().raw({0x11, 0x22, 0x33, 0x44}).b),
       {0x112233}},
      {"V5 header with 5-6-5 masks inside",
       BmpFile(InfoHeader(1, 1, 16, 3, 0, 124, 0xF800, 0x07E0, 0x001F), {}, Bytes().u16(0x001F).u16(0).b), {0x0000FF}},
      {"V4 header, 24 bit", BmpFile(InfoHeader(1, 1, 24, 0, 0, 108), {}, Bytes().raw({9, 8, 7, 0}).b), {0x070809}},
      {"alpha bit fields", BmpFile(InfoHeader(1, 1, 32, 6), Bytes().u32(0xFF0000).u32(0xFF00).u32(0xFF).u32(0xFF000000).b,
                                   Bytes().raw({1, 2, 3, 4}).b),
       {0x030201}},
  };
  for (const Case& c : cases) {
    const Bitmap b = DecodeBmp(c.file.data(), c.file.size());
    EXPECT_EQ(Row(b, 0), c.want) << c.name;
  }
}

TEST(BmpReader, Os2HeadersTopDownAndOffsets) {
  // OS/2 core header: 16-bit sizes, 3-byte palette entries.
  {
    Bytes info;
    info.u32(12).u16(2).u16(1).u16(1).u16(8);
    const auto f = BmpFile(info.b, Bytes().raw({1, 2, 3, 4, 5, 6}).b, Bytes().raw({1, 0, 0, 0}).b);
    const Bitmap b = DecodeBmp(f.data(), f.size());
    EXPECT_EQ(Row(b, 0), (std::vector<uint32_t>{0x060504, 0x030201}));
  }
  // OS/2 2.x 64-byte header, 4-byte palette entries.
  {
    const auto f = BmpFile(InfoHeader(1, 1, 8, 0, 2, 64), Palette({0xABCDEF, 0x123456}), Bytes().raw({1, 0, 0, 0}).b);
    EXPECT_EQ(Rgb(DecodeBmp(f.data(), f.size()), 0, 0), 0x123456u);
  }
  // Negative height: rows top-down.
  {
    const auto f = BmpFile(InfoHeader(1, -2, 24), {}, Bytes().raw({1, 1, 1, 0, 2, 2, 2, 0}).b);
    const Bitmap b = DecodeBmp(f.data(), f.size());
    EXPECT_EQ(Rgb(b, 0, 0), 0x010101u);
    EXPECT_EQ(Rgb(b, 0, 1), 0x020202u);
  }
  // bfOffBits past the colour table: the gap is skipped.
  {
    auto middle = Palette({0x111111, 0x222222});
    middle.insert(middle.end(), {9, 9, 9, 9});
    const auto f = BmpFile(InfoHeader(1, 1, 8, 0, 2), middle, Bytes().raw({1, 0, 0, 0}).b);
    EXPECT_EQ(Rgb(DecodeBmp(f.data(), f.size()), 0, 0), 0x222222u);
  }
  // A packed DIB (clipboard form) has no file header.
  {
    Bytes dib;
    dib.add(InfoHeader(1, 1, 24)).raw({3, 2, 1, 0});
    EXPECT_EQ(Rgb(DecodePackedDib(dib.b.data(), dib.b.size()), 0, 0), 0x010203u);
  }
}

TEST(BmpReader, RunLengthEncoded) {
  // RLE8, 5 × 3, bottom-up. Row 0 (bottom): run of 2 × index 1, absolute 3 pixels (2, 3, 1), EOL.
  // Row 1: delta (2, 1) skips to x 2 of row 2 (row 1 keeps index 0). Row 2 from x 2: run 2 × 3,
  // then end of bitmap. Skipped pixels show palette entry 0.
  const auto pal = Palette({0x000000, 0x0000FF, 0x00FF00, 0xFF0000});
  {
    Bytes d;
    d.raw({2, 1, 0, 3, 2, 3, 1, 0, 0, 0}).raw({0, 2, 2, 1}).raw({2, 3}).raw({0, 1});
    const auto f = BmpFile(InfoHeader(5, 3, 8, 1, 4), pal, d.b);
    const Bitmap b = DecodeBmp(f.data(), f.size());
    EXPECT_EQ(Row(b, 2), (std::vector<uint32_t>{0xFF, 0xFF, 0xFF00, 0xFF0000, 0xFF}));
    EXPECT_EQ(Row(b, 1), (std::vector<uint32_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Row(b, 0), (std::vector<uint32_t>{0, 0, 0xFF0000, 0xFF0000, 0}));
  }
  // RLE4, 5 × 2: row 0 a run of 3 alternating 1, 2 and a run of 2 alternating 3, 1 that ends the
  // row exactly, then end of line; row 1 an absolute run of 3 (2, 3, 1) padded to a word, an end of
  // line after the last row and the end of bitmap.
  {
    Bytes d;
    d.raw({3, 0x12, 2, 0x31, 0, 0}).raw({0, 3, 0x23, 0x10, 0, 0}).raw({0, 1});
    const auto f = BmpFile(InfoHeader(5, 2, 4, 2, 4), pal, d.b);
    const Bitmap b = DecodeBmp(f.data(), f.size());
    EXPECT_EQ(Row(b, 1), (std::vector<uint32_t>{0xFF, 0xFF00, 0xFF, 0xFF0000, 0xFF}));
    EXPECT_EQ(Row(b, 0), (std::vector<uint32_t>{0xFF00, 0xFF0000, 0xFF, 0, 0}));
  }
}

// Run-length data that leaves its row or the picture, or does not end, is a damaged file; the
// reader throws the broken-file error (the open command then keeps the document).
TEST(BmpReader, DamagedRunLengthStreamsAreErrors) {
  const auto pal = Palette({0x000000, 0x0000FF, 0x00FF00, 0xFF0000});
  struct Case {
    const char* name;
    int bpp;
    int32_t w, h;
    std::vector<uint8_t> data;
  };
  const std::vector<Case> cases = {
      {"RLE8 run longer than the row", 8, 4, 1, {5, 1, 0, 1}},
      {"RLE8 run after a full row", 8, 4, 1, {4, 1, 1, 2, 0, 1}},
      {"RLE8 absolute run past the row end", 8, 4, 1, {2, 1, 0, 3, 1, 2, 3, 0, 0, 1}},
      {"RLE4 run past the row end", 4, 5, 1, {3, 0x12, 3, 0x31, 0, 1}},
      {"RLE4 absolute run past the row end", 4, 5, 1, {3, 0x12, 0, 3, 0x31, 0x20, 0, 1}},
      {"delta past the right edge", 8, 4, 2, {0, 2, 5, 0, 0, 1}},
      {"delta after a run past the right edge", 8, 4, 2, {3, 1, 0, 2, 2, 0, 0, 1}},
      {"delta below the last row", 8, 4, 2, {0, 2, 0, 2, 0, 1}},
      {"every row ended, no end of bitmap", 8, 2, 2, {2, 1, 0, 0, 2, 2, 0, 0}},
      {"a run after the last row", 8, 2, 2, {2, 1, 0, 0, 2, 2, 0, 0, 1, 1, 0, 1}},
      {"an end of line after the last row", 8, 2, 1, {2, 1, 0, 0, 0, 0, 0, 1}},
      {"RLE4 rows ended, no end of bitmap", 4, 3, 1, {3, 0x12, 0, 0}},
      {"data runs out mid-picture", 8, 2, 2, {2, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    const auto f = BmpFile(InfoHeader(c.w, c.h, c.bpp, c.bpp == 8 ? 1 : 2, 4), pal, c.data);
    EXPECT_EQ(DecodeError(f), ImageFileErrorKind::Broken) << c.name;
  }
  // Still valid: runs and deltas that end exactly at the row's end or on the last row, and an end of
  // bitmap before the last row (the rest keeps index 0).
  const std::vector<Case> valid = {
      {"run to the row end, delta down to the last row", 8, 4, 2, {4, 1, 0, 2, 0, 1, 0, 1}},
      {"end of bitmap before the last row", 8, 2, 3, {2, 3, 0, 1}},
      {"end of bitmap right after the last pixel", 8, 2, 1, {2, 2, 0, 1}},
  };
  for (const Case& c : valid) {
    const auto f = BmpFile(InfoHeader(c.w, c.h, c.bpp, 1, 4), pal, c.data);
    EXPECT_NO_THROW(DecodeBmp(f.data(), f.size())) << c.name;
  }
  const auto early = BmpFile(InfoHeader(2, 3, 8, 1, 4), pal, {2, 3, 0, 1});
  const Bitmap b = DecodeBmp(early.data(), early.size());
  EXPECT_EQ(Row(b, 2), (std::vector<uint32_t>{0xFF0000, 0xFF0000}));
  EXPECT_EQ(Row(b, 1), (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(Row(b, 0), (std::vector<uint32_t>{0, 0}));
}

TEST(BmpReader, BrokenFilesAreErrors) {
  const auto pal2 = Palette({0, 0xFFFFFF});
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    ImageFileErrorKind kind;
  };
  const std::vector<Case> cases = {
      {"not a bitmap", Bytes().raw({'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).b, ImageFileErrorKind::Broken},
      {"file header only", Bytes().raw({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0}).b, ImageFileErrorKind::Broken},
      {"header size 200", BmpFile(Bytes().u32(200).u32(1).u32(1).b, {}, {}), ImageFileErrorKind::Broken},
      {"width 0", BmpFile(InfoHeader(0, 1, 24), {}, {0, 0, 0, 0}), ImageFileErrorKind::Broken},
      {"height 0", BmpFile(InfoHeader(1, 0, 24), {}, {0, 0, 0, 0}), ImageFileErrorKind::Broken},
      {"negative width", BmpFile(InfoHeader(-4, 1, 24), {}, {0, 0, 0, 0}), ImageFileErrorKind::Broken},
      {"7 bits", BmpFile(InfoHeader(1, 1, 7), {}, {0, 0, 0, 0}), ImageFileErrorKind::Broken},
      {"RLE8 at 4 bits", BmpFile(InfoHeader(1, 1, 4, 1), pal2, {0, 1}), ImageFileErrorKind::Broken},
      {"embedded JPEG", BmpFile(InfoHeader(1, 1, 24, 4), {}, {0, 0, 0, 0}), ImageFileErrorKind::Broken},
      {"bit fields on 24 bits", BmpFile(InfoHeader(1, 1, 24, 3), Bytes().u32(1).u32(2).u32(4).b, {0, 0, 0, 0}),
       ImageFileErrorKind::Broken},
      {"masks cut short", Bytes().raw({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).add(InfoHeader(1, 1, 16, 3)).u32(1).b,
       ImageFileErrorKind::Broken},
      {"pixels cut short", BmpFile(InfoHeader(4, 4, 24), {}, std::vector<uint8_t>(40, 0)), ImageFileErrorKind::Broken},
      {"colour table cut short",
       Bytes().raw({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).add(InfoHeader(1, 1, 8, 0, 256)).raw({1, 2, 3, 4}).b,
       ImageFileErrorKind::Broken},
      {"RLE without end", BmpFile(InfoHeader(4, 2, 8, 1, 2), pal2, {4, 1, 0, 0}), ImageFileErrorKind::Broken},
      {"RLE absolute run cut short", BmpFile(InfoHeader(4, 1, 8, 1, 2), pal2, {0, 4, 1, 1}), ImageFileErrorKind::Broken},
      {"huge size", BmpFile(InfoHeader(1 << 20, 1 << 20, 24), {}, {0, 0, 0, 0}), ImageFileErrorKind::TooLarge},
      {"INT32_MIN height", BmpFile(InfoHeader(1 << 16, INT32_MIN, 24), {}, {0, 0, 0, 0}), ImageFileErrorKind::TooLarge},
      {"tiny RLE claiming a huge picture", BmpFile(InfoHeader(16000, 16000, 8, 1, 2), pal2, {0, 1}),
       ImageFileErrorKind::TooLarge},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeError(c.file), c.kind) << c.name;
}

TEST(BmpReader, MissingLastRowPaddingIsAccepted) {
  // Some writers stop after the last pixel byte; the padding of the last row is not needed.
  auto f = BmpFile(InfoHeader(1, 2, 24), {}, Bytes().raw({1, 2, 3, 0, 4, 5, 6}).b);
  const Bitmap b = DecodeBmp(f.data(), f.size());
  EXPECT_EQ(Rgb(b, 0, 0), 0x060504u);
  f.pop_back();
  EXPECT_EQ(DecodeError(f), ImageFileErrorKind::Broken);
}
