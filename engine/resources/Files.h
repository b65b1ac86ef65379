// Files: where resource files are found and how they are read.
//
// A name such as "UISheet.plist" or "fonts/NanumGothic.ttf" is looked up under the resource root
// first, then under each search path in the order added. The host sets the root at run time (the
// desktop finds its assets next to its binary or takes --assets, the Android host passes its
// files through a native entry, the test harness uses the source tree); nothing is compiled in,
// and until then there is no root. An absolute name is used as it stands: the host's paths
// (--assets, the store, a level file given to a tool, tests' fixtures) are absolute. A name read
// from data (a sheet's texture name, a picture a locale file names) goes through nameFromData()
// first, which keeps it inside the resource folders. A missing file gives an empty result, never
// a crash. The writable path is where the store and other saved files live.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
 public:
  // Made and replaced by the engine's services object only.
  friend class Services;

  static Files* getInstance();

  // Replaces the root (searched first); the search paths stay.
  void setResourceRoot(const std::string& path);
  const std::string& getResourceRoot() const { return root_; }
  void addSearchPath(const std::string& path);
  void setSearchPaths(const std::vector<std::string>& paths);
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
  // Back to no root and no search paths (a fresh process); tests use it.
  void resetToDefaults();

  // Whether a name stays inside the resource folders: not empty, relative, and no ".." that
  // leads above them (nor a NUL byte).
  static bool isInsideResources(std::string_view name);
  // A name read from data: itself when it stays inside the resource folders, else empty, with
  // one warning per name saying where it came from (`source`).
  std::string nameFromData(const std::string& name, const char* source);

  // The full path of an existing regular file, or empty when no root holds it.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;

  // The whole file; nullopt (and one log line) when it is missing or unreadable.
  std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& name) const;
  std::optional<std::string> getStringFromFile(const std::string& name) const;

  // Directory for saved files; ends with '/' when not empty. Created on demand by its users.
  void setWritablePath(const std::string& dir);
  const std::string& getWritablePath() const { return writablePath_; }

 private:
  Files();

  std::string root_;
  std::vector<std::string> searchPaths_;
  std::string writablePath_;
  std::set<std::string, std::less<>> refusedNames_;  // names from data already reported
};

}  // namespace engine
