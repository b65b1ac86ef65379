/*
 * Replaces a file by one rename once its text is complete under a temporary name, and reads whole
 * files back. Failures come back as values, a reason or an empty optional, and a failed write
 * removes its temporary file first.
 */
#include "tools/editor/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace editor {

std::string writeFileAtomically(const std::string& path, const std::string& data, bool durable) {
  // The temporary file sits beside the target because rename() cannot cross file systems; the
  // process id keeps two processes from sharing one.
  std::string temp = path + ".tmp-" + std::to_string(getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::string(std::strerror(errno));
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so it is reported as a full disk.
      std::string why = std::strerror(n < 0 ? errno : ENOSPC);
      ::close(fd);
      ::unlink(temp.c_str());
      return why;
    }
    done += size_t(n);
  }
  if (durable && ::fsync(fd) != 0) {
    // The reason is copied first because close() and unlink() may change errno.
    std::string why = std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return why;
  }
  if (::close(fd) != 0) {
    std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    return why;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    return why;
  }
  return "";
}

std::optional<std::string> readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace editor
