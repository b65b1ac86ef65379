// The trophy room: earned and unearned boards, a description on each press, and the way back.
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/Files.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SpriteButton.h"
#include "game/menus/MenusFixture.h"

using menus_test::kFrame;

namespace {

// Opens the trophy room through the page system and checks it by the frames its sprites display,
// the positions of its nodes and the page on top of the history. Tests call show() first, because
// the other helpers look the room up in the running scene and use it without a null check.
// Trophies are numbered from 0 and found by tag in the award menu, while their picture names count
// from 1.
class TrophyRoom : public menus_test::MenusTest {
 protected:
  ThophyLayer* show() {
    open(PAGE_TROPHY);
    return screen<ThophyLayer>();
  }
  // Looked up anew on each call, so it follows the running scene; null when that scene's first
  // child is another class.
  ThophyLayer* room() const { return screen<ThophyLayer>(); }
  engine::SpriteButton* trophy(int i) const {
    return dynamic_cast<engine::SpriteButton*>(room()->awardMenu()->getChildByTag(i));
  }
  static bool shows(const engine::Node* node, const std::string& frame) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    // A null node or one that is no sprite counts as not showing the frame.
    return sprite &&
           sprite->isFrameDisplayed(engine::FrameCache::getInstance()->findSpriteFrame(frame));
  }
  // Tries each description frame on each direct child of the room, so a description left behind by
  // an earlier press would raise the count above 1.
  int descriptionsShown() const {
    int n = 0;
    for (const auto& child : room()->getChildren())
      for (int i = 1; i <= UserOptions::kTrophyCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "A%02d_T.png", i);
        n += shows(child.get(), name);
      }
    return n;
  }
};

}  // namespace

TEST_F(TrophyRoom, EarnedTrophiesShowTheirPictureTheRestThePlaceholder) {
  // Trophies 0, 3, 6 and 9 read as earned because every level reads as open.
  UserOptions::setThopy(14, true);
  show();
  ASSERT_NE(room(), nullptr);
  const struct {
    int trophy;
    const char* picture;
  } cases[] = {{0, "A01.png"},
               {9, "A10.png"},
               {14, "A15.png"},
               {1, "AwardMetaTovin.png"},
               {15, "AwardMetaTovin.png"},
               {19, "AwardMetaTovin.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "trophy " << c.trophy);
    ASSERT_NE(trophy(c.trophy), nullptr);
    EXPECT_TRUE(shows(trophy(c.trophy)->getNormalImage(), c.picture));
    EXPECT_TRUE(shows(trophy(c.trophy)->getPressedImage(), c.picture));
  }
  EXPECT_EQ(room()->awardMenu()->getChildrenCount(), 1u + UserOptions::kTrophyCount)
      << "the back button and one button per place on the board";
}

TEST_F(TrophyRoom, TrophiesSitOnTheirBoardPlaces) {
  show();
  // The board's entry for trophy 0 is {50,62}: 50 points from the left, 62 down from the top.
  EXPECT_EQ(trophy(0)->getPosition(), engine::Vec2(50 - 240, 160 - 62));
  // The menu's origin is the window centre (240, 160), so the button's (-190, 98) lands at (50,
  // 258) in the window, where y runs upwards.
  EXPECT_EQ(centreOf(trophy(0)), engine::Vec2(50, 320 - 62));
}

TEST_F(TrophyRoom, PressingATrophyShowsItsDescriptionReplacingTheLastOne) {
  show();
  EXPECT_EQ(room()->description(), nullptr);
  tapNode(trophy(1));  // not earned: still described
  ASSERT_NE(room()->description(), nullptr);
  EXPECT_TRUE(shows(room()->description(), "A02_T.png"));
  // Measured from the layer's corner, unlike the buttons: the centre plus (130, -87) gives (370,
  // 73).
  EXPECT_EQ(room()->description()->getPosition(), engine::Vec2(240 + 130, 160 - 87));

  tapNode(trophy(9));
  EXPECT_TRUE(shows(room()->description(), "A10_T.png"));
  EXPECT_EQ(descriptionsShown(), 1) << "only the last description stays";
  EXPECT_EQ(clicks(), 2u);
}

TEST_F(TrophyRoom, ABadBoardFileLeavesTheBoardAndTheWayBackWithOneWarning) {
  for (const char* fixture : {"no-trophy-places", "broken-trophy-file"}) {
    SCOPED_TRACE(fixture);
    // The root is switched before show(), so the room is built from the fixture's files.
    engine::Files::getInstance()->setResourceRoot(std::string(ZB_FIXTURES_DIR "/menus/") + fixture);
    std::vector<std::string> warnings;
    engine::setLogSink([&](const std::string& line) {
      if (line.find("warning") != std::string::npos && line.find("thophy") != std::string::npos)
        warnings.push_back(line);
    });
    show();
    // The sink holds a reference to this round's warnings, so it is removed before that vector
    // goes out of scope.
    engine::setLogSink(nullptr);
    ASSERT_NE(room(), nullptr);
    EXPECT_EQ(room()->awardMenu()->getChildrenCount(), 1u) << "only the back button";
    EXPECT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
    // From the centre this is the design point (30, 30), near the bottom left corner.
    tapDesign(room(), {-210, -130});
    EXPECT_EQ(topPage(), PAGE_MAIN);
  }
}

TEST_F(TrophyRoom, BackButtonAndBackKeyReturnToTheMainMenu) {
  show();
  tapDesign(room(), {-210, -130});
  EXPECT_EQ(topPage(), PAGE_MAIN);
  EXPECT_NE(screen<MainLayer>(), nullptr);

  show();
  harness_.pressBack();
  // tapDesign() steps a frame by itself; after pressBack() the test has to do it.
  harness_.step(kFrame);
  EXPECT_EQ(topPage(), PAGE_MAIN);
}
