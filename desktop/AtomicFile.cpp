/*
 * Writes small files through POSIX descriptors, since a standard stream offers no fsync, and reads
 * them back through a stream.
 */
#include "desktop/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace desktop {
namespace {

bool writeAll(int fd, const std::string& contents) {
  size_t done = 0;
  while (done < contents.size()) {
    // One write may take only part of the text, so each pass resumes at done; a call interrupted
    // by a signal is simply repeated.
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

void syncDirectoryOf(const std::string& path) {
  // A bare name such as "a.txt" has an empty parent path, so the current directory is synced
  // instead.
  std::string dir = std::filesystem::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& contents) {
  // The temporary must sit in the target's directory, because rename cannot cross file systems;
  // the pid keeps two processes off the same one.
  const std::string temp = path + ".tmp." + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    engine::logWarning("AtomicFile", "cannot create %s: %s", temp.c_str(), std::strerror(errno));
    return false;
  }
  const bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
  // close may overwrite errno, so the write's error is kept for the log line.
  const int savedErrno = errno;
  ::close(fd);
  if (!written) {
    engine::logWarning("AtomicFile", "cannot write %s: %s", temp.c_str(),
                       std::strerror(savedErrno));
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    engine::logWarning("AtomicFile", "cannot replace %s: %s", path.c_str(), std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  syncDirectoryOf(path);
  return true;
}

std::optional<std::string> readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file comes back as an empty string, not as nullopt.
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool makeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

}  // namespace desktop
