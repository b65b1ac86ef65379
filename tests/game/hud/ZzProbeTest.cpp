/*
 * Walks from level select to the shop, into level 3 and back, printing a heading to stderr before
 * each leg so the log lines between them can be matched to a page; it asserts nothing.
 */
#include "game/hud/LevelFixture.h"
#include "engine/base/Log.h"
#include <iostream>
namespace {
class Probe : public hud_test::LevelTest {};
TEST_F(Probe, Journey) {
  engine::setLogSink([](const std::string& l) { std::cerr << "LOG " << l << "\n"; });
  UserOptions::setGameCoins(2);
  UserOptions::setItemCount(1, 11);
  UserOptions::setItemCount(2, 4);
  UserOptions::removeGameCoin();
  UserOptions::setGameCoins(2);
  std::cerr << "== level select\n";
  PageUtils::jumpPage(PAGE_LEVEL_SELECT); harness_.step(1.0f/60, 30);
  std::cerr << "== shop\n";
  UserOptions::setStage(3);
  PageUtils::jumpPage(PAGE_SHOP); harness_.step(1.0f/60, 30);
  std::cerr << "== level\n";
  PageUtils::jumpPage(PAGE_GAME, 3); harness_.step(1.0f/60, 200);
  std::cerr << "== level select\n";
  PageUtils::jumpPage(PAGE_LEVEL_SELECT); harness_.step(1.0f/60, 30);
  // Takes the printing sink out again so later tests do not log through it.
  engine::setLogSink(nullptr);
}
}
