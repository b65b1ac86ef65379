// zb-edit: the level editor in a desktop window.
//
//   zb-edit S_NN            edit the kept level LevelS_NN (2_05, 1_09 for the challenge lists)
//   zb-edit --new FILE.lvl  edit (or start) a level of one's own
//
// Mouse: pick in the palette, click the course to place, drag to move, drag empty ground to
// scroll; the wheel scrolls. Keys: arrows scroll, +/- zoom, Delete removes, Ctrl+Z / Ctrl+Y undo
// and redo, Ctrl+S saves, G switches the grid, F5 plays from the start, F6 from the pointer,
// Escape ends a run; R / N take or drop changes a killed editor left. A click on a fork's flag
// (or "edit p=", "list speed", ...) opens the panel's text entry: typing goes there, Backspace,
// Enter applies, Escape closes it.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameReset.h"
#include "desktop/InputRouter.h"
#include "desktop/SdlWindow.h"
#include "engine/core/Director.h"
#include "engine/render/GlRenderer.h"
#include "engine/testing/Harness.h"
#include "tools/editor/EditorHost.h"
#include "tools/editor/EditorKeys.h"
#include "tools/editor/EditorLaunch.h"

using namespace editor;

namespace {

class EditorInput : public desktop::GameInput {
 public:
  explicit EditorInput(EditorHost& host) : host_(host) {}
  void touchBegan(int id, const engine::Vec2& p) override {
    engine::Director::getInstance()->handleTouchBegan(id, p);
  }
  void touchMoved(int id, const engine::Vec2& p) override {
    engine::Director::getInstance()->handleTouchMoved(id, p);
  }
  void touchEnded(int id, const engine::Vec2& p) override {
    engine::Director::getInstance()->handleTouchEnded(id, p);
  }
  void touchCancelled(int id, const engine::Vec2& p) override {
    engine::Director::getInstance()->handleTouchCancelled(id, p);
  }
  void backKey() override { host_.escape(); }
  void enterBackground() override {}
  void enterForeground() override {}
  void quit() override { quit_ = true; }
  bool quitting() const { return quit_; }

 private:
  EditorHost& host_;
  bool quit_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  EditorLaunch launch = parseEditorArguments({argv + 1, argv + argc}, ZB_SOURCE_DIR);
  if (!launch.error.empty()) {
    std::fprintf(stderr, "zb-edit: %s\n", launch.error.c_str());
    return 2;
  }
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  std::string error;
  auto window = desktop::SdlWindow::open("Zunbaro level editor", EditorScreen::kWindow, error);
  if (!window) {
    std::fprintf(stderr, "zb-edit: cannot open the window: %s\n", error.c_str());
    return 1;
  }
  engine::HarnessOptions options;
  options.window = EditorScreen::kWindow;
  options.resourceRoot = launch.options.assets;
  engine::Harness harness(options);
  GameReset reset;
  engine::Director::getInstance()->setRenderer(window->renderer());
  EditorHost host(harness, launch.options);
  EditorInput input(host);
  desktop::InputRouter router(input, EditorScreen::kWindow);
  router.setWindowSize(window->windowSize());
  SDL_StartTextInput();
  while (!input.quitting()) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (!host.playing()) {
        WindowInput in = editorInputOf(event, host.screen()->editingText());
        if (in.kind == WindowInput::Key) host.screen()->keyPressed(in.key);
        if (in.kind == WindowInput::Text) host.screen()->typeText(in.text);
        if (in.kind != WindowInput::Pass) continue;
      }
      if (event.type == SDL_MOUSEWHEEL && !host.playing()) {
        host.screen()->wheel(float(event.wheel.x - event.wheel.y) * 2);
        continue;
      } else if (event.type == SDL_MOUSEMOTION && !host.playing()) {
        host.screen()->pointerAt(
            {float(event.motion.x), EditorScreen::kWindow.height - float(event.motion.y)});
      }
      router.handle(event);
    }
    Uint64 start = SDL_GetPerformanceCounter();
    host.frame();
    window->swap();
    double spent = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
    if (spent < 1.0 / 60) SDL_Delay(Uint32((1.0 / 60 - spent) * 1000));
  }
  return 0;
}
