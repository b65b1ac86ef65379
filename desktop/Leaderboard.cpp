/*
 * Keeps a score list for each key in memory and mirrors them all to one JSON file. The constructor
 * loads the file once; from then on boards_ is the working copy, which entries() reads and
 * postScore() changes and writes out whole. Both load() and postScore() leave a list sorted best
 * first and no longer than kMaxEntriesPerKey, and the binary search in postScore() depends on that
 * order.
 */
#include "desktop/Leaderboard.h"

#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/storage/AtomicFile.h"
#include "engine/base/Log.h"

namespace desktop {

Leaderboard::Leaderboard(std::string filePath) : filePath_(std::move(filePath)) { load(); }

void Leaderboard::load() {
  const std::optional<std::string> text = engine::readWholeFile(filePath_);
  if (!text) return;  // no board yet

  Json::Value root;
  std::string errors;
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  bool parsed = false;
  try {
    parsed = reader->parse(text->data(), text->data() + text->size(), &root, &errors);
  } catch (const Json::Exception&) {
    // Nesting past the parser's depth limit throws instead of failing: malformed all the same.
  }
  // Valid JSON such as a bare array is refused too, as the loop below needs named members.
  if (!parsed || !root.isObject()) {
    const std::string aside = filePath_ + ".bad";
    std::rename(filePath_.c_str(), aside.c_str());
    engine::logWarning("Leaderboard", "%s is not a leaderboard file, moved to %s",
                       filePath_.c_str(), aside.c_str());
    return;
  }
  for (const std::string& key : root.getMemberNames()) {
    const Json::Value& list = root[key];
    if (!list.isArray()) continue;
    auto& board = boards_[key];
    for (const Json::Value& item : list) {
      // asString() throws on an object or array: a hand-edited board must not stop the game.
      if (!item.isObject() || !item["score"].isInt() || !item["player"].isString()) continue;
      board.push_back({item["player"].asString(), item["score"].asInt()});
    }
    // An edited file may be out of order, so it is sorted again; the stable sort keeps equal
    // scores in file order, which is the order they were posted in.
    std::stable_sort(board.begin(), board.end(),
                     [](const auto& a, const auto& b) { return a.score > b.score; });
    if (board.size() > kMaxEntriesPerKey) board.resize(kMaxEntriesPerKey);
  }
}

void Leaderboard::save() const {
  Json::Value root(Json::objectValue);
  for (const auto& [key, board] : boards_) {
    Json::Value list(Json::arrayValue);
    for (const LeaderboardEntry& entry : board) {
      Json::Value item;
      item["player"] = entry.player;
      item["score"] = entry.score;
      list.append(item);
    }
    root[key] = list;
  }
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "  ";
  engine::writeFileAtomically(filePath_, Json::writeString(writer, root) + "\n");
}

void Leaderboard::postScore(const std::string& key, const std::string& player, int score) {
  auto& board = boards_[key];
  // After the last entry of equal score, so earlier posts keep their place.
  const auto at = std::upper_bound(board.begin(), board.end(), score,
                                   [](int s, const LeaderboardEntry& e) { return s > e.score; });
  // With scores 50, 40, 40, 30, a new 40 lands at index 3, just before the 30. Index 10 means ten
  // scores at least as good are already there, so nothing changes and nothing is saved.
  if (static_cast<size_t>(at - board.begin()) >= kMaxEntriesPerKey) return;
  board.insert(at, {player, score});
  if (board.size() > kMaxEntriesPerKey) board.resize(kMaxEntriesPerKey);
  save();
}

std::vector<LeaderboardEntry> Leaderboard::entries(const std::string& key) const {
  const auto it = boards_.find(key);
  return it == boards_.end() ? std::vector<LeaderboardEntry>{} : it->second;
}

}  // namespace desktop
