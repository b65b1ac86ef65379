// Level select as a player meets it: the page it opens on, the arrows, swipes, the icons and
// picking a level.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SpriteButton.h"
#include "engine/scene/TextLabel.h"
#include "engine/storage/KeyValueStore.h"
#include "game/menus/MenusFixture.h"
#include "menus/LevelIcon.h"

using menus_test::kFrame;

namespace {

// In the coordinates tapDesign() takes, not window points.
const engine::Vec2 kBack{-210, -130};

// Pages count downwards, from 0 for the first stage to -3 for the last, because the strip moves
// left as the stages advance.
class LevelSelect : public menus_test::MenusTest {
 protected:
  // The last level is stored before the page opens, since the screen picks its starting page from
  // it.
  LevelSelectLayer* show(int lastLevel = 0) {
    UserOptions::setLast(lastLevel);
    open(PAGE_LEVEL_SELECT);
    return screen();
  }
  // Hides the fixture's template of the same name, hence the qualified call.
  LevelSelectLayer* screen() const { return MenusTest::screen<LevelSelectLayer>(); }
  // Buttons are tagged with their level number. The result is null when no such button exists.
  engine::SpriteButton* levelButton(int level) const {
    return dynamic_cast<engine::SpriteButton*>(screen()->levelMenu()->getChildByTag(level));
  }
  // A swipe over the empty band between the two rows of icons, by `dx` window points.
  void swipe(float dx, float dy = 0) {
    // The start is converted to window points, but dx and dy are added afterwards and so are
    // window distances already.
    const engine::Vec2 from = windowPointOf(screen(), {0, 2});
    harness_.drag(from, {from.x + dx, from.y + dy});
    harness_.step(kFrame);
  }
  // The slide's length plus 0.05 s, so a frame boundary cannot leave it unfinished.
  void finishSlide() { harness_.advance(LevelSelectLayer::kSlideSeconds + 0.05f); }
  // Checks that the page number, the strip and both arrows agree. Page -2 puts the strip two
  // strides to the left with both arrows enabled; page 0 disables the previous arrow and page -3
  // the next one.
  void expectPage(int page) {
    EXPECT_EQ(screen()->currentPage(), page);
    EXPECT_FLOAT_EQ(screen()->strip()->getPositionX(), page * LevelSelectLayer::kPageStride);
    EXPECT_EQ(screen()->nextStageArrow()->isEnabled(), page != LevelSelectLayer::kLastPage);
    EXPECT_EQ(screen()->previousStageArrow()->isEnabled(), page != LevelSelectLayer::kFirstPage);
  }
  // Writes the stored record directly, under a key such as "level13". It has to happen before
  // show(), which builds the icons.
  void writeLevel(int level, const char* text) {
    UserOptions::store()->setStringForKey("level" + std::to_string(level), text);
    UserOptions::store()->flush();
  }
};

}  // namespace

// Eight levels share a stage, so the page is minus the level divided by 8: 7 gives 0, 8 gives -1
// and 31 gives -3. The rows sit on both sides of the stage borders.
TEST_F(LevelSelect, OpensOnTheStageOfTheLastLevelPlayed) {
  const struct {
    int last, page;
  } cases[] = {{0, 0}, {7, 0}, {8, -1}, {15, -1}, {16, -2}, {24, -3}, {31, -3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "last level " << c.last);
    show(c.last);
    ASSERT_NE(screen(), nullptr);
    expectPage(c.page);
  }
  EXPECT_EQ(harness_.audio().currentMusic(), "bgm/background.mp3");
}

// The levels end at 31. Dividing 40 by 8 would give a page -5 that does not exist, so the screen
// must fall back to the first.
TEST_F(LevelSelect, ADamagedLastLevelOpensTheFirstStageWithOneWarning) {
  std::vector<std::string> lines;
  engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
  show(40);
  // The sink holds a reference to the local lines, so it is removed before they go out of scope.
  engine::setLogSink(nullptr);
  expectPage(0);
  // Other code may log while the page opens; only lines naming this screen are counted.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.find("LevelSelectLayer") != std::string::npos;
                          }),
            1);
}

TEST_F(LevelSelect, ArrowsMoveOnePageAndASecondPressDuringTheSlideIsIgnored) {
  show(0);
  // The arrows stay put while the strip slides, so their centres are taken once and used
  // throughout.
  const engine::Vec2 next = centreOf(screen()->nextStageArrow());
  const engine::Vec2 previous = centreOf(screen()->previousStageArrow());

  harness_.tap(next);
  harness_.step(kFrame);
  EXPECT_TRUE(screen()->isMoving());
  EXPECT_TRUE(screen()->previousStageArrow()->isEnabled()) << "arrows follow the page at once";
  // One frame into the slide. If this press counted, the page would end at -2 and not -1.
  harness_.tap(next);
  harness_.step(kFrame);
  finishSlide();
  EXPECT_FALSE(screen()->isMoving());
  expectPage(-1);
  EXPECT_EQ(clicks(), 2u) << "the ignored press still clicks";

  for (int page : {-2, -3}) {
    harness_.tap(next);
    finishSlide();
    expectPage(page);
  }
  harness_.tap(next);  // disabled on the last stage
  finishSlide();
  expectPage(-3);

  harness_.tap(previous);
  finishSlide();
  expectPage(-2);
}

// The limit is tried from both sides, 31 points turning the page and 29 leaving it. Rows that need
// a stage on either side start from level 8, which is page -1.
TEST_F(LevelSelect, HorizontalSwipesTurnThePageBeyondThirtyPoints) {
  const struct {
    const char* name;
    int last;
    float dx, dy;
    int page;
  } cases[] = {
      {"left shows the next stage", 0, -100, 0, -1},
      {"right shows the previous stage", 8, 100, 0, 0},
      {"31 points is enough", 0, -31, 0, -1},
      {"29 points is not", 0, -29, 0, 0},
      {"nothing before the first stage", 0, 100, 0, 0},
      {"nothing after the last stage", 31, -100, 0, -3},
      {"an upward drag is no swipe", 8, 0, 100, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.last);
    swipe(c.dx, c.dy);
    finishSlide();
    expectPage(c.page);
  }
}

// From the empty band the same 100 points to the left would turn the page; from an icon they
// neither turn it nor press the icon.
TEST_F(LevelSelect, ASwipeThatBeginsOnAnIconPicksNothingAndTurnsNothing) {
  show(0);
  const engine::Vec2 icon = centreOf(levelButton(5));
  harness_.drag(icon, {icon.x - 100, icon.y});
  finishSlide();
  expectPage(0);
  EXPECT_EQ(topPage(), PAGE_LEVEL_SELECT);
}

TEST_F(LevelSelect, IconsShowScorePerfectFlagAndLock) {
  // This record is what earns level 13 its flag. Level 12 gets neither record nor score and serves
  // as the plain icon.
  writeLevel(13, "0,1,2,0");
  UserOptions::setScore(4200, 13);
  show(13);

  auto iconOf = [this](int level) {
    return dynamic_cast<LevelIcon*>(levelButton(level)->getNormalImage());
  };
  auto frame = [](const char* name) {
    return engine::FrameCache::getInstance()->findSpriteFrame(name);
  };
  // Gives the text of the first label among the children, or a visible marker, so a missing label
  // fails with a readable message.
  auto label = [](engine::Node* icon) -> std::string {
    for (const auto& child : icon->getChildren())
      if (auto* text = dynamic_cast<engine::TextLabel*>(child.get())) return text->getString();
    return "<none>";
  };

  LevelIcon* perfect = iconOf(13);
  ASSERT_NE(perfect, nullptr);
  // The number is the place within the stage, counted from 1: level 13 is 13 - 8 = 5 places in and
  // shows 6, level 12 shows 5.
  EXPECT_TRUE(perfect->isFrameDisplayed(frame("LevelName6.png")));
  EXPECT_EQ(label(perfect), "4200");
  ASSERT_EQ(perfect->getChildrenCount(), 3u) << "bar, score and flag";
  const float w = perfect->getContentSize().width;
  // The flag is looked for by its picture, so the order of the children does not matter.
  bool flagPlaced = false;
  for (const auto& child : perfect->getChildren()) {
    auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
    if (sprite && sprite->isFrameDisplayed(frame("LevelSelectPerfectFlag.png")))
      flagPlaced = sprite->getPosition() == engine::Vec2(w - 15, w - 15);
  }
  EXPECT_TRUE(flagPlaced);

  LevelIcon* plain = iconOf(12);
  EXPECT_TRUE(plain->isFrameDisplayed(frame("LevelName5.png")));
  EXPECT_EQ(label(plain), "0");
  EXPECT_EQ(plain->getChildrenCount(), 2u) << "no flag";

  tUserLevel locked;
  locked.locked = true;
  // Built directly from a locked record, without going through the store or the screen.
  auto lock = LevelIcon::levelIconWithUserLevel(13, locked);
  EXPECT_TRUE(lock->isFrameDisplayed(frame("LevelLock.png")));
  EXPECT_EQ(lock->getChildrenCount(), 0u) << "a locked level shows only the lock";
}

// Levels 0, 13 and 31 lie on pages 0, -1 and -3, so picking is tried on the first stage, the last
// and one between.
TEST_F(LevelSelect, PickingALevelRecordsItAndOpensTheShopBeforeALevel) {
  for (int level : {0, 13, 31}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    PageUtils::resetForTests();
    show(level);
    // Cleared after the page has opened, so the single click counted is the pick's.
    harness_.audio().clear();
    tapNode(levelButton(level));
    EXPECT_EQ(UserOptions::getStage(), level);
    EXPECT_EQ(topPage(), PAGE_SHOP);
    EXPECT_EQ(runningPage(), PAGE_SHOP);
    EXPECT_EQ(clicks(), 1u);
  }
}

TEST_F(LevelSelect, BackButtonAndBackKeyReturnToTheMainMenu) {
  show(0);
  tapDesign(screen(), kBack);
  EXPECT_EQ(topPage(), PAGE_MAIN);
  EXPECT_NE(MenusTest::screen<MainLayer>(), nullptr);

  // The button has already left the screen, so it is opened again for the key.
  show(0);
  harness_.pressBack();
  harness_.step(kFrame);
  EXPECT_EQ(topPage(), PAGE_MAIN);
}

namespace {

// The black bars at the sides, as the screen adds them for the window.
std::vector<engine::Rect> sideBars(const engine::Node* screen) {
  // Bars are told apart by their z order alone, and come back in the order of the children.
  std::vector<engine::Rect> bars;
  for (const auto& child : screen->getChildren())
    if (child->getZOrder() == LevelSelectLayer::kBarZOrder)
      bars.push_back({child->getPosition(), child->getContentSize()});
  return bars;
}

// A window wider in shape than the design, which leaves a strip open at each side.
class LevelSelectOnAWideWindow : public menus_test::MenusTest {
 protected:
  LevelSelectOnAWideWindow() : MenusTest({800, 480}) {}
};

}  // namespace

TEST_F(LevelSelect, APhoneSizedWindowHasNoSideBars) {
  open(PAGE_LEVEL_SELECT);
  EXPECT_TRUE(sideBars(screen()).empty());
}

TEST_F(LevelSelectOnAWideWindow, SideBarsFillWhatTheDesignLeavesOpen) {
  open(PAGE_LEVEL_SELECT);
  const std::vector<engine::Rect> bars = sideBars(screen<LevelSelectLayer>());
  ASSERT_EQ(bars.size(), 2u);
  for (const engine::Rect& bar : bars) {
    // At this height the design scales by 1.5 and covers 720 of the 800 points, leaving 80.
    // Divided by 1.5 that is about 53.33 in the screen's own units, and each bar is that wide.
    EXPECT_NEAR(bar.size.width, 80 / 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(bar.size.height, 480);
    EXPECT_FLOAT_EQ(bar.origin.y, 0);
  }
  // The left bar comes first and the right one second, both placed in the screen's own units.
  EXPECT_FLOAT_EQ(bars[0].origin.x, 108);
  EXPECT_FLOAT_EQ(bars[1].origin.x, 640);
}
