// GameInput: what the window's events mean to the game (touches, the back key, focus, quit).
// Kept apart from the SDL code that produces them, so the app can name it without SDL.
#pragma once

#include "engine/base/Geometry.h"

namespace desktop {

class GameInput {
 public:
  virtual ~GameInput() = default;
  virtual void touchBegan(int id, const engine::Vec2& viewPoint) = 0;
  virtual void touchMoved(int id, const engine::Vec2& viewPoint) = 0;
  virtual void touchEnded(int id, const engine::Vec2& viewPoint) = 0;
  virtual void touchCancelled(int id, const engine::Vec2& viewPoint) = 0;
  virtual void backKey() = 0;
  virtual void enterBackground() = 0;
  virtual void enterForeground() = 0;
  virtual void quit() = 0;
};

}  // namespace desktop
