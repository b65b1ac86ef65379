// The cost of one save of the player record: 40 keys set and flushed together, as the record's
// save writes its wallet, items, dates and 32 best scores. Reports CPU time per save and how many
// fsyncs a save costs on average (checkpoints included), counted by a pass-through SQLite VFS
// installed as the default for the process, so the store under test uses it unchanged.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "engine/testing/TempDirectory.h"

namespace {

// --- a VFS that counts xSync calls and forwards everything else ----------------------------

std::atomic<long> gSyncs{0};
sqlite3_vfs* gRealVfs = nullptr;
sqlite3_vfs gCountingVfs;
sqlite3_io_methods gCountingMethods;

struct CountingFile {
  sqlite3_file base;
  sqlite3_file* real;  // lives right after this struct in the same allocation
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<CountingFile*>(f)->real; }

int countingOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* counting = reinterpret_cast<CountingFile*>(file);
  counting->real = reinterpret_cast<sqlite3_file*>(counting + 1);
  const int rc = gRealVfs->xOpen(gRealVfs, name, counting->real, flags, outFlags);
  if (rc != SQLITE_OK || !counting->real->pMethods) {
    counting->base.pMethods = nullptr;
    return rc;
  }
  const sqlite3_io_methods* m = counting->real->pMethods;
  gCountingMethods.iVersion = m->iVersion;
  gCountingMethods.xClose = [](sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); };
  gCountingMethods.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return realOf(f)->pMethods->xRead(realOf(f), p, n, o);
  };
  gCountingMethods.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    return realOf(f)->pMethods->xWrite(realOf(f), p, n, o);
  };
  gCountingMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
    return realOf(f)->pMethods->xTruncate(realOf(f), s);
  };
  gCountingMethods.xSync = [](sqlite3_file* f, int flags) {
    ++gSyncs;
    return realOf(f)->pMethods->xSync(realOf(f), flags);
  };
  gCountingMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
    return realOf(f)->pMethods->xFileSize(realOf(f), s);
  };
  gCountingMethods.xLock = [](sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); };
  gCountingMethods.xUnlock = [](sqlite3_file* f, int l) {
    return realOf(f)->pMethods->xUnlock(realOf(f), l);
  };
  gCountingMethods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), r);
  };
  gCountingMethods.xFileControl = [](sqlite3_file* f, int op, void* a) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, a);
  };
  gCountingMethods.xSectorSize = [](sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); };
  gCountingMethods.xDeviceCharacteristics = [](sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
  };
  gCountingMethods.xShmMap = [](sqlite3_file* f, int pg, int size, int extend, void volatile** p) {
    return realOf(f)->pMethods->xShmMap(realOf(f), pg, size, extend, p);
  };
  gCountingMethods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
  };
  gCountingMethods.xShmBarrier = [](sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); };
  gCountingMethods.xShmUnmap = [](sqlite3_file* f, int del) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), del);
  };
  gCountingMethods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    return realOf(f)->pMethods->xFetch(realOf(f), o, n, p);
  };
  gCountingMethods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
    return realOf(f)->pMethods->xUnfetch(realOf(f), o, p);
  };
  counting->base.pMethods = &gCountingMethods;
  return rc;
}

void installCountingVfs() {
  if (gRealVfs) return;
  gRealVfs = sqlite3_vfs_find(nullptr);
  gCountingVfs = *gRealVfs;
  gCountingVfs.zName = "zb-counting";
  gCountingVfs.pNext = nullptr;
  gCountingVfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + gRealVfs->szOsFile;
  gCountingVfs.xOpen = countingOpen;
  // The other VFS calls (delete, access, full path, ...) take the real VFS's own pointer.
  gCountingVfs.xDelete = [](sqlite3_vfs*, const char* n, int d) { return gRealVfs->xDelete(gRealVfs, n, d); };
  gCountingVfs.xAccess = [](sqlite3_vfs*, const char* n, int f, int* r) {
    return gRealVfs->xAccess(gRealVfs, n, f, r);
  };
  gCountingVfs.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
    return gRealVfs->xFullPathname(gRealVfs, n, size, out);
  };
  sqlite3_vfs_register(&gCountingVfs, 1);
}

// --- the save --------------------------------------------------------------------------------

std::vector<std::string> saveKeys() {
  std::vector<std::string> keys = {"countdown", "coins", "golds", "items", "bypass_expired",
                                   "last",      "picq",  "bg"};
  for (int level = 0; level < 32; ++level) keys.push_back("score" + std::to_string(level));
  return keys;  // 40
}

void saveRecord(engine::KeyValueStore& store, const std::vector<std::string>& keys, int round) {
  store.setStringForKey(keys[0], "-1");
  store.setIntegerForKey(keys[1], 30 - round % 5);
  store.setIntegerForKey(keys[2], 1000 + round);
  store.setStringForKey(keys[3], "1,0,2,0,0,0,");
  store.setStringForKey(keys[4], "2024/2/5 10:7:9");
  for (size_t i = 5; i < keys.size(); ++i) store.setIntegerForKey(keys[i], round + static_cast<int>(i));
  store.flush();
}

void BM_StoreSave40Keys(benchmark::State& state) {
  installCountingVfs();
  engine::TempDirectory dir("zunbaro-bench");
  const auto keys = saveKeys();
  engine::KeyValueStore store(dir.file("zunbaro.db"));
  saveRecord(store, keys, 0);  // the table and the WAL exist before timing starts
  const long syncsBefore = gSyncs.load();
  int round = 1;
  for (auto _ : state) saveRecord(store, keys, round++);
  const double saves = static_cast<double>(state.iterations());
  state.counters["fsyncs/save"] = static_cast<double>(gSyncs.load() - syncsBefore) / saves;
  state.counters["keys/save"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_StoreSave40Keys)->Unit(benchmark::kMicrosecond);

// A read-through key, as settings and level records are read on each query.
void BM_StoreReadKey(benchmark::State& state) {
  engine::TempDirectory dir("zunbaro-bench");
  engine::KeyValueStore store(dir.file("zunbaro.db"));
  saveRecord(store, saveKeys(), 0);
  for (auto _ : state) benchmark::DoNotOptimize(store.getIntegerForKey("score17"));
}
BENCHMARK(BM_StoreReadKey)->Unit(benchmark::kMicrosecond);

// A save while another process holds the store's write lock: the wall time one frame's save
// costs before it gives up and waits in memory for a later frame (never the start-up timeout).
void BM_StoreSaveAgainstAHeldLock(benchmark::State& state) {
  engine::TempDirectory dir("zunbaro-bench");
  const auto keys = saveKeys();
  const std::string path = dir.file("zunbaro.db");
  engine::KeyValueStore store(path);
  saveRecord(store, keys, 0);
  sqlite3* other = nullptr;
  sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO kv VALUES ('other', 1)", nullptr,
               nullptr, nullptr);
  const long busyBefore = store.busyCalls();
  int round = 1;
  for (auto _ : state) saveRecord(store, keys, round++);
  state.counters["busy waits/save"] =
      static_cast<double>(store.busyCalls() - busyBefore) / static_cast<double>(state.iterations());
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close_v2(other);
}
BENCHMARK(BM_StoreSaveAgainstAHeldLock)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
