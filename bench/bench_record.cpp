// The player record's two hot paths: a save (every heart spent and every purchase writes all
// cached keys, flushes the store and sends the host copy) and making the record at start-up on
// a full record (store read, host copy applied, cached values loaded).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/host/Host.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/testing/TempDirectory.h"
#include "record/UserOptions.h"
#include "shell/ParseUtils.h"

namespace {

// Keeps the copy the way the phone's host does, without recording every call.
class CopyKeepingHost : public engine::host::Backend {
 public:
  engine::host::CallResult call(const std::string&, const std::string& method, const std::string&,
                                const std::vector<engine::host::Arg>& args) override {
    if (method == "callAndroidSaveRecord") {
      copy = std::get<std::string>(args.at(0));
      return {true, 0, {}};
    }
    if (method == "callAndroidGetRecord") return {true, 0, copy};
    return {};
  }
  std::string copy;
};

// A record that has played everything: every level won with numbers, scores, items, a running
// pass and a running countdown.
struct FullRecord {
  engine::TempDirectory dir{"zunbaro-bench-record"};
  std::shared_ptr<CopyKeepingHost> host = std::make_shared<CopyKeepingHost>();
  std::unique_ptr<engine::KeyValueStore> store;

  FullRecord() {
    engine::host::setBackend(host);
    store = std::make_unique<engine::KeyValueStore>(dir.file("record.db"));
    UserOptions::resetForTests(store.get());
    for (int n = 0; n < UserOptions::kLevelCount; ++n) {
      UserOptions::saveLevel(n, 3, n % 2 == 0, 4);
      UserOptions::setScore(100000 + n * 1234, n);
    }
    for (int i = 1; i < UserOptions::kItemCount; ++i) UserOptions::setItemCount(i, 3);
    UserOptions::updateGolds(123456);
    UserOptions::updateBypassDate(7);
    UserOptions::setGameCoins(3);
    UserOptions::startCountDown();
  }

  ~FullRecord() {
    UserOptions::resetForTests(nullptr);
    store.reset();
    engine::host::setBackend(nullptr);
  }
};

void BM_SaveOptions(benchmark::State& state) {
  FullRecord record;
  for (auto _ : state) UserOptions::saveOptions();
  state.counters["copy_bytes"] = static_cast<double>(record.host->copy.size());
}
BENCHMARK(BM_SaveOptions)->Unit(benchmark::kMicrosecond);

// A heart spent: the change plus its save.
void BM_RemoveGameCoin(benchmark::State& state) {
  FullRecord record;
  for (auto _ : state) {
    UserOptions::removeGameCoin();
    state.PauseTiming();
    UserOptions::setGameCoins(3);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RemoveGameCoin)->Unit(benchmark::kMicrosecond);

// The first sharedUserOptions() of a start; with the host's copy (the phone) or without it.
void BM_FirstSharedUserOptions(benchmark::State& state) {
  FullRecord record;
  if (state.range(0) == 0) record.host->copy.clear();
  for (auto _ : state) {
    state.PauseTiming();
    record.store->flush();
    UserOptions::resetForTests(record.store.get());
    state.ResumeTiming();
    benchmark::DoNotOptimize(UserOptions::sharedUserOptions());
  }
  state.SetLabel(state.range(0) ? "with host copy" : "store only");
}
BENCHMARK(BM_FirstSharedUserOptions)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
