// Each menu screen loads its sheet when it shows and takes it away again when it goes, in the
// language it was loaded in.
#include "game/menus/MenusFixture.h"

namespace {
using MenuSheets = menus_test::MenusTest;
}  // namespace

TEST_F(MenuSheets, EachScreenUnloadsTheSheetItLoaded) {
  const struct {
    int page;
    int language;
    const char* picture;
    const char* aFrame;
  } cases[] = {
      {PAGE_MAIN, 0, "TitleSheet_en.png", "MainUI-logo1.png"},
      {PAGE_MAIN, 1, "TitleSheet_kr.png", "MainUI-logo1.png"},
      {PAGE_LEVEL_SELECT, 0, "LevelSelectSheet.png", "LevelLock.png"},
      {PAGE_TROPHY, 0, "TrophySheet_en.png", "AwardBackground.png"},
      {PAGE_TROPHY, 1, "TrophySheet_kr.png", "AwardBackground.png"},
  };
  engine::TextureCache* textures = engine::TextureCache::getInstance();
  engine::FrameCache* frames = engine::FrameCache::getInstance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    setLanguage(c.language);
    open(c.page);
    harness_.advance(MainLayer::kSplashSeconds + 0.1f);
    EXPECT_NE(textures->getTextureForKey(c.picture), nullptr);
    EXPECT_NE(frames->findSpriteFrame(c.aFrame), nullptr);

    setLanguage(1 - c.language);  // the language changes while the screen shows
    open(PAGE_SHOP);
    EXPECT_EQ(textures->getTextureForKey(c.picture), nullptr);
    EXPECT_EQ(frames->findSpriteFrame(c.aFrame), nullptr);
  }
}
