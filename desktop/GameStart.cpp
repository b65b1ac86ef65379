#include "desktop/GameStart.h"

#include "app/RendererStart.h"
#include "desktop/DesktopTestScene.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "record/UserOptions.h"
#include "shell/PageUtils.h"

namespace desktop {

bool startGame(engine::Size window) {
  // The game's own renderer-start entry, as the Android surface calls it.
  startRenderer(static_cast<int>(window.width), static_cast<int>(window.height));
  engine::Scene* first = engine::Director::getInstance()->getRunningScene();
  if (first && first->getChildrenCount() == 0) {
    // A game built without its main menu yet starts on an empty scene; show something to look at.
    engine::logDebug("GameStart", "the game's first scene is empty: showing the engine test scene");
    engine::Director::getInstance()->replaceScene(createTestScene(window));
  }
  return first != nullptr;
}

void openStartLevel(int level, bool challenge) {
  if (level < 0 && !challenge) return;
  UserOptions::setIsOnChallenge(challenge);
  PageUtils::jumpPage(PAGE_GAME, level < 0 ? 0 : level);
}

}  // namespace desktop
