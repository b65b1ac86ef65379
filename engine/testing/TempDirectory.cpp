/*
 * Makes a uniquely named directory on construction and deletes the whole tree on destruction. An
 * empty path_ is the one sign that creation failed, and the destructor then removes nothing.
 */
#include "engine/testing/TempDirectory.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

bool makeUnder(const std::filesystem::path& base, const std::string& prefix, std::string& made) {
  const std::string pattern = (base / (prefix + "-XXXXXX")).string();
  // mkdtemp writes the chosen name over the six X's, so it needs a writable, terminated copy. A
  // failed try leaves made untouched, which lets the constructor go on from /dev/shm to the
  // temporary folder.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return false;
  made = buffer.data();
  return true;
}

}  // namespace

TempDirectory::TempDirectory(const std::string& prefix, Where where) {
  if (where == Where::Memory && makeUnder("/dev/shm", prefix, path_)) return;
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  if (!makeUnder(base, prefix, path_))
    logWarning("TempDirectory", "cannot create a directory under %s", base.string().c_str());
}

TempDirectory::~TempDirectory() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDirectory::file(const std::string& name) const { return path_ + "/" + name; }

}  // namespace engine
