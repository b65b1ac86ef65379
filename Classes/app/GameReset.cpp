#include "app/GameReset.h"

#include "app/GameApp.h"
#include "app/PageTable.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameObject.h"
#include "gameplay/Player.h"
#include "host/FBDelegate.h"
#include "host/HostCalls.h"
#include "host/PayResult.h"
#include "menus/MainLayer.h"
#include "record/UserOptions.h"
#include "shell/PageUtils.h"
#include "shell/ParseUtils.h"
#include "shell/ScreenMetrics.h"
#include "shell/SoundUtils.h"

void GameReset::resetAll() {
  // The record first: the next sharedUserOptions() makes a new one on the harness's empty store.
  UserOptions::resetForTests();

  PageUtils::resetForTests();
  PageUtils::removeAllPages();
  PageTable::installPages();

  SoundUtils::resetForTests();
  GameApp::connectSettings();

  ScreenMetrics::resetToDefaults();

  PayResult::clearPendingPurchase();

  FBDelegate::resetForTests();

  HostCalls::resetForTests();

  ParseUtils::setClock(nullptr);

  ParseUtils::resetRandomForTests();

  Player::resetForTests();

  GameObject::forgetCatalogueForTests();

  // One line per class with process-wide state (a blank line between them keeps merges trivial).

  MainLayer::resetForTests();

  GameLayer::resetStatics();
}
