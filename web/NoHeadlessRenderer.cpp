// The browser build has no headless EGL display: whoever asks for a headless renderer (the test
// harness, the level runner) gets none and draws with the null renderer instead.
#include "engine/render/HeadlessRenderer.h"

namespace engine {

std::shared_ptr<Renderer> createHeadlessRenderer(int, int, const std::string&,
                                                 const std::function<void()>&) {
  return nullptr;
}

}  // namespace engine
