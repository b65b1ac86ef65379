// GameLayer set-up: the level file, the stage's sheets, the backgrounds, the start animation, the
// steps up to the first playable frame, and the tear-down.
#include "gameplay/GameLayer.h"

#include <cstdio>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "engine/scene/TextLabel.h"
#include "gameplay/GameEvent.h"
#include "gameplay/PlaySpace.h"
#include "gameplay/Player.h"
#include "record/UserOptions.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/ParseUtils.h"
#include "shell/ScreenMetrics.h"

using engine::Vec2;

namespace {

// Stages are numbered from 1, so the loops over the sheets run from 1 to 4.
constexpr int kStageCount = 4;
constexpr float kStartPictureSeconds = 1.0f;
// Tiles are placed one unstretched width apart, so the stretch makes neighbours overlap a little
// and covers the seam: a 480-point tile is drawn 481.44 points wide.
constexpr float kBackgroundStretch = 1.003f;
// Seconds a far tile takes to travel one tile width; the middle ground moves faster.
constexpr float kFarTileSeconds = 10.0f;
// For a 480-point tile the far row moves 48 points a second and the middle one about 69, which
// gives the depth.
constexpr float kMiddleTileSeconds = 7.0f;

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

// The pattern must hold exactly one integer placeholder. Text beyond 63 characters is cut off.
std::string format(const char* pattern, int a) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, a);
  return text;
}

// Texture and frames leave their caches together, so no cached frame is left referring to a
// picture its cache has dropped.
void releaseSheet(const std::string& picture, const std::string& plist) {
  engine::TextureCache::getInstance()->removeTextureForKey(picture);
  engine::FrameCache::getInstance()->removeSpriteFramesFromFile(plist);
}

// The picture from the cache (loading it when absent) with its sheet's frames added.
engine::Texture* loadSheet(const std::string& picture, const std::string& plist) {
  engine::Texture* texture = engine::TextureCache::getInstance()->addImage(picture);
  engine::FrameCache::getInstance()->addSpriteFramesWithFile(plist, texture);
  return texture;
}

}  // namespace

// Stage 2, level 3 gives "levels/Level2_03.plist": only the level number is padded to two digits.
std::string GameLayer::levelFileName(int stage, int levelInStage) {
  char name[64];
  std::snprintf(name, sizeof name, "levels/Level%d_%02d.plist", stage, levelInStage);
  return name;
}

// Returns null when the level is refused, which callers must check. The tag is how LevelRun finds
// the layer inside the scene again.
engine::Ptr<engine::Scene> GameLayer::scene(int level) {
  engine::Ptr<GameLayer> layer = engine::make<GameLayer>();
  if (!layer->initWithLevel(level)) return nullptr;
  engine::Ptr<engine::Scene> scene = engine::Scene::create();
  scene->addChild(layer.get(), 0, kLayerTag);
  return scene;
}

GameLayer::GameLayer() { itemCounters_[0] = itemCounters_[1] = itemCounters_[2] = 0; }

GameLayer::~GameLayer() {
  // These nodes are still null if initWithLevel refused the level, which destoryNode allows. The
  // player is a child of commonNode_, so emptying that node takes it out of the tree before the
  // layer goes.
  destoryNode(objectNodeA_.get());
  destoryNode(commonNode_.get());
  destoryNode(objectNodeB_.get());
  removeAllChildren(true);
  unschedule("tick");
  levelDictionary_ = engine::PropertyList();
  levelScript_ = engine::PropertyList();
  settings_ = engine::PropertyList();
  engine::TextureCache* textures = engine::TextureCache::getInstance();
  const std::string trueEnding = UserOptions::getLocalizationByKey("PIC_TRUEENDING");
  if (!trueEnding.empty()) textures->removeTextureForKey(trueEnding);
  textures->removeTextureForKey("HappyEnding.png");
}

int GameLayer::getItemCounter(int item) const {
  // Items count from 1 and slots from 0, so item 2 reads slot 1. An item outside the range gives
  // -1.
  return (item >= 1 && item <= kItemSlots) ? itemCounters_[item - 1] : -1;
}

// Every check that can refuse the level comes before the last level is recorded and the pause flag
// is cleared, so a refused level changes neither.
bool GameLayer::initWithLevel(int level) {
  challenge_ = UserOptions::isOnChallenge();
  // A challenge run ignores the index, since its stage and level numbers are constants.
  if (!challenge_ && (level < 0 || level >= kLevelCount)) {
    engine::logWarning("GameLayer", "level index %d is not a level (0-%d); not opened", level,
                       kLevelCount - 1);
    return false;
  }
  level_ = level;
  // Both numbers start at 1: level 0 becomes stage 1, level 1, and so "levels/Level1_01.plist".
  stage_ = challenge_ ? kChallengeStage : level / kLevelsPerStage + 1;
  levelInStage_ = challenge_ ? kChallengeLevelInStage : level % kLevelsPerStage + 1;

  const std::string file = levelFileName(stage_, levelInStage_);
  if (!engine::Files::getInstance()->isFileExist(file)) {
    engine::logWarning("GameLayer", "%s is missing; level %d not opened", file.c_str(), level);
    return false;
  }
  levelDictionary_ = engine::PropertyList::fromFile(file);
  const engine::PropertyList objects = levelDictionary_["gameobjects"];
  if (!objects.isDictionary() || objects.size() == 0) {
    engine::logWarning("GameLayer", "%s has no records; level %d not opened", file.c_str(), level);
    return false;
  }
  // Everything the run draws follows from this state (a replay of the run keeps it).
  randomAtBuild_ = ParseUtils::randomState();
  // In a challenge the draw moves the random sequence on, so it has to come after the state has
  // been saved above; otherwise a replay would start from the wrong place.
  levelScript_ = challenge_ ? drawChallengeList() : objects;
  recordCount_ = int(levelScript_.size());
  if (!levelScript_.isDictionary() || recordCount_ == 0) {
    engine::logWarning("GameLayer", "%s: the drawn list has no records; level %d not opened",
                       file.c_str(), level);
    return false;
  }
  settings_ = levelDictionary_["settings"];
  // A missing "Dark" setting is normal and passes silently. One of the wrong type is logged, and
  // the level still opens.
  if (settings_.has("Dark") && !settings_["Dark"].isArray()) {
    engine::logWarning("GameLayer", "%s: \"Dark\" is not a list; the level is not dark",
                       file.c_str());
  }

  if (!challenge_) UserOptions::setLast(level);
  // The length is the time of the last record, so the keys must run from "0" without gaps: with
  // 120 records this reads key "119".
  levelLength_ = recordAt(recordCount_ - 1)["time"].asFloat();

  // Nothing in the game draws from the platform generator today; it is seeded all the same, from
  // the game's calendar clock, so a fixed clock makes a run repeatable.
  std::srand(unsigned(ParseUtils::now()));

  addSideBars();

  if (challenge_) levelState().challenge = ChallengeCursor();

  // Touch handling is only configured here. startMove enables it, so the layer takes no taps while
  // the start pictures are showing.
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setKeypadEnabled(true);
  levelState().paused = false;
  return true;
}

// With five lists the keys drawn are 0 to 3. With a single list key 0 is used and no random number
// is taken. If the file has no list under the key, initWithLevel refuses the level.
engine::PropertyList GameLayer::drawChallengeList() const {
  const engine::PropertyList lists = levelDictionary_["gameobjects"];
  const uint32_t count = uint32_t(lists.size());
  // The last list is never drawn: the divisor is one less than the number of lists.
  const uint32_t key = count > 1 ? ParseUtils::getRandom() % (count - 1) : 0;
  return lists[std::to_string(key)];
}

engine::PropertyList GameLayer::recordAt(int index) const {
  char key[16];
  std::snprintf(key, sizeof key, "%d", index);
  return levelScript_[key];
}

void GameLayer::addSideBars() {
  if (!(ScreenMetrics::FACTOR > 1)) return;
  // The bars mask what lies beside the design area's 480 points: the play band's ends, where
  // objects come in and go out. Their inner edges meet the design area's left and right edges.
  // The layer's horizontal scale (FACTOR_X) fits those 480 points to the window exactly, so on
  // every window the bars lie just outside the picture and never cut into it.
  const engine::Size win = winSize();
  // The layer is scaled by FACTOR, so the leftover window width is divided by it to give layer
  // units: a 1136-point window at factor 2 leaves 176 points, and each bar is 88 wide.
  const float width = (win.width - 480 * ScreenMetrics::FACTOR) / ScreenMetrics::FACTOR;
  const float height = 480;
  const engine::Color4B black(0, 0, 0, 255);
  engine::Ptr<engine::ColorLayer> left = engine::ColorLayer::create(black, width, height);
  engine::Ptr<engine::ColorLayer> right = engine::ColorLayer::create(black, width, height);
  const engine::Vec2 designCorner = PlaySpace::origin();
  left->setPosition(designCorner.x - width, win.height / 2 - 240);
  right->setPosition(designCorner.x + 480, win.height / 2 - 240);
  addChild(left.get(), kSideBarZ);
  addChild(right.get(), kSideBarZ);
}

// loadResource must run before the two calls after it: they look up frames by name in the sheets
// it loads, and addBackgrounds puts its tiles into backgroundNode_, which it creates.
void GameLayer::onEnter() {
  engine::Layer::onEnter();
  levelState().endingShown = false;
  setScale(ScreenMetrics::FACTOR_X, ScreenMetrics::FACTOR);
  loadResource();
  addStartPictures();
  addBackgrounds();
  initSettings();
}

void GameLayer::onExit() { engine::Layer::onExit(); }

// The item counters move from the constructor's 0 to -1 here. The score lives in the shared level
// state, so it is cleared to keep an earlier run's points out of this one.
void GameLayer::initSettings() {
  itemCounters_[0] = itemCounters_[1] = itemCounters_[2] = -1;
  levelState().score = 0;
}

void GameLayer::releaseOtherStageSheets() {
  for (int s = 1; s <= kStageCount; ++s) {
    // A normal level keeps its own stage's sheets and drops the others. A challenge drops all four
    // and loads them again below.
    if (!challenge_ && s == stage_) continue;
    releaseSheet(format("Stage%dBgSheet.png", s), format("Stage%dBgSheet.plist", s));
    releaseSheet(format("Stage%dSheet.png", s), format("Stage%dSheet.plist", s));
  }
  if (!challenge_) return;
  // A challenge run mixes every stage's objects, so every stage's frames come back.
  for (int s = 1; s <= kStageCount; ++s) {
    loadSheet(format("Stage%dBgSheet.png", s), format("Stage%dBgSheet.plist", s));
    loadSheet(format("Stage%dSheet.png", s), format("Stage%dSheet.plist", s));
  }
  // Plain nodes, because a sprite batch draws from one texture and a challenge mixes objects from
  // several stage sheets. Normal levels get batches in loadResource instead.
  objectNodeA_ = engine::Node::create();
  objectNodeB_ = engine::Node::create();
  addChild(objectNodeA_.get(), kObjectNodeAZ);
  addChild(objectNodeB_.get(), kObjectNodeBZ);
}

void GameLayer::loadResource() {
  releaseOtherStageSheets();

  engine::Texture* background =
      loadSheet(format("Stage%dBgSheet.png", stage_), format("Stage%dBgSheet.plist", stage_));
  backgroundNode_ = engine::SpriteBatch::createWithTexture(background);

  if (!challenge_) {
    engine::Texture* objects =
        loadSheet(format("Stage%dSheet.png", stage_), format("Stage%dSheet.plist", stage_));
    objectNodeA_ = engine::SpriteBatch::createWithTexture(objects);
    objectNodeB_ = engine::SpriteBatch::createWithTexture(objects);
  }

  engine::TextureCache* textures = engine::TextureCache::getInstance();
  // The common sheet outlasts a single level: if its texture is still cached it is reused and the
  // sheet is not loaded again.
  engine::Texture* common = textures->getTextureForKey("CommonSheet.png");
  if (!common) common = loadSheet("CommonSheet.png", "CommonSheet.plist");
  commonNode_ = engine::SpriteBatch::createWithTexture(common);

  addChild(backgroundNode_.get(), kBackgroundZ);
  if (!challenge_) {
    addChild(objectNodeB_.get(), kObjectNodeBZ);
    addChild(objectNodeA_.get(), kObjectNodeAZ);
  }
  addChild(commonNode_.get(), kCommonNodeZ);
  // The objects and the player (a child of the common node) live in the play space: design
  // points whatever the window, so the run is the same on every screen.
  for (engine::Node* play : {objectNodeA_.get(), objectNodeB_.get(), commonNode_.get()})
    play->setPosition(PlaySpace::origin());
}

void GameLayer::addStartPictures() {
  using namespace engine;
  auto removeWhenDone = [this](Node* node) { cleanCallback(node); };

  // The two halves part like a curtain: this one climbs 160 design points, from 240 to 400, while
  // the lower one drops from 80 to -80 in the same second.
  Ptr<Sprite> upper = MyObjects::spriteFromFrame(
      format("start%da.png", stage_), GraphicUtils::relativePoint(Vec2(240, 240)), ANCHOR_CENTER);
  upper->runAction(Sequence::create(
      {MoveTo::create(kStartPictureSeconds, GraphicUtils::relativePoint(Vec2(240, 400))),
       CallFuncN::create(removeWhenDone)}));
  addChild(upper.get(), kStartPictureZ);

  Ptr<Sprite> lower = MyObjects::spriteFromFrame(
      format("start%db.png", stage_), GraphicUtils::relativePoint(Vec2(240, 80)), ANCHOR_CENTER);
  lower->runAction(Sequence::create(
      {MoveTo::create(kStartPictureSeconds, GraphicUtils::relativePoint(Vec2(240, -80))),
       CallFuncN::create(removeWhenDone)}));
  addChild(lower.get(), kStartPictureZ);

  Ptr<Sprite> title =
      MyObjects::spriteFromFile(UserOptions::getLocalizationByKey("PIC_START"),
                                GraphicUtils::relativePoint(Vec2(260, 160)), ANCHOR_CENTER);
  // The end of this action is what starts the level: start() runs only once the title has finished
  // scaling.
  title->runAction(
      Sequence::create({ScaleTo::create(kTitleSeconds, 1.3f, 1.0f),
                        // The title's own removal stops its actions, so the start goes first.
                        CallFuncN::create([this](Node* node) {
                          start();
                          cleanCallback(node);
                        })}));
  addChild(title.get(), kStartTitleZ);
}

// A setting of 0 or less shows no background, 1 the far row alone, and anything higher both rows.
void GameLayer::addBackgrounds() {
  const int setting = UserOptions::getBackground();
  if (setting <= 0) return;
  const engine::Size win = winSize();
  auto addRow = [&](const char* pattern, int firstTag, int z) {
    for (int i = 0; i < 3; ++i) {
      engine::Ptr<engine::Sprite> tile = engine::Sprite::createWithSpriteFrameName(
          format(pattern, stage_) + format("_%02d.png", i + 1));
      // The width is measured once, on the first far tile, and then serves the middle row and
      // scrollBackgrounds too. The far row therefore has to be added first.
      if (firstTag == kFirstBackgroundTag && i == 0) {
        backgroundTileWidth_ = tile->getTextureRect().size.width;
      }
      const float w = backgroundTileWidth_;
      tile->setPosition(win.width / 2 + w * i, win.height / 2);
      tile->setScaleX(kBackgroundStretch);
      backgroundNode_->addChild(tile.get(), z, firstTag + i);
    }
  };
  addRow("Background%d", kFirstBackgroundTag, kBackgroundZ);
  if (setting > 1) addRow("MiddleBackground%d", kFirstMiddleBackgroundTag, kMiddleBackgroundZ);
}

void GameLayer::scrollBackgrounds() {
  using namespace engine;
  const int setting = UserOptions::getBackground();
  if (setting <= 0) return;
  const Size win = winSize();
  const float w = backgroundTileWidth_;
  // Positions are the window centre minus one width and plus two. For the far row, with its 10 s
  // period, the first tile jumps right at 10 s, the second at 20 s and the third at 30 s, each
  // landing just behind the tile that is then last.
  const Vec2 left(win.width / 2 - w, win.height / 2);
  const Vec2 farRight(win.width / 2 + 2 * w, win.height / 2);
  // Each tile walks left one width per period, jumps to the right end hidden and walks back to
  // its own place, so the row repeats every three periods.
  auto scrollRow = [&](int firstTag, float period) {
    Node* a = backgroundNode_->getChildByTag(firstTag);
    Node* b = backgroundNode_->getChildByTag(firstTag + 1);
    Node* c = backgroundNode_->getChildByTag(firstTag + 2);
    if (a) {
      // One width out and two widths back take one and two periods, so the speed stays even. The
      // other tiles split the same three widths differently, which keeps the row in step.
      a->runAction(RepeatForever::create(Sequence::create(
          {MoveTo::create(period, left), Hide::create(), MoveTo::create(0, farRight),
           Show::create(), MoveTo::create(2 * period, Vec2(win.width / 2, win.height / 2))})));
    }
    if (b) {
      b->runAction(RepeatForever::create(Sequence::create(
          {MoveTo::create(2 * period, left), Hide::create(), MoveTo::create(0, farRight),
           Show::create(), MoveTo::create(period, Vec2(win.width / 2 + w, win.height / 2))})));
    }
    if (c) {
      c->runAction(
          RepeatForever::create(Sequence::create({MoveTo::create(3 * period, left), Hide::create(),
                                                  MoveTo::create(0, farRight), Show::create()})));
    }
  };
  scrollRow(kFirstBackgroundTag, kFarTileSeconds);
  if (setting > 1) scrollRow(kFirstMiddleBackgroundTag, kMiddleTileSeconds);
}

// Runs once the start title has finished. It sets the backgrounds moving, builds the interface and
// begins the ticks; the player joins later, in startMove.
void GameLayer::start() {
  using namespace engine;
  scrollBackgrounds();

  // Cleared before startMove calls checkDarkness, so the new level begins with darkness not yet
  // set.
  levelState().darknessSet = false;
  endResult_ = 0;
  stopped_ = false;

  initUI();
  if (challenge_) initRainbow();

  const Size win = winSize();
  std::string pass;
  // Once the bypass has expired the text stays empty, but the label is added all the same, so a
  // search for kPassLabelTag still finds a node.
  if (!UserOptions::bypassExpired()) {
    pass = UserOptions::getLocalizationByKey("BYPASS") + "\n" + UserOptions::getBypassRemainTime();
  }
  Ptr<TextLabel> passLabel =
      MyObjects::fixedLabelWithString(pass, Vec2(win.width / 2 + 160, win.height / 2 - 140));
  addChild(passLabel.get(), kPassLabelZ, kPassLabelTag);

  Texture* countDown = TextureCache::getInstance()->addImage("CountDownFrame.png");
  countDownNode_ = SpriteBatch::createWithTexture(countDown);
  addChild(countDownNode_.get(), kCountDownSheetZ);
  // The frames must be registered before the digit below is created by frame name. The digit
  // starts hidden.
  FrameCache::getInstance()->addSpriteFramesWithFile("CountDownFrame.plist", countDown);
  Ptr<Sprite> digit = MyObjects::spriteFromFrame(
      "ingame-num3.png", Vec2(win.width / 2 - 50, win.height / 2 + 50), ANCHOR_CENTER);
  digit->setVisible(false);
  addChild(digit.get(), kCountDownZ, kCountDownTag);

  // The name is the handle by which the destructor unschedules this callback, which holds a bare
  // this.
  schedule([this](float dt) { tick(dt); }, "tick");

  // Ticks are already scheduled when this delay starts, so the level can advance before the player
  // is placed.
  runAction(Sequence::create(
      {DelayTime::create(kStartMoveDelay), CallFunc::create([this] { startMove(); })}));

  if (Player* player = Player::getInstance()) player->initPlayer(this);
}

// Places the player and opens the controls. initPlayer runs a second time here, just before the
// player joins the tree, and before START_FLY, so that the set-up cannot undo the flight.
void GameLayer::startMove() {
  Player* player = Player::getInstance();
  if (player) player->initPlayer(this);
  // A positive continue time marks a revive. The faster time scale is set on the shared Director
  // and so outlives this layer unless something sets it back.
  if (UserOptions::getContinueTime() > 0) {
    // A revive: the player rides the paper plane while the level plays back fast.
    if (player) player->handleEvent(GameEvent(GameEvent::START_FLY));
    engine::Director::getInstance()->setTimeScale(kReplayTimeScale);
  }
  if (player) {
    commonNode_->addChild(player);
  } else {
    engine::logWarning("GameLayer",
                       "no player picture (CommonSheet); the level runs without a player");
  }
  checkDarkness();
  setTouchEnabled(true);
}

// Removing with cleanup also stops the node's actions, so a step placed after this one in the
// node's own sequence would not run.
void GameLayer::cleanCallback(engine::Node* node) {
  if (node) node->removeFromParent(true);
}

// Only the children go; the node itself stays where it is. Null is accepted because the destructor
// also runs for a layer that never loaded its nodes.
void GameLayer::destoryNode(engine::Node* node) {
  if (node) node->removeAllChildren(true);
}
