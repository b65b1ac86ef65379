// GameLayer's results: recording a finished run and the result screen over the frozen level.
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Menu.h"
#include "gameplay/GameLayer.h"
#include "gameplay/Player.h"
#include "host/FBDelegate.h"
#include "record/UserOptions.h"

void GameLayer::gameover(bool died) {
  resetStatus(-1);
  _paused = true;
  UserOptions::setScore(_score, level_);
  UserOptions::beginTrans();
  Player* player = Player::getInstance();
  if (!player) return;
  if (died) {
    UserOptions::setContinueValue(elapsed_, nextRecord_, _score);
    UserOptions::addDie(1);
  } else {
    UserOptions::saveLevel(level_, player->getSun(), !player->isHurted(), player->getLevelHP());
    if (player->isDarkNoEtouch()) UserOptions::newThopy(19);
  }
  UserOptions::addOnPlane(player->getLevelPlane());
  UserOptions::addOnLeaf(player->getLevelLeaf());
  UserOptions::addOnUFO(player->getLevelUfo());
  UserOptions::addVC(player->getLevelHP());
  UserOptions::addSun(player->getLevelSun());
  UserOptions::commit();
  const engine::Color4B backdrop(0, 0, 0, died ? 128 : 255);
  addChild(engine::ColorLayer::create(backdrop), kPanelZ, kPanelTag);
  addChild(engine::Menu::create(), kPanelMenuZ, kPanelMenuTag);
}

void GameLayer::postScore() { FBDelegate::callAndroidPostScore(_score, "tovik"); }
