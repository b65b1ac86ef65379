// TempDirectory: a fresh directory under the system's temporary folder, removed with everything
// in it when the object goes. Harnesses and tests use one per run so stores never leak between them.
#pragma once

#include <string>

namespace engine {

class TempDirectory {
 public:
  explicit TempDirectory(const std::string& prefix = "zunbaro");
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string file(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace engine
