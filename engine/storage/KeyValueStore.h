// KeyValueStore: the persistent player store, one SQLite table key → value.
//
// Reads of an absent key give the type's default (0, false, empty text). set*() writes into an
// open transaction; flush() commits it, so a flushed value survives a killed process and a save
// is all-or-nothing (WAL journal); one that a full disk breaks off is dropped whole. A file that
// will not open or fails its integrity check is renamed aside with one log line and a fresh
// store starts.
#pragma once

#include <memory>
#include <string>

namespace engine {

class KeyValueStore {
 public:
  // The process-wide store at <writable path>/"zunbaro.db" (see Files::setWritablePath).
  static KeyValueStore* getInstance();
  // Closes the process-wide store (committing pending writes); the next getInstance() reopens it.
  static void destroyInstance();

  explicit KeyValueStore(const std::string& path);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  bool getBoolForKey(const std::string& key, bool defaultValue = false);
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});
  bool hasKey(const std::string& key);

  void setIntegerForKey(const std::string& key, int value);
  void setBoolForKey(const std::string& key, bool value);
  void setStringForKey(const std::string& key, const std::string& value);

  // Commits everything set since the last flush.
  void flush();

  const std::string& getPath() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
