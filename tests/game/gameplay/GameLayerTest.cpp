// The level scene's set-up: which file a level index opens, the side bars of wide windows, the
// start that ignores touches, and levels that cannot be opened.
#include "LevelSceneFixture.h"
#include "engine/resources/PropertyList.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "shell/PageUtils.h"

namespace {

// A row ties a level index to its place. Indices start at 0 with eight levels to a stage, while
// stages and levels count from 1: index 7 is stage 1, level 8, and index 8 is stage 2, level 1. In
// a challenge the index names a stage instead, and the level is its ninth.
struct IndexCase {
  int index;
  bool challenge;
  int stage;
  int levelInStage;
  const char* file;
};

// Joins the level fixture with a table row, so that the test body runs once per row, each time
// with a new fixture.
class LevelIndex : public LevelSceneTest, public testing::WithParamInterface<IndexCase> {};

TEST_P(LevelIndex, OpensTheFileOfItsStageAndNumber) {
  const IndexCase& c = GetParam();
  EXPECT_EQ(GameLayer::levelFileName(c.stage, c.levelInStage), c.file);
  ASSERT_TRUE(open(c.index, c.challenge));
  EXPECT_EQ(layer()->getStage(), c.stage);
  EXPECT_EQ(layer()->getLevelInStage(), c.levelInStage);
  EXPECT_EQ(layer()->getLevelIndex(), c.index);
  if (!c.challenge) {
    // The level length is the time of the file's last record.
    const engine::PropertyList script = engine::PropertyList::fromFile(c.file)["gameobjects"];
    // Records are keyed by their number as text, starting at "0", so a script of 40 records ends
    // with key "39".
    const std::string last = std::to_string(script.size() - 1);
    EXPECT_FLOAT_EQ(layer()->getLevelLength(), script[last]["time"].asFloat());
    // Opening an ordinary level also stores its index as the last one played.
    EXPECT_EQ(UserOptions::getLast(), c.index);
  }
}

// The rows take the first and last index, both sides of the step from stage 1 to stage 2, and one
// challenge.
INSTANTIATE_TEST_SUITE_P(Levels, LevelIndex,
                         testing::Values(IndexCase{0, false, 1, 1, "levels/Level1_01.plist"},
                                         IndexCase{7, false, 1, 8, "levels/Level1_08.plist"},
                                         IndexCase{8, false, 2, 1, "levels/Level2_01.plist"},
                                         IndexCase{31, false, 4, 8, "levels/Level4_08.plist"},
                                         IndexCase{5, true, 1, 9, "levels/Level1_09.plist"}));

// Bars are recognised by their z order alone. A child of another type at that order gives a null
// entry, so callers check the pointers before use. The list keeps the order of the children, and
// the tests take the first as the left bar.
std::vector<engine::ColorLayer*> sideBars(GameLayer* layer) {
  std::vector<engine::ColorLayer*> bars;
  for (const auto& child : layer->getChildren()) {
    if (child->getZOrder() == GameLayer::kSideBarZ) {
      bars.push_back(dynamic_cast<engine::ColorLayer*>(child.get()));
    }
  }
  return bars;
}

using SideBars = LevelSceneTest;

TEST_F(SideBars, NoneOnTheDesignWindow) {
  ASSERT_TRUE(open(0));
  EXPECT_TRUE(sideBars(layer()).empty());
}

TEST_F(SideBars, TwoBlackBarsOnAWideWindow) {
  makeHarness({800, 480});
  ASSERT_TRUE(open(0));
  const auto bars = sideBars(layer());
  ASSERT_EQ(bars.size(), 2u);
  ASSERT_TRUE(bars[0] && bars[1]);
  // The scale is 480 / 320 = 1.5, so the design width covers 720 of 800 points. The 80 left over,
  // divided by the scale, give a bar of about 53.33 in the layer's own units.
  EXPECT_NEAR(bars[0]->getContentSize().width, 80 / 1.5f, 1e-3);
  EXPECT_FLOAT_EQ(bars[0]->getContentSize().height, 480);
  // Their inner edges meet the design area's edges, 240 points either side of the centre.
  EXPECT_NEAR(bars[0]->getPositionX() + bars[0]->getContentSize().width, 400 - 240, 1e-3);
  EXPECT_FLOAT_EQ(bars[1]->getPositionX(), 400 + 240);
  EXPECT_FLOAT_EQ(bars[0]->getPositionY(), 0);
  EXPECT_EQ(bars[0]->getColor(), engine::Color3B(0, 0, 0));
  EXPECT_EQ(bars[0]->getOpacity(), 255);
}

// The layer's horizontal scale fits the design width to the window, so the bars, beside it, never
// cover any of the picture (they used to cut a stripe into it, a third of it on 2400 × 1080).
class SideBarsOnPhones : public LevelSceneTest, public testing::WithParamInterface<engine::Size> {};

TEST_P(SideBarsOnPhones, LieWhollyBesideTheWindow) {
  const engine::Size window = GetParam();
  makeHarness(window);
  ASSERT_TRUE(open(0));
  frames(1);
  const auto bars = sideBars(layer());
  ASSERT_EQ(bars.size(), 2u);
  // The bars' own rectangles are carried into window coordinates, which brings in the layer's
  // scale; their positions inside the layer would not show whether they cover the picture.
  const engine::AffineTransform leftToWorld = bars[0]->getNodeToWorldTransform();
  const engine::AffineTransform rightToWorld = bars[1]->getNodeToWorldTransform();
  const engine::Size size = bars[0]->getContentSize();
  const engine::Rect left = leftToWorld.apply(engine::Rect(0, 0, size.width, size.height));
  // The left bar's size serves here too, because the check reads the right bar's left edge, which
  // does not depend on the width.
  const engine::Rect right = rightToWorld.apply(engine::Rect(0, 0, size.width, size.height));
  // On 800 × 480 the inner edge lies 240 units left of the centre and the horizontal scale is 800
  // / 480, so it lands at 400 - 240 × 800 / 480 = 0, the window's edge. The margin allows for
  // rounding.
  EXPECT_LE(left.getMaxX(), 0.01f);
  EXPECT_GE(right.getMinX(), window.width - 0.01f);
}

// Four windows are wider than the design ratio of 1.5 and one, 1024 × 768 at about 1.33, is
// narrower; two bars are expected on all of them.
INSTANTIATE_TEST_SUITE_P(Windows, SideBarsOnPhones,
                         testing::Values(engine::Size(800, 480), engine::Size(1280, 720),
                                         engine::Size(1920, 1080), engine::Size(2400, 1080),
                                         engine::Size(1024, 768)),
                         windowName);

using LevelStart = LevelSceneTest;

TEST_F(LevelStart, TouchesDoNothingForTheFirstSecondsThenJump) {
  ASSERT_TRUE(openFixture("floor"));
  // Title (1.3 s) and the delay before the player is placed (0.5 s): taps change nothing.
  for (int frame = 0; frame < 106; ++frame) {
    tap();
    frames(1);
  }
  EXPECT_FALSE(layer()->isTouchEnabled());
  EXPECT_NE(player()->getMode(), Player::MODE_JUMP_1);
  untilPlayable();
  frames(10);  // the player lands on the floor
  tap();
  // The mode is read with no frame in between, so the touch itself must start the jump and not the
  // next update.
  EXPECT_EQ(player()->getMode(), Player::MODE_JUMP_1);
}

TEST_F(LevelStart, ThePlayerStartsInTheCommonNodeAfterHalfASecond) {
  ASSERT_TRUE(openFixture("floor"));
  untilPlayable();
  EXPECT_EQ(player()->getParent(), layer()->getCommonNode());
  // Elapsed time starts after the title, so it is compared with the start delay alone. Two frames,
  // about 0.033 s, are allowed for stepping.
  EXPECT_NEAR(layer()->getElapsed(), GameLayer::kStartMoveDelay, 2 * kDt);
  EXPECT_EQ(harness_->find({GameLayer::kLayerTag, GameLayer::kScoreLabelTag}) != nullptr, true);
}

using UnusableLevel = LevelSceneTest;

TEST_F(UnusableLevel, IsNotOpenedAndTheRunningSceneStays) {
  struct Case {
    const char* fixture;  // empty: the shipped levels
    int index;
    const char* logged;
  };
  const Case cases[] = {
      {"empty", 0, "has no records"},
      {"missing", 0, "is missing"},  // no such folder and no search paths: no file
      {"", 32, "is not a level"},
      {"", -1, "is not a level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.index));
    makeHarness({480, 320}, c.fixture);
    if (std::string(c.fixture) == "missing") engine::Files::getInstance()->setSearchPaths({});
    auto before = engine::Scene::create();
    // A known scene is running before the attempt, so that comparing pointers afterwards shows
    // whether it was replaced.
    harness_->run(before);
    frames(1);
    // The log is emptied after the set-up, so the lines counted below come from the attempts to
    // open the level.
    log_.clear();
    captureLog();
    // The level is tried twice: directly, where the scene must be null, and then through the page
    // jump, which has to cope with that null and keep the running scene.
    EXPECT_EQ(GameLayer::scene(c.index), nullptr);
    PageUtils::registerLevelPage([](int level) { return GameLayer::scene(level); });
    PageUtils::jumpPage(PAGE_GAME, c.index);
    frames(1);
    EXPECT_EQ(harness_->runningScene(), before.get());
    // Both attempts may log the reason, so the count has a lower bound and no exact value.
    EXPECT_GE(logLinesWith(c.logged), 1);
    engine::setLogSink(nullptr);
  }
  // The page table outlives the test, so the builder is taken out again.
  PageUtils::registerLevelPage(nullptr);
}

}  // namespace

namespace {

using Backgrounds = LevelSceneTest;

TEST_F(Backgrounds, TheSettingChoosesTheRowsAndTheyScrollOneTileInTheirPeriod) {
  struct Case {
    int setting;
    int tiles;
  };
  for (const Case c : {Case{0, 0}, Case{1, 3}, Case{2, 6}}) {
    SCOPED_TRACE(c.setting);
    makeHarness({480, 320}, "floor");
    harness_->run(engine::Scene::create());  // the level then enters at the end of a frame
    ASSERT_TRUE(open(0));
    // The setting is written after the level is created but before the frame in which it enters,
    // so the rows must be chosen on entry and not at creation.
    UserOptions::store()->setIntegerForKey("bg", c.setting);
    frames(1);
    engine::Node* sheet = layer()->getBackgroundNode();
    int tiles = 0;
    // The six possible tiles have consecutive tags; the comparison adds 1 for a tile that exists
    // and 0 for one that does not.
    for (int tag = GameLayer::kFirstBackgroundTag; tag < GameLayer::kFirstBackgroundTag + 6;
         ++tag) {
      tiles += sheet->getChildByTag(tag) != nullptr;
    }
    EXPECT_EQ(tiles, c.tiles);
    // With no background there is no first tile, and the measurements below would use a null
    // pointer.
    if (c.setting == 0) continue;
    engine::Node* first = sheet->getChildByTag(GameLayer::kFirstBackgroundTag);
    // Tiles lie side by side, so the width of the picture is both their spacing and the distance a
    // row moves in one period.
    const float w = static_cast<engine::Sprite*>(first)->getTextureRect().size.width;
    EXPECT_EQ(first->getPosition(), engine::Vec2(240, 160));
    EXPECT_EQ(sheet->getChildByTag(GameLayer::kFirstBackgroundTag + 2)->getPosition(),
              engine::Vec2(240 + 2 * w, 160));
    // The far row moves one tile width in 10 s from the start (1.3 s after entry).
    for (int guard = 0; guard < 600 && layer()->getElapsed() < 5.0f; ++guard) frames(1);
    // Five of the ten seconds move the row half a tile. One frame is about 0.17% of a tile, so a
    // margin of 1% covers stopping a frame late.
    EXPECT_NEAR(first->getPositionX(), 240 - w * 0.5f, w * 0.01f);
    if (c.setting == 2) {
      engine::Node* middle = sheet->getChildByTag(GameLayer::kFirstMiddleBackgroundTag);
      // The middle row is faster, with a period of 7 s, so the same five seconds take it 5/7 of a
      // tile.
      EXPECT_NEAR(middle->getPositionX(), 240 - w * 5.0f / 7.0f, w * 0.01f);
    }
  }
}

}  // namespace

namespace {

using TouchesDuringPlay = LevelSceneTest;

TEST_F(TouchesDuringPlay, MakeThePlayerJumpOnlyWhileNoPanelIsUp) {
  ASSERT_TRUE(openFixture("floor"));
  untilPlayable();
  // The player must be standing, or the tap during the pause could be refused for being in the air
  // and the test would prove nothing about the panel.
  ASSERT_TRUE(stepUntil([&] { return layer()->getElapsed() >= 1.0f && player()->isStanding(); }));
  // The button's handler is called directly with no sender, so no touch is spent on opening the
  // panel.
  layer()->pauseClick(nullptr);
  ASSERT_TRUE(GameLayer::isPaused());
  tap();
  frames(1);
  // The mode is checked after a frame, so a jump that was merely put off by the pause would show
  // as well.
  EXPECT_EQ(player()->getMode(), Player::MODE_NORMAL);
  layer()->resumeClick(nullptr);
  ASSERT_FALSE(GameLayer::isPaused());
  frames(1);
  tap();
  EXPECT_EQ(player()->getMode(), Player::MODE_JUMP_1);
}

}  // namespace
