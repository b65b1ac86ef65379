// DesktopTestApp: the engine test scene the desktop shows while it is built without the game —
// a sky, a few platforms, the title, a sprite when the interface sheet is present, a square that
// hops every second (frames advance), and a marker wherever the window is touched (input arrives
// where it should). It answers the application callbacks the way the game does: background pauses
// the director and the music, foreground resumes the director.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ptr.h"
#include "engine/core/Application.h"

namespace engine {
class Scene;
}

namespace desktop {

class DesktopTestApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  static engine::Ptr<engine::Scene> createTestScene(const engine::Size& window);
};

}  // namespace desktop
