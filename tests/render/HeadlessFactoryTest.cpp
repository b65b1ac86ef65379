// The headless renderer factory refuses sizes it cannot draw, with one log line, so callers
// fall back to the null renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/HeadlessRenderer.h"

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

}  // namespace
