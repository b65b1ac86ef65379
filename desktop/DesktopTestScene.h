// The engine test scene the desktop shows while the game's first scene is still empty (the main
// menu is not built into the game yet): a sky, a few platforms, the title, a sprite when the
// interface sheet is present, a square that hops every second (frames advance), and a marker
// wherever the window is touched (input arrives where it should).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ptr.h"

namespace engine {
class Scene;
}

namespace desktop {

engine::Ptr<engine::Scene> createTestScene(const engine::Size& window);

}  // namespace desktop
