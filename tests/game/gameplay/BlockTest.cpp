// Blocks: what a touch of each type does to the player, the idle loop and the hit animation, and
// the moving hazard's three phases, frame by frame with dt = 1/60 s.
#include "engine/resources/FrameCache.h"
#include "game/gameplay/ObjectTestFixture.h"
#include "gameplay/Block.h"
#include "gameplay/MoveBlock.h"

using engine::Vec2;
using gameplay_test::kDt;
using gameplay_test::stepAt;

class Blocks : public gameplay_test::ObjectTest {
 protected:
  static engine::SpriteFrame* frame(const char* name) {
    return engine::FrameCache::getInstance()->findSpriteFrame(name);
  }
};

TEST_F(Blocks, ATouchSendsTheEventOfItsType) {
  const struct {
    const char* name;
    bool removed;
    int hp, suns, hearts, torches, wins;
  } cases[] = {
      // name     removed hp suns hearts torches wins
      {"Thorn", false, 2, 0, 0, 0, 0}, {"Sun", true, 3, 1, 0, 0, 0},
      {"Heart", true, 3, 0, 1, 0, 0},  {"Torch", true, 3, 0, 0, 1, 0},
      {"Goal", false, 3, 0, 0, 0, 1},  {"Goal1", false, 3, 0, 0, 0, 1},
      {"Goal2", false, 3, 0, 0, 0, 1}, {"Tree", false, 3, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Player* player = placePlayer();
    harness_->audio().clear();
    auto block = makeObjectAt(c.name, player->getPosition() + Vec2(10, 10));
    step(2);  // the first check comes with the second frame
    EXPECT_EQ(block->getParent() == nullptr, c.removed) << c.name;
    EXPECT_EQ(player->getHP(), c.hp) << c.name;
    EXPECT_EQ(player->getLevelSun(), c.suns) << c.name;
    EXPECT_EQ(player->getLevelHP(), c.hearts) << c.name;
    EXPECT_EQ(player->getLevelTorch(), c.torches) << c.name;
    EXPECT_EQ(effectsPlayed("se/Win.mp3"), c.wins) << c.name;
    if (block->getParent()) block->destory();
  }
}

TEST_F(Blocks, IdleLoopAndHitAnimation) {
  Player* player = placePlayer();
  auto still = makeObjectAt("Sun", {400, 10});  // "nomal" of one index: no animation
  EXPECT_EQ(still->getActionByTag(Block::kIdleActionTag), nullptr);
  EXPECT_TRUE(still->isFrameDisplayed(frame("T_Block_1.png")));

  auto tree = makeObject("Tree", {3, 0});  // "nomal" 1, 0 at 0.14 s a frame
  EXPECT_NE(tree->getActionByTag(Block::kIdleActionTag), nullptr);
  step(1);
  EXPECT_TRUE(tree->isFrameDisplayed(frame("T_Block_2.png")));
  step(9);  // 0.167 s
  EXPECT_TRUE(tree->isFrameDisplayed(frame("T_Block_1.png")));

  // A hazard: touched, its idle loop gives way to "hurt" (2, 0) and the last hit frame stays.
  auto thorn = makeObjectAt("Thorn", player->getPosition());
  step(2);
  EXPECT_TRUE(thorn->isFrameDisplayed(frame("T_Block_3.png")));
  thorn->setPosition(Vec2(400, 10));  // out of the player's way
  step(30);
  EXPECT_TRUE(thorn->isFrameDisplayed(frame("T_Block_1.png")));
  EXPECT_EQ(thorn->getNumberOfRunningActions(), 0u) << "the idle loop does not come back";
  step(30);
  EXPECT_TRUE(thorn->isFrameDisplayed(frame("T_Block_1.png")));
}

TEST_F(Blocks, MovingHazardParams) {
  const struct {
    const char* params;
    bool moving;
    float vertical, delay, duration;
    size_t logLines;
  } cases[] = {
      {"1.5,0.5,2", true, 1.5f, 0.5f, 2, 0},
      {" -1 , 0.2 , 3 ", true, -1, 0.2f, 3, 0},
      {"", false, 0, 0, 0, 0},
      {"1.5,0.5", false, 0, 0, 0, 1},
      {"1.5", false, 0, 0, 0, 1},
      {"a,b,c", false, 0, 0, 0, 1},
      {"1.5,,2", false, 0, 0, 0, 1},
      {"1.5,0.5,2,9", true, 1.5f, 0.5f, 2, 1},
  };
  for (const auto& c : cases) {
    auto lines = captureLog("params");
    auto object = makeObject("Bat", {-8, 0}, 0, 0, c.params);
    auto* bat = dynamic_cast<MoveBlock*>(object.get());
    ASSERT_TRUE(bat) << c.params;
    EXPECT_EQ(bat->isMoving(), c.moving) << c.params;
    EXPECT_FLOAT_EQ(bat->getVerticalSpeed(), c.vertical) << c.params;
    EXPECT_FLOAT_EQ(bat->getDelay(), c.delay) << c.params;
    EXPECT_FLOAT_EQ(bat->getDuration(), c.duration) << c.params;
    EXPECT_EQ(lines->size(), c.logLines) << c.params;
    object->destory();
  }
}

TEST_F(Blocks, MovingHazardScrollsThenClimbsThenDriftsLevel) {
  placePlayer();
  auto object = makeObject("Bat", {3, 0}, -1, 0, "1.5,0.5,2");
  const Vec2 start = object->getPosition();
  const double duration = 450.0 / 0.955;

  // 1. The delay: the scroll sets its position every frame, and only this frame's own step
  // shows on top of it.
  step(20);
  EXPECT_NEAR(object->getPositionX(), float(start.x - 24960 * 20 * kDt / duration) + stepAt(-1),
              1e-3);
  EXPECT_FLOAT_EQ(object->getPositionY(), start.y);
  EXPECT_GT(object->getNumberOfRunningActions(), 0u);

  // 2. After 0.5 s: on its own, drifting at its scroll speed and climbing at 1.5 m/s.
  step(20);
  EXPECT_EQ(object->getNumberOfRunningActions(), 0u) << "scroll and idle loop stopped";
  Vec2 before = object->getPosition();
  step();
  EXPECT_NEAR(object->getPositionX() - before.x, stepAt(-1), 1e-3);
  EXPECT_NEAR(object->getPositionY() - before.y, stepAt(1.5f), 1e-3);

  // 3. After 2 s more: level drift only.
  step(120);
  before = object->getPosition();
  step();
  EXPECT_NEAR(object->getPositionX() - before.x, stepAt(-1), 1e-3);
  EXPECT_FLOAT_EQ(object->getPositionY(), before.y);
  EXPECT_NEAR(before.y - start.y, stepAt(1.5f) * 120, stepAt(1.5f) * 1.01f)
      << "it climbed for 2 s, to within a frame";
}

TEST_F(Blocks, MovingHazardWithANegativeDelayNeverLeavesItsScroll) {
  placePlayer();
  auto object = makeObject("Bat", {3, 0}, -1, 0, "1.5,-0.5,2");
  const Vec2 start = object->getPosition();
  step(60);
  EXPECT_GT(object->getNumberOfRunningActions(), 0u);
  EXPECT_NEAR(object->getPositionY(), start.y + stepAt(1.5f), 1e-3)
      << "the scroll takes back every frame what the block adds";
}
