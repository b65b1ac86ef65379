// The headless renderer's routes to a context, and the sizes its factory refuses (with one log
// line, so callers fall back to the null renderer).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/HeadlessRenderer.h"
#include "render/RenderTestSupport.h"

namespace {

TEST(HeadlessRendererFactory, UnusableSizesGiveNoRendererAndOneLogLine) {
  struct Case { int width, height; };
  for (const Case c : {Case{0, 320}, Case{480, 0}, Case{-1, -1}, Case{1 << 20, 16}}) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    const auto renderer = engine::createHeadlessRenderer(c.width, c.height);
    engine::setLogSink(nullptr);
    EXPECT_EQ(renderer, nullptr) << c.width << "x" << c.height;
    EXPECT_EQ(lines.size(), 1u) << c.width << "x" << c.height;
  }
}

TEST(HeadlessRendererFactory, PrefersTheSurfacelessPlatform) {
  auto renderer = zbtest::makeHeadless(8, 8);
  ZB_REQUIRE_PIXELS(renderer);
  EXPECT_TRUE(renderer->context().isSurfaceless()) << "fell back to " << renderer->context().describe();
}

// Drivers without Mesa's surfaceless platform get a pbuffer on the default display. Mesa can
// offer that here too when told which platform its default display is.
TEST(HeadlessRendererFactory, PbufferOnTheDefaultDisplayDrawsTheSame) {
  setenv("EGL_PLATFORM", "surfaceless", /*overwrite=*/0);
  engine::HeadlessRenderer renderer(16, 16, engine::EglHeadless::Route::DefaultDisplay);
  if (!renderer.init()) GTEST_SKIP() << "no default EGL display on this machine";
  EXPECT_FALSE(renderer.context().isSurfaceless());
  engine::RenderQueue queue;
  zbtest::addQuad(queue, nullptr, engine::Rect(0, 0, 8, 16), {255, 0, 0, 255});
  const zbtest::Picture picture = zbtest::renderQueue(renderer, queue, {0, 0, 1, 1});
  EXPECT_TRUE(zbtest::colorNear(picture.at(2, 8), {255, 0, 0, 255}));
  EXPECT_TRUE(zbtest::colorNear(picture.at(12, 8), {0, 0, 255, 255}));
}

}  // namespace
