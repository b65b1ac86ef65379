// The game killed while it saves through the record: a child process plays on and on — hearts
// and gold spent and bought, items used, a level won with its trophies, statistics and the next
// level opened, in the order game over records them — and is killed at a random moment. The
// record read back is always one whole save: every value from the same round, never a mix, and
// no round the child saw committed is lost.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "RecordFixture.h"

namespace record_test {
namespace {

// The host keeps its copy in a file, as the phone's host does, so it outlives a killed game.
class RecordKill : public RecordTest {
 protected:
  void keepHostCopyIn(const std::string& file) {
    host_->registerMethod(HostCalls::kAndroidDelegate, HostCalls::kSaveRecord.name,
                          HostCalls::kSaveRecord.signature,
                          [file](const std::vector<engine::host::Arg>& args) {
                            std::ofstream(file + ".new") << std::get<std::string>(args.at(0));
                            std::rename((file + ".new").c_str(), file.c_str());
                            return engine::host::CallResult{};
                          });
    host_->registerMethod(HostCalls::kAndroidDelegate, HostCalls::kGetRecord.name,
                          HostCalls::kGetRecord.signature,
                          [file](const std::vector<engine::host::Arg>&) {
                            std::ifstream in(file);
                            std::string copy;
                            std::getline(in, copy);
                            return engine::host::CallResult{true, 0, copy};
                          });
  }
};

constexpr int kFirstGold = 1000;

// Round g of play leaves: hearts g, gold 1000 + g, item 1 = g, best score of level 0 = g,
// "vc" g, "sun" 3g, level g % 31 won with 3 suns and the level after it open.
void playRound(int g) {
  UserOptions::setGameCoins(g + 1);   // a save of its own, overwritten within the round
  UserOptions::SaveTransaction save;  // what game over holds across its recording
  UserOptions::removeGameCoin();
  UserOptions::updateGolds(1);
  UserOptions::setItemCount(1, 1);
  UserOptions::setScore(g, 0);
  UserOptions::beginTrans();
  UserOptions::saveLevel(g % 31, 3, g % 2 == 0, 1);
  UserOptions::addOnPlane(0);
  UserOptions::addVC(1);
  UserOptions::addSun(3);
  (void)UserOptions::commit();
}

// Plays rounds from `first` on, telling the parent each round that has been committed.
[[noreturn]] void playForever(const std::string& path, int first, int reportFd) {
  engine::KeyValueStore store(path);
  UserOptions::resetForTests(&store);
  for (int g = first;; ++g) {
    playRound(g);
    if (store.hasUnsavedChanges()) _exit(3);  // a round that did not reach the file
    if (write(reportFd, &g, sizeof g) != sizeof g) _exit(2);
  }
}

// The round the record read back holds, or −1 when its values come from different rounds. The
// hearts may be one standalone save ahead: each round starts with one.
int wholeRound(engine::KeyValueStore& store) {
  UserOptions::resetForTests(&store);
  const int g = UserOptions::getVC();
  const int hearts = UserOptions::getGameCoins();
  tUserLevel won;
  UserOptions::getLevel(g % 31, won);
  const bool whole =
      (hearts == g || hearts == g + 2) && UserOptions::getGolds() == kFirstGold + g &&
      UserOptions::getItemCount(1) == g && UserOptions::getScore(0) == g &&
      UserOptions::getSun() == 3 * g &&
      (g == 0 || (won.suns == 3 &&
                  store.getStringForKey("level" + std::to_string(g % 31 + 1)).rfind("0,", 0) == 0));
  UserOptions::resetForTests(nullptr);
  return whole ? g : -1;
}

TEST_F(RecordKill, AGameKilledWhileSavingLeavesOneWholeRecord) {
  engine::TempDirectory dir("zunbaro-kill");
  keepHostCopyIn(dir.file("record-copy.txt"));
  const std::string path = dir.file("zunbaro.db");
  {
    // A first run: 0 of everything the rounds count.
    engine::KeyValueStore store(path);
    UserOptions::resetForTests(&store);
    UserOptions::setGameCoins(0);
    UserOptions::updateGolds(0);
    UserOptions::resetForTests(nullptr);
  }
  std::mt19937 random(20240305);
  std::uniform_int_distribution<int> killAfterMicros(3000, 40000);
  constexpr int kKills = 40;
  int whole = 0, lost = 0, round = 0;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      playForever(path, round + 1, fds[1]);
    }
    close(fds[1]);
    usleep(static_cast<useconds_t>(killAfterMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own, status " << status;

    int committed = round, reported = 0;
    while (read(fds[0], &reported, sizeof reported) == sizeof reported) committed = reported;
    close(fds[0]);

    engine::KeyValueStore store(path);
    const int found = wholeRound(store);
    EXPECT_NE(found, -1) << "a record mixed from different rounds: hearts "
                         << store.getIntegerForKey("coins") << ", gold "
                         << store.getIntegerForKey("golds") << ", items "
                         << store.getStringForKey("items") << ", vc "
                         << store.getIntegerForKey("vc");
    if (found != -1) ++whole;
    // The round in progress may or may not have landed; every committed one has.
    if (found < committed) ++lost;
    EXPECT_GE(found, committed);
    EXPECT_LE(found, committed + 1);
    round = std::max(found, committed);
  }
  std::cout << "[ figures  ] kills " << kKills << ", whole records " << whole << ", lost " << lost
            << ", rounds played " << round << "\n";
  EXPECT_GT(round, 0) << "the child never finished a round";
}

}  // namespace
}  // namespace record_test
