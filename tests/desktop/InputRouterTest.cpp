// SDL events as the game's touches, back key, background/foreground and quit.
#include "desktop/InputRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using desktop::InputRouter;
using engine::Vec2;

// Writes down what reached the game, one line per call.
class RecordingInput : public desktop::GameInput {
 public:
  std::vector<std::string> calls;
  void touchBegan(int id, const Vec2& p) override { add("began", id, p); }
  void touchMoved(int id, const Vec2& p) override { add("moved", id, p); }
  void touchEnded(int id, const Vec2& p) override { add("ended", id, p); }
  void touchCancelled(int id, const Vec2& p) override { add("cancelled", id, p); }
  void backKey() override { calls.push_back("back"); }
  void enterBackground() override { calls.push_back("background"); }
  void enterForeground() override { calls.push_back("foreground"); }
  void quit() override { calls.push_back("quit"); }

 private:
  void add(const char* what, int id, const Vec2& p) {
    // Coordinates are cut to whole numbers, not rounded, so 95.99 would be recorded as 95. The
    // tests use positions that land on whole points.
    calls.push_back(std::string(what) + " " + std::to_string(id) + " " + std::to_string(static_cast<int>(p.x)) +
                    "," + std::to_string(static_cast<int>(p.y)));
  }
};

// The which argument names the mouse the event came from. SDL sets it to SDL_TOUCH_MOUSEID on
// mouse events it makes up from a finger, and the tests pass that value to imitate them.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse, which
// reports window coordinates.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event key(SDL_Keycode code, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
// For a size change data1 is the new width and data2 the new height; the focus events leave both
// at 0.
SDL_Event windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

class InputRouterTest : public ::testing::Test {
 protected:
  RecordingInput game;
  // Declared after game because members are built in order and the router is given game at
  // construction. The view is 960 by 640, and until a test sets another window size, mouse
  // positions come through unchanged.
  InputRouter router{game, engine::Size(960, 640)};
  void send(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) router.handle(e);
  }
};

TEST_F(InputRouterTest, LeftMouseIsTouchZeroInViewPoints) {
  // The motions before the press and after the release check that movement counts only while the
  // left button is down.
  send({mouseMotion(5, 5),  // no button held: nothing
        mouseButton(SDL_MOUSEBUTTONDOWN, 100, 40), mouseMotion(120, 60), mouseButton(SDL_MOUSEBUTTONUP, 130, 70),
        mouseMotion(200, 200)});
  EXPECT_EQ(game.calls, (std::vector<std::string>{"began 0 100,40", "moved 0 120,60", "ended 0 130,70"}));
}

TEST_F(InputRouterTest, OtherButtonsAndSdlsEchoesOfFingersAreIgnored) {
  // The second group is a left press, drag and release that SDL derived from a finger. Acting on
  // it would report the same finger twice, once as touch 0 and once under its own id.
  send({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), mouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT),
        mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        mouseMotion(20, 20, SDL_TOUCH_MOUSEID),
        mouseButton(SDL_MOUSEBUTTONUP, 20, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
  EXPECT_TRUE(game.calls.empty());
}

TEST_F(InputRouterTest, FingersAreTouchesOfTheirOwn) {
  // Fingers get ids from 1 up, leaving 0 to the mouse: SDL's 77 becomes 1 and 78 becomes 2. The
  // fractions scale by the view, so 0.5 and 0.25 give 480,160. The repeated release of 77 matches
  // no touch and is dropped, and when 77 comes down again it gets a fresh id, 3.
  send({finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f),
        finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f), finger(SDL_FINGERUP, 78, 0.1f, 0.1f),
        finger(SDL_FINGERUP, 77, 1.0f, 1.0f), finger(SDL_FINGERUP, 77, 1.0f, 1.0f),
        finger(SDL_FINGERDOWN, 77, 0.0f, 0.0f)});
  EXPECT_EQ(game.calls, (std::vector<std::string>{"began 1 480,160", "began 2 96,64", "moved 1 480,320",
                                                  "ended 2 96,64", "ended 1 960,640", "began 3 0,0"}));
}

TEST_F(InputRouterTest, AWindowOfAnotherSizeIsScaledToTheView) {
  // The window is half the view in each direction, so positions double: 240,160 becomes 480,320.
  router.setWindowSize(engine::Size(480, 320));
  send({mouseButton(SDL_MOUSEBUTTONDOWN, 240, 160), mouseButton(SDL_MOUSEBUTTONUP, 480, 320)});
  EXPECT_EQ(game.calls, (std::vector<std::string>{"began 0 480,320", "ended 0 960,640"}));
  game.calls.clear();
  // The resize event has the same effect as setWindowSize. With the window now as large as the
  // view, the same click stays at 240,160.
  send({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 960, 640), mouseButton(SDL_MOUSEBUTTONDOWN, 240, 160)});
  EXPECT_EQ(game.calls, (std::vector<std::string>{"began 0 240,160"}));
}

TEST_F(InputRouterTest, EscapeBackspaceAndTheBackKeyAreTheBackKey) {
  // Held-down repeats are ignored, so the second Escape adds nothing, and Space and Q are not back
  // keys. Six events leave three calls.
  send({key(SDLK_ESCAPE), key(SDLK_BACKSPACE), key(SDLK_AC_BACK), key(SDLK_ESCAPE, true), key(SDLK_SPACE),
        key(SDLK_q)});
  EXPECT_EQ(game.calls, (std::vector<std::string>{"back", "back", "back"}));
}

TEST_F(InputRouterTest, FocusSendsTheGameToTheBackgroundAndBackOncePerChange) {
  // The router starts in the foreground, so a focus gain with no loss before it is no change.
  // Repeated losses or gains collapse into one call each.
  send({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),  // the first focus is not a return
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_EQ(game.calls, (std::vector<std::string>{"background", "foreground"}));
  EXPECT_FALSE(router.isInBackground());
}

TEST_F(InputRouterTest, GoingToTheBackgroundCancelsTouchesInFlight) {
  // Each touch is cancelled at its last known position, 30,40 for the mouse rather than its
  // starting point, and before the background call. The releases that arrive afterwards must not
  // end touches the game has already seen cancelled.
  send({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), mouseMotion(30, 40), finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f),
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
        mouseButton(SDL_MOUSEBUTTONUP, 30, 40), finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
  EXPECT_EQ(game.calls, (std::vector<std::string>{"began 0 10,20", "moved 0 30,40", "began 1 480,320",
                                                  "cancelled 0 30,40", "cancelled 1 480,320", "background"}));
  EXPECT_EQ(router.touchesInFlight(), 0u);
}

TEST_F(InputRouterTest, ClosingTheWindowQuits) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  send({quit});
  EXPECT_EQ(game.calls, (std::vector<std::string>{"quit"}));
}

}  // namespace
