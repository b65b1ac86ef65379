// The level checker and the course model the planner and the bot run on: any bytes in place of a
// level file (the first byte says ordinary or challenge) are checked and, when they load, every
// script is built into a course and played for a bounded number of frames, touching now and then,
// without fault.
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "tools/levels/CourseModel.h"
#include "tools/levels/LevelCheck.h"

namespace {
constexpr int kFramesPerScript = 1200;
constexpr size_t kScriptsPlayed = 4;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  static const levels::Catalogue catalogue =
      levels::loadCatalogue(std::string(ZB_ASSETS_DIR) + "/gameobjects.plist");
  if (size == 0) return 0;
  const bool challenge = data[0] & 1;
  const std::string path = fuzz::scratch().file("level.plist");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  }
  (void)levels::checkLevelFile(path, challenge, catalogue);
  const levels::LevelFile level = levels::loadLevel(path, challenge);
  if (!level.loaded) return 0;
  (void)level.length();
  for (size_t script = 0; script < level.scripts.size() && script < kScriptsPlayed; ++script) {
    const levels::Course course = levels::buildCourse(level, script, catalogue, challenge);
    const levels::CourseModel model(course);
    levels::RunState state = model.start();
    for (int frame = 0; frame < kFramesPerScript && !state.dead && !state.won; ++frame) {
      if (frame % 23 == 0 && model.canJump(state)) model.touch(state);
      model.step(state);
    }
  }
  return 0;
}
