// PNG decoding into premultiplied RGBA8888, RGBA4444 packing, and bad pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "ResourceTestSupport.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ResourceTest;

using Pixels = std::vector<uint8_t>;

struct DecodeCase {
  const char* file;
  int width, height;
  Pixels rgba;  // premultiplied, rows from the top
  friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.file; }
};

class ImageDecode : public ResourceTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(ImageDecode, ExpandsToPremultipliedRgba8888) {
  const DecodeCase& c = GetParam();
  Image image;
  ASSERT_TRUE(image.initWithFile(c.file));
  EXPECT_EQ(image.getWidth(), c.width);
  EXPECT_EQ(image.getHeight(), c.height);
  EXPECT_EQ(image.getData(), c.rgba);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ImageDecode,
    ::testing::Values(
        // Unmarked, with colours above alpha: straight alpha, scaled by alpha on load.
        DecodeCase{"rgba8.png", 2, 2,
                   {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255}},
        // Marked premultiplied, or unmarked and possible as premultiplied (what the asset tool
        // writes): taken as it stands.
        DecodeCase{"premultiplied.png", 2, 2,
                   {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255}},
        DecodeCase{"unmarked_dark.png", 1, 1, {100, 50, 0, 128}},
        // Marked straight: premultiplied on load even though it could pass as premultiplied.
        DecodeCase{"straight_marked.png", 1, 1, {50, 25, 0, 128}},
        // Palette with a transparent entry.
        DecodeCase{"palette.png", 3, 1, {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255}},
        DecodeCase{"grey.png", 2, 1, {0, 0, 0, 255, 128, 128, 128, 255}},
        DecodeCase{"grey16.png", 1, 1, {128, 128, 128, 255}},
        DecodeCase{"grey_alpha.png", 1, 1, {64, 64, 64, 64}}),
    [](const auto& info) {
      std::string n = info.param.file;
      return n.substr(0, n.find('.'));
    });

TEST_F(ResourceTest, BadPicturesGiveAnEmptyImageAndOneLogLine) {
  for (const char* file : {"no_such_picture.png", "malformed.png", "truncated.png",
                           "values.plist"}) {
    SCOPED_TRACE(file);
    LogCapture logs;
    Image image;
    EXPECT_FALSE(image.initWithFile(file));
    EXPECT_TRUE(image.isEmpty());
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.count(file), 1u);
  }
}

TEST(ImageData, EveryPrefixOfAPictureFailsCleanly) {
  Image good;
  ASSERT_TRUE(good.initWithFile(testing::fixturePath("rgba8.png")));
  FILE* f = std::fopen(testing::fixturePath("rgba8.png").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  Pixels bytes(4096);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  for (size_t n = 0; n + 1 < bytes.size(); ++n) {
    Image image;
    EXPECT_FALSE(image.initWithData(bytes.data(), n, "prefix")) << n;
  }
}

TEST(ImageSave, ScreenshotRoundTripsThroughStraightAlpha) {
  // The half-transparent pixel could pass as premultiplied either way; the marker decides.
  const Pixels premultiplied = {255, 0, 0, 255, 0, 32, 0, 128, 0, 0, 0, 0, 10, 20, 30, 255};
  Image image;
  ASSERT_TRUE(image.initWithRawData(premultiplied.data(), 2, 2, true));
  const auto path = std::filesystem::temp_directory_path() / "zb_image_save_test.png";
  ASSERT_TRUE(image.saveToPng(path.string()));
  Image back;
  ASSERT_TRUE(back.initWithFile(path.string()));
  std::filesystem::remove(path);
  EXPECT_EQ(back.getData(), premultiplied);
}

// The fast screenshot path compresses bands of rows on several threads and joins them into one
// stream: whatever the size (one band, several, rows that do not split evenly), the file decodes
// to exactly the pixels the ordinary writer's file gives.
TEST(ImageSave, FastFileDecodesToTheSamePixelsAsTheSmallOne) {
  struct Size2 {
    int width, height;
  };
  const Size2 sizes[] = {{1, 1}, {7, 5}, {300, 130}, {33, 700}, {5, 1031}};
  const auto dir = std::filesystem::temp_directory_path();
  for (const Size2 size : sizes) {
    Pixels straight(size_t(size.width) * size_t(size.height) * 4);
    uint32_t noise = 12345;
    for (size_t i = 0; i < straight.size(); ++i) {
      noise = noise * 1103515245u + 12345u;
      // Runs of equal pixels too, so the compressed bands are not all literals.
      straight[i] = (i / 64) % 3 == 0 ? uint8_t(i % 4 == 3 ? 255 : 40) : uint8_t(noise >> 24);
    }
    Image image;
    ASSERT_TRUE(image.initWithRawData(straight.data(), size.width, size.height, false));
    const auto fast = dir / "zb_image_save_fast.png", small = dir / "zb_image_save_small.png";
    ASSERT_TRUE(image.saveToPng(fast.string(), Image::PngCompression::Fast));
    ASSERT_TRUE(image.saveToPng(small.string(), Image::PngCompression::Small));
    Image fromFast, fromSmall;
    EXPECT_TRUE(fromFast.initWithFile(fast.string())) << size.width << "x" << size.height;
    ASSERT_TRUE(fromSmall.initWithFile(small.string()));
    std::filesystem::remove(fast);
    std::filesystem::remove(small);
    EXPECT_EQ(fromFast.getWidth(), size.width);
    EXPECT_EQ(fromFast.getHeight(), size.height);
    EXPECT_TRUE(fromFast.getData() == fromSmall.getData()) << size.width << "x" << size.height;
  }
}

TEST(ImageSave, UnwritablePathFailsWithALogLine) {
  for (const auto compression : {Image::PngCompression::Small, Image::PngCompression::Fast}) {
    LogCapture logs;
    const Pixels one = {1, 2, 3, 255};
    Image image;
    ASSERT_TRUE(image.initWithRawData(one.data(), 1, 1, true));
    EXPECT_FALSE(image.saveToPng("/no_such_directory/shot.png", compression));
    EXPECT_EQ(logs.count("/no_such_directory/shot.png"), 1u);
  }
}

// 8-bit channels to 4 bits round to the nearest step: (v·15 + 127) / 255.
TEST(TexturePacking, Rgba4444RoundsEachChannel) {
  struct Case {
    uint8_t in;
    uint16_t out4;
  };
  const Case cases[] = {{0, 0}, {8, 0}, {9, 1}, {17, 1}, {26, 2}, {127, 7}, {128, 8},
                        {246, 14}, {247, 15}, {255, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.in));
    const Pixels rgba = {c.in, 255, 0, c.in};
    Image image;
    ASSERT_TRUE(image.initWithRawData(rgba.data(), 1, 1, true));
    Ptr<Texture> texture = Texture::createWithImage(image, PixelFormat::RGBA4444);
    ASSERT_EQ(texture->getData().size(), 2u);
    uint16_t word;
    std::memcpy(&word, texture->getData().data(), 2);
    EXPECT_EQ(word, uint16_t(c.out4 << 12 | 15 << 8 | 0 << 4 | c.out4));
  }
}

TEST(TexturePacking, NewPixelsBumpTheVersion) {
  const Pixels one = {1, 2, 3, 255};
  Image image;
  ASSERT_TRUE(image.initWithRawData(one.data(), 1, 1, true));
  Ptr<Texture> texture = Texture::createWithImage(image, PixelFormat::RGBA8888);
  EXPECT_EQ(texture->getData(), one);
  const uint32_t before = texture->version();
  texture->setImage(image, PixelFormat::RGBA4444);
  EXPECT_GT(texture->version(), before);
  EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA4444);
  EXPECT_EQ(texture->getData().size(), 2u);
}

}  // namespace
}  // namespace engine
