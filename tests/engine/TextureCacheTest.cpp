// The picture cache: one texture per file, removal, reload in place, default format for later
// loads, and missing pictures.
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "engine/resources/Files.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ResourceTest;

// A picture is known by the full path its name resolves to, so the short name and the absolute
// path reach one entry and the count stays at 1.
TEST_F(ResourceTest, OneTexturePerFileWhateverTheName) {
  auto* cache = TextureCache::getInstance();
  Texture* byName = cache->addImage("rgba8.png");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(cache->addImage("rgba8.png"), byName);
  EXPECT_EQ(cache->addImage(testing::fixturePath("rgba8.png")), byName);
  EXPECT_EQ(cache->getTextureForKey("rgba8.png"), byName);
  EXPECT_EQ(cache->getTextureCount(), 1u);
  EXPECT_EQ(byName->getPixelsWide(), 2);
  EXPECT_EQ(byName->getPath(), Files::getInstance()->fullPathForFilename("rgba8.png"));
}

// Six requests for two bad names give two lines: a failure is remembered, both for a file that is
// absent and for one that cannot be decoded. Neither leaves an entry in the cache.
TEST_F(ResourceTest, MissingPictureIsNullWithOneLogLineHoweverOftenItIsAskedFor) {
  LogCapture logs;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TextureCache::getInstance()->addImage("no_such.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->addImage("malformed.png"), nullptr);
  }
  EXPECT_EQ(logs.lines.size(), 2u);
  EXPECT_EQ(logs.count("no_such.png"), 1u);
  EXPECT_EQ(logs.count("malformed.png"), 1u);
  EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
}

TEST_F(ResourceTest, RemoveByKeyAndByTexture) {
  auto* cache = TextureCache::getInstance();
  // Held by a Ptr, unlike the raw pointers in the other tests, because it is read after the cache
  // has dropped its entry.
  Ptr<Texture> kept = cache->addImage("rgba8.png");
  cache->addImage("grey.png");
  cache->removeTextureForKey("rgba8.png");
  EXPECT_EQ(cache->getTextureForKey("rgba8.png"), nullptr);
  EXPECT_EQ(kept->getPixelsWide(), 2);  // a holder keeps its texture alive
  // Removal by texture finds the entry from the object, with no need to know its key.
  cache->removeTexture(cache->getTextureForKey("grey.png"));
  EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(ResourceTest, DefaultPixelFormatAppliesToLaterLoads) {
  auto* cache = TextureCache::getInstance();
  Texture* before = cache->addImage("rgba8.png");
  cache->setDefaultPixelFormat(PixelFormat::RGBA4444);
  Texture* after = cache->addImage("grey.png");
  EXPECT_EQ(before->getPixelFormat(), PixelFormat::RGBA8888);
  EXPECT_EQ(after->getPixelFormat(), PixelFormat::RGBA4444);
  // This format packs a pixel into two bytes, so the two pixels of the picture take four.
  EXPECT_EQ(after->getData().size(), 2u * 2u);
}

// Reloading reads files again into the existing Texture objects, so pointers held elsewhere stay
// good, and the higher version tells their holders that the pixels were loaded anew.
TEST_F(ResourceTest, ReloadKeepsTheObjectsAndBumpsVersions) {
  auto* cache = TextureCache::getInstance();
  Texture* file = cache->addImage("rgba8.png");
  const std::vector<uint8_t> one = {9, 9, 9, 255};
  Image generated;
  // A picture made from memory has only its key and no file behind it, which is the case a reload
  // must leave alone.
  ASSERT_TRUE(generated.initWithRawData(one.data(), 1, 1, true));
  Texture* made = cache->addImage(generated, "generated");
  const uint32_t fileVersion = file->version();
  const uint32_t madeVersion = made->version();
  // A copy and not a reference, so the comparison after the reload is against the old pixels.
  const auto pixels = file->getData();

  cache->reloadAllTextures();
  EXPECT_EQ(cache->getTextureForKey("rgba8.png"), file);
  EXPECT_GT(file->version(), fileVersion);
  EXPECT_EQ(file->getData(), pixels);
  EXPECT_EQ(made->version(), madeVersion);  // no file to re-read: its pixels stay
  EXPECT_EQ(made->getData(), one);
}

}  // namespace
}  // namespace engine
