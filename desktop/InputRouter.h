// InputRouter: SDL's window events turned into what the game understands.
//
// The left mouse button is touch 0 (a press, drags while held, the release); each finger of a
// touch screen is a touch of its own from id 1 up. SDL's mouse events that merely echo a finger
// are dropped so a tap never arrives twice. Positions become view points (origin top-left),
// scaled when the window's real size differs from the view. Escape, Backspace and the Android
// back key are the back key. Losing the window focus sends the game to the background (touches in
// flight are cancelled first), getting it back brings it to the foreground; each only once per
// change. Closing the window asks to quit.
#pragma once

#include <SDL.h>

#include <map>

#include "desktop/GameInput.h"
#include "engine/base/Geometry.h"

namespace desktop {

class InputRouter {
 public:
  static constexpr int kMouseTouchId = 0;

  InputRouter(GameInput& game, engine::Size viewSize) : game_(game), viewSize_(viewSize), windowSize_(viewSize) {}

  // The window's size in SDL's window coordinates, when it differs from the view.
  void setWindowSize(engine::Size windowSize) { windowSize_ = windowSize; }

  void handle(const SDL_Event& event);

  bool isInBackground() const { return background_; }
  size_t touchesInFlight() const { return fingers_.size() + (mouseDown_ ? 1 : 0); }

 private:
  engine::Vec2 fromWindow(float x, float y) const;
  engine::Vec2 fromNormalized(float x, float y) const;
  void handleWindowEvent(const SDL_WindowEvent& event);
  void cancelTouches();

  GameInput& game_;
  engine::Size viewSize_;
  engine::Size windowSize_;
  bool mouseDown_ = false;
  engine::Vec2 lastMouse_;
  struct Finger {
    int id;
    engine::Vec2 last;
  };
  std::map<SDL_FingerID, Finger> fingers_;
  int nextFingerId_ = 1;
  bool background_ = false;
};

}  // namespace desktop
