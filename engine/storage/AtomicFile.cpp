/*
 * Reads and replaces whole files through POSIX calls and the standard library. A write fills a
 * temporary file named after the target and the process id, then renames it into place; each
 * failing step returns through fail, which logs, cleans up and hands back the reason. The
 * remaining functions are independent helpers that keep no state.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {
namespace {

// errno after a failed step; a write that makes no progress without an error is a full disk.
std::string lastError(int error) { return std::strerror(error != 0 ? error : ENOSPC); }

// Returns 0 or an errno value. write may take only part of the data: if 4 of 10 bytes go through,
// the next call starts at offset 4 with 6 left. An interrupted call is simply repeated.
int writeAll(int fd, const std::string& contents) {
  size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

void syncDirectoryOf(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  // A bare file name has no parent part, so the current directory is meant.
  if (dir.empty()) dir = ".";
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The error arrives as a value because logging and unlink may change errno. An empty temp means
// there is no file to remove.
std::string fail(const char* step, const std::string& path, const std::string& temp, int error) {
  std::string why = lastError(error);
  logWarning("AtomicFile", "cannot %s %s: %s", step, path.c_str(), why.c_str());
  if (!temp.empty()) ::unlink(temp.c_str());
  return why;
}

}  // namespace

std::string writeFileAtomically(const std::string& path, const std::string& contents,
                                WriteDurability durability) {
  const bool synced = durability == WriteDurability::Synced;
  const std::string temp = path + ".tmp." + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("create", temp, "", errno);
  int error = writeAll(fd, contents);
  // Must come before the rename, or after a power cut the new name could stand for data that never
  // reached the disk.
  if (error == 0 && synced && ::fsync(fd) != 0) error = errno;
  // close reports a deferred write error on some file systems (NFS, a full quota).
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) return fail("write", temp, temp, error);
  if (std::rename(temp.c_str(), path.c_str()) != 0) return fail("replace", path, temp, errno);
  if (synced) syncDirectoryOf(path);
  return "";
}

std::optional<std::string> readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file sets failbit on text, not badbit on in, so it yields an empty string rather than
  // nullopt.
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool makeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Asks for the end state because create_directories returns false for a directory that already
  // exists.
  return std::filesystem::is_directory(path, ec);
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace engine
