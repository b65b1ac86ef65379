/*
 * Turns SDL events into GameInput calls and keeps track of which touches are open. handle() picks
 * the call by event type; a press opens a touch, and moves and releases are passed on only while
 * it is open. mouseDown_ and fingers_ hold that state, and cancelTouches() empties it when focus
 * is lost, so a late release of a cancelled touch is ignored.
 */
#include "desktop/InputRouter.h"

namespace desktop {

using engine::Vec2;

Vec2 InputRouter::fromWindow(float x, float y) const {
  // With a 480-wide view in a 960-wide window, x = 300 becomes 300 * 0.5 = 150. A zero window size
  // would divide by zero, so it falls back to a factor of 1.
  const float sx = windowSize_.width > 0 ? viewSize_.width / windowSize_.width : 1.0f;
  const float sy = windowSize_.height > 0 ? viewSize_.height / windowSize_.height : 1.0f;
  return Vec2(x * sx, y * sy);
}

Vec2 InputRouter::fromNormalized(float x, float y) const {
  // SDL gives finger positions as fractions of the window, so windowSize_ plays no part here.
  return Vec2(x * viewSize_.width, y * viewSize_.height);
}

void InputRouter::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // A second press without a release between is ignored, so touch 0 can't begin twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
      mouseDown_ = true;
      lastMouse_ = fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      game_.touchBegan(kMouseTouchId, lastMouse_);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      lastMouse_ = fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      game_.touchMoved(kMouseTouchId, lastMouse_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      lastMouse_ = fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      game_.touchEnded(kMouseTouchId, lastMouse_);
      break;

    case SDL_FINGERDOWN: {
      if (fingers_.count(event.tfinger.fingerId)) break;
      const Finger finger{nextFingerId_++, fromNormalized(event.tfinger.x, event.tfinger.y)};
      if (nextFingerId_ < 1) nextFingerId_ = 1;
      fingers_.emplace(event.tfinger.fingerId, finger);
      game_.touchBegan(finger.id, finger.last);
      break;
    }
    case SDL_FINGERMOTION: {
      const auto it = fingers_.find(event.tfinger.fingerId);
      if (it == fingers_.end()) break;
      it->second.last = fromNormalized(event.tfinger.x, event.tfinger.y);
      game_.touchMoved(it->second.id, it->second.last);
      break;
    }
    case SDL_FINGERUP: {
      const auto it = fingers_.find(event.tfinger.fingerId);
      if (it == fingers_.end()) break;
      const Finger finger = it->second;
      // Erased before the call, so touchesInFlight() no longer counts this finger when the game
      // hears that it ended.
      fingers_.erase(it);
      game_.touchEnded(finger.id, fromNormalized(event.tfinger.x, event.tfinger.y));
      break;
    }

    case SDL_KEYDOWN:
      // A held key sends repeats; only the first press counts.
      if (event.key.repeat) break;
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
          event.key.keysym.sym == SDLK_AC_BACK) {
        game_.backKey();
      }
      break;

    case SDL_WINDOWEVENT:
      handleWindowEvent(event.window);
      break;
    case SDL_QUIT:
      game_.quit();
      break;
    default:
      break;
  }
}

void InputRouter::handleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (background_) break;
      // The release may happen while another window has the focus, so the game must not go on
      // waiting for it.
      cancelTouches();
      background_ = true;
      game_.enterBackground();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (!background_) break;
      background_ = false;
      game_.enterForeground();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      setWindowSize(engine::Size(static_cast<float>(event.data1), static_cast<float>(event.data2)));
      break;
    default:
      break;
  }
}

void InputRouter::cancelTouches() {
  if (mouseDown_) {
    mouseDown_ = false;
    // A focus change carries no pointer position, so the last known one is sent.
    game_.touchCancelled(kMouseTouchId, lastMouse_);
  }
  for (const auto& [sdlId, finger] : fingers_) game_.touchCancelled(finger.id, finger.last);
  fingers_.clear();
}

}  // namespace desktop
