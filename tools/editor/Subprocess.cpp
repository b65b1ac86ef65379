/*
 * Starts a program with its output and errors on two pipes, collects both until they close, then
 * reaps it for its exit code. run() blocks its caller; stop(), called from another thread, kills
 * the child, and run() then returns by its usual path with exit code -1.
 */
#include "tools/editor/Subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace editor {

SubprocessResult Subprocess::run(const std::vector<std::string>& argv) {
  SubprocessResult result;
  stopped_ = false;
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return result;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn() does not search PATH, so argv[0] has to be a path, and argv must not be empty.
  int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  if (spawned != 0) {
    ::close(out[0]);
    ::close(err[0]);
    result.errors = "cannot start " + argv[0];
    return result;
  }
  pid_ = pid;
  // A stop() that came before pid_ was set found nothing to kill. It sets stopped_ before reading
  // pid_, and here the order is reversed, so one side sees the other.
  if (stopped_) ::kill(pid, SIGKILL);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  char buf[4096];
  // Both pipes are read together because a child blocked on one full pipe would never close the
  // other. End of file arrives only because the parent's write ends were closed above.
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        (i == 0 ? result.output : result.errors).append(buf, size_t(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        // poll() ignores a negative descriptor, so the other pipe can go on alone.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = 0;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

void Subprocess::stop() {
  stopped_ = true;
  int pid = pid_.load();
  if (pid > 0) ::kill(pid, SIGKILL);
}

}  // namespace editor
