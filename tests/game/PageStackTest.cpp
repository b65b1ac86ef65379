// The page stack: which page each navigation opens and what history it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "shell/PageUtils.h"

namespace {

// Every page builds a scene tagged with its page number, so the test sees which one runs.
class PageStack : public testing::Test {
 protected:
  // Registers a stub factory for each number from PAGE_MAIN to PAGE_TROPHY, so a jump can be
  // checked by the tag of the scene it leaves running. Level scenes get 10000 plus the level,
  // which keeps level 5 (10005) apart from the page tags in the 900s.
  void SetUp() override {
    PageUtils::resetForTests();
    for (int page = PAGE_MAIN; page <= PAGE_TROPHY; ++page) {
      PageUtils::registerPage(page, [page] {
        auto scene = engine::Scene::create();
        scene->setTag(page);
        return scene;
      });
    }
    PageUtils::registerLevelPage([](int level) {
      auto scene = engine::Scene::create();
      scene->setTag(10000 + level);
      return scene;
    });
    // A scene has to be running before the first jump, because running() reads the tag of the
    // current scene without a null check.
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    PageUtils::resetForTests();
  }

  // Jumps through the pages in order, then steps one frame of zero length so the last scene change
  // lands before the test goes on.
  static void open(const std::vector<int>& stack) {
    for (int page : stack) PageUtils::jumpPage(page);
    engine::Director::getInstance()->stepFrame(0);
  }
  static int running() {
    engine::Director::getInstance()->stepFrame(0);
    return engine::Director::getInstance()->getRunningScene()->getTag();
  }
  static std::vector<int> stack() { return PageUtils::pageStack(); }
};

}  // namespace

// The new page is compared with the top entry only: 901 is added again after 900, while the second
// 906 in a row adds nothing.
TEST_F(PageStack, OpeningPagesGrowsTheHistoryOnlyWhenTheTopChanges) {
  PageUtils::jumpPage(PAGE_LEVEL_SELECT);
  EXPECT_EQ(running(), PAGE_LEVEL_SELECT);
  EXPECT_EQ(stack(), (std::vector<int>{901}));
  PageUtils::jumpPage(PAGE_MAIN);
  EXPECT_EQ(stack(), (std::vector<int>{901, 900}));
  PageUtils::jumpPage(PAGE_LEVEL_SELECT);
  EXPECT_EQ(stack(), (std::vector<int>{901, 900, 901}));

  PageUtils::jumpPage(PAGE_COIN_SHOP);
  PageUtils::jumpPage(PAGE_COIN_SHOP);
  EXPECT_EQ(stack(), (std::vector<int>{901, 900, 901, 906}));
}

// Going back drops the top entry and opens the one below, so {904, 906} opens 904 and leaves
// {904}. With nothing below, the main page is opened and pushed, which is why {906} becomes {906,
// 900}.
TEST_F(PageStack, GoingBack) {
  struct Case {
    std::vector<int> before;
    int opens;
    std::vector<int> after;
  };
  const Case cases[] = {
      {{904, 906}, PAGE_SHOP, {904}},
      {{906}, PAGE_MAIN, {906, 900}},
      {{901, 902, 906}, PAGE_LEVEL_SELECT, {901}},  // never back into a level
      {{}, PAGE_MAIN, {900}},
  };
  for (const Case& c : cases) {
    // Empties the history between cases. The cases rely on the pages registered in SetUp surviving
    // this reset.
    PageUtils::resetForTests();
    open(c.before);
    PageUtils::jumpPrevPage();
    EXPECT_EQ(running(), c.opens);
    EXPECT_EQ(stack(), c.after);
  }
}

TEST_F(PageStack, TheLevelPageNeedsItsNumberAndIsNeverPushedByItsOpening) {
  const int before = running();
  // Without a level the jump still records 902 in the history, though the scene stays.
  PageUtils::jumpPage(PAGE_GAME);
  EXPECT_EQ(running(), before) << "no scene change without a level number";
  EXPECT_EQ(stack(), (std::vector<int>{902}));

  PageUtils::jumpPage(PAGE_GAME, 5);
  EXPECT_EQ(running(), 10005);
  EXPECT_EQ(stack(), (std::vector<int>{902}));

  PageUtils::jumpPage(PAGE_SHOP, 5);
  EXPECT_EQ(running(), 10005) << "a level number with another page does nothing";
  EXPECT_EQ(stack(), (std::vector<int>{902}));

}

TEST_F(PageStack, ANumberThatIsNoPageIsRefusedWithOneWarning) {
  std::vector<std::string> warnings;
  engine::setLogSink([&](const std::string& line) {
    if (line.find("warning [PageUtils]") != std::string::npos) warnings.push_back(line);
  });
  PageUtils::jumpPage(PAGE_LEVEL_SELECT);
  const int before = running();
  // 899 and 908 lie just outside the valid range at either end.
  for (int notAPage : {1234, PAGE_MAIN - 1, PAGE_TROPHY + 1, -1}) {
    SCOPED_TRACE(notAPage);
    warnings.clear();
    PageUtils::jumpPage(notAPage);
    EXPECT_EQ(running(), before);
    EXPECT_EQ(stack(), (std::vector<int>{PAGE_LEVEL_SELECT}));
    EXPECT_EQ(warnings.size(), 1u);
  }
  // The sink holds a reference to the local warnings vector, so it must be removed before the test
  // returns.
  engine::setLogSink(nullptr);
}

TEST_F(PageStack, APageWithoutAScreenKeepsTheRunningScene) {
  // Replaces the factory from SetUp with an empty one. The jump still enters 907 in the history.
  PageUtils::registerPage(PAGE_TROPHY, nullptr);
  const int before = running();
  PageUtils::jumpPage(PAGE_TROPHY);
  EXPECT_EQ(running(), before);
  EXPECT_EQ(stack(), (std::vector<int>{907}));
}
