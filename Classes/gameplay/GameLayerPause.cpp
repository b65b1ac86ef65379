// GameLayer's pause, help and retry: the pause panel, the help board, the ending of the last
// level, and the buttons that replay, revive, go on, go back or go to the shop.
//
// Playing a level again (replay, revive) costs a heart unless the pass runs; with none left the
// shortfall dialog opens over the panel and nothing else happens. Going on to the next level is
// free. Every way out of a run puts the time scale back to normal (resetStatus).
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameLayerPanel.h"
#include "record/UserOptions.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/PageUtils.h"
#include "shell/SoundUtils.h"

namespace {

constexpr const char* kClick = "se/button_click.mp3";
constexpr const char* kHelpSheetPicture = "HelpSheet.png";
constexpr const char* kHelpSheetFrames = "HelpSheet.plist";
constexpr int kHelpPages = 9;
constexpr int kHelpPageTag = 600;
constexpr engine::Vec2 kHelpContinueInMenu{125, -80};

constexpr engine::Color4B kPauseShade{0, 0, 0, 128};
constexpr float kPanelDrop = 100;
constexpr float kPanelSlideSeconds = 0.3f;
constexpr float kPanelRevealSeconds = 0.25f;
constexpr engine::Vec2 kPanelTitlePoint{70, 120};

// The pause menu's buttons, by tag.
constexpr int kBackTag = 1;
constexpr int kReplayTag = 2;
constexpr int kGoOnTag = 3;
constexpr int kHelpTag = 4;

constexpr engine::Vec2 kEndingDesignPoint{240, 160};
constexpr engine::Vec2 kEndingBackInMenu{210, 130};

engine::Size windowSize() { return engine::Director::getInstance()->getWinSize(); }

// Spends the heart a replay or revive costs; false when none is left (the dialog is then up).
bool payForAnotherRun(GameLayer* layer) {
  if (!UserOptions::bypassExpired()) return true;
  if (!layer->hasEnoughGameCoin()) return false;
  UserOptions::removeGameCoin();
  return true;
}

}  // namespace

void GameLayer::keyBackClicked() {
  // Only reached while no panel is up: every panel is a popup that swallows the back key, so a
  // second press while paused does nothing, as on the result screen.
  pauseClick(nullptr);
}

void GameLayer::pauseClick(engine::Ref* /*sender*/) {
  if (getChildByTag(kPanelTag) || elapsed_ < kPauseGuardSeconds) return;
  engine::Audio::getInstance()->pauseBackgroundMusic();
  SoundUtils::playEffect(kClick);
  levelState().paused = true;
  freezeLevel();

  const engine::Size win = windowSize();
  engine::Ptr<engine::Popup> shade = game_panel::backdrop(kPauseShade);
  engine::Ptr<engine::Sprite> panel = MyObjects::spriteFromFile(
      "ingame-pausebar.png", {win.width / 2, win.height / 2 - kPanelDrop}, ANCHOR_CENTER);
  engine::Ptr<engine::Sprite> title =
      MyObjects::spriteFromFile("ingame-pausebar-pause.png", kPanelTitlePoint, ANCHOR_CENTER);
  game_panel::revealAfter(title.get(), kPanelRevealSeconds);
  panel->addChild(title.get());
  panel->runAction(engine::MoveTo::create(kPanelSlideSeconds, {win.width / 2, win.height / 2}));
  shade->addChild(panel.get());

  engine::Ptr<engine::Menu> menu = game_panel::menu();
  menu->setPosition(win.width / 2, win.height / 2);
  menu->addChild(
      game_panel::localizedButton("BTN_BACK", {40, 60}, [this](engine::Ref* s) { backClick(s); }),
      0, kBackTag);
  menu->addChild(game_panel::localizedButton("BTN_REPLAY", {40, 0},
                                             [this](engine::Ref* s) { restartClick(s); }),
                 0, kReplayTag);
  menu->addChild(game_panel::localizedButton("BTN_GOON", {40, -60},
                                             [this](engine::Ref* s) { resumeClick(s); }),
                 0, kGoOnTag);
  menu->addChild(MyObjects::menuItemSpriteFromFrame("HelpButton.png", "Button_Press.png", {140, 70},
                                                    ANCHOR_CENTER, &GameLayer::helpClick, this),
                 0, kHelpTag);
  game_panel::revealAfter(menu.get(), kPanelRevealSeconds);

  addChild(shade.get(), kPanelZ, kPanelTag);
  addChild(menu.get(), kPanelMenuZ, kPanelMenuTag);
}

void GameLayer::resumeClick(engine::Ref* /*sender*/) {
  engine::Audio::getInstance()->resumeBackgroundMusic();
  SoundUtils::playEffect(kClick);
  levelState().paused = false;
  stopped_ = false;
  resumeNode(objectNodeA_.get());
  resumeNode(commonNode_.get());
  resumeNode(objectNodeB_.get());
  resumeNode(backgroundNode_.get());
  removeChildByTag(kPanelTag, true);
  removeChildByTag(kPanelMenuTag, true);
}

void GameLayer::helpClick(engine::Ref* /*sender*/) {
  SoundUtils::playEffect(kClick);
  removeChildByTag(kPanelTag, true);
  removeChildByTag(kPanelMenuTag, true);
  engine::TextureCache* textures = engine::TextureCache::getInstance();
  engine::Texture* sheet = textures->getTextureForKey(kHelpSheetPicture);
  if (!sheet) sheet = textures->addImage(kHelpSheetPicture);
  engine::FrameCache::getInstance()->addSpriteFramesWithFile(kHelpSheetFrames, sheet);

  const engine::Size win = windowSize();
  const engine::Vec2 centre(win.width / 2, win.height / 2);
  engine::Ptr<engine::Popup> board = game_panel::backdrop(kPauseShade);
  board->addChild(MyObjects::spriteFromFrame("HelpBoard.png", centre, ANCHOR_CENTER));
  engine::Ptr<engine::Menu> menu = game_panel::menu();
  menu->setPosition(centre);
  menu->addChild(MyObjects::menuItemSpriteFromFrame("ContinueButton.png", "Button_Press.png",
                                                    kHelpContinueInMenu, ANCHOR_CENTER,
                                                    &GameLayer::showNextHelp, this));
  addChild(board.get(), kPanelZ, kPanelTag);
  addChild(menu.get(), kPanelMenuZ, kPanelMenuTag);
  helpPage_ = 0;
  showNextHelp(nullptr);
}

void GameLayer::showNextHelp(engine::Ref* /*sender*/) {
  if (helpPage_ < kHelpPages) {
    engine::Node* board = getChildByTag(kPanelTag);
    if (!board) return;
    const engine::Size win = windowSize();
    board->removeChildByTag(kHelpPageTag, true);
    board->addChild(MyObjects::spriteFromFrame("Help" + std::to_string(helpPage_) + ".png",
                                               {win.width / 2, win.height / 2}, ANCHOR_CENTER),
                    0, kHelpPageTag);
    ++helpPage_;
    return;
  }
  removeChildByTag(kPanelTag, true);
  removeChildByTag(kPanelMenuTag, true);
  engine::TextureCache::getInstance()->removeTextureForKey(kHelpSheetPicture);
  engine::FrameCache::getInstance()->removeSpriteFramesFromFile(kHelpSheetFrames);
  pauseClick(nullptr);
}

void GameLayer::restartClick(engine::Ref* /*sender*/) {
  SoundUtils::playEffect(kClick);
  resetStatus(level_);
  UserOptions::clearContinueValue();
  UserOptions::setScore(levelState().score, level_);
  if (challenge_) postScore();
  if (!payForAnotherRun(this)) return;
  startStage(level_);
}

void GameLayer::reviveClick(engine::Ref* /*sender*/) {
  SoundUtils::playEffect(kClick);
  resetStatus(level_);
  if (!payForAnotherRun(this)) return;
  startStage(level_);
}

void GameLayer::nextClick(engine::Ref* /*sender*/) {
  SoundUtils::playEffect(kClick);
  resetStatus(level_ + 1);
  UserOptions::clearContinueValue();
  if (level_ != kLevelCount - 1) {
    startStage(level_ + 1);
    return;
  }
  levelState().endingShown = true;
  if (auto* results = dynamic_cast<engine::Menu*>(getChildByTag(kPanelMenuTag)))
    results->setEnabled(false);
  // A last level ended by a plain level end has no ending of its own; it shows the happy one
  // rather than leaving a disabled result screen with no way out.
  const std::string picture =
      endResult_ == 1 ? UserOptions::getLocalizationByKey("PIC_TRUEENDING") : "HappyEnding.png";
  addChild(MyObjects::spriteFromFile(picture, GraphicUtils::relativePoint(kEndingDesignPoint),
                                     ANCHOR_CENTER),
           kEndingZ, kEndingTag);
  engine::Ptr<engine::Menu> menu = game_panel::menu(game_panel::kEndingMenuPriority);
  menu->setPosition(GraphicUtils::relativePoint(kEndingDesignPoint));
  menu->addChild(MyObjects::menuItemSpriteFromFrame("BackButton.png", "Button_Press.png",
                                                    kEndingBackInMenu, ANCHOR_CENTER,
                                                    &GameLayer::backClick, this));
  addChild(menu.get(), kEndingMenuZ, kEndingMenuTag);
}

void GameLayer::backClick(engine::Ref* /*sender*/) {
  SoundUtils::playEffect(kClick);
  resetStatus(-1);
  UserOptions::clearContinueValue();
  SoundUtils::stopBackgroundMusic();
  if (challenge_) postScore();
  PageUtils::jumpPage(challenge_ ? PAGE_MAIN : PAGE_LEVEL_SELECT);
  UserOptions::setIsOnChallenge(false);
}

void GameLayer::goShop() {
  UserOptions::clearContinueValue();
  UserOptions::setStage(level_);
  PageUtils::jumpPage(PAGE_SHOP);
}

void GameLayer::startStage(int level) { PageUtils::jumpPage(PAGE_GAME, level); }
