// The engine's formatted debug log. Quiet unless the environment sets ZB_LOG=1, so tests and
// tools stay silent; a test can also switch it on and capture lines.
#pragma once

#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

bool logEnabled();
void setLogEnabled(bool enabled);

// Every line (printed or not) also goes to the sink when one is set: tests use it to check that
// bad input produced its one log line.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace engine
