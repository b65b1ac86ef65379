// Player: the one player character.
//
// It never moves sideways; the level scrolls past it. It rises when it jumps, falls under
// gravity, stands on platforms that carry it, chains up to five jumps (the third to fifth only
// with the jump upgrade), is launched by springs, and rides a paper plane while a revive replays
// the level. Everything that happens to it arrives as a GameEvent through handleEvent: hits,
// heals, suns, torches, level ends, no-damage, flying and jump requests. It reports back to the
// game layer through the layer's call-backs.
//
// The game layer and the current platform are weak references: either may be destroyed while
// the player still remembers it (a platform leaving the band under the player, a scene
// replaced), and the player then simply has none.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ptr.h"
#include "engine/resources/Animation.h"
#include "engine/scene/Sprite.h"
#include "gameplay/GameEvent.h"
#include "shell/GameState.h"

class GameLayer;
class Pedal;

class Player : public engine::Sprite {
 public:
  // Movement modes.
  enum Mode {
    MODE_RESET = -1,
    MODE_NORMAL = 0,
    MODE_JUMP_1 = 1,
    MODE_JUMP_2 = 2,
    MODE_JUMP_3 = 5,
    MODE_JUMP_4 = 8,
    MODE_JUMP_5 = 9,
    MODE_FLYING = 10,
    MODE_FLY_ENDING = 11,
  };
  // What moves the player from one mode to another.
  enum class ModeEvent { kReset, kJump, kLand, kFlyStart, kFlyEnding, kFlyEnd };
  // The one place the modes change: the mode after `event` in `mode`, or `mode` itself when the
  // event does nothing there. A jump from the ground, in the plane's last moments or after a
  // spring is the first jump; a jump in the air is the next of the chain 1 → 2 → 5 → 8 → 9.
  static int modeAfter(int mode, ModeEvent event, bool sprung = false);

  static constexpr const char* kFirstFrame = "Player_01.png";
  static constexpr float kFrameDelay = 0.14f;
  static constexpr float kLandingFrameDelay = 0.08f;
  static constexpr float kHurtSeconds = 1.0f;
  static constexpr float kTorchSeconds = 15.0f;
  static constexpr float kDeathY = -40.0f;
  static constexpr int kBaseHitPoints = 3;
  static constexpr int kJumpItem = 4;   // jump upgrade: the third to fifth jumps
  static constexpr int kHeartItem = 5;  // extra hit points
  static constexpr int kBlinkTag = 1;   // the no-damage and plane blinks
  static constexpr int kPlaneTag = 1000;
  static constexpr int kGameLayerTag = 98;  // the game layer in its scene (darkness masks)
  static constexpr int kDarkMaskTag = 97;
  static constexpr int kTorchMaskTag = 96;
  static constexpr int kDarkMaskZ = 80;
  static constexpr int kTorchMaskZ = 81;

  // The player, made on first use from "Player_01.png"; null while that frame is not loaded.
  static Player* getInstance();
  // The player if it has been made, without trying to make it: what the level objects test
  // against, so a missing player picture is reported once rather than at every check.
  static Player* current() {
    return static_cast<Player*>(GameState::current().player.node.get());
  }
  // Tests and the game reset: forget the player (detached from its scene first), so the next
  // getInstance makes a fresh one; also clears the no-damage flag.
  static void resetForTests();
  // Where a level run places the player, in the play space: (134, 172) on every window.
  static engine::Vec2 startPoint();

  Player();
  ~Player() override;

  // The one-time set-up from a frame: anchor, effect children, frame lists.
  bool initWithSpriteFrameName(const std::string& frameName);

  // --- movement ------------------------------------------------------------------------------
  // Resets the player for a level run in `scene` (which may be null in tests: no call-backs).
  void initPlayer(GameLayer* scene);
  virtual void tick(float dt);
  using engine::Sprite::setPosition;
  void setPosition(const engine::Vec2& point) override;

  void jump();
  void jump2();
  void jump3();
  void jump4();
  void jump5();
  void push();
  void setOnPedal(bool on, float y, Pedal* pedal);
  void onPedal(float y, Pedal* pedal);
  void normal();
  void startFly();
  void aboutToEndFly();
  void endFly();
  bool isFlying() const { return mode_ == MODE_FLYING || mode_ == MODE_FLY_ENDING; }

  // --- condition and events ------------------------------------------------------------------
  // Dispatches by kind; always true.
  bool handleEvent(GameEvent event);
  void hurt();
  void cure();
  void happy();
  void etouch();
  void pass(int result);
  void setNoDmg();
  void resumeDmg();
  void setDark(bool on);
  void checkDeath();
  void hurtFinish();

  int getHP() const { return hitPoints_; }
  int getSun() const { return levelSun_; }
  int getLevelSun() const { return levelSun_; }
  int getLevelHP() const { return levelHP_; }
  int getLevelTorch() const { return levelTorch_; }
  int getLevelPlane() const { return levelPlane_; }
  int getLevelLeaf() const { return levelLeaf_; }
  int getLevelUfo() const { return levelUfo_; }
  bool isHurted() const { return hurtMark_; }
  bool isDarkNoEtouch() const { return dark_ && levelTorch_ == 0; }

  // Read-outs for the display and tests.
  int getMode() const { return mode_; }
  float getVerticalSpeed() const { return speed_; }
  bool isStanding() const { return standing_; }
  Pedal* getCurrentPedal() const;
  GameLayer* getGameLayer() const;
  bool isFirstFall() const { return firstFall_; }
  bool isSprung() const { return sprung_; }
  bool isHurting() const { return hurting_; }
  float getHurtClock() const { return hurtClock_; }
  bool isDead() const { return dead_; }
  bool isDark() const { return dark_; }
  bool isDarkMaskShown() const { return darkMaskShown_; }
  bool isTorchMaskShown() const { return torchMaskShown_; }
  float getTorchTime() const { return torchTime_; }
  static bool isNoDmg() { return GameState::current().player.noDamage; }

 private:
  // The full hit points of a level run: the heart upgrade + 3.
  static int maxHitPoints();
  // Stops the player's actions and restarts the no-damage blink when it is on.
  void restartActions();
  // Runs a cached action again from its start: the actions of jumps, landings and hits are built
  // once, so play does not allocate. A cached action still running (a pop over a pop) gets a
  // fresh companion instead.
  enum class Cached { Idle, Jump, AirJump, Landing, NoDamageBlink, HurtBlink };
  engine::Ptr<engine::Action> makeAction(Cached kind) const;
  void runCached(engine::Node* target, engine::Ptr<engine::Action>& cached, Cached kind);
  void airJump(int mode, const char* sound, int neededUpgrades);
  void playEffect(const char* sound) const;
  // The pick-up sequence on one effect child: pop in, wait, hide. Pops can overlap (two suns in
  // quick succession), so each effect keeps the sequences it has needed at once.
  static void popEffect(engine::Sprite* effect, float wait,
                        std::vector<engine::Ptr<engine::Action>>& pops);
  void updateMasks();
  void moveVertically(float dt);

  static bool& noDamage() { return GameState::current().player.noDamage; }

  engine::WeakPtr<GameLayer> gameScene_;
  engine::WeakPtr<Pedal> currentPedal_;
  int mode_ = MODE_RESET;
  float speed_ = 0;
  bool standing_ = false;
  bool firstFall_ = true;
  bool sprung_ = false;
  bool musicOn_ = false, effectsOn_ = false;

  int hitPoints_ = 0;
  bool hurting_ = false;
  float hurtClock_ = 0;
  bool hurtMark_ = false;
  bool dead_ = false;
  bool dark_ = false;
  bool darkMaskShown_ = false;
  bool torchMaskShown_ = false;
  float torchTime_ = 0;
  int levelHP_ = 0, levelSun_ = 0, levelTorch_ = 0;
  int levelPlane_ = 0, levelLeaf_ = 0, levelUfo_ = 0;

  engine::Ptr<engine::Sprite> sunEffect_, cureEffect_, hurtEffect_;
  engine::Ptr<engine::Sprite> landingLeft_, landingRight_;
  engine::Ptr<engine::Animation> idleFrames_, jumpFrames_, airJumpFrames_, landingFrames_;

  // The actions play repeats, built with the player and rerun.
  engine::Ptr<engine::Action> idleAction_, jumpAction_, airJumpAction_;
  engine::Ptr<engine::Action> landingLeftAction_, landingRightAction_;
  engine::Ptr<engine::Action> noDamageBlink_, hurtBlink_, planeBlink_;
  std::vector<engine::Ptr<engine::Action>> sunPops_, curePops_, hurtPops_;
};
