// Log lines carry their level and module tag; debug lines are the only ones that can be quiet.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

TEST(Log, LinesCarryLevelAndTag) {
  struct Case {
    LogLevel level;
    const char* tag;
    const char* line;
  };
  // A debug line has no level word, and a null tag drops the brackets along with the tag.
  const Case cases[] = {
      {LogLevel::Warning, "FrameCache", "zunbaro: warning [FrameCache] sheet not found: a.plist"},
      {LogLevel::Error, "GlProgram", "zunbaro: error [GlProgram] sheet not found: a.plist"},
      {LogLevel::Debug, "GameApp", "zunbaro: [GameApp] sheet not found: a.plist"},
      {LogLevel::Debug, nullptr, "zunbaro: sheet not found: a.plist"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatLogLine(c.level, c.tag, "sheet not found: a.plist"), c.line);
}

TEST(Log, TheSinkSeesEveryLevelAndAFormatIsNeverTakenFromTheMessage) {
  std::vector<std::string> lines;
  setLogSink([&](const std::string& line) { lines.push_back(line); });
  // The switch outlives this test, so its value is kept and put back for the tests that follow.
  const bool wasEnabled = logEnabled();
  setLogEnabled(false);
  logDebug("A", "%d", 1);
  // The message holds a %d of its own and must come out as typed; formatting it a second time
  // would read an argument that was never passed.
  logWarning("B", "%s", "100%d done");
  logError("C", "x");
  // No tag is passed here: "[Trace]" is plain format text behind the prefix.
  log("[Trace] %d", 4);
  setLogEnabled(wasEnabled);
  // The sink holds a reference to the local vector, so it has to go before the test returns.
  setLogSink(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"zunbaro: [A] 1", "zunbaro: warning [B] 100%d done",
                                             "zunbaro: error [C] x", "zunbaro: [Trace] 4"}));
}

}  // namespace
}  // namespace engine
