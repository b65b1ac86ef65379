/*
 * Runs the player: handleEvent turns what happens into a new mode, vertical speed or hit points,
 * and the scheduled tick turns the speed into movement. Platforms do the landing tests and report
 * through setOnPedal, while the player tests for its own death. The mode decides which jump comes
 * next; speed_, standing_ and the current platform decide how a frame moves. initPlayer resets
 * this state and schedules the tick, so it must run before a level is played. Outcomes go to the
 * game layer when there is one.
 */
#include "gameplay/Player.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Blink.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/KeepAlive.h"
#include "engine/core/Director.h"
#include "engine/resources/FrameCache.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameLayer.h"
#include "gameplay/MotionRules.h"
#include "gameplay/Pedal.h"
#include "gameplay/PlaySpace.h"
#include "record/UserOptions.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/SoundUtils.h"

using engine::Ptr;
using engine::Vec2;


namespace {

constexpr float kNoDamageBlinkSeconds = 100.0f;
constexpr int kNoDamageBlinks = 400;
constexpr int kHurtBlinks = 3;
constexpr float kHurtEffectWait = 0.89f;
constexpr float kPickUpEffectWait = 1.0f;
constexpr float kPopStartScale = 0.1f;
constexpr float kPopInSeconds = 0.01f;
constexpr float kPopOutSeconds = 0.1f;
constexpr float kLandingEffectScale = 0.8f;

const char* const kIdleFrames[] = {"Player_01.png", "Player_02.png", "Player_03.png",
                                   "Player_02.png"};
const char* const kFirstJumpFrames[] = {"Player_05.png", "Player_06.png"};
const char* const kAirJumpFrames[] = {"Player_08.png", "Player_06.png"};
const char* const kLandingFrames[] = {"EffectFallOnGround_01.png", "EffectFallOnGround_02.png"};

// Builds an animation from a fixed list of frame names. A name the cache does not know is skipped,
// so the animation gets shorter instead of holding a null frame.
template <size_t N>
Ptr<engine::Animation> animationOf(const char* const (&names)[N], float delay) {
  std::vector<Ptr<engine::SpriteFrame>> frames;
  for (const char* name : names)
    if (engine::SpriteFrame* frame = engine::FrameCache::getInstance()->getSpriteFrameByName(name))
      frames.emplace_back(frame);
  return engine::Animation::create(std::move(frames), delay);
}

Ptr<engine::Sprite> effectChild(const char* frame, const Vec2& position) {
  auto sprite = engine::Sprite::createWithSpriteFrameName(frame);
  sprite->setPosition(position);
  // Effects start hidden; the action that plays one shows it and hides it again at its end.
  sprite->setVisible(false);
  return sprite;
}

engine::Ptr<engine::Action> noDamageBlink() {
  auto blink = engine::Blink::create(kNoDamageBlinkSeconds, kNoDamageBlinks);
  // The tag is how resumeDmg finds and stops this blink. 400 blinks in 100 seconds make four a
  // second, and the action ends by itself after that time.
  blink->setTag(Player::kBlinkTag);
  return blink;
}

// Pop in, wait, hide: the pick-up and hurt effects.
Ptr<engine::Action> popSequence(float wait) {
  return engine::Sequence::create({engine::ScaleTo::create(kPopInSeconds, kPopStartScale),
                                   engine::Show::create(),
                                   engine::ScaleTo::create(kPopOutSeconds, 1.0f),
                                   engine::DelayTime::create(wait), engine::Hide::create()});
}

// A cached action is free when it runs nowhere: every way an action ends (finished, stopped,
// removed with its node's actions) clears its target.
bool isIdle(const engine::Action* action) { return action && !action->getTarget(); }

// A cleared continue point ends the flight (the record store cannot know the player).
void endFlyingFromRecord() {
  if (Player* player = Player::current()) player->handleEvent(GameEvent(GameEvent::END_FLY));
}

using MotionRules::kAirJumpSpeed;
using MotionRules::kFirstJumpSpeed;
using MotionRules::kGravity;
using MotionRules::kWalkOffSpeed;
using MotionRules::stepPoints;

}  // namespace

Player* Player::getInstance() {
  GameState::PlayerState& state = GameState::current().player;
  // The player is made on first use and kept in the current game state. If its first frame is
  // missing, nothing is stored, so the next call tries again.
  if (!state.node) {
    auto player = engine::make<Player>();
    if (!player->initWithSpriteFrameName(kFirstFrame)) return nullptr;
    state.node = player;
    UserOptions::setEndFlyingHook(&endFlyingFromRecord);
  }
  return current();
}

void Player::resetForTests() { GameState::current().resetPlayer(); }

Vec2 Player::startPoint() {
  return PlaySpace::calcMeter2Pixel(engine::Size(35, 41), 1, Vec2(-2, 1));
}

Player::Player() = default;
Player::~Player() = default;

bool Player::initWithSpriteFrameName(const std::string& frameName) {
  if (!engine::Sprite::initWithSpriteFrameName(frameName)) return false;
  // With the anchor at the bottom-left corner, the position is the player's feet, which the
  // platform tests and the snap to a platform's top rely on.
  setAnchorPoint(Vec2(0, 0));

  sunEffect_ = effectChild("EffectGetSun.png", Vec2(17, 55));
  cureEffect_ = effectChild("EffectGetCure.png", Vec2(17, 55));
  hurtEffect_ = effectChild("EffectHurt.png", Vec2(0, 40));
  landingLeft_ = effectChild("EffectFallOnGround_01.png", Vec2(-5, 0));
  landingLeft_->setFlipX(true);
  landingLeft_->setScale(kLandingEffectScale);
  landingRight_ = effectChild("EffectFallOnGround_01.png", Vec2(37, 5));
  landingRight_->setScale(kLandingEffectScale);
  for (engine::Sprite* child : {sunEffect_.get(), cureEffect_.get(), hurtEffect_.get(),
                                landingLeft_.get(), landingRight_.get()})
    addChild(child);

  // The animations must exist before the actions below, because makeAction reads them.
  idleFrames_ = animationOf(kIdleFrames, kFrameDelay);
  jumpFrames_ = animationOf(kFirstJumpFrames, kFrameDelay);
  airJumpFrames_ = animationOf(kAirJumpFrames, kFrameDelay);
  landingFrames_ = animationOf(kLandingFrames, kLandingFrameDelay);
  idleAction_ = makeAction(Cached::Idle);
  jumpAction_ = makeAction(Cached::Jump);
  airJumpAction_ = makeAction(Cached::AirJump);
  // Left and right need an action each: both run at once, and an action can have only one target
  // at a time.
  landingLeftAction_ = makeAction(Cached::Landing);
  landingRightAction_ = makeAction(Cached::Landing);
  noDamageBlink_ = makeAction(Cached::NoDamageBlink);
  hurtBlink_ = makeAction(Cached::HurtBlink);
  // The plane has its own blink for the same reason, since the player may be blinking while the
  // plane does.
  planeBlink_ = makeAction(Cached::NoDamageBlink);
  sunPops_.push_back(popSequence(kPickUpEffectWait));
  curePops_.push_back(popSequence(kPickUpEffectWait));
  hurtPops_.push_back(popSequence(kHurtEffectWait));
  noDamage() = false;
  return true;
}

Pedal* Player::getCurrentPedal() const { return currentPedal_.get(); }
GameLayer* Player::getGameLayer() const { return gameScene_.get(); }

// Read from the stored item count on each call, so a heart bought between runs counts from the
// next initPlayer.
int Player::maxHitPoints() { return UserOptions::getItemCount(kHeartItem) + kBaseHitPoints; }

void Player::playEffect(const char* sound) const {
  if (effectsOn_) SoundUtils::playEffect(sound);
}

// --- movement ------------------------------------------------------------------------------

void Player::initPlayer(GameLayer* scene) {
  // Removal from the parent may drop the last reference to the player while this method is still
  // running.
  engine::KeepAlive hold(this);
  dark_ = false;
  standing_ = false;
  speed_ = 0;
  if (getParent()) {
    // The old tick goes before a new one is scheduled at the end, so a second run is not moved
    // twice a frame.
    unschedule("Player::tick");
    removeFromParent(true);
  }
  stopAllActions();
  setVisible(true);

  hitPoints_ = maxHitPoints();
  levelHP_ = levelSun_ = levelTorch_ = 0;
  levelPlane_ = levelLeaf_ = levelUfo_ = 0;
  // A hurt left over from the last run ends on the first tick, because the clock at zero makes
  // tick call hurtFinish.
  hurtClock_ = 0;
  dead_ = false;
  hurtMark_ = false;
  torchTime_ = 0;
  torchMaskShown_ = false;

  gameScene_ = scene;
  mode_ = modeAfter(mode_, ModeEvent::kReset);
  currentPedal_ = nullptr;
  // Both sound settings are read once here, so a change during a run takes effect at the next one.
  musicOn_ = UserOptions::getMusic();
  effectsOn_ = UserOptions::getSe();
  // Marks the opening drop, which falls from rest under gravity instead of at the walk-off speed.
  firstFall_ = true;
  sprung_ = false;
  UserOptions::setEndFlyingHook(&endFlyingFromRecord);

  if (musicOn_) SoundUtils::playBackgroundMusic("bgm/stage.mp3");
  for (engine::Sprite* effect : {hurtEffect_.get(), sunEffect_.get(), cureEffect_.get()}) {
    auto hide = engine::Hide::create();
    effect->runAction(hide.get());
  }
  setPosition(startPoint());
  // Ends the reset in MODE_NORMAL with the idle animation, so the first jump of the run is a
  // MODE_JUMP_1.
  normal();

  // The plane survives as a child from run to run, so it is added only once, hidden and behind the
  // player.
  if (!getChildByTag(kPlaneTag)) {
    auto plane = MyObjects::spriteFromFrame("Paperplane.png", Vec2(10, -5), ANCHOR_CENTER);
    plane->setVisible(false);
    addChild(plane.get(), -1, kPlaneTag);
  }
  schedule([this](float dt) { tick(dt); }, "Player::tick");
}

void Player::setPosition(const Vec2& point) { engine::Sprite::setPosition(point); }

void Player::tick(float dt) {
  // Flight freezes the player: no falling, no death check, and the torch and hurt clocks stand
  // still. The plane is a separate node, so its blink is not stopped here.
  if (isFlying()) {
    stopAllActions();
    return;
  }
  engine::KeepAlive hold(this);
  checkDeath();
  updateMasks();
  // Burns torch time only once updateMasks has put the torch mask up. When the time runs out both
  // flags are cleared, which makes the next tick put the dark mask back.
  if (dark_ && torchMaskShown_) {
    torchTime_ -= dt;
    if (torchTime_ <= 0) darkMaskShown_ = torchMaskShown_ = false;
  }
  if (hurting_) {
    hurtClock_ -= dt;
    if (hurtClock_ <= 0) hurtFinish();
  }
  moveVertically(dt);
}

// Moves by the current speed first and applies gravity after. At 60 frames a second a first jump
// rises 9.54 × 53 / 60 × 0.99, about 8.3 points, in its first frame, and the speed then drops to
// about 8.96.
void Player::moveVertically(float dt) {
  const Vec2 at = getPosition();
  // Rising comes before the standing test because a jump does not clear standing_. The platform
  // does that later, once the player is 10 points above its top; without this order the player
  // would be pulled straight back down.
  if (speed_ > 0) {
    const float d = stepPoints(speed_, dt);
    speed_ -= kGravity * dt;
    setPosition(Vec2(at.x, at.y + d));
    return;
  }
  if (standing_) {
    if (Pedal* pedal = currentPedal_.get()) {
      // Sets the feet on the platform's top every frame, so the player is carried along when a
      // platform drops or rises.
      setPosition(Vec2(at.x, pedal->getPositionY() + pedal->getTextureRect().size.height));
    } else {
      // The platform was removed under the player: nothing holds it up any more.
      standing_ = false;
    }
    firstFall_ = false;
    return;
  }
  // The speed is set again every frame, so walking off an end falls at a steady 10 metres per
  // second, about 8.7 points a frame at 60 frames a second. A jump or a spring is exempt and falls
  // under gravity.
  if (!firstFall_ && mode_ == MODE_NORMAL && !sprung_) speed_ = kWalkOffSpeed;
  const float d = stepPoints(speed_, dt);
  speed_ -= kGravity * dt;
  // Up and down alike in design points: the game layer's scale maps both onto the window.
  setPosition(Vec2(at.x, at.y + d));
}

void Player::restartActions() {
  // Stopping everything also ends the no-damage blink, so it is started again while that state
  // lasts.
  stopAllActions();
  if (noDamage()) runCached(this, noDamageBlink_, Cached::NoDamageBlink);
}

// Makes a fresh action of the given kind, both for the first fill of the cache and for runCached
// when the cached one is busy.
Ptr<engine::Action> Player::makeAction(Cached kind) const {
  switch (kind) {
    case Cached::Idle:
      return engine::RepeatForever::create(engine::Animate::create(idleFrames_.get()));
    case Cached::Jump:
      return engine::Animate::create(jumpFrames_.get());
    case Cached::AirJump:
      return engine::Animate::create(airJumpFrames_.get());
    case Cached::Landing:
      return engine::Sequence::create({engine::Show::create(),
                                       engine::Animate::create(landingFrames_.get()),
                                       engine::Hide::create()});
    case Cached::NoDamageBlink:
      return noDamageBlink();
    case Cached::HurtBlink:
      return engine::Blink::create(kHurtSeconds, kHurtBlinks);
  }
  return nullptr;
}

void Player::runCached(engine::Node* target, Ptr<engine::Action>& cached, Cached kind) {
  // An action still attached to a node cannot be started a second time, so a busy one is replaced
  // in the cache by a new one. The node running the old one is left alone.
  if (!isIdle(cached.get())) cached = makeAction(kind);
  target->runAction(cached.get());
}

void Player::jump() {
  playEffect("se/1.mp3");
  // Passing true for sprung forces MODE_JUMP_1 from any mode, so this is right after a spring in
  // mid-air too.
  mode_ = modeAfter(mode_, ModeEvent::kJump, true);
  // During a hurt the hurt blink keeps running and only the motion changes.
  if (!hurting_) {
    restartActions();
    runCached(this, jumpAction_, Cached::Jump);
  }
  speed_ = kFirstJumpSpeed;
}

void Player::airJump(int mode, const char* sound, int neededUpgrades) {
  // Returns before the mode changes, so a missing upgrade leaves the chain where it was. With one
  // upgrade the third jump works, and a fourth, which needs two, does nothing.
  if (UserOptions::getItemCount(kJumpItem) < neededUpgrades) return;
  playEffect(sound);
  mode_ = mode;
  if (!hurting_) {
    restartActions();
    runCached(this, airJumpAction_, Cached::AirJump);
  }
  // The speed is replaced, not added to, so an air jump rises equally fast whether the player was
  // falling or still climbing.
  speed_ = kAirJumpSpeed;
}

void Player::jump2() { airJump(MODE_JUMP_2, "se/2.mp3", 0); }
void Player::jump3() { airJump(MODE_JUMP_3, "se/3.mp3", 1); }
void Player::jump4() { airJump(MODE_JUMP_4, "se/4.mp3", 2); }
void Player::jump5() { airJump(MODE_JUMP_5, "se/5.mp3", 3); }

void Player::push() {
  playEffect("se/Spring.mp3");
  // The mode is left alone; this flag makes the next jump count as a first one, and keeps
  // moveVertically from applying the walk-off speed.
  sprung_ = true;
  speed_ = kFirstJumpSpeed;
}

void Player::setOnPedal(bool on, float y, Pedal* pedal) {
  if (on) {
    onPedal(y, pedal);
    return;
  }
  Pedal* current = currentPedal_.get();
  // Only the platform being stood on may end the standing. After stepping from one platform to the
  // next, the late notice from the first is ignored and the player stays up.
  if (!current || current == pedal) {
    standing_ = false;
    currentPedal_ = nullptr;
  }
}

void Player::onPedal(float, Pedal* pedal) {
  if (speed_ > 0) return;  // rising: the player passes up through platforms
  // On the plane the player is frozen where it is: a platform passing through does not take it
  // off the plane (which would leave the plane shown and the flight's end unheard).
  if (isFlying()) return;
  if (pedal) {
    // The landing counter comes from the type table, so a new platform type needs no change here
    // unless it brings a new statistic.
    const ObjectKind* kind = ObjectKinds::find(pedal->getType());
    switch (kind ? kind->landing : LandingStat::kNone) {
      case LandingStat::kPlane:
        ++levelPlane_;
        break;
      case LandingStat::kLeaf:
        ++levelLeaf_;
        break;
      case LandingStat::kUfo:
        ++levelUfo_;
        break;
      case LandingStat::kNone:
        break;
    }
  }
  currentPedal_ = pedal;
  standing_ = true;
  // Stopping first frees the cached action, so two quick landings restart the puff instead of
  // building a new action.
  landingLeft_->stopAllActions();
  runCached(landingLeft_.get(), landingLeftAction_, Cached::Landing);
  landingRight_->stopAllActions();
  runCached(landingRight_.get(), landingRightAction_, Cached::Landing);
  speed_ = 0;
  normal();
}

// Works out the next mode without changing anything, so callers can ask before they act. Landing
// and the end of a flight give MODE_NORMAL from any mode, while a jump depends on the mode it
// starts from.
int Player::modeAfter(int mode, ModeEvent event, bool sprung) {
  switch (event) {
    case ModeEvent::kReset:
      return MODE_RESET;
    case ModeEvent::kLand:
    case ModeEvent::kFlyEnd:
      return MODE_NORMAL;
    case ModeEvent::kFlyStart:
      return MODE_FLYING;
    case ModeEvent::kFlyEnding:
      // Any other mode is kept, so a late warning cannot pull a player who has already left the
      // plane back into flight.
      return mode == MODE_FLYING ? MODE_FLY_ENDING : mode;
    case ModeEvent::kJump:
      // A jump starts the chain from the ground, from a plane about to vanish or after a spring.
      // Otherwise it moves one step on: MODE_JUMP_2 gives MODE_JUMP_3. A flying player stays in
      // MODE_FLYING, so the touch does nothing.
      if (mode == MODE_NORMAL || mode == MODE_FLY_ENDING || sprung) return MODE_JUMP_1;
      switch (mode) {
        case MODE_JUMP_1: return MODE_JUMP_2;
        case MODE_JUMP_2: return MODE_JUMP_3;
        case MODE_JUMP_3: return MODE_JUMP_4;
        case MODE_JUMP_4: return MODE_JUMP_5;
        default: return mode;
      }
  }
  return mode;
}

void Player::normal() {
  mode_ = modeAfter(mode_, ModeEvent::kLand);
  // While hurting, only the mode changes; hurtFinish calls this again to bring the idle animation
  // back.
  if (!hurting_) {
    restartActions();
    runCached(this, idleAction_, Cached::Idle);
  }
}

void Player::startFly() {
  mode_ = modeAfter(mode_, ModeEvent::kFlyStart);
  if (engine::Node* plane = getChildByTag(kPlaneTag)) plane->setVisible(true);
}

void Player::aboutToEndFly() {
  // Lets only the first warning through, so a repeated one does not restart the blink.
  if (mode_ != MODE_FLYING) return;
  mode_ = modeAfter(mode_, ModeEvent::kFlyEnding);
  if (engine::Node* plane = getChildByTag(kPlaneTag))
    runCached(plane, planeBlink_, Cached::NoDamageBlink);
}

void Player::endFly() {
  if (!isFlying()) return;
  mode_ = modeAfter(mode_, ModeEvent::kFlyEnd);
  if (engine::Node* plane = getChildByTag(kPlaneTag)) {
    // The blink toggles visibility, so it must stop before the plane is hidden or it would show
    // the plane again.
    plane->stopAllActions();
    plane->setVisible(false);
  }
}

// --- condition and events ------------------------------------------------------------------

bool Player::handleEvent(GameEvent event) {
  switch (event.kind) {
    case GameEvent::HIT:
      hurt();
      break;
    case GameEvent::HEAL:
      cure();
      break;
    case GameEvent::SUN:
      happy();
      break;
    case GameEvent::PASS_0:
      pass(0);
      break;
    case GameEvent::PASS_1:
      pass(1);
      break;
    case GameEvent::PASS_2:
      pass(2);
      break;
    case GameEvent::JUMP: {
      // Only a preview: the jump methods set the mode themselves, so an air jump refused for lack
      // of upgrades leaves it unchanged.
      const int next = modeAfter(mode_, ModeEvent::kJump, sprung_);
      if (next == MODE_JUMP_1) {
        // A first jump may leave a plane that is about to vanish, so the plane and its blink are
        // put away here, without endFly.
        if (engine::Node* plane = getChildByTag(kPlaneTag)) {
          plane->stopAllActions();
          plane->setVisible(false);
        }
        jump();
        sprung_ = false;
      } else if (next == MODE_JUMP_2) {
        jump2();
      } else if (next == MODE_JUMP_3) {
        jump3();
      } else if (next == MODE_JUMP_4) {
        jump4();
      } else if (next == MODE_JUMP_5) {
        jump5();
      }
      break;
    }
    case GameEvent::SPRING:
      push();
      break;
    case GameEvent::TORCH:
      etouch();
      break;
    case GameEvent::NO_DAMAGE_ON:
      setNoDmg();
      break;
    case GameEvent::NO_DAMAGE_OFF:
      resumeDmg();
      break;
    case GameEvent::START_FLY:
      startFly();
      break;
    case GameEvent::END_FLY:
      endFly();
      break;
    case GameEvent::ABOUT_TO_END_FLY:
      aboutToEndFly();
      break;
    default:
      break;
  }
  return true;
}

// Plays a pick-up or hurt effect with an idle action from its pool, adding one when all are busy.
// A sun's effect lasts about 1.11 seconds, so a second sun within that time needs a second action.
// The pool grows to the largest overlap met and is then reused.
void Player::popEffect(engine::Sprite* effect, float wait, std::vector<Ptr<engine::Action>>& pops) {
  engine::Action* pop = nullptr;
  for (const Ptr<engine::Action>& candidate : pops)
    if (isIdle(candidate.get())) {
      pop = candidate.get();
      break;
    }
  if (!pop) {
    pops.push_back(popSequence(wait));
    pop = pops.back().get();
  }
  effect->runAction(pop);
}

void Player::hurt() {
  // One hit costs one point: contacts during the hurt time, in flight or while damage is off are
  // ignored.
  if (noDamage() || isFlying() || hurting_) return;
  engine::KeepAlive hold(this);
  playEffect("se/Hurt.mp3");
  hurtMark_ = true;
  --hitPoints_;
  // Checked at once, so a fatal hit reaches the layer as a death before it is told of the hurt.
  checkDeath();
  if (GameLayer* layer = gameScene_.get()) layer->playerHurt();
  hurtClock_ = kHurtSeconds;
  hurting_ = true;
  // No blink needs restoring here, because the test at the top has ruled out the no-damage state.
  stopAllActions();
  popEffect(hurtEffect_.get(), kHurtEffectWait, hurtPops_);
  runCached(this, hurtBlink_, Cached::HurtBlink);
}

void Player::hurtFinish() {
  hurting_ = false;
  // In the middle of a jump nothing is restarted, and the next landing brings the idle animation
  // back.
  if (mode_ == MODE_NORMAL || standing_) normal();
}

void Player::cure() {
  playEffect("se/Cure.mp3");
  ++levelHP_;
  GameLayer* layer = gameScene_.get();
  if (layer) layer->getHeart();
  // A heart taken at full health still counts for the level and plays its effect, but adds no hit
  // point.
  if (hitPoints_ < maxHitPoints()) {
    ++hitPoints_;
    if (layer) layer->playerCure();
  }
  popEffect(cureEffect_.get(), kPickUpEffectWait, curePops_);
}

void Player::happy() {
  playEffect("se/Sunny.mp3");
  ++levelSun_;
  if (GameLayer* layer = gameScene_.get()) layer->playerGotSun();
  popEffect(sunEffect_.get(), kPickUpEffectWait, sunPops_);
}

void Player::etouch() {
  playEffect("se/Etorch.mp3");
  // Makes updateMasks put up a fresh torch mask. The time is set, not added, so a second torch
  // restarts the clock and does not double it.
  torchMaskShown_ = false;
  torchTime_ = kTorchSeconds;
  ++levelTorch_;
}

void Player::pass(int result) {
  if (musicOn_) SoundUtils::stopBackgroundMusic();
  playEffect("se/Win.mp3");
  if (GameLayer* layer = gameScene_.get()) layer->playerPass(result);
}

void Player::setNoDmg() {
  // Started directly on top of the current animation, which goes on running beside it.
  runCached(this, noDamageBlink_, Cached::NoDamageBlink);
  noDamage() = true;
}

void Player::resumeDmg() {
  stopActionByTag(kBlinkTag);
  // The blink may be stopped in its hidden half, which would leave the player invisible.
  setVisible(true);
  noDamage() = false;
}

void Player::setDark(bool on) {
  dark_ = on;
  // Forgets the dark mask, so that in the dark the next updateMasks puts one up.
  darkMaskShown_ = false;
}

void Player::checkDeath() {
  // Death is reported once: a second report would record the lost run a second time.
  if (dead_) return;
  // Either cause is enough: falling below the play space or having no hit points left.
  if (!(getPositionY() < kDeathY || hitPoints_ <= 0)) return;
  SoundUtils::stopBackgroundMusic();
  playEffect("se/Lose.mp3");
  // Set before the layer is told, so a check made from inside that call returns at once.
  dead_ = true;
  if (GameLayer* layer = gameScene_.get()) layer->playerDeath();
}

namespace {

engine::Node* gameLayerNode() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  // Looks in the scene running now and gives null when there is none, so callers must test the
  // result.
  return scene ? scene->getChildByTag(Player::kGameLayerTag) : nullptr;
}

void addMask(engine::Node* layer, const char* picture, int z, int tag) {
  // The point (240, 160) is the centre of the 480 × 320 design, converted to the window.
  auto mask = MyObjects::spriteFromFile(picture, GraphicUtils::relativePoint(Vec2(240, 160)),
                                        ANCHOR_CENTER);
  layer->addChild(mask.get(), z, tag);
}

}  // namespace

void Player::updateMasks() {
  if (!dark_) return;
  engine::Node* layer = gameLayerNode();
  // The flags make each mask go up once per change, not once per frame. The torch time picks the
  // mask: none left means the dark one.
  if (torchTime_ <= 0 && !darkMaskShown_) {
    if (layer) {
      layer->removeChildByTag(kTorchMaskTag);
      addMask(layer, "DarkMask.png", kDarkMaskZ, kDarkMaskTag);
    }
    darkMaskShown_ = true;
  } else if (torchTime_ > 0 && !torchMaskShown_) {
    if (layer) {
      layer->removeChildByTag(kDarkMaskTag);
      // A renewed torch may find its old mask still up, so that is removed too, or two would lie
      // on top of each other.
      layer->removeChildByTag(kTorchMaskTag);
      addMask(layer, "ETouchMask.png", kTorchMaskZ, kTorchMaskTag);
    }
    torchMaskShown_ = true;
  }
}
