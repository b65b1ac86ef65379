// GameLayer's two level-wide features that the level script's timing does not drive: the rainbow
// ground under a whole challenge run, and the darkness a level's settings impose from its start.
#include "engine/resources/PropertyList.h"
#include "gameplay/GameLayer.h"
#include "gameplay/Player.h"

namespace {

// The only "Dark" value acted upon: the whole level, from its beginning to its end, is dark.
constexpr const char* kWholeLevelDark = "B,E";

}  // namespace

void GameLayer::initRainbow() {
  // Built in the form of a level record so it goes through the ordinary object creation; with
  // speed 0 it stays put, and its 2000-metre trigger box spans the play band for the whole run.
  engine::PropertyList record = engine::PropertyList::makeDictionary();
  record.set("name", "GroundRainbow");
  record.set("speed", "0.0");
  record.set("time", "0.0");
  record.set("x", "-4.6");
  record.set("y", "-1.5");
  record.set("minRand", "0.0");
  record.set("maxRand", "0.0");
  record.set("length", "2000.0");
  record.set("flipX", "NO");
  createGameObject(record);
}

void GameLayer::checkDarkness() {
  if (settings_.isNull()) return;
  const engine::PropertyList dark = settings_["Dark"];
  if (!dark.isArray()) return;  // a "Dark" that is not a list was reported when the level opened
  for (size_t i = 0; i < dark.size(); ++i) {
    if (dark.at(i).asString() == kWholeLevelDark) {
      if (Player* player = Player::getInstance()) player->setDark(true);
      levelState().darknessSet = true;
      return;
    }
  }
}
