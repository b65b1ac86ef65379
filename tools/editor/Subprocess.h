// Subprocess: runs a helper program (the level compiler, the verdict's prover) without a shell.
//
// Arguments go to the program as they are, so a path with spaces or quotes stays one argument.
// Its standard output and error come back as text. A run can be stopped from another thread:
// the editor stops a verdict that a newer change has made stale.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace editor {

struct SubprocessResult {
  int exitCode = -1;  // -1 when it could not start or was stopped by a signal
  std::string output;  // standard output
  std::string errors;  // standard error
};

class Subprocess {
 public:
  SubprocessResult run(const std::vector<std::string>& argv);
  // Stops the run in flight, if any (safe from any thread).
  void stop();

 private:
  std::atomic<int> pid_{0};
  std::atomic<bool> stopped_{false};
};

}  // namespace editor
