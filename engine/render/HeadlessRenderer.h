// Headless rendering: a GL ES 2 renderer drawing into an offscreen framebuffer of a fixed size,
// on an EGL context that needs no display (Mesa's surfaceless platform, or a pbuffer on the
// default display). Tests, tools and CI use it to turn frames into PNGs.
#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

// Null (with one log line) when EGL or GL ES 2 is not available on this machine.
std::shared_ptr<Renderer> createHeadlessRenderer(int width, int height);

}  // namespace engine
