// The player record on a store that lives in memory (a file per input would make the fuzzer
// slow and wear the disk) with an in-process host whose record copy the input may supply, and
// the record's whole surface exercised once; and the check that the host copy's writer and
// reader agree on every copy the record sends.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/host/Host.h"
#include "engine/host/InProcessHost.h"
#include "engine/storage/KeyValueStore.h"
#include "host/HostCalls.h"
#include "record/HostCopy.h"
#include "record/UserOptions.h"
#include "record/tUserLevel.h"
#include "shell/ParseUtils.h"

namespace fuzz {

inline std::time_t fixedNow() { return 1709629629; }  // a fixed calendar clock

// A host keeping `copy` as the record copy (and taking what the game saves).
inline std::shared_ptr<engine::host::InProcessHost> hostWithCopy(std::string& copy) {
  auto host = std::make_shared<engine::host::InProcessHost>();
  host->registerMethod(HostCalls::kAndroidDelegate, HostCalls::kSaveRecord.name,
                       HostCalls::kSaveRecord.signature,
                       [&copy](const std::vector<engine::host::Arg>& args) {
                         copy = std::get<std::string>(args.at(0));
                         return engine::host::CallResult{};
                       });
  host->registerMethod(HostCalls::kAndroidDelegate, HostCalls::kGetRecord.name,
                       HostCalls::kGetRecord.signature,
                       [&copy](const std::vector<engine::host::Arg>&) {
                         return engine::host::CallResult{true, 0, copy};
                       });
  return host;
}

// A store no file backs: its directory cannot exist.
inline std::unique_ptr<engine::KeyValueStore> memoryStore() {
  return std::make_unique<engine::KeyValueStore>("/dev/null/zunbaro-fuzz/zunbaro.db");
}

// Every read and a typical run of changes, the won level in one save.
inline void exerciseRecord() {
  for (int n = 0; n < UserOptions::kLevelCount; ++n) {
    tUserLevel level;
    UserOptions::getLevel(n, level);
    (void)UserOptions::getScore(n);
  }
  for (int t = 0; t < UserOptions::kTrophyCount; ++t) (void)UserOptions::getThopy(t);
  (void)UserOptions::getBypassRemainTime();
  (void)UserOptions::bypassExpired();
  UserOptions::getCountDownCoins();
  {
    UserOptions::SaveTransaction save;
    UserOptions::setScore(123456, 7);
    UserOptions::saveLevel(7, 3, true, 4);
    UserOptions::addOnPlane(2);
    UserOptions::addOnLeaf(1);
    UserOptions::addOnUFO(1);
    UserOptions::addVC(4);
    UserOptions::addSun(3);
  }
  UserOptions::addDie(1);
  UserOptions::removeGameCoin();
  UserOptions::updateGolds(-100);
  UserOptions::setItemCount(2, 1);
  UserOptions::updateBypassDate(1);
  UserOptions::saveOptions();
}

// The copy of what the record saved, read into an empty store as a first run reads it, writes
// back to the same text: the writer and the reader walk the same table, so any difference is a
// fault. (The copy is taken from the record's store: a store no file backs never sends one.)
inline void expectCopyRoundTrips(engine::KeyValueStore& recordStore) {
  const std::string copy = host_copy::encodeHostCopy(recordStore);
  auto store = memoryStore();
  host_copy::decodeHostCopy(copy, true, *store);
  if (host_copy::encodeHostCopy(*store) != copy) std::abort();
}

}  // namespace fuzz
