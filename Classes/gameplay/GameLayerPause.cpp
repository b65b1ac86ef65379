// GameLayer's pause, help and retry: the pause panel, the help board, and the buttons that
// replay, revive, go on, go back or go to the shop.
#include "engine/audio/Audio.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Menu.h"
#include "gameplay/GameLayer.h"
#include "record/UserOptions.h"
#include "shell/PageUtils.h"
#include "shell/SoundUtils.h"

void GameLayer::keyBackClicked() { pauseClick(nullptr); }

void GameLayer::pauseClick(engine::Ref* /*sender*/) {
  if (getChildByTag(kPanelTag) || elapsed_ < kPauseGuardSeconds) return;
  engine::Audio::getInstance()->pauseBackgroundMusic();
  SoundUtils::playEffect("se/button_click.mp3");
  _paused = true;
  freezeLevel();
  addChild(engine::ColorLayer::create(engine::Color4B(0, 0, 0, 128)), kPanelZ, kPanelTag);
  addChild(engine::Menu::create(), kPanelMenuZ, kPanelMenuTag);
}

void GameLayer::resumeClick(engine::Ref* /*sender*/) {
  engine::Audio::getInstance()->resumeBackgroundMusic();
  SoundUtils::playEffect("se/button_click.mp3");
  _paused = false;
  stopped_ = false;
  resumeNode(objectNodeA_.get());
  resumeNode(commonNode_.get());
  resumeNode(objectNodeB_.get());
  resumeNode(backgroundNode_.get());
  removeChildByTag(kPanelTag, true);
  removeChildByTag(kPanelMenuTag, true);
}

void GameLayer::helpClick(engine::Ref* /*sender*/) {}

void GameLayer::showNextHelp(engine::Ref* /*sender*/) {}

void GameLayer::restartClick(engine::Ref* /*sender*/) {
  SoundUtils::playEffect("se/button_click.mp3");
  resetStatus(level_);
  UserOptions::clearContinueValue();
  UserOptions::setScore(_score, level_);
  if (challenge_) postScore();
  if (UserOptions::bypassExpired()) {
    if (!hasEnoughGameCoin()) return;
    UserOptions::removeGameCoin();
  }
  startStage(level_);
}

void GameLayer::reviveClick(engine::Ref* /*sender*/) {
  SoundUtils::playEffect("se/button_click.mp3");
  resetStatus(level_);
  if (UserOptions::bypassExpired()) {
    if (!hasEnoughGameCoin()) return;
    UserOptions::removeGameCoin();
  }
  startStage(level_);
}

void GameLayer::nextClick(engine::Ref* /*sender*/) {
  SoundUtils::playEffect("se/button_click.mp3");
  resetStatus(level_ + 1);
  UserOptions::clearContinueValue();
  if (level_ == kLevelCount - 1) {
    _endingShown = true;
    return;
  }
  startStage(level_ + 1);
}

void GameLayer::backClick(engine::Ref* /*sender*/) {
  SoundUtils::playEffect("se/button_click.mp3");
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

bool GameLayer::hasEnoughGameCoin() { return UserOptions::getGameCoins() > 0; }

void GameLayer::buyHeart() {}
