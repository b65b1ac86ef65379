#include "app/GameApp.h"

#include "app/PageTable.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "record/UserOptions.h"
#include "shell/PageUtils.h"
#include "shell/SoundUtils.h"

void GameApp::connectSettings() {
  SoundUtils::connect({.musicOn = UserOptions::getMusic, .effectsOn = UserOptions::getSe});
}

bool GameApp::applicationDidFinishLaunching() {
  engine::Director* director = engine::Director::getInstance();
  director->setView(engine::View::getShared());
  ScreenMetrics::compute(director->getWinSize());

  // The low picture-quality setting halves texture memory for every picture loaded from now on.
  engine::TextureCache::getInstance()->setDefaultPixelFormat(
      UserOptions::getPicQ() == 0 ? engine::PixelFormat::RGBA4444 : engine::PixelFormat::RGBA8888);

  connectSettings();
  SoundUtils::doPreLoad();
  director->setAnimationInterval(kFrameInterval);

  // The shared interface sheet stays loaded for the life of the process.
  engine::Texture* ui = engine::TextureCache::getInstance()->addImage("UISheet.png");
  engine::FrameCache::getInstance()->addSpriteFramesWithFile("UISheet.plist", ui);

  PageTable::installPages();
  engine::Ptr<engine::Scene> first = PageUtils::buildPage(PAGE_MAIN);
  if (!first) first = engine::Scene::create();  // the menu has not been built into this game
  director->runWithScene(first);
  return true;
}

void GameApp::applicationDidEnterBackground() {
  engine::logDebug("GameApp", "entered background");
  engine::Director::getInstance()->pause();
  engine::Audio::getInstance()->pauseBackgroundMusic();
}

void GameApp::applicationWillEnterForeground() {
  engine::logDebug("GameApp", "will enter foreground");
  engine::Director::getInstance()->resume();
  // The device language may have changed while we were away; the host resumes the music itself.
  UserOptions::setLocalizationData();
}
