// GameLayer: the layer of the level scene. One level, or one challenge run, plays inside one
// GameLayer.
//
// The class is split over one source file per share of the work:
//   GameLayer.cpp          the level file, resources, backgrounds, start animation and tear-down
//   GameLayerLoop.cpp      the per-frame tick, object creation, the player's call-backs, freezing
//   GameLayerRainbow.cpp   the challenge run's rainbow ground and the level's darkness
//   GameLayerDisplay.cpp   the heads-up display and the items
//   GameLayerPause.cpp     pause, help, replay, revive, next level, back and the shop shortcut
//   GameLayerResults.cpp   game over: recording the run and the result panels
//
// Only one GameLayer exists at a time, which is why the score, the paused / ending-shown /
// darkness-set flags and the challenge cursor are class-wide statics.
//
// Level time is the sum of the dt the director hands the tick (frame time × time scale), so a
// level fed the same frames plays the same way; the game's random numbers come from
// ParseUtils::getRandom, seeded from ParseUtils::now(), which tests and tools may fix.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ptr.h"
#include "engine/resources/PropertyList.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressNode.h"
#include "engine/scene/ToggleButton.h"
#include "gameplay/RunResult.h"
#include "shell/GameState.h"

namespace engine {
class Menu;
class Node;
class Popup;
class Scene;
class Sprite;
class Ref;
}  // namespace engine

class GameLayer : public engine::Layer {
 public:
  // The scene tree: tags and z-orders other code finds nodes by.
  static constexpr int kLayerTag = 98;
  static constexpr int kScoreLabelTag = 900;
  static constexpr int kHudMenuTag = 1000;
  static constexpr int kCountDownTag = 321;
  static constexpr int kPanelTag = 500;
  static constexpr int kPanelMenuTag = 501;
  static constexpr int kEndingTag = 100;
  static constexpr int kEndingMenuTag = 101;
  static constexpr int kShortfallDialogTag = 800;
  static constexpr int kPassLabelTag = 9148;
  static constexpr int kProgressMarkerTag = 400;
  static constexpr int kHeartIconTagBase = 200;
  static constexpr int kItemButtonTagBase = 700;
  static constexpr int kFirstBackgroundTag = 101;        // far tiles 101–103
  static constexpr int kFirstMiddleBackgroundTag = 104;  // middle tiles 104–106

  static constexpr int kBackgroundZ = -2;
  static constexpr int kMiddleBackgroundZ = -1;
  static constexpr int kObjectNodeBZ = 0;
  static constexpr int kObjectNodeAZ = 1;
  static constexpr int kCountDownSheetZ = 1;
  static constexpr int kScoreLabelZ = 1;
  static constexpr int kCommonNodeZ = 2;
  static constexpr int kHudMenuZ = 99;
  static constexpr int kStartPictureZ = 100;
  static constexpr int kCountDownZ = 100;
  static constexpr int kStartTitleZ = 101;
  static constexpr int kPanelZ = 100;
  static constexpr int kPanelMenuZ = 101;
  static constexpr int kEndingZ = 200;
  static constexpr int kEndingMenuZ = 201;
  static constexpr int kSideBarZ = 999;
  // Over the display's buttons but under the panels, which would otherwise show the timers
  // through their pictures.
  static constexpr int kItemTimerZ = kHudMenuZ + 1;
  static constexpr int kPassLabelZ = 9999;

  static constexpr int kLevelCount = 32;
  static constexpr int kLevelsPerStage = 8;
  static constexpr int kChallengeStage = 1;
  static constexpr int kChallengeLevelInStage = 9;
  static constexpr int kItemSlots = 3;
  // The layer takes touches at the ordinary layers' priority, below every menu.
  static constexpr int kTouchPriority = 0;

  // Timings of the start: the title shows 1.3 s, the player is placed 0.5 s later.
  static constexpr float kTitleSeconds = 1.3f;
  static constexpr float kStartMoveDelay = 0.5f;
  // Level time before which pausing is ignored.
  static constexpr float kPauseGuardSeconds = 0.8f;
  // The revive replay runs at three times speed until this long before the continue point.
  static constexpr float kReplayTimeScale = 3.0f;
  static constexpr float kCountDownSeconds = 3.0f;
  static constexpr int kScorePerFrame = 10;
  static constexpr int kScorePerSun = 5000;
  static constexpr int kScorePerHeart = 1000;

  // "levels/Level%d_%02d.plist" for stage S, level-in-stage N.
  static std::string levelFileName(int stage, int levelInStage);

  // The level scene for level index L: a scene holding a new GameLayer tagged 98. Null when the
  // layer cannot be built (and the running scene stays as it is).
  static engine::Ptr<engine::Scene> scene(int level);

  GameLayer();
  ~GameLayer() override;

  // --- set-up (GameLayer.cpp) ---------------------------------------------------------------
  // The build step: false when the layer set-up fails or the level file is unusable (missing,
  // unreadable, or without records), so no scene is made.
  virtual bool initWithLevel(int level);
  void onEnter() override;
  void onExit() override;
  void loadResource();
  void start();
  void startMove();
  void initSettings();
  // The end step of one-shot animations: takes the node out of its parent with clean-up.
  void cleanCallback(engine::Node* node);
  // Removes every child of the node, with clean-up.
  void destoryNode(engine::Node* node);

  // --- the loop (GameLayerLoop.cpp) ---------------------------------------------------------
  virtual void tick(float dt);
  void createGameObject(const engine::PropertyList& record);
  void playerHurt();
  void playerCure();
  void playerGotSun();
  void getHeart();
  void playerDeath();
  void playerPass(int kind);
  void pauseNode(engine::Node* node);
  void resumeNode(engine::Node* node);
  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  // The device's back key opens the pause panel.
  void keyBackClicked() override;

  // --- rainbow and darkness (GameLayerRainbow.cpp) ------------------------------------------
  void initRainbow();
  void checkDarkness();

  // --- display and items (GameLayerDisplay.cpp) ---------------------------------------------
  void initUI();
  void useItem(engine::Ref* sender);
  bool checkItemCoolDown(int item);
  void showItemCoolDown(int item);
  void endItemEffect(int item);
  void resetStatus(int level);
  void updateProgress();

  // --- pause, help and retry (GameLayerPause.cpp) -------------------------------------------
  void pauseClick(engine::Ref* sender);
  void resumeClick(engine::Ref* sender);
  void helpClick(engine::Ref* sender);
  void showNextHelp(engine::Ref* sender);
  void restartClick(engine::Ref* sender);
  void reviveClick(engine::Ref* sender);
  void nextClick(engine::Ref* sender);
  void backClick(engine::Ref* sender);
  void goShop();
  void startStage(int level);
  bool hasEnoughGameCoin();
  void buyHeart();

  // --- results (GameLayerResults.cpp) -------------------------------------------------------
  // Finishes the run, records it as one save, then shows the result panel.
  void gameover(bool died);
  // The run as it ends now: the loop's clock, score and hits, the player's totals.
  RunResult finishRun(bool died) const;
  void postScore();

  // --- read-outs (tests, tools, the level runner) -------------------------------------------
  int getLevelIndex() const { return level_; }
  int getStage() const { return stage_; }
  int getLevelInStage() const { return levelInStage_; }
  float getElapsed() const { return elapsed_; }
  // Starts the level clock at `seconds` instead of 0, before the first frame: a level editor
  // playing from a point of the course, with a level file that holds what is on screen then.
  void startClockAt(float seconds) { elapsed_ = seconds; }
  float getLevelLength() const { return levelLength_; }
  int getNextRecord() const { return nextRecord_; }
  bool isStopped() const { return stopped_; }
  int getEndResult() const { return endResult_; }
  const engine::PropertyList& getLevelScript() const { return levelScript_; }
  const engine::PropertyList& getSettings() const { return settings_; }
  engine::Node* getObjectNodeA() const { return objectNodeA_.get(); }
  engine::Node* getObjectNodeB() const { return objectNodeB_.get(); }
  engine::Node* getCommonNode() const { return commonNode_.get(); }
  engine::Node* getBackgroundNode() const { return backgroundNode_.get(); }
  int getItemCounter(int item) const;  // item 1–3; −1 when idle
  const std::vector<engine::Ptr<engine::ToggleButton>>& getHeartIcons() const {
    return heartIcons_;
  }
  // How the run ended, for runners and tests: set by playerDeath / playerPass before gameover.
  bool hasRunEnded() const { return runEnded_; }
  bool runWasLost() const { return runLost_; }
  // Hits that cost a hit point in this run.
  int getHits() const { return hits_; }
  // Level objects made so far in this run.
  int getObjectsCreated() const { return objectsCreated_; }
  // Frames the loop has played (ticks that were not stopped): the clock of a replay, which a
  // pause does not move.
  int getPlayFrames() const { return playFrames_; }
  // The random sequence's state when the layer was built: the challenge lists drawn follow from it.
  uint32_t getRandomAtBuild() const { return randomAtBuild_; }

  // Class-wide state of the level scene.
  static int getScore() { return levelState().score; }
  static bool isPaused() { return levelState().paused; }
  static bool isEndingShown() { return levelState().endingShown; }
  static bool isDarknessSet() { return levelState().darknessSet; }
  // The challenge cursor: next record of the list in use, the list's own clock, and whether the
  // list ran out this frame.
  using ChallengeCursor = GameState::Level::ChallengeCursor;
  static const ChallengeCursor& getChallengeCursor() { return levelState().challenge; }

 private:
  // Draws a level script from the challenge file's lists: list 0, or with m > 1 lists a random
  // one of the first m − 1.
  engine::PropertyList drawChallengeList() const;
  bool isChallenge() const { return challenge_; }
  // The record keyed `index` of the script in use.
  engine::PropertyList recordAt(int index) const;
  void freezeLevel();
  void addSideBars();
  void addBackgrounds();
  void scrollBackgrounds();
  void addStartPictures();
  void releaseOtherStageSheets();
  void continueReplay();
  void countItems();
  void createDueObjects();
  // The result screen over the frozen level, drawn from a recorded run: the lost or the won
  // panel (each adds its buttons to `menu`), then what both show.
  void showResultPanel(const RunResult& run, const RunRecorded& recorded);
  engine::Ptr<engine::Popup> lostPanel(const std::string& scoreText, engine::Menu* menu);
  engine::Ptr<engine::Popup> wonPanel(const RunResult& run, const RunRecorded& recorded,
                                      const std::string& scoreText, engine::Menu* menu);

  int level_ = 0;
  int stage_ = 0;
  int levelInStage_ = 0;
  bool challenge_ = false;
  engine::PropertyList levelDictionary_;
  engine::PropertyList levelScript_;
  engine::PropertyList settings_;
  int recordCount_ = 0;
  float levelLength_ = 0;
  float elapsed_ = 0;
  int nextRecord_ = 0;
  bool stopped_ = false;
  int endResult_ = 0;
  int helpPage_ = 0;
  bool runEnded_ = false;
  bool runLost_ = false;
  int hits_ = 0;
  int objectsCreated_ = 0;
  int playFrames_ = 0;
  uint32_t randomAtBuild_ = 0;
  float backgroundTileWidth_ = 0;

  engine::Ptr<engine::ProgressNode> itemTimers_[kItemSlots];
  int itemCounters_[kItemSlots] = {0, 0, 0};
  std::vector<engine::Ptr<engine::ToggleButton>> heartIcons_;
  std::vector<engine::Ptr<engine::ToggleButton>> sunIcons_;

  engine::Ptr<engine::Node> backgroundNode_;
  engine::Ptr<engine::Node> objectNodeA_;
  engine::Ptr<engine::Node> objectNodeB_;
  engine::Ptr<engine::Node> commonNode_;
  engine::Ptr<engine::Node> countDownNode_;

  // The class-wide values live in the game state, so a game reset renews them with the rest.
  static GameState::Level& levelState() { return GameState::current().level; }
};
