#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {
namespace {

bool initialEnabled() {
  const char* v = std::getenv("ZB_LOG");
  return v && std::strcmp(v, "1") == 0;
}

bool& enabledFlag() {
  static bool enabled = initialEnabled();
  return enabled;
}

LogSink& sink() {
  static LogSink s;
  return s;
}

}  // namespace

bool logEnabled() { return enabledFlag(); }
void setLogEnabled(bool enabled) { enabledFlag() = enabled; }
void setLogSink(LogSink s) { sink() = std::move(s); }

void log(const char* format, ...) {
  if (!enabledFlag() && !sink()) return;
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
  va_end(args);
  if (enabledFlag()) std::fprintf(stderr, "%s\n", line.c_str());
  if (sink()) sink()(line);
}

}  // namespace engine
