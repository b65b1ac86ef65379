#include "desktop/GameStart.h"

#include "engine/core/Application.h"
#include "engine/core/View.h"

#if __has_include("Classes/shell/GameApp.h")
#include "Classes/shell/GameApp.h"
#define ZB_DESKTOP_HAS_GAME 1
#else
#include "desktop/DesktopTestApp.h"
#define ZB_DESKTOP_HAS_GAME 0
#endif

namespace desktop {

bool runsTheGame() { return ZB_DESKTOP_HAS_GAME != 0; }

bool startGame(engine::Size window) {
  // A second surface would only need its graphics rebuilt; the desktop never makes one.
  if (engine::Application::getInstance() != nullptr) return true;
  engine::View::getShared()->setFrameSize(window);
  // The one application object lives until the process ends, as on the phone.
#if ZB_DESKTOP_HAS_GAME
  new GameApp();
#else
  new DesktopTestApp();
#endif
  return engine::Application::getInstance()->run() == 0;
}

}  // namespace desktop
