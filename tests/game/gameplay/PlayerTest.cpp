// The player frame by frame with dt = 1/60 s: the jump chain and the upgrades, the falls, landing
// counters, the hit reaction and the heal cap, death, darkness and the torch, flying, no-damage.
#include <vector>

#include "game/gameplay/ObjectTestFixture.h"
#include "gameplay/GameEvent.h"
#include "gameplay/Pedal.h"

using engine::Vec2;
using gameplay_test::kDt;
using gameplay_test::stepAt;

// Most tests send events straight to the player and step frames only where time matters, so many
// effects are checked before a single frame has run.
class PlayerTest : public gameplay_test::ObjectTest {
 protected:
  static void send(Player* player, int kind) { player->handleEvent(GameEvent(kind)); }
};

TEST_F(PlayerTest, JumpChainFollowsTheUpgrades) {
  // The modes are the raw values of the jump constants: 1, 2, 5, 8 and 9 are the first to the
  // fifth jump. Two jumps come without upgrades and each upgrade adds one, up to five. Once the
  // chain is used up the mode repeats, and a refused request adds no sound.
  const struct {
    int upgrades;
    std::vector<int> modes;  // after each of five jump requests
    std::vector<const char*> sounds;
  } cases[] = {
      {0, {1, 2, 2, 2, 2}, {"se/1.mp3", "se/2.mp3"}},
      {1, {1, 2, 5, 5, 5}, {"se/1.mp3", "se/2.mp3", "se/3.mp3"}},
      {2, {1, 2, 5, 8, 8}, {"se/1.mp3", "se/2.mp3", "se/3.mp3", "se/4.mp3"}},
      {3, {1, 2, 5, 8, 9}, {"se/1.mp3", "se/2.mp3", "se/3.mp3", "se/4.mp3", "se/5.mp3"}},
  };
  for (const auto& c : cases) {
    // The call passes the change from the current count, not the target itself: going from 1
    // upgrade to 2 passes 1.
    UserOptions::setItemCount(Player::kJumpItem, c.upgrades - UserOptions::getItemCount(4));
    Player* player = placePlayer();
    harness_->audio().clear();
    for (size_t i = 0; i < 5; ++i) {
      const float speedBefore = player->getVerticalSpeed();
      send(player, GameEvent::JUMP);
      EXPECT_EQ(player->getMode(), c.modes[i]) << c.upgrades << " upgrades, request " << i;
      // A refused request shows as an unchanged mode, and the speed must then be exactly what it
      // was before. The first jump sets 9.54, each later one 8.5.
      const bool jumped = i == 0 || c.modes[i] != c.modes[i - 1];
      const float expected = !jumped ? speedBefore : (i == 0 ? 9.54f : 8.5f);
      EXPECT_FLOAT_EQ(player->getVerticalSpeed(), expected) << c.upgrades << " request " << i;
      // Ten frames of gravity take 35 × 10 / 60 ≈ 5.83 off the speed, so a jump that wrongly got
      // through would stand out clearly from an untouched speed.
      step(10);
    }
    std::vector<std::string> played;
    for (const std::string& path : harness_->audio().effectsPlayed()) played.push_back(path);
    // Comparing the whole list checks the order too, and that nothing else was played. The
    // recorder is cleared for each case because the harness outlives it.
    EXPECT_EQ(played, std::vector<std::string>(c.sounds.begin(), c.sounds.end())) << c.upgrades;
  }
}

TEST_F(PlayerTest, JumpRequestsByMode) {
  Player* player = placePlayer();
  player->startFly();
  send(player, GameEvent::JUMP);
  EXPECT_EQ(player->getMode(), Player::MODE_FLYING) << "no jump from the plane before it blinks";
  send(player, GameEvent::ABOUT_TO_END_FLY);
  send(player, GameEvent::JUMP);
  EXPECT_EQ(player->getMode(), Player::MODE_JUMP_1) << "a jump ends the flight early";
  // The plane is hidden, not removed, so the child can still be looked up after the flight.
  EXPECT_FALSE(player->getChildByTag(Player::kPlaneTag)->isVisible());
}

TEST_F(PlayerTest, LandingCountsItsKindAndIgnoresARisingPlayer) {
  Player* player = placePlayer();
  // The counts are running totals over the rows, not values for one landing. "Weak" and "Glide"
  // both count as leaves, which is why the third column reaches 2, and "Plain" raises none of the
  // three.
  const struct {
    const char* name;
    int planes, leaves, ufos;
  } cases[] = {{"Plain", 0, 0, 0},
               {"Plane", 1, 0, 0},
               {"Weak", 1, 1, 0},
               {"Glide", 1, 2, 0},
               {"Ufo", 1, 2, 1}};
  // Holds the platforms for the whole test, because the later checks go back to the first and the
  // last of them.
  std::vector<engine::Ptr<GameObject>> keep;
  for (const auto& c : cases) {
    keep.push_back(makeObject(c.name, {-8, 0}));
    auto* pedal = dynamic_cast<Pedal*>(keep.back().get());
    player->setOnPedal(true, 0, pedal);
    EXPECT_EQ(player->getLevelPlane(), c.planes) << c.name;
    EXPECT_EQ(player->getLevelLeaf(), c.leaves) << c.name;
    EXPECT_EQ(player->getLevelUfo(), c.ufos) << c.name;
    EXPECT_EQ(player->getCurrentPedal(), pedal);
  }

  // Leaving a platform the player does not stand on leaves it standing where it is.
  auto* standingOn = dynamic_cast<Pedal*>(keep.back().get());
  // The first platform is not the one the player stands on now. This order arises when platforms
  // overlap: the new one takes the player before the old one reports it gone, and that late report
  // must not drop it.
  player->setOnPedal(false, 0, dynamic_cast<Pedal*>(keep.front().get()));
  EXPECT_TRUE(player->isStanding());
  EXPECT_EQ(player->getCurrentPedal(), standingOn);
  player->setOnPedal(false, 0, standingOn);
  EXPECT_FALSE(player->isStanding());
  EXPECT_EQ(player->getCurrentPedal(), nullptr);

  // The jump makes the vertical speed positive, and a landing reported while rising is ignored
  // completely: no standing and no second count for the same platform.
  send(player, GameEvent::JUMP);
  player->setOnPedal(true, 0, standingOn);
  EXPECT_FALSE(player->isStanding()) << "a rising player passes up through";
  EXPECT_EQ(player->getLevelUfo(), 1);
}

// Falls on two windows: up and down alike in design points, the same steps on every window.
class Falls : public gameplay_test::ObjectTest, public ::testing::WithParamInterface<engine::Size> {
 protected:
  Falls() : ObjectTest(GetParam()) {}

  // The player's y change over each of `frames` frames.
  std::vector<float> deltas(Player* player, int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      const float y = player->getPositionY();
      step();
      out.push_back(player->getPositionY() - y);
    }
    return out;
  }

  void expectAccelerating(const std::vector<float>& d, const char* what) {
    // The distance moved per frame changes by the same amount each time: gravity alters the speed
    // by 35 / 60 ≈ 0.58 m/s a frame. The comparison needs pairs, so it starts at the second entry
    // and says nothing about the first.
    const float growth = stepAt(-35 * kDt);
    for (size_t i = 1; i < d.size(); ++i) EXPECT_NEAR(d[i] - d[i - 1], growth, 1e-3) << what << i;
  }

  // Lands the player on a platform under it, then takes the platform out of its way.
  Player* walkOff() {
    Player* player = placePlayer();
    // The platform's box ends 26.5 above its origin, so 40 below the player puts the top 13.5
    // under it. It can arm at once and the fall is short.
    auto pedal = makeObjectAt("Plain", player->getPosition() - Vec2(10, 40));
    for (int i = 0; i < 120 && !player->isStanding(); ++i) step();
    step();
    pedal->setPosition(Vec2(2000, 0));
    // After these frames the player is already falling, so the callers can expect the full
    // walking-off speed from the first distance they measure.
    step(2);
    pedal->destory();
    return player;
  }
};

TEST_P(Falls, FirstFallAccelerates) {
  Player* player = placePlayer();
  const auto d = deltas(player, 6);
  // A frame moves the player by the speed it had and only then adds gravity, so the first distance
  // is zero although the speed has already changed.
  EXPECT_FLOAT_EQ(d[0], 0) << "it starts at rest";
  expectAccelerating(d, "first fall ");
}

TEST_P(Falls, WalkingOffDropsAtAConstantTenMetresASecond) {
  Player* player = walkOff();
  ASSERT_FALSE(player->isStanding());
  // Walking off an edge is not a free fall: the speed stays at 10 m/s, where the first fall and
  // the fall after a jump gain speed.
  for (float d : deltas(player, 6)) EXPECT_FLOAT_EQ(d, stepAt(-10));
}

TEST_P(Falls, JumpsAndSpringsRiseAndFallAccelerating) {
  Player* player = walkOff();
  player->handleEvent(GameEvent(GameEvent::JUMP));
  EXPECT_FLOAT_EQ(deltas(player, 1)[0], stepAt(9.54f));
  // The top is reached after 9.54 / 35 ≈ 0.27 s, about 16 frames, so after 40 the player is well
  // on its way down. This shows that a jump replaces the constant fall of walking off with an
  // accelerating one.
  step(40);  // past the top
  expectAccelerating(deltas(player, 6), "after a jump ");

  player = walkOff();
  // Sent between frames, so the next frame moves at the full 9.54.
  player->handleEvent(GameEvent(GameEvent::SPRING));
  EXPECT_FLOAT_EQ(deltas(player, 1)[0], stepAt(9.54f));
  step(40);
  expectAccelerating(deltas(player, 6), "after a spring ");
}

INSTANTIATE_TEST_SUITE_P(Windows, Falls,
                         ::testing::Values(engine::Size(480, 320), engine::Size(800, 480),
                                           engine::Size(2400, 1080)));

TEST_F(PlayerTest, AHitCostsOnePointThenShieldsForOneSecond) {
  Player* player = placePlayer();
  // Without something to land on, the player would drop out of the world during the next two
  // seconds and die of that instead of the hits.
  auto floor = makeObjectAt("Plain", player->getPosition() - Vec2(10, 40));
  send(player, GameEvent::HIT);
  EXPECT_EQ(player->getHP(), 2);
  EXPECT_TRUE(player->isHurting());
  EXPECT_TRUE(player->isHurted());
  EXPECT_EQ(effectsPlayed("se/Hurt.mp3"), 1);
  step(30);
  send(player, GameEvent::HIT);
  EXPECT_EQ(player->getHP(), 2) << "0.5 s later: still shielded";
  // Together with the 30 frames before, 61 have passed, 1.017 s. Stopping at 60 would be right on
  // the 1.0 s limit.
  step(31);
  EXPECT_FALSE(player->isHurting()) << "the reaction ends after 1.0 s";
  send(player, GameEvent::HIT);
  EXPECT_EQ(player->getHP(), 1);
  EXPECT_FALSE(player->isDead());
  step(61);
  send(player, GameEvent::HIT);
  EXPECT_EQ(player->getHP(), 0);
  EXPECT_TRUE(player->isDead()) << "the last point reports death through the hit";
  EXPECT_EQ(effectsPlayed("se/Lose.mp3"), 1);
  step(30);
  EXPECT_EQ(effectsPlayed("se/Lose.mp3"), 1) << "death is reported once";
}

TEST_F(PlayerTest, NoHitWhileFlyingOrShielded) {
  Player* player = placePlayer();
  send(player, GameEvent::START_FLY);
  send(player, GameEvent::HIT);
  EXPECT_EQ(player->getHP(), 3);
  // The flight has to end before the shield goes on, so that the second refused hit is the
  // shield's doing alone.
  send(player, GameEvent::END_FLY);
  send(player, GameEvent::NO_DAMAGE_ON);
  EXPECT_TRUE(Player::isNoDmg());
  EXPECT_NE(player->getActionByTag(Player::kBlinkTag), nullptr);
  send(player, GameEvent::HIT);
  EXPECT_EQ(player->getHP(), 3);
  send(player, GameEvent::JUMP);
  EXPECT_NE(player->getActionByTag(Player::kBlinkTag), nullptr) << "a jump keeps the blink";
  send(player, GameEvent::NO_DAMAGE_OFF);
  EXPECT_EQ(player->getActionByTag(Player::kBlinkTag), nullptr);
  // A blink switches visibility on and off, so ending it halfway must not leave the player hidden.
  EXPECT_TRUE(player->isVisible());
  send(player, GameEvent::HIT);
  EXPECT_EQ(player->getHP(), 2);
}

TEST_F(PlayerTest, HealsUpToTheHeartUpgrade) {
  const struct { int upgrades, full; } cases[] = {{0, 3}, {2, 5}};
  for (const auto& c : cases) {
    // The upgrade is set before the player is placed, since the hit points are filled at that
    // moment: 3 plus one for each upgrade.
    UserOptions::setItemCount(Player::kHeartItem, c.upgrades - UserOptions::getItemCount(5));
    Player* player = placePlayer();
    EXPECT_EQ(player->getHP(), c.full);
    send(player, GameEvent::HIT);
    send(player, GameEvent::HEAL);
    // With 3 points the hit leaves 2, the first heal restores 3 and the second is cut off at 3.
    // The heart counter goes up both times, as it counts pick-ups and not points gained.
    send(player, GameEvent::HEAL);
    EXPECT_EQ(player->getHP(), c.full) << "never above the full points";
    EXPECT_EQ(player->getLevelHP(), 2) << "a heal at full points still counts";
  }
}

TEST_F(PlayerTest, SunsAndTorchesCount) {
  Player* player = placePlayer();
  send(player, GameEvent::SUN);
  send(player, GameEvent::SUN);
  EXPECT_EQ(player->getLevelSun(), 2);
  EXPECT_EQ(player->getSun(), 2);
  EXPECT_EQ(effectsPlayed("se/Sunny.mp3"), 2);
  send(player, GameEvent::NOTHING);
  EXPECT_EQ(player->getLevelSun(), 2);

  player->setDark(true);
  // True only while the level is dark and no torch burns, so lighting one turns it off although
  // the level itself stays dark.
  EXPECT_TRUE(player->isDarkNoEtouch());
  send(player, GameEvent::TORCH);
  EXPECT_FALSE(player->isDarkNoEtouch());
  EXPECT_FLOAT_EQ(player->getTorchTime(), 15);
}

TEST_F(PlayerTest, FallingBelowTheWorldIsDeath) {
  Player* player = placePlayer();
  // Runs until the first frame that ends below −40. Each pass checks that the player is alive
  // before it steps, so a death at or above the limit fails here.
  for (int frame = 0; frame < 300 && player->getPositionY() >= -40; ++frame) {
    EXPECT_FALSE(player->isDead());
    step();
  }
  EXPECT_FALSE(player->isDead()) << "checked at the start of the next frame";
  step();
  EXPECT_TRUE(player->isDead());
  EXPECT_EQ(player->getHP(), 3) << "with hit points left";
  // The player stays below the limit for these frames, so a repeated report would show as a second
  // sound.
  step(10);
  EXPECT_EQ(effectsPlayed("se/Lose.mp3"), 1);
}

TEST_F(PlayerTest, DarknessMasksAndTheTorch) {
  Player* player = placePlayer();
  // The test runs for about 25 s of play, so the player needs ground or it would fall to its
  // death.
  auto floor = makeObjectAt("Plain", player->getPosition() - Vec2(10, 40));
  // The masks are looked up in the layer, not under the player, and each is added and taken away
  // as needed, so being present is what counts.
  auto masks = [&] {
    return std::pair<bool, bool>(layer_->getChildByTag(Player::kDarkMaskTag) != nullptr,
                                 layer_->getChildByTag(Player::kTorchMaskTag) != nullptr);
  };
  using Masks = std::pair<bool, bool>;  // dark, torch

  send(player, GameEvent::TORCH);  // a light level: counts, shows nothing
  step(2);
  EXPECT_EQ(masks(), Masks(false, false));
  // Starts the run over so that the torch lit in the light level does not burn on into the dark
  // part. The player has to be added to the layer again afterwards.
  player->initPlayer(nullptr);
  layer_->addChild(player);

  player->setDark(true);
  step();
  EXPECT_EQ(masks(), Masks(true, false));
  EXPECT_EQ(layer_->getChildByTag(Player::kDarkMaskTag)->getZOrder(), 80);
  EXPECT_EQ(layer_->getChildByTag(Player::kDarkMaskTag)->getPosition(), Vec2(240, 160));

  send(player, GameEvent::TORCH);
  step();
  EXPECT_EQ(masks(), Masks(false, true));
  EXPECT_EQ(layer_->getChildByTag(Player::kTorchMaskTag)->getZOrder(), 81);
  // The first torch has burned for 10 s when the second is lit. It is still bright 890 frames
  // (14.83 s) later, so the time restarted, and out after 910 (15.17 s), so the 5 s left over were
  // not added on top.
  step(600);
  send(player, GameEvent::TORCH);  // a second torch restarts the 15 s
  step(890);
  EXPECT_EQ(masks(), Masks(false, true));
  step(20);
  EXPECT_EQ(masks(), Masks(true, false)) << "the dark comes back when the torch burns out";
  EXPECT_EQ(layer_->getChildrenCount(), 3u) << "player, floor and one mask";
}

TEST_F(PlayerTest, FlyingFreezesThePlayer) {
  Player* player = placePlayer();
  send(player, GameEvent::START_FLY);
  EXPECT_TRUE(player->isFlying());
  EXPECT_TRUE(player->getChildByTag(Player::kPlaneTag)->isVisible());
  // Far below the −40 at which a falling player dies, so staying alive here shows that flying
  // skips the check.
  player->setPosition(Vec2(134, -100));
  step(10);
  EXPECT_EQ(player->getPosition(), Vec2(134, -100)) << "no motion";
  EXPECT_FALSE(player->isDead()) << "no death check";
  player->setPosition(Vec2(134, 172));
  auto through = makeObject("Plain", {-8, 0});
  player->setOnPedal(true, 0, dynamic_cast<Pedal*>(through.get()));
  EXPECT_EQ(player->getMode(), Player::MODE_FLYING) << "a platform passing through keeps it flying";
  EXPECT_FALSE(player->isStanding());

  send(player, GameEvent::ABOUT_TO_END_FLY);
  EXPECT_EQ(player->getMode(), Player::MODE_FLY_ENDING);
  // The plane blinks as a warning, not the player.
  EXPECT_NE(player->getChildByTag(Player::kPlaneTag)->getActionByTag(Player::kBlinkTag), nullptr);
  send(player, GameEvent::ABOUT_TO_END_FLY);
  EXPECT_EQ(player->getMode(), Player::MODE_FLY_ENDING) << "repeats change nothing";

  UserOptions::setContinueValue(12, 3, 5000);
  // Clearing the value ends the flight at once, with no event sent and no frame run. The END_FLY
  // that follows finds no flight and changes nothing.
  UserOptions::clearContinueValue();  // a cleared continue point stops the plane
  EXPECT_EQ(player->getMode(), Player::MODE_NORMAL);
  EXPECT_FALSE(player->getChildByTag(Player::kPlaneTag)->isVisible());
  send(player, GameEvent::END_FLY);
  EXPECT_EQ(player->getMode(), Player::MODE_NORMAL);
}

TEST_F(PlayerTest, EffectsSettingIsReadAtTheLevelReset) {
  UserOptions::setSe(false);
  // The setting is taken over here, while it is off. Switching it on afterwards has no effect
  // until the player is placed again.
  Player* player = placePlayer();
  UserOptions::setSe(true);
  send(player, GameEvent::JUMP);
  send(player, GameEvent::SUN);
  EXPECT_TRUE(harness_->audio().effectsPlayed().empty());
  placePlayer();
  send(player, GameEvent::JUMP);
  // Hearing the first jump's sound also shows that the chain began anew, as the silent jump before
  // had already used its first step.
  EXPECT_EQ(effectsPlayed("se/1.mp3"), 1);
}

TEST_F(PlayerTest, TheLevelResetStartsARunAfresh) {
  Player* player = placePlayer();
  // Leaves a trace in each state the reset has to clear: hit, sun, heart, torch, darkness and
  // finally death by position, which needs a frame to be noticed.
  send(player, GameEvent::HIT);
  send(player, GameEvent::SUN);
  send(player, GameEvent::HEAL);
  send(player, GameEvent::TORCH);
  player->setDark(true);
  send(player, GameEvent::NO_DAMAGE_ON);
  player->setPosition(Vec2(134, -100));
  step(2);
  ASSERT_TRUE(player->isDead());

  Player* again = placePlayer();  // the next level: detached from the old parent first
  EXPECT_EQ(again, player) << "one player for the whole process";
  EXPECT_EQ(player->getParent(), layer_.get());
  EXPECT_EQ(player->getHP(), 3);
  EXPECT_FALSE(player->isDead());
  EXPECT_FALSE(player->isHurted());
  EXPECT_FALSE(player->isDark());
  EXPECT_FLOAT_EQ(player->getTorchTime(), 0);
  // One sum is enough for three counters, since the run above raised each of them by one.
  EXPECT_EQ(player->getLevelSun() + player->getLevelHP() + player->getLevelTorch(), 0);
  EXPECT_EQ(player->getPosition(), Vec2(134, 172));
  EXPECT_TRUE(player->isFirstFall());
  EXPECT_TRUE(Player::isNoDmg()) << "no-damage belongs to the item, not to the level run";
}

// Landings, jumps and the shield rerun actions the player built once: every landing shows the
// dust again and hides it when its frames end, and the player never gathers stale copies.
TEST_F(PlayerTest, RepeatedLandingsReplayTheDustEveryTime) {
  Player* player = placePlayer();
  auto floor = makeObject("Plain", {-8, 0});
  auto* pedal = dynamic_cast<Pedal*>(floor.get());
  // The dust clouds are children that are shown and hidden, so the visible ones are counted, not
  // all of them.
  const auto shown = [player] {
    int n = 0;
    for (const auto& child : player->getChildren()) n += child->isVisible() ? 1 : 0;
    return n;
  };
  const int before = shown();
  send(player, GameEvent::NO_DAMAGE_ON);
  for (int landing = 0; landing < 3; ++landing) {
    // The player has to leave first so that each round is a new landing.
    player->setOnPedal(false, 0, pedal);
    player->setOnPedal(true, 0, pedal);
    step();
    EXPECT_EQ(shown(), before + 2) << "both dust clouds, landing " << landing;
    // The number must be the same in every round. An action started again without stopping the
    // last one would raise it with each landing.
    EXPECT_EQ(player->getNumberOfRunningActions(), 2u) << "idle frames and the shield blink";
    // The dust lasts 0.16 s, just under 10 frames, and 16 have passed by now.
    step(15);
    EXPECT_EQ(shown(), before) << "hidden after 0.16 s, landing " << landing;
  }
}

// The modes' one transition function: the jump chain, the flight's end and landing.
TEST(PlayerModes, EachEventLeadsToItsMode) {
  using E = Player::ModeEvent;
  // The function takes mode, event and sprung flag alone and knows nothing of upgrades: it leads
  // from the second jump to the third even where the player has none, so that limit is applied
  // outside it. The sprung flag overrides a used-up chain and leads back to the first jump. An
  // event that does not fit the mode, such as a flight ending for a player on foot, returns the
  // mode unchanged.
  const struct {
    int mode;
    E event;
    bool sprung;
    int after;
  } cases[] = {
      {Player::MODE_NORMAL, E::kJump, false, Player::MODE_JUMP_1},
      {Player::MODE_JUMP_1, E::kJump, false, Player::MODE_JUMP_2},
      {Player::MODE_JUMP_2, E::kJump, false, Player::MODE_JUMP_3},
      {Player::MODE_JUMP_3, E::kJump, false, Player::MODE_JUMP_4},
      {Player::MODE_JUMP_4, E::kJump, false, Player::MODE_JUMP_5},
      {Player::MODE_JUMP_5, E::kJump, false, Player::MODE_JUMP_5},
      {Player::MODE_JUMP_5, E::kJump, true, Player::MODE_JUMP_1},
      {Player::MODE_FLYING, E::kJump, false, Player::MODE_FLYING},
      {Player::MODE_FLY_ENDING, E::kJump, false, Player::MODE_JUMP_1},
      {Player::MODE_RESET, E::kJump, false, Player::MODE_RESET},
      {Player::MODE_FLYING, E::kFlyEnding, false, Player::MODE_FLY_ENDING},
      {Player::MODE_NORMAL, E::kFlyEnding, false, Player::MODE_NORMAL},
      {Player::MODE_FLY_ENDING, E::kFlyEnd, false, Player::MODE_NORMAL},
      {Player::MODE_JUMP_2, E::kLand, false, Player::MODE_NORMAL},
      {Player::MODE_NORMAL, E::kFlyStart, false, Player::MODE_FLYING},
      {Player::MODE_JUMP_3, E::kReset, false, Player::MODE_RESET},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Player::modeAfter(c.mode, c.event, c.sprung), c.after)
        << "mode " << c.mode << ", event " << int(c.event) << ", sprung " << c.sprung;
  }
}
