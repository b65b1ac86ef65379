// The desktop host's small files: crash-safe writes and the local leaderboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/storage/AtomicFile.h"
#include "desktop/Leaderboard.h"
#include "engine/base/Log.h"
#include "engine/testing/TempDirectory.h"

namespace {

using desktop::Leaderboard;
using desktop::LeaderboardEntry;
namespace fs = std::filesystem;

// Counts whatever the directory holds, so a temporary file left beside the target shows up as a
// count of 2.
size_t filesIn(const std::string& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++n;
  return n;
}

TEST(AtomicFileTest, WritesReplaceTheWholeFileAndLeaveNoTemporaries) {
  engine::TempDirectory dir("zb-desktop");
  const std::string path = dir.file("copy.txt");
  // A missing file reads as no value, while an empty one, checked at the end of this test, reads
  // as an empty string. Callers can tell the two apart.
  EXPECT_FALSE(engine::readWholeFile(path).has_value());

  ASSERT_EQ(engine::writeFileAtomically(path, "a much longer first version;"), "");
  // The second text is shorter on purpose: if the file were overwritten in place without
  // truncation, the tail of the first version would still follow it.
  ASSERT_EQ(engine::writeFileAtomically(path, "short;"), "");
  EXPECT_EQ(engine::readWholeFile(path), "short;");
  EXPECT_EQ(filesIn(dir.path()), 1u);

  ASSERT_EQ(engine::writeFileAtomically(path, ""), "");
  EXPECT_EQ(engine::readWholeFile(path), "");
}

TEST(AtomicFileTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  engine::TempDirectory dir("zb-desktop");
  const std::string path = dir.file("copy.txt");
  ASSERT_EQ(engine::writeFileAtomically(path, "kept"), "");
  // A directory in the temporary file's place makes the write fail before the rename.
  fs::create_directory(path + ".tmp." + std::to_string(::getpid()));
  // The expected text is the system's own message for opening a directory as a file, so the writer
  // has to pass the reason on rather than a general failure. An empty string means success.
  EXPECT_EQ(engine::writeFileAtomically(path, "lost"), "Is a directory");
  EXPECT_EQ(engine::readWholeFile(path), "kept");

  // Parent directories are not created on the way; a path through a missing one fails with the
  // system's reason.
  EXPECT_EQ(engine::writeFileAtomically(dir.file("no/such/dir/x.txt"), "x"),
            "No such file or directory");
}

TEST(LeaderboardTest, KeepsTheBestScoresPerKeyBestFirst) {
  engine::TempDirectory dir("zb-desktop");
  Leaderboard board(dir.file("leaderboard.json"));
  // A and C tie on 300 to pin the order of equal scores: the one posted first stays ahead. D goes
  // under another key and must not appear in the first list.
  board.postScore("tovik", "A", 300);
  board.postScore("tovik", "B", 900);
  board.postScore("tovik", "C", 300);
  board.postScore("other", "D", 5);
  EXPECT_EQ(board.entries("tovik"),
            (std::vector<LeaderboardEntry>{{"B", 900}, {"A", 300}, {"C", 300}}));
  EXPECT_EQ(board.entries("other"), (std::vector<LeaderboardEntry>{{"D", 5}}));
  EXPECT_TRUE(board.entries("nobody").empty());
}

TEST(LeaderboardTest, HoldsAtMostTenAndDropsTheWorst) {
  engine::TempDirectory dir("zb-desktop");
  Leaderboard board(dir.file("leaderboard.json"));
  // Scores rise from 100 to 1500, so each post is the new best and, once ten are held, pushes out
  // the lowest. 100 to 500 fall away, leaving 1500 down to 600.
  for (int score = 1; score <= 15; ++score) board.postScore("tovik", "P", score * 100);
  board.postScore("tovik", "P", 50);  // below the tenth: not kept
  const auto entries = board.entries("tovik");
  ASSERT_EQ(entries.size(), Leaderboard::kMaxEntriesPerKey);
  EXPECT_EQ(entries.front().score, 1500);
  EXPECT_EQ(entries.back().score, 600);
}

TEST(LeaderboardTest, SurvivesARestart) {
  engine::TempDirectory dir("zb-desktop");
  {
    // The inner scope destroys this board before the next one opens the same path, so the entries
    // read later can only have come from the file. The same player appears twice: scores are kept
    // per post, not merged by name.
    Leaderboard board(dir.file("leaderboard.json"));
    board.postScore("tovik", "Desktop Player", 51200);
    board.postScore("tovik", "Desktop Player", 700);
  }
  Leaderboard again(dir.file("leaderboard.json"));
  EXPECT_EQ(again.entries("tovik"),
            (std::vector<LeaderboardEntry>{{"Desktop Player", 51200}, {"Desktop Player", 700}}));
}

TEST(LeaderboardTest, AMalformedFileIsSetAsideNotOverwritten) {
  // The second is nested past the JSON parser's depth limit, where it throws instead of failing.
  for (const std::string& malformed :
       {std::string("{ this is not json"),
        R"({"tovik": )" + std::string(5000, '[') + std::string(5000, ']') + "}"}) {
    engine::TempDirectory dir("zb-desktop");
    const std::string path = dir.file("leaderboard.json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the board reads it.
    std::ofstream(path) << malformed;
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so it is removed before they go out of scope.
    // It covers only the constructor, which is where the single warning has to come from.
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    Leaderboard board(path);
    engine::setLogSink(nullptr);

    EXPECT_TRUE(board.entries("tovik").empty());
    EXPECT_EQ(lines.size(), 1u);
    // The unreadable text survives byte for byte under the .bad name, which frees the original
    // path for the new score posted next.
    EXPECT_EQ(engine::readWholeFile(path + ".bad"), malformed);
    board.postScore("tovik", "P", 1);
    // A second board on the same path reads the score back while the first is still alive, so
    // posting writes to disk at once and does not wait for destruction.
    EXPECT_EQ(Leaderboard(path).entries("tovik").size(), 1u);
  }
}

TEST(LeaderboardTest, EntriesOfTheWrongShapeAreSkipped) {
  engine::TempDirectory dir("zb-desktop");
  const std::string path = dir.file("leaderboard.json");
  std::ofstream(path) << R"({"tovik": [ {"player": "A", "score": 10}, {"player": "B"}, 7,
                                         {"player": "C", "score": "high"}, {"player": "D", "score": 20},
                                         {"player": {"name": "E"}, "score": 30}, {"player": [1], "score": 40} ],
                            "odd": "not a list"})";
  Leaderboard board(path);
  // Only A and D have both a text player and a numeric score; each other element breaks one of
  // those rules and is dropped without losing its neighbours. The file lists 10 before 20, so
  // loading also sorts.
  EXPECT_EQ(board.entries("tovik"), (std::vector<LeaderboardEntry>{{"D", 20}, {"A", 10}}));
  EXPECT_TRUE(board.entries("odd").empty());
}

}  // namespace
