// Leaderboard: the desktop's stand-in for the Facebook leaderboards, one JSON file in the data
// directory holding the best posted scores of each leaderboard key:
//   { "tovik": [ { "player": "Desktop Player", "score": 51200 }, ... ] }
// Every post is saved at once (atomically). A file that cannot be parsed is set aside as
// "<file>.bad" with one log line, and the board starts empty.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace desktop {

struct LeaderboardEntry {
  std::string player;
  int score = 0;
  bool operator==(const LeaderboardEntry&) const = default;
};

class Leaderboard {
 public:
  static constexpr size_t kMaxEntriesPerKey = 10;

  explicit Leaderboard(std::string filePath);

  // Keeps the score when it is among the best kMaxEntriesPerKey of its key; saves the file.
  void postScore(const std::string& key, const std::string& player, int score);

  // Best first; equal scores keep the order they were posted in.
  std::vector<LeaderboardEntry> entries(const std::string& key) const;

  const std::string& filePath() const { return filePath_; }

 private:
  void load();
  void save() const;

  std::string filePath_;
  std::map<std::string, std::vector<LeaderboardEntry>> boards_;
};

}  // namespace desktop
