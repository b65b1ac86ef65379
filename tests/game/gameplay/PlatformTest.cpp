// Platforms frame by frame with dt = 1/60 s: tiling, arming before a landing, passing up through
// from below, the spring, the weak platform's break delay, the glide platform, the rainbow
// ground's fixed heights and a platform removed under the player.
#include <cmath>

#include "game/gameplay/ObjectTestFixture.h"
#include "gameplay/GlidePedal.h"
#include "gameplay/Pedal.h"
#include "gameplay/SpringPedal.h"
#include "gameplay/WeakPedal.h"

using engine::Vec2;
using gameplay_test::kDt;
using gameplay_test::stepAt;

namespace {

// Gives null for an object that is not a Pedal. The raw pointer owns nothing, so the Ptr it came
// from has to stay alive as long as the result is used.
Pedal* asPedal(const engine::Ptr<GameObject>& object) { return dynamic_cast<Pedal*>(object.get()); }

}  // namespace

class Platform : public gameplay_test::ObjectTest {
 protected:
  // Steps until the platform takes the player (at most `limit` frames); the frame count, or −1.
  int stepUntilLanded(Pedal* pedal, int limit = 120) {
    for (int frame = 1; frame <= limit; ++frame) {
      step();
      if (pedal->isInside()) return frame;
    }
    return -1;
  }
};

TEST_F(Platform, TilesRepeatTheFrameRowOverTheLength) {
  // Extra tiles are frames × repeat − 1, as the first picture belongs to the platform itself:
  // "Row" has two frames, so length 5 gives 2 × 2 − 1 = 3 tiles, where "Plain" gives 1 × 2 − 1 =
  // 1. Zero, short and negative lengths all fall back to one repeat. The trigger length is 2 m for
  // each repeat, not the length asked for.
  const struct {
    const char* name;
    float length;
    int repeat;
    size_t tiles;  // extra tiles beside the platform's own picture
    float triggerMetres;
  } cases[] = {
      {"Plain", 0, 1, 0, 2}, {"Plain", 1.5f, 1, 0, 2}, {"Plain", -3, 1, 0, 2},
      {"Plain", 5, 2, 1, 4}, {"Row", 0, 1, 1, 2},      {"Row", 5, 2, 3, 4},
  };
  for (const auto& c : cases) {
    auto object = makeObject(c.name, {0, 0}, 0, c.length);
    Pedal* pedal = asPedal(object);
    ASSERT_TRUE(pedal) << c.name;
    EXPECT_EQ(pedal->getRepeat(), c.repeat) << c.name << " " << c.length;
    EXPECT_EQ(pedal->getChildrenCount(), c.tiles) << c.name << " " << c.length;
    EXPECT_FLOAT_EQ(pedal->getLength(), c.triggerMetres) << c.name << " " << c.length;
    // Width counts repeats, not pictures: "Row" at length 5 shows four pictures but has a content
    // width of 2 × 106 = 212.
    EXPECT_FLOAT_EQ(pedal->getContentSize().width, float(c.repeat) * 106) << c.name;
    EXPECT_FLOAT_EQ(pedal->getScaleX(), 1.003f);
    object->destory();
  }
  // The row of two frames, twice: centred tiles left to right after the own picture.
  auto row = makeObject("Row", {0, 0}, 0, 5);
  // The own picture is centred at 53, so the tiles follow at 53 + 106 = 159 and then every 106.
  // The y of 13 is half the picture's height of 26.
  const float expectedX[] = {159, 265, 371};
  ASSERT_EQ(row->getChildrenCount(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(row->getChildren()[i]->getPositionX(), expectedX[i]);
    EXPECT_FLOAT_EQ(row->getChildren()[i]->getPositionY(), 13);
  }
}

TEST_F(Platform, LandingFromAboveArmsFirst) {
  Player* player = placePlayer();                      // at (134, 172), falling
  // The trigger box is 26.5 high (123.5 + 26.5 = 150), half a point more than the picture, so a
  // player standing on the picture at 149.5 is still inside the box.
  auto object = makeObjectAt("Plain", {120, 123.5f});  // top at 150
  Pedal* pedal = asPedal(object);

  // Arming and landing are separate states: the first step may only arm, because the player is
  // still above the box.
  step();
  EXPECT_TRUE(pedal->isArmed()) << "the player is above the top and over the platform";
  EXPECT_FALSE(pedal->isInside());
  int frame = 1;
  // The loop ends right after the step that brings the player below 150, and that same step must
  // already have landed it. A landing one frame early fails inside the loop, one frame late fails
  // just after it.
  while (player->getPositionY() >= 150 && frame < 120) {
    EXPECT_FALSE(pedal->isInside()) << frame;
    step();
    ++frame;
  }
  EXPECT_TRUE(pedal->isInside()) << "taken in the first frame the player is in its box";
  EXPECT_TRUE(player->isStanding());
  EXPECT_EQ(player->getCurrentPedal(), pedal);
  EXPECT_EQ(player->getMode(), Player::MODE_NORMAL);
  EXPECT_FLOAT_EQ(player->getVerticalSpeed(), 0);
  // The landing frame stops the fall and sets the platform. The exact standing height is checked
  // one frame later.
  step();
  EXPECT_FLOAT_EQ(player->getPositionY(), 149.5f) << "stands on the picture's top (123.5 + 26)";
  EXPECT_FALSE(player->isFirstFall());
}

TEST_F(Platform, ArmingNeedsTheFeetAtOrAboveTheTop) {
  // The first check sees the player at exactly 172.
  const struct {
    // Equality counts as above: with the top at 172 the player, not yet moved by its first frame,
    // arms the platform. One point higher, at 173, it starts below the top, never arms it and
    // falls through.
    float top;
    bool lands;
  } cases[] = {{172, true}, {173, false}};
  for (const auto& c : cases) {
    Player* player = placePlayer();
    auto object = makeObjectAt("Plain", {120, c.top - 26.5f});
    Pedal* pedal = asPedal(object);
    // The case that must not land uses up all 60 frames, long enough for the player to fall past
    // the platform.
    EXPECT_EQ(stepUntilLanded(pedal, 60) > 0, c.lands) << "top " << c.top;
    EXPECT_EQ(player->isStanding(), c.lands) << "top " << c.top;
    object->destory();
  }
}

TEST_F(Platform, RisingThroughFromBelowThenLandingOnTop) {
  Player* player = placePlayer();
  auto object = makeObjectAt("Plain", {120, 180});  // box 180–206.5: around the player's head
  Pedal* pedal = asPedal(object);
  player->handleEvent(GameEvent(GameEvent::JUMP));
  bool armed = false;
  // The jump carries the player from 172 up through the box. The platform may arm only once the
  // player has reached the top at 206.5, so being inside the box while unarmed must not count as a
  // landing. The final height is the picture's top, 180 + 26 = 206.
  for (int frame = 1; frame < 200 && !pedal->isInside(); ++frame) {
    step();
    if (!armed) {
      EXPECT_FALSE(pedal->isInside()) << "no landing on the way up, frame " << frame;
      armed = pedal->isArmed();
      if (armed) {
        EXPECT_GE(player->getPositionY(), 206.5f);
      }
    }
  }
  EXPECT_TRUE(armed);
  ASSERT_TRUE(pedal->isInside()) << "it came down onto the top";
  EXPECT_LE(player->getVerticalSpeed(), 0);
  step();
  EXPECT_FLOAT_EQ(player->getPositionY(), 206);
  EXPECT_EQ(player->getCurrentPedal(), pedal);
}

TEST_F(Platform, SpringLaunchesAfterItsAnimationOnEveryLanding) {
  Player* player = placePlayer();
  auto object = makeObjectAt("Spring", {120, 123.5f});  // trigger box 2 m long, top at 150
  ASSERT_TRUE(dynamic_cast<SpringPedal*>(object.get()));
  EXPECT_FLOAT_EQ(object->getScaleX(), 1) << "a spring has no seam scale";
  EXPECT_EQ(object->getChildrenCount(), 0u) << "nor tiles";
  ASSERT_GT(stepUntilLanded(asPedal(object)), 0);
  // The landing itself is an ordinary one; the launch waits for the animation.
  EXPECT_EQ(player->getMode(), Player::MODE_NORMAL);

  // Three frames at 0.14 s: the launch comes with the 26th frame after the landing.
  step(25);
  EXPECT_FLOAT_EQ(player->getVerticalSpeed(), 0);
  EXPECT_EQ(effectsPlayed("se/Spring.mp3"), 0);
  step();
  EXPECT_TRUE(player->isSprung());
  // The launch sets 9.54 within the frame and gravity takes its share in the same frame, leaving
  // about 8.96. A jump sent between frames would still show the full 9.54.
  EXPECT_FLOAT_EQ(player->getVerticalSpeed(), 9.54f - 35 * kDt);
  EXPECT_EQ(effectsPlayed("se/Spring.mp3"), 1);

  // One cycle is about 26 frames of animation and 33 in the air (2 × 9.54 / 35 s), so 200 frames
  // leave ample room for a second launch.
  step(200);
  EXPECT_GE(effectsPlayed("se/Spring.mp3"), 2) << "landed on again, launched again";

  player->handleEvent(GameEvent(GameEvent::JUMP));
  EXPECT_EQ(player->getMode(), Player::MODE_JUMP_1) << "after a spring the next jump is a first";
  EXPECT_FALSE(player->isSprung());
}

TEST_F(Platform, WeakPlatformParamsAreItsBreakDelay) {
  // The whole text has to be a number. Surrounding spaces are accepted and an empty text means 0
  // without a word, but "1.5s" gives 0, not 1.5, and logs one line, just as "abc" does.
  const struct {
    const char* params;
    float delay;
    bool logged;
  } cases[] = {{"1.5", 1.5f, false}, {" 2 ", 2, false}, {"0", 0, false},
               {"", 0, false},       {"abc", 0, true},  {"1.5s", 0, true}};
  for (const auto& c : cases) {
    // The capture is set up before the object is made, since building it reads the params. A new
    // capture for each case keeps the count at 0 or 1.
    auto lines = captureLog("params");
    auto object = makeObject("Weak", {-8, 0}, 0, 0, c.params);
    auto* weak = dynamic_cast<WeakPedal*>(object.get());
    ASSERT_TRUE(weak) << c.params;
    EXPECT_FLOAT_EQ(weak->getBreakDelay(), c.delay) << c.params;
    EXPECT_EQ(lines->size(), c.logged ? 1u : 0u) << c.params;
    object->destory();
  }
}

TEST_F(Platform, WeakPlatformDropsAwayAfterItsDelayWithThePlayer) {
  Player* player = placePlayer();
  // Level (−2, 0) at speed −0.5: under the player, drifting left by its scroll.
  auto object = makeObject("Weak", {-2, 0}, -0.5f, 0, "1.5");
  auto* weak = dynamic_cast<WeakPedal*>(object.get());
  ASSERT_GT(stepUntilLanded(weak), 0);
  EXPECT_TRUE(weak->isBreaking());
  EXPECT_EQ(weak->getNumberOfRunningActions(), 1u) << "still scrolling";

  // The landing frame already counts, so 1 + 88 frames are 1.483 s and two more make 1.517 s.
  // Frame 90 would land right on 1.5 s, where rounding could decide, so the test steps over it.
  step(88);  // 89 frames of the 1.5 s used
  EXPECT_GT(weak->getBreakDelay(), 0);
  EXPECT_EQ(weak->getNumberOfRunningActions(), 1u);
  step(2);
  EXPECT_LE(weak->getBreakDelay(), 0);
  EXPECT_EQ(weak->getNumberOfRunningActions(), 0u) << "its scroll stopped";

  // From now on it moves itself: its own speed sideways, falling faster every frame.
  Vec2 before = weak->getPosition();
  float fall = weak->getFallSpeed();
  for (int frame = 0; frame < 3; ++frame) {
    step();
    // The speed grows before the platform moves, so each frame's drop uses the new speed. The
    // player does it the other way round: its first frame after a jump still moves at the full
    // 9.54.
    fall -= 35 * kDt;
    EXPECT_NEAR(weak->getPositionX() - before.x, stepAt(-0.5f), 1e-3);
    EXPECT_NEAR(weak->getPositionY() - before.y, stepAt(fall), 1e-3);
    before = weak->getPosition();
  }
  EXPECT_TRUE(player->isStanding());
  // The player is placed before the platform moves, so it trails by one frame. Taking this frame's
  // drop back out gives the height it was snapped to.
  EXPECT_FLOAT_EQ(player->getPositionY(), weak->getPositionY() - stepAt(fall) + 26)
      << "the player rides it down (snapped before it moved this frame)";
}

TEST_F(Platform, WeakPlatformWithoutDelayDropsAtOnceAlreadyFast) {
  Player* player = placePlayer();
  auto object = makeObject("Weak", {-2, 0}, -0.5f, 0, "");
  auto* weak = dynamic_cast<WeakPedal*>(object.get());
  step();
  const float y = weak->getPositionY();
  // The fall speed builds up while the scroll still carries the platform, before anyone has
  // landed. That is why it drops away fast instead of starting from rest.
  EXPECT_LT(weak->getFallSpeed(), 0) << "its fall speed grows from the first frame";
  const int landed = stepUntilLanded(weak);
  ASSERT_GT(landed, 0);
  EXPECT_LT(weak->getPositionY(), y) << "the scroll no longer holds it up";
  // The extra 1 is the single step made before stepUntilLanded started counting. A landing on its
  // 10th frame would mean 11 frames of growth, 35 × 11 / 60 ≈ 6.42 downwards.
  EXPECT_NEAR(weak->getFallSpeed(), -35 * kDt * float(landed + 1), 1e-3);
  EXPECT_TRUE(player->isStanding());
}

TEST_F(Platform, GlidePlatformRisesOnlyWhileStoodOn) {
  Player* player = placePlayer();
  auto object = makeObject("Glide", {-2, 0}, -0.5f, 0, "-2");
  auto* glide = dynamic_cast<GlidePedal*>(object.get());
  EXPECT_FLOAT_EQ(glide->getRiseSpeed(), 2) << "the absolute value";
  ASSERT_GT(stepUntilLanded(glide), 0);
  EXPECT_TRUE(glide->isGliding());
  // Unlike the weak platform, which scrolls on until its delay is over, this one drops its scroll
  // on landing and from then on moves itself, sideways as well.
  EXPECT_EQ(glide->getNumberOfRunningActions(), 0u) << "it left its scroll";

  Vec2 before = glide->getPosition();
  for (int frame = 0; frame < 3; ++frame) {
    step();
    EXPECT_NEAR(glide->getPositionX() - before.x, stepAt(-0.5f), 1e-3);
    EXPECT_NEAR(glide->getPositionY() - before.y, stepAt(2), 1e-3);
    before = glide->getPosition();
  }
  EXPECT_NEAR(player->getPositionY(), glide->getPositionY() - stepAt(2) + 26, 1e-3)
      << "the player rides up with it";

  player->handleEvent(GameEvent(GameEvent::JUMP));
  // The rising player needs several frames to get out of the box. The platform moves on meanwhile,
  // so its position is read afresh before the last comparison.
  for (int frame = 0; frame < 30 && glide->isInside(); ++frame) step();
  ASSERT_FALSE(glide->isInside());
  before = glide->getPosition();
  step();
  EXPECT_NEAR(glide->getPositionX() - before.x, stepAt(-0.5f), 1e-3) << "still drifting";
  EXPECT_FLOAT_EQ(glide->getPositionY(), before.y) << "but no longer rising";
}

TEST_F(Platform, GlidePlatformWithoutRiseSpeedIsPlain) {
  placePlayer();
  auto object = makeObject("Glide", {-2, 0}, -0.5f, 0, "0");
  auto* glide = dynamic_cast<GlidePedal*>(object.get());
  ASSERT_GT(stepUntilLanded(glide), 0);
  // With a rise speed of 0 a landing does not start the glide, so the scroll action stays the one
  // thing that moves the platform.
  EXPECT_FALSE(glide->isGliding());
  EXPECT_EQ(glide->getNumberOfRunningActions(), 1u) << "it keeps scrolling";
}

TEST_F(Platform, RemovedUnderThePlayerLetsItFall) {
  Player* player = placePlayer();
  {
    auto object = makeObjectAt("Plain", {120, 123.5f});
    ASSERT_GT(stepUntilLanded(asPedal(object)), 0);
    step();
    object->destory();  // the layer let go; this scope holds the last owner
  }
  EXPECT_EQ(player->getCurrentPedal(), nullptr) << "the weak reference reads null";
  const float y = player->getPositionY();
  // The first step only ends the standing; the second is the first to move the player. Two steps
  // therefore add up to one frame's fall at 10 m/s.
  step();
  EXPECT_FALSE(player->isStanding());
  step();
  EXPECT_FLOAT_EQ(player->getPositionY(), y + stepAt(-10)) << "it walks off into thin air";
}

// The rainbow ground on several windows: the same fixed heights of the design space on each.
struct GroundCase {
  engine::Size window;
  float landAtOrBelow, leaveAbove;
};

class RainbowGround : public gameplay_test::ObjectTest,
                      public ::testing::WithParamInterface<GroundCase> {
 protected:
  RainbowGround() : ObjectTest(GetParam().window) {}
};

TEST_P(RainbowGround, TakesThePlayerAtFixedHeights) {
  const GroundCase& c = GetParam();
  Player* player = placePlayer();
  auto object = makeObject(GameObject::kRainbowName, {-4.6f, -1.5f}, 0, 2000);
  Pedal* ground = asPedal(object);
  EXPECT_EQ(ground->getRepeat(), 220);
  EXPECT_FLOAT_EQ(ground->getPositionY(), 0.5f);

  for (int frame = 0; frame < 120 && !ground->isInside(); ++frame) {
    const float above = player->getPositionY();
    step();
    // The check in the loop catches a landing that comes too late, the one after it a landing that
    // comes too early; together they pin it to the first frame at or below the limit.
    if (!ground->isInside()) {
      EXPECT_GT(player->getPositionY(), c.landAtOrBelow) << above;
    }
  }
  ASSERT_TRUE(ground->isInside());
  EXPECT_LE(player->getPositionY(), c.landAtOrBelow);
  step();
  EXPECT_FLOAT_EQ(player->getPositionY(), ground->getPositionY() + 80)
      << "then stands on the picture's top";

  player->handleEvent(GameEvent(GameEvent::JUMP));
  // The same pincer for leaving: still inside means at most 140, outside means above it. The jump
  // starts from the standing height of 80.5.
  for (int frame = 0; frame < 120 && ground->isInside(); ++frame) {
    step();
    if (ground->isInside()) {
      EXPECT_LE(player->getPositionY(), c.leaveAbove);
    }
  }
  EXPECT_FALSE(ground->isInside());
  EXPECT_GT(player->getPositionY(), c.leaveAbove);
  EXPECT_FALSE(player->isStanding());
}

INSTANTIATE_TEST_SUITE_P(Windows, RainbowGround,
                         ::testing::Values(GroundCase{{480, 320}, 125, 140},
                                           GroundCase{{800, 480}, 125, 140},
                                           GroundCase{{1920, 1080}, 125, 140}));
