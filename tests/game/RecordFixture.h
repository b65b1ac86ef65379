// A fresh player record per test: its own store file in a temporary directory, an in-process
// host that keeps the record copy like the phone's host does, a calendar clock the test moves,
// and the localization files of tests/fixtures/record.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/Host.h"
#include "engine/host/InProcessHost.h"
#include "engine/resources/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/testing/TempDirectory.h"
#include "host/HostCalls.h"
#include "record/UserOptions.h"
#include "shell/ParseUtils.h"

namespace record_test {

// The test's calendar clock (whole seconds since the epoch).
inline std::time_t gNow = 0;
inline std::time_t fakeNow() { return gNow; }

// A local calendar time, the month counted from 0, as a clock time.
inline std::time_t localTime(int year, int month0, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month0;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// The copy a fresh record sends: 30 hearts, 1000 gold, no items, 32 untouched levels, no pass.
inline std::string freshCopy() {
  std::string copy = "30;1000;0,0,0,0,0,0,;";
  for (int n = 0; n < UserOptions::kLevelCount; ++n) copy += "0,0,0,0,0;";
  return copy + "-1;";
}

class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::host::setBackend(host_);
    gNow = localTime(2024, 2, 5, 10, 7, 9);
    ParseUtils::setClock(&fakeNow);
    engine::Files::getInstance()->setResourceRoot(ZB_FIXTURES_DIR "/record");
    openStore();
  }

  void TearDown() override {
    UserOptions::resetForTests(nullptr);
    store_.reset();
    engine::Files::getInstance()->resetToDefaults();
    ParseUtils::setClock(nullptr);
    engine::host::setBackend(nullptr);
  }

  // The store file reopened and the record forgotten: the next query makes it anew, as a new
  // start of the game would.
  void restart() { openStore(); }
  // The game shut down: the record forgotten and the store closed (its last save made).
  void closeStore() {
    UserOptions::resetForTests(nullptr);
    store_.reset();
  }
  const std::string& storeDirectory() const { return dir_.path(); }

  UserOptions* record() { return UserOptions::sharedUserOptions(); }
  engine::KeyValueStore& store() { return *store_; }

  // The host keeps the copy: what the game saves is what it gets back.
  void giveHostRecordMethods() {
    host_->registerMethod(HostCalls::kAndroidDelegate, HostCalls::kSaveRecord.name,
                          HostCalls::kSaveRecord.signature,
                          [this](const std::vector<engine::host::Arg>& args) {
                            hostCopy_ = std::get<std::string>(args.at(0));
                            savedCopies_.push_back(hostCopy_);
                            return engine::host::CallResult{};
                          });
    host_->registerMethod(HostCalls::kAndroidDelegate, HostCalls::kGetRecord.name,
                          HostCalls::kGetRecord.signature,
                          [this](const std::vector<engine::host::Arg>&) {
                            return engine::host::CallResult{true, 0, hostCopy_};
                          });
  }

  void giveHostLanguage(int language) {
    host_->registerMethod(HostCalls::kBrindoKast, HostCalls::kGetLocalization.name,
                          HostCalls::kGetLocalization.signature,
                          [language](const std::vector<engine::host::Arg>&) {
                            return engine::host::CallResult{true, language, {}};
                          });
  }

  std::string levelText(int n) { return store_->getStringForKey("level" + std::to_string(n)); }

  std::shared_ptr<engine::host::InProcessHost> host_ =
      std::make_shared<engine::host::InProcessHost>();
  std::string hostCopy_;
  std::vector<std::string> savedCopies_;

 private:
  void openStore() {
    UserOptions::resetForTests(nullptr);
    store_.reset();
    store_ = std::make_unique<engine::KeyValueStore>(dir_.file("record.db"));
    UserOptions::resetForTests(store_.get());
  }

  engine::TempDirectory dir_{"zunbaro-record"};
  std::unique_ptr<engine::KeyValueStore> store_;
};

}  // namespace record_test
