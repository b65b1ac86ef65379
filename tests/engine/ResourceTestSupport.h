// Shared set-up for the resource and widget tests: fixture paths, a clean resource state and a
// capture of log lines (bad input must produce exactly one line naming the file).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine::testing {

inline std::string fixturePath(const std::string& name) {
  return std::string(ZB_FIXTURES_DIR) + "/engine/" + name;
}

// A test-name part from file names: "sheet_format0.plist" + "plain.png" -> "sheet_format0_plain".
inline std::string readableName(std::initializer_list<std::string> parts) {
  std::string name;
  for (std::string part : parts) {
    part = part.substr(0, part.rfind('.'));
    if (!name.empty()) name += '_';
    for (char ch : part) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  }
  return name;
}

// Collects every log line while alive.
class LogCapture {
 public:
  LogCapture() {
    setLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { setLogSink(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines that mention `text`.
  size_t count(const std::string& text) const {
    size_t n = 0;
    for (const auto& line : lines) n += line.find(text) != std::string::npos;
    return n;
  }

  std::vector<std::string> lines;
};

// Resource root = the engine fixtures, caches empty before and after.
class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Files::getInstance()->resetToDefaults();
    Files::getInstance()->setResourceRoot(std::string(ZB_FIXTURES_DIR) + "/engine");
    // The font the build staged (nothing is compiled into the engine's lookup).
    Files::getInstance()->setSearchPaths({ZB_STAGED_DIR});
    TextureCache::getInstance()->removeAllTextures();
    TextureCache::getInstance()->setDefaultPixelFormat(PixelFormat::RGBA8888);
    FrameCache::getInstance()->removeAll();
  }
  void TearDown() override {
    FrameCache::getInstance()->removeAll();
    TextureCache::getInstance()->removeAllTextures();
    TextureCache::getInstance()->setDefaultPixelFormat(PixelFormat::RGBA8888);
    Files::getInstance()->resetToDefaults();
  }
};

}  // namespace engine::testing
