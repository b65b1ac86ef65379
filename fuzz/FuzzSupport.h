// Shared set-up of the fuzz targets: the engine's log lines go nowhere (a fuzzer feeds millions of
// bad inputs, each worth one warning), and a scratch directory lives for the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/testing/TempDirectory.h"

namespace fuzz {

inline void quietLogs() {
  static const bool once = [] {
    engine::setLogSink([](const std::string&) {});
    return true;
  }();
  (void)once;
}

inline const engine::TempDirectory& scratch() {
  static engine::TempDirectory dir("zunbaro-fuzz");
  return dir;
}

inline std::string_view text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
