// The engine's log: one line per event, with a level and a module tag.
//
//   engine::logWarning("FrameCache", "sheet not found: %s", name.c_str());
//   -> "zunbaro: warning [FrameCache] sheet not found: UISheet.plist"
//
// Errors and warnings (something a player's bug report can use: a missing or broken asset, a
// store that fell back, a host answer that was dropped) go to stderr always. Debug lines (the
// developer's traces, `engine::log`) go there only when the environment sets ZB_LOG=1 or a
// program calls setLogEnabled(true). The tag names the module, not the function, so it does not
// drift when functions are renamed.
//
// Every line, printed or not, also goes to the sink when one is set: tests use it to check that
// bad input produced its one log line, and the sink keeps stderr quiet while it is set.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

void logDebug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logWarning(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logError(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
// An untagged debug trace (the game's "[Class::operation] values" lines).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether debug lines are printed.
bool logEnabled();
void setLogEnabled(bool enabled);

using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

// The line as printed: "zunbaro: warning [Tag] message" (debug lines: "zunbaro: [Tag] message").
std::string formatLogLine(LogLevel level, const char* tag, const std::string& message);

}  // namespace engine
