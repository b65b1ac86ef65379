#include "desktop/GameStart.h"

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"
#include "desktop/DesktopTestApp.h"

#if __has_include("Classes/shell/RendererStart.h")
#include "Classes/shell/RendererStart.h"
#define ZB_DESKTOP_HAS_GAME 1
#else
#define ZB_DESKTOP_HAS_GAME 0
#endif

namespace desktop {

bool runsTheGame() { return ZB_DESKTOP_HAS_GAME != 0; }

bool startGame(engine::Size window) {
#if ZB_DESKTOP_HAS_GAME
  // The game's own renderer-start entry, as the Android surface calls it.
  startRenderer(static_cast<int>(window.width), static_cast<int>(window.height));
  engine::Scene* first = engine::Director::getInstance()->getRunningScene();
  if (first && first->getChildrenCount() == 0) {
    // A game built without its main menu yet starts on an empty scene; show something to look at.
    engine::log("[GameStart::startGame] the game's first scene is empty: showing the engine test scene");
    engine::Director::getInstance()->replaceScene(DesktopTestApp::createTestScene(window));
  }
  return first != nullptr;
#else
  // A second surface would only need its graphics rebuilt; the desktop never makes one.
  if (engine::Application::getInstance() != nullptr) return true;
  engine::View::getShared()->setFrameSize(window);
  new DesktopTestApp();  // lives until the process ends, as the game's application does
  return engine::Application::getInstance()->run() == 0;
#endif
}

}  // namespace desktop
