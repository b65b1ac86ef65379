#include "engine/testing/TempDirectory.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

TempDirectory::TempDirectory(const std::string& prefix) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data())) {
    path_ = buffer.data();
  } else {
    logWarning("TempDirectory", "cannot create %s", pattern.c_str());
  }
}

TempDirectory::~TempDirectory() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDirectory::file(const std::string& name) const { return path_ + "/" + name; }

}  // namespace engine
