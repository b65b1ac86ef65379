// The window module's side of WindowSystem: SDL2's window, events and clock, and SDL_mixer.
#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "desktop/InputRouter.h"
#include "desktop/SdlWindow.h"
#include "desktop/SystemNoise.h"
#include "desktop/WindowSystem.h"
#include "engine/audio/sdl/SdlMixerAudioBackend.h"
#include "engine/render/GlRenderer.h"

namespace desktop {
namespace {

class SdlWindowSystem : public WindowSystem {
 public:
  std::shared_ptr<engine::AudioBackend> openSound() override {
    silenceSystemAudioNoise();
    return std::make_shared<engine::SdlMixerAudioBackend>();
  }

  bool openWindow(const std::string& title, engine::Size size, std::string& error) override {
    // Fingers and the mouse are routed separately; SDL must not turn one into the other.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    window_ = SdlWindow::open(title, size, error);
    return window_ != nullptr;
  }

  std::shared_ptr<engine::Renderer> renderer() override {
    return window_ ? window_->renderer() : nullptr;
  }

  void routeInputTo(GameInput& input, engine::Size viewSize) override {
    router_.emplace(input, viewSize);
    if (window_) router_->setWindowSize(window_->windowSize());
  }

  bool pollEvents() override {
    bool pictureLost = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                            event.window.event == SDL_WINDOWEVENT_RESTORED))
        pictureLost = true;
      if (router_) router_->handle(event);
    }
    return pictureLost;
  }

  void swap() override {
    if (window_) window_->swap();
  }

  double now() override {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
  }

  // SDL_Delay sleeps whole milliseconds; the thread's own sleep keeps the nanoseconds, so the
  // loop need not poll away the last millisecond before a step.
  void sleepSeconds(double seconds) override {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }

  void close() override {
    router_.reset();
    window_.reset();
    SDL_Quit();
  }

  ~SdlWindowSystem() override { close(); }

 private:
  std::unique_ptr<SdlWindow> window_;
  std::optional<InputRouter> router_;
};

}  // namespace
}  // namespace desktop

extern "C" __attribute__((visibility("default"))) desktop::WindowSystem* zunbaro_create_window_system() {
  return new desktop::SdlWindowSystem();
}
