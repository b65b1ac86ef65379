// TempDirectory: a fresh directory under the system's temporary folder, removed with everything
// in it when the object goes. Harnesses and tests use one per run so stores never leak between them.
#pragma once

#include <string>

namespace engine {

class TempDirectory {
 public:
  // Memory: in shared memory (/dev/shm) where the system has it, for a directory nobody keeps:
  // a store written there costs no disk syncs and its removal no disk work.
  enum class Where { SystemTemp, Memory };
  explicit TempDirectory(const std::string& prefix = "zunbaro", Where where = Where::SystemTemp);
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
