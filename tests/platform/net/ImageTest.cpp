/*
 * Checks that encoded picture bytes become RGBA pixels, that pixels can be written back as PNG,
 * and that damaged input ends in an error message. Checker supplies source pictures for the PNG
 * path, while JPEG input is made with stb_image_write, whose output Append collects in a string.
 * PNG is compared byte for byte, but JPEG only within a tolerance because its compression loses
 * precision.
 */
#include "platform/net/Image.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdlib>

namespace {

// The encoder may deliver its output in several pieces, so each piece is appended. The context
// must be the std::string passed to the write call.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

net::Image Checker(int w, int h) {
  net::Image img;
  img.width = w;
  img.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Squares are 4 pixels wide. At x = 4, y = 0 the sum is 1, which is odd, so the pixel is
      // (10, 32, 0, 128). The half-transparent alpha reveals a codec that drops alpha or alters
      // colours by it.
      bool on = (x / 4 + y / 4) % 2 == 0;
      img.pixels.insert(img.pixels.end(), {uint8_t(on ? 250 : 10), uint8_t(x * 8), uint8_t(y * 8), uint8_t(on ? 255 : 128)});
    }
  return img;
}

TEST(ImageTest, PngRoundTripsExactly) {
  net::Image img = Checker(8, 4);
  std::string png = img.EncodePng();
  ASSERT_FALSE(png.empty());
  std::string error;
  auto back = net::Image::Decode(png, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 8);
  EXPECT_EQ(back->height, 4);
  EXPECT_EQ(back->pixels, img.pixels);
}

TEST(ImageTest, JpegDecodesToRgbaCloseToTheSource) {
  std::string jpg;
  const int w = 16, h = 16;
  std::vector<uint8_t> rgb;
  for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {200, 40, 90});
  ASSERT_TRUE(stbi_write_jpg_to_func(Append, &jpg, w, h, 3, rgb.data(), 95));
  auto img = net::Image::Decode(jpg);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, w);
  EXPECT_EQ(img->height, h);
  ASSERT_EQ(img->pixels.size(), size_t(w * h * 4));
  for (int i = 0; i < w * h; ++i) {
    EXPECT_NEAR(img->pixels[size_t(i * 4)], 200, 6);
    EXPECT_NEAR(img->pixels[size_t(i * 4 + 1)], 40, 6);
    EXPECT_NEAR(img->pixels[size_t(i * 4 + 2)], 90, 6);
    // JPEG carries no alpha, so the decoder has to fill in full opacity.
    EXPECT_EQ(img->pixels[size_t(i * 4 + 3)], 255);
  }
}

TEST(ImageTest, BrokenDataGivesAnErrorNotACrash) {
  std::string png = Checker(8, 8).EncodePng();
  std::string jpg;
  std::vector<uint8_t> rgb(8 * 8 * 3, 100);
  stbi_write_jpg_to_func(Append, &jpg, 8, 8, 3, rgb.data(), 90);
  std::string huge = png;
  // The 8-byte signature, 4-byte chunk length and 4-byte type put the big-endian width at offset
  // 16. Changing its top byte turns 8 into 2,130,706,440.
  huge[16] = '\x7f';  // IHDR width far beyond any picture we show
  // The signature is kept so that the data is still recognised as PNG and the garbage reaches the
  // decoder proper. The JPEG case below does the same with three bytes.
  std::string garbage = png.substr(0, 8) + std::string(200, '\xAB');
  std::string jpegGarbage = jpg.substr(0, 3) + std::string(200, '\x01');
  const std::string cases[] = {"",
                               "not an image",
                               png.substr(0, png.size() / 2),
                               garbage,
                               jpg.substr(0, 40),
                               jpegGarbage,
                               huge,
                               // A JPEG whose Huffman table counts add up past 256 values.
                               std::string("\xff\xd8\xff\xc4\x01\x05\x01\xff\x21", 9),
                               std::string("GIF89a") + std::string(40, '\0')};
  for (const auto& bytes : cases) {
    std::string error;
    EXPECT_FALSE(net::Image::Decode(bytes, &error)) << bytes.size();
    EXPECT_FALSE(error.empty());
  }
}

TEST(ImageTest, EncodingNothingGivesNothing) {
  net::Image empty;
  EXPECT_TRUE(empty.EncodePng().empty());
  net::Image wrong = Checker(2, 2);
  // Leaves 15 bytes where 2 * 2 * 4 = 16 are needed. The encoder must notice the mismatch rather
  // than read past the end.
  wrong.pixels.pop_back();
  EXPECT_TRUE(wrong.EncodePng().empty());
}

}  // namespace
