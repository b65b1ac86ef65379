// Sprite sheets in the packer formats 0 to 3: frame rectangles, rotation, trim offsets and
// original sizes; per-sheet removal; missing textures and frames.
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ResourceTest;

// Loads fixture sheets through FrameCache and checks the frames that come out. A parameterised
// suite takes one sheet and frame per case and compares its geometry and texture. The tests after
// it cover a texture given by the caller, missing or malformed sheets, and how frames are replaced
// and removed when sheets share names. The caches are shared by the whole process, and the frame
// counts here hold only if each test starts with an empty frame cache.
struct FrameCase {
  const char* sheet;
  const char* frame;
  Rect rect;  // as stored in the texture
  bool rotated;
  Vec2 offset;
  Size original;
  // Printed by name, not as the struct's bytes.
  friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.sheet << " " << c.frame; }
};

// Takes the parameter interface by itself because ResourceTest already brings in the test base
// class; TestWithParam would add a second one.
class SheetFormats : public ResourceTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SheetFormats, FramesKeepRectRotationOffsetAndOriginalSize) {
  const FrameCase& c = GetParam();
  ASSERT_TRUE(FrameCache::getInstance()->addSpriteFramesWithFile(c.sheet));
  SpriteFrame* frame = FrameCache::getInstance()->getSpriteFrameByName(c.frame);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getRect(), c.rect);
  EXPECT_EQ(frame->isRotated(), c.rotated);
  EXPECT_EQ(frame->getOffset(), c.offset);
  EXPECT_EQ(frame->getOriginalSize(), c.original);
  ASSERT_NE(frame->getTexture(), nullptr);
  // Compares pointers: the frame must use the cached texture itself, not another copy of the same
  // picture.
  EXPECT_EQ(frame->getTexture(), TextureCache::getInstance()->getTextureForKey("sheet.png"));
}

// trimmed.png is expected with the same values from formats 0, 1 and 2, so a difference between
// them points to the reading of one format.
INSTANTIATE_TEST_SUITE_P(
    Formats, SheetFormats,
    ::testing::Values(
        FrameCase{"sheet_format0.plist", "plain.png", {0, 0, 16, 8}, false, {0, 0}, {16, 8}},
        FrameCase{"sheet_format0.plist", "trimmed.png", {16, 0, 10, 6}, false, {2, -1}, {20, 12}},
        FrameCase{"sheet_format1.plist", "trimmed.png", {16, 0, 10, 6}, false, {2, -1}, {20, 12}},
        FrameCase{"sheet_format2.plist", "plain.png", {0, 0, 16, 8}, false, {0, 0}, {16, 8}},
        FrameCase{"sheet_format2.plist", "trimmed.png", {16, 0, 10, 6}, false, {2, -1}, {20, 12}},
        // Upright 12x20, stored turned: the texture region is 20 wide and 12 high.
        FrameCase{"sheet_format2.plist", "rotated.png", {32, 0, 20, 12}, true, {1, 2}, {16, 24}},
        FrameCase{"sheet_format3.plist", "rotated.png", {32, 0, 20, 12}, true, {1, 2}, {16, 24}},
        FrameCase{"sheet_format3.plist", "plain_alias.png", {0, 0, 16, 8}, false, {0, 0}, {16, 8}},
        // No textureFileName: the plist's own name with .png.
        FrameCase{"sheet.plist", "plain.png", {0, 0, 16, 8}, false, {0, 0}, {16, 8}}),
    [](const auto& info) {
      // The test framework wants unique names without characters such as dots; each pair of sheet
      // and frame occurs once in the list.
      return testing::readableName({info.param.sheet, info.param.frame});
    });

TEST_F(ResourceTest, ExplicitTextureOverridesTheSheetsOwn) {
  auto* cache = FrameCache::getInstance();
  // This sheet names a picture that does not exist, and fails to load without the second argument,
  // as the next test shows.
  ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet_missing_texture.plist", "sheet.png"));
  SpriteFrame* frame = cache->getSpriteFrameByName("plain.png");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getTexture(), TextureCache::getInstance()->getTextureForKey("sheet.png"));

  Texture* texture = TextureCache::getInstance()->addImage("sheet.png");
  // Here the caller hands over a texture object instead of a picture name, and the frames must use
  // that very object.
  ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet_format2.plist", texture));
  EXPECT_EQ(cache->getSpriteFrameByName("rotated.png")->getTexture(), texture);
}

TEST_F(ResourceTest, SheetNamingAMissingTextureAddsNothingAndLogsOnce) {
  LogCapture logs;
  EXPECT_FALSE(FrameCache::getInstance()->addSpriteFramesWithFile("sheet_missing_texture.plist"));
  EXPECT_EQ(FrameCache::getInstance()->getFrameCount(), 0u);
  EXPECT_EQ(logs.count("no_such_texture.png"), 1u);
  // The log has to name the sheet as well as the picture, so that the message leads back to the
  // file at fault.
  EXPECT_EQ(logs.count("sheet_missing_texture.plist"), 1u);
}

TEST_F(ResourceTest, BadSheetsAddNothing) {
  for (const char* sheet : {"no_such_sheet.plist", "malformed.plist", "garbage.plist"}) {
    SCOPED_TRACE(sheet);
    LogCapture logs;
    // The picture given is a good one, so only the sheet itself can be the reason for adding
    // nothing.
    FrameCache::getInstance()->addSpriteFramesWithFile(sheet, "sheet.png");
    EXPECT_EQ(FrameCache::getInstance()->getFrameCount(), 0u);
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.count(sheet), 1u);
  }
}

TEST_F(ResourceTest, MissingFrameIsNullWithOneLogLine) {
  LogCapture logs;
  EXPECT_EQ(FrameCache::getInstance()->getSpriteFrameByName("nothing.png"), nullptr);
  EXPECT_EQ(logs.lines.size(), 1u);
  EXPECT_EQ(logs.count("nothing.png"), 1u);
}

TEST_F(ResourceTest, RemovingASheetTakesOnlyItsOwnFrames) {
  auto* cache = FrameCache::getInstance();
  ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet_format2.plist"));
  // Both sheets have a plain.png, and the later one takes the name over, so removing the first
  // sheet must leave that frame alone.
  ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet_other.plist"));  // replaces plain.png
  cache->removeSpriteFramesFromFile("sheet_format2.plist");
  EXPECT_EQ(cache->findSpriteFrame("trimmed.png"), nullptr);
  EXPECT_EQ(cache->findSpriteFrame("rotated.png"), nullptr);
  ASSERT_NE(cache->findSpriteFrame("plain.png"), nullptr);
  // The y of 8 identifies the frame from sheet_other.plist; the one from sheet_format2.plist
  // starts at y 0.
  EXPECT_EQ(cache->findSpriteFrame("plain.png")->getRect(), Rect(0, 8, 16, 8));
  EXPECT_FALSE(cache->isSheetLoaded("sheet_format2.plist"));

  cache->removeSpriteFramesFromFile("sheet_other.plist");
  EXPECT_EQ(cache->getFrameCount(), 0u);
}

TEST_F(ResourceTest, OneFrameAddedAndRemovedByName) {
  Texture* texture = TextureCache::getInstance()->addImage("sheet.png");
  // The rectangle covers the whole picture, 64 x 32. No original size is given, so the frame is
  // expected to report the rectangle's size. `whole` holds its own reference and does not depend
  // on the cache's.
  Ptr<SpriteFrame> whole = SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize()));
  FrameCache::getInstance()->addSpriteFrame(whole, "Ground_Rainbow.png");
  EXPECT_EQ(FrameCache::getInstance()->getSpriteFrameByName("Ground_Rainbow.png"), whole.get());
  EXPECT_EQ(whole->getOriginalSize(), Size(64, 32));
  FrameCache::getInstance()->removeSpriteFrameByName("Ground_Rainbow.png");
  EXPECT_EQ(FrameCache::getInstance()->findSpriteFrame("Ground_Rainbow.png"), nullptr);
}

TEST_F(ResourceTest, ReadingASheetAgainReplacesItsFrames) {
  auto* cache = FrameCache::getInstance();
  ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet_format2.plist"));
  ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet_format2.plist"));
  // Three frames, not six: the second read replaces frames by name.
  EXPECT_EQ(cache->getFrameCount(), 3u);
  // One removal is enough after two reads, so loads of the same sheet are not counted.
  cache->removeSpriteFramesFromFile("sheet_format2.plist");
  EXPECT_EQ(cache->getFrameCount(), 0u);
}

}  // namespace
}  // namespace engine
