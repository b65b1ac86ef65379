/*
 * Turns printf-style calls into single lines for the sink or stderr. The public functions share
 * one path: emit drops a line nobody would read, vformat expands the arguments, formatLogLine adds
 * the prefix. Switch and sink are function statics, so logging works even during static
 * initialisation.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

bool initialEnabled() {
  const char* v = std::getenv("ZB_LOG");
  return v && std::strcmp(v, "1") == 0;
}

bool& enabledFlag() {
  // The environment is read once, on first use; afterwards only setLogEnabled changes the flag.
  static bool enabled = initialEnabled();
  return enabled;
}

LogSink& sink() {
  static LogSink s;
  return s;
}

std::string vformat(const char* format, va_list args) {
  va_list copy;
  // Measuring uses up a va_list, so it runs on a copy and args stays fresh for writing.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // For "%d" with 42, n is 2 and the size passed is 3, counting the terminator.
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

void emit(LogLevel level, const char* tag, const char* format, va_list args) {
  const bool print = level != LogLevel::Debug || enabledFlag();
  if (!print && !sink()) return;
  const std::string line = formatLogLine(level, tag, vformat(format, args));
  if (sink()) {
    sink()(line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

std::string formatLogLine(LogLevel level, const char* tag, const std::string& message) {
  std::string line = "zunbaro: ";
  if (level == LogLevel::Warning) line += "warning ";
  if (level == LogLevel::Error) line += "error ";
  if (tag && *tag) {
    line += '[';
    line += tag;
    line += "] ";
  }
  line += message;
  return line;
}

bool logEnabled() { return enabledFlag(); }
void setLogEnabled(bool enabled) { enabledFlag() = enabled; }
void setLogSink(LogSink s) { sink() = std::move(s); }

// A macro because va_start must run inside the variadic function itself and name its last
// parameter.
#define ZB_EMIT(level, tag)       \
  va_list args;                   \
  va_start(args, format);         \
  emit(level, tag, format, args); \
  va_end(args)

void logDebug(const char* tag, const char* format, ...) { ZB_EMIT(LogLevel::Debug, tag); }
void logWarning(const char* tag, const char* format, ...) { ZB_EMIT(LogLevel::Warning, tag); }
void logError(const char* tag, const char* format, ...) { ZB_EMIT(LogLevel::Error, tag); }
void log(const char* format, ...) { ZB_EMIT(LogLevel::Debug, nullptr); }

#undef ZB_EMIT

}  // namespace engine
