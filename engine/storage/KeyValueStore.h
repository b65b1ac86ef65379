// KeyValueStore: the persistent player store, one SQLite table key → value.
//
// Reads of an absent key give the type's default (0, false, empty text). set*() changes a value
// in memory at once (every later read sees it); flush() writes everything changed since the last
// successful flush in ONE SQLite transaction, so a save is all-or-nothing whatever happens: a
// killed process, a full disk, another process holding the lock. A flush that cannot write keeps
// its changes in memory (the game goes on with them) and the next flush tries again; the file
// keeps its last whole save. Each kind of trouble is logged once, not once per save.
//
// Opening never throws a good record away. Only a file that really is not a database, or fails
// its integrity check, is renamed aside ("<file>.corrupt-N"; never deleted) and a fresh store
// starts. A store that another process holds locked is waited for (a busy timeout) and, when it
// stays locked, left alone: this run keeps its values in memory. A store that can be read but
// not written (read-only file or directory, full disk) is read, and this run's changes stay in
// memory with one warning.
//
// A save during play never waits more than a few milliseconds for a lock: what it could not
// write stays in memory and retry(), called on a later frame, writes it. retry() also opens a
// store that could not be read at start-up once it can be (a lock ends): from then on the file
// is read again, and what this run had set before is kept aside, never written over the file.
// At shut-down the last save waits up to a second; whatever still cannot be written is kept
// aside ("<file>.unsaved-N", a store of its own) when possible, and the warning names it.
//
// Transactions: flushes between beginTransaction() and the matching endTransaction() write
// nothing; the outermost end writes them all as one commit. They nest.
#pragma once

#include <memory>
#include <string>

namespace engine {

class KeyValueStore {
 public:
  // What the store can do with its file this run.
  enum class Mode {
    ReadWrite,   // saves go to the file
    ReadOnly,    // the file was read; changes stay in memory
    MemoryOnly,  // the file could not be read at all (locked, no directory); nothing is written
  };

  // The process-wide store at <writable path>/"zunbaro.db" (see Files::setWritablePath).
  static KeyValueStore* getInstance();
  // Closes the process-wide store (saving pending writes); the next getInstance() reopens it.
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

  // Writes everything set since the last successful flush as one commit (deferred while a
  // transaction is open).
  void flush();

  // Makes what has been flushed so far durable now: the saves the journal holds are copied into
  // the file and synced. Closing a store nothing was written to since then syncs nothing, so a
  // launch that wrote its first record can pay for the sync while it waits on something else
  // (the driver starting) rather than at the end of a short run. Changes not flushed yet are not
  // touched; a store that is not open for writing does nothing.
  void checkpoint();

  // What retry() did.
  enum class Retry {
    Nothing,  // nothing to do, or it still does not work
    Saved,    // the changes that waited in memory are in the file now
    Opened,   // a store that could not be read opened: reads come from the file from now on
  };
  // Tries again, without waiting more than a few milliseconds, what did not work: a save that
  // could not be written, a read-only store, a store that could not be read at all. After
  // Opened, the values this run had set are no longer read; they are kept aside (keptAside()).
  Retry retry();
  // Where changes that could not be written were kept aside (empty: nowhere).
  const std::string& keptAside() const;
  // Busy-handler calls of the open file so far, each a millisecond spent waiting for a lock.
  long busyCalls() const;

  void beginTransaction();
  void endTransaction();
  // Opens a transaction for the lifetime of the guard.
  class Transaction {
   public:
    explicit Transaction(KeyValueStore& store) : store_(store) { store_.beginTransaction(); }
    ~Transaction() { store_.endTransaction(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    KeyValueStore& store_;
  };

  Mode mode() const;
  // True while some change has not reached the file (not flushed yet, or its save failed).
  bool hasUnsavedChanges() const;
  const std::string& getPath() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
