#include "app/GameReset.h"

#include "app/GameApp.h"
#include "app/PageTable.h"
#include "record/UserOptions.h"
#include "shell/GameState.h"
#include "shell/PageUtils.h"

void GameReset::resetAll() {
  // The record first: the next sharedUserOptions() makes a new one on the harness's empty store.
  UserOptions::resetForTests();

  // Everything else the game keeps between scenes (the window's metrics too) lives in one object:
  // a fresh one replaces it.
  GameState::reset();

  // The page table is wiring, not state: the launch installs it, so the reset installs it again.
  PageUtils::removeAllPages();
  PageTable::installPages();

  // The sound switches are wiring: connected again to the new record, as the launch does.
  GameApp::connectSettings();
}
