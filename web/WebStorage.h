// WebStorage: the data directory of the browser build kept in IndexedDB (emscripten's IDBFS).
//
// The game writes its files (the store, the host's record copy, the leaderboard) to an in-memory
// file system as on the desktop; this copies them to IndexedDB. load() reads the last copy before
// the game starts. After every frame, poll() looks whether a file changed since the last copy
// and, if so, starts one copy of the whole directory. IDBFS writes a copy in ONE IndexedDB
// transaction, which the browser applies all or nothing: a tab closed or reloaded during a copy
// leaves the previous copy, and the store's own commit is whole in memory before a copy starts
// (a frame never ends inside a commit). So the next load always reads a whole save.
//
// A copy the browser refuses (storage full, private mode, quota) is reported with one warning
// line per kind of failure; the game goes on with its record in memory and the next change tries
// again.
#pragma once

#include <functional>
#include <string>

namespace web {

class WebStorage {
 public:
  explicit WebStorage(std::string directory) : directory_(std::move(directory)) {}

  // Mounts the directory and reads IndexedDB's copy into it; `done` runs once it is there (or the
  // browser had nothing to give, with a warning when it failed).
  void load(std::function<void()> done);
  // Starts a copy when a file changed since the last one (and none is running).
  void poll();
  const std::string& directory() const { return directory_; }
  // No copy running and nothing changed since the last one (stored or refused).
  bool settled() const { return !copying_ && signature() == copiedSignature_; }

  // Called by the JavaScript side when the load or a copy ends: an empty error means it worked.
  void loadFinished(const std::string& error);
  void copyFinished(const std::string& error);

 private:
  std::string signature() const;

  std::string directory_;
  std::function<void()> loaded_;
  std::string copiedSignature_;
  std::string copyingSignature_;
  bool copying_ = false;
  std::string lastError_;
};

}  // namespace web
