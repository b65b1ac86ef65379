#include "engine/render/HeadlessRenderer.h"

#include "engine/base/Log.h"

namespace engine {

std::shared_ptr<Renderer> createHeadlessRenderer(int width, int height) {
  engine::log("[HeadlessRenderer::create] no EGL renderer yet for %dx%d", width, height);
  return nullptr;
}

}  // namespace engine
