#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "files/image_files.h"
#include "file_fixtures.h"

using namespace kavrin;
using namespace kavrin::testing;

namespace {

// A smooth picture: what JPEG is made for.
Bitmap Smooth(int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(128 + 100 * std::sin(x * 0.05));
      p[1] = static_cast<uint8_t>(128 + 100 * std::cos(y * 0.07));
      p[2] = static_cast<uint8_t>((x + y) * 255 / (w + h));
    }
  return b;
}

// A one-colour JPEG written with libjpeg directly: grey (1 component) or CMYK (4, as Adobe writes
// them: 255 = no ink); Huffman or arithmetic coding.
std::vector<uint8_t> FlatJpeg(int w, int h, std::vector<uint8_t> v, bool arithmetic = false) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long len = 0;
  jpeg_mem_dest(&c, &buf, &len);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = static_cast<int>(v.size());
  c.in_color_space = v.size() == 1 ? JCS_GRAYSCALE : JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  c.arith_code = arithmetic ? TRUE : FALSE;
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row;
  for (int x = 0; x < w; ++x) row.insert(row.end(), v.begin(), v.end());
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<uint8_t> out(buf, buf + len);
  std::free(buf);
  return out;
}

bool HasMarker(const std::vector<uint8_t>& f, uint8_t m) {
  for (size_t i = 0; i + 1 < f.size(); ++i)
    if (f[i] == 0xFF && f[i + 1] == m) return true;
  return false;
}

}  // namespace

TEST(Jpeg, QualityHundredRoundTripIsClose) {
  const Bitmap img = Smooth(67, 45);
  const auto f = EncodeJpeg(img, 100);
  EXPECT_TRUE(HasMarker(f, 0xC0));   // baseline sequential frame
  EXPECT_FALSE(HasMarker(f, 0xC2));  // not progressive
  const Bitmap back = DecodeJpeg(f.data(), f.size());
  ASSERT_EQ(back.Width(), 67);
  ASSERT_EQ(back.Height(), 45);
  int worst = 0;
  int64_t sum = 0;
  for (size_t i = 0; i < img.ByteSize(); ++i) {
    const int d = std::abs(img.Bits()[i] - back.Bits()[i]);
    worst = std::max(worst, d);
    sum += d;
  }
  EXPECT_LE(worst, 6);
  EXPECT_LT(static_cast<double>(sum) / static_cast<double>(img.ByteSize()), 1.0);
}

TEST(Jpeg, QualityIsUsedAndClamped) {
  const Bitmap img = Gradient(64, 64);
  const auto q10 = EncodeJpeg(img, 10), q90 = EncodeJpeg(img, 90);
  EXPECT_LT(q10.size(), q90.size());
  EXPECT_EQ(EncodeJpeg(img, 0), EncodeJpeg(img, 1));
  EXPECT_EQ(EncodeJpeg(img, 500), EncodeJpeg(img, 100));
  EXPECT_THROW(EncodeJpeg(Bitmap(), 90), ImageFileError);
}

TEST(Jpeg, GreyAndCmykFilesGiveColours) {
  const auto f = FlatJpeg(9, 5, {77});
  const Bitmap b = DecodeJpeg(f.data(), f.size());
  ASSERT_EQ(b.Width(), 9);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 9; ++x) EXPECT_EQ(Rgb(b, x, y), 0x4D4D4Du);
  // Full cyan ink, no other ink: R 0, G and B 255; half black ink on white: mid grey.
  const auto cyan = FlatJpeg(8, 8, {0, 255, 255, 255});
  EXPECT_EQ(Rgb(DecodeJpeg(cyan.data(), cyan.size()), 3, 3), 0x00FFFFu);
  const auto grey = FlatJpeg(8, 8, {255, 255, 255, 128});
  EXPECT_EQ(Rgb(DecodeJpeg(grey.data(), grey.size()), 3, 3), 0x808080u);
}

// Arithmetic coding makes a flat picture tiny: 4096 × 4096 grey in a few hundred bytes, far more
// pixels per byte than Huffman coding reaches. It opens like its Huffman twin; cut short it is an error.
TEST(Jpeg, ArithmeticCodedFlatPictureOpens) {
  const auto f = FlatJpeg(4096, 4096, {77}, true);
  EXPECT_TRUE(HasMarker(f, 0xC9));  // sequential frame, arithmetic coding
  EXPECT_LT(f.size(), 1024u);
  const LoadedImage li = DecodeImage(ImageFormat::Jpeg, f.data(), f.size());
  ASSERT_EQ(li.image.Width(), 4096);
  ASSERT_EQ(li.image.Height(), 4096);
  size_t wrong = 0;
  for (size_t i = 0; i < li.image.ByteSize(); ++i) wrong += li.image.Bits()[i] != 0x4D;
  EXPECT_EQ(wrong, 0u);
  const std::vector<uint8_t> cut(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(f.size() / 2));
  try {
    DecodeJpeg(cut.data(), cut.size());
    ADD_FAILURE() << "a cut arithmetic-coded file decoded";
  } catch (const ImageFileError& e) {
    EXPECT_EQ(e.Kind(), ImageFileErrorKind::Broken);
  }
}

TEST(Jpeg, BrokenFilesAreErrors) {
  const auto good = EncodeJpeg(Gradient(32, 32), 80);
  const std::string text = "this is no picture";
  const std::vector<std::vector<uint8_t>> bad = {
      std::vector<uint8_t>(text.begin(), text.end()),
      std::vector<uint8_t>(good.begin(), good.begin() + 20),                   // inside the headers
      std::vector<uint8_t>(good.begin(), good.begin() + good.size() * 3 / 4),  // inside the scan
      std::vector<uint8_t>(good.begin(), good.end() - 2),                      // no end marker
      {},
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    try {
      DecodeJpeg(bad[i].data(), bad[i].size());
      ADD_FAILURE() << "case " << i << " decoded";
    } catch (const ImageFileError& e) {
      EXPECT_EQ(e.Kind(), ImageFileErrorKind::Broken) << i;
    }
  }
}
