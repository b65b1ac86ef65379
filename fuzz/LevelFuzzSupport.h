// A level played for a few seconds of level time in one headless harness kept for the process:
// the level file is read from a scratch resource root (everything else from the game's assets),
// so an input can stand in for "levels/Level1_01.plist"; a hook may replace the object catalogue
// once the level is open, before its first object is made.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "FuzzSupport.h"
#include "app/LevelRunner.h"
#include "engine/resources/Files.h"
#include "engine/testing/Harness.h"

namespace fuzz {

inline engine::Harness& levelHarness() {
  static std::unique_ptr<engine::Harness> harness = [] {
    quietLogs();
    return std::make_unique<engine::Harness>();
  }();
  return *harness;
}

// The level file the next run reads.
inline void putLevelFile(std::string_view bytes) {
  std::filesystem::create_directories(scratch().file("levels"));
  std::ofstream(scratch().file("levels/Level1_01.plist"), std::ios::binary | std::ios::trunc)
      << bytes;
}

// Plays level 0 (from the scratch root when a level file was put there) with a few touches.
inline void playLevel(const std::function<void()>& whenOpen = {}) {
  engine::Harness& harness = levelHarness();
  engine::Files* files = engine::Files::getInstance();
  files->setResourceRoot(scratch().path());
  files->addSearchPath(ZB_ASSETS_DIR);
  LevelRunOptions options;
  options.level = 0;
  options.touches = {0.6f, 0.7f, 1.2f, 2.0f, 2.1f, 2.2f};
  options.maxSeconds = 4;
  LevelRun run(harness, options);
  if (!run.prepare()) return;
  if (whenOpen) whenOpen();
  while (run.step()) {
  }
}

}  // namespace fuzz
