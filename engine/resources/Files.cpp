/*
 * Turns a resource name into the path of an existing regular file and reads that file whole into
 * memory. Both readers and the existence check go through fullPathForFilename(), so they agree on
 * which copy of a name wins. That lookup does not itself refuse ".." in a name, so a name taken
 * from data has to pass nameFromData() before it. The root and search paths are read afresh on
 * each lookup, and a change to them takes effect at once.
 */
#include "engine/resources/Files.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Services.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool isRegularFile(const fs::path& path) {
  // The error_code overload answers false for a path that cannot be examined, where the other one
  // would throw.
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

template <typename Buffer>
std::optional<Buffer> readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg() gives -1 on failure, which must not reach the size_t cast below.
  if (size < 0) return std::nullopt;
  in.seekg(0, std::ios::beg);
  Buffer buffer(size_t(size), 0);
  // An empty file skips the read and comes back as an empty buffer, distinct from nullopt.
  if (size > 0 && !in.read(reinterpret_cast<char*>(buffer.data()), size)) return std::nullopt;
  return buffer;
}

}  // namespace

Files* Files::getInstance() { return &Services::current().files; }

Files::Files() { resetToDefaults(); }

// writablePath_ is left as it was.
void Files::resetToDefaults() {
  root_.clear();
  searchPaths_.clear();
  refusedNames_.clear();
}

bool Files::isInsideResources(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  const fs::path path(name);
  // On Windows "C:x" and "/x" are not absolute, yet joining them to a folder would discard all or
  // part of it.
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  // "a/../b.png" stays inside; "../x" and "a/../../x" do not.
  int depth = 0;
  for (const fs::path& part : path) {
    if (part == "..") {
      // For "a/../../x" depth runs 1, 0, -1, and the name is refused there, whatever follows.
      if (--depth < 0) return false;
    } else if (part != "." && !part.empty()) {
      ++depth;
    }
  }
  return true;
}

std::string Files::nameFromData(const std::string& name, const char* source) {
  if (name.empty() || isInsideResources(name)) return name;
  // The set is keyed by name alone, so the same name from a second source is refused silently.
  if (refusedNames_.insert(name).second) {
    std::string shown;
    for (const char c : name.substr(0, 120)) shown += (c >= 0x20 && c != 0x7f) ? c : '?';
    logWarning("Files", "%s names \"%s\", outside the game's resources; ignored", source,
               shown.c_str());
  }
  return {};
}

void Files::setResourceRoot(const std::string& path) { root_ = path; }

void Files::addSearchPath(const std::string& path) {
  for (const auto& existing : searchPaths_) {
    if (existing == path) return;
  }
  searchPaths_.push_back(path);
}

void Files::setSearchPaths(const std::vector<std::string>& paths) { searchPaths_ = paths; }

std::string Files::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return {};
  const fs::path asGiven(name);
  if (asGiven.is_absolute()) return isRegularFile(asGiven) ? name : std::string();
  if (!root_.empty()) {
    fs::path candidate = fs::path(root_) / asGiven;
    if (isRegularFile(candidate)) return candidate.string();
  }
  for (const auto& dir : searchPaths_) {
    fs::path candidate = fs::path(dir) / asGiven;
    if (isRegularFile(candidate)) return candidate.string();
  }
  return {};
}

bool Files::isFileExist(const std::string& name) const {
  return !fullPathForFilename(name).empty();
}

std::optional<std::vector<uint8_t>> Files::getDataFromFile(const std::string& name) const {
  const std::string path = fullPathForFilename(name);
  if (path.empty()) {
    logWarning("Files", "not found: %s", name.c_str());
    return std::nullopt;
  }
  auto data = readWhole<std::vector<uint8_t>>(path);
  if (!data) logWarning("Files", "cannot read: %s", path.c_str());
  return data;
}

std::optional<std::string> Files::getStringFromFile(const std::string& name) const {
  const std::string path = fullPathForFilename(name);
  if (path.empty()) {
    logWarning("Files", "not found: %s", name.c_str());
    return std::nullopt;
  }
  auto text = readWhole<std::string>(path);
  if (!text) logWarning("Files", "cannot read: %s", path.c_str());
  return text;
}

void Files::setWritablePath(const std::string& dir) {
  writablePath_ = dir;
  // Callers can then append a file name directly; an empty path stays empty rather than becoming
  // "/".
  if (!writablePath_.empty() && writablePath_.back() != '/') writablePath_ += '/';
}

}  // namespace engine
