// RankingPanel: the desktop's leaderboard view, laid over the game at the rectangle the game asks
// for (window pixels, origin top-left, as a phone's native view is placed). It lists the local
// leaderboard of one key, or asks the player to log in first. Touches inside it stop there, as
// they would on a native view; touches elsewhere go on to the game.
#pragma once

#include <string>
#include <vector>

#include "desktop/Leaderboard.h"
#include "engine/scene/Layer.h"

namespace desktop {

class RankingPanel : public engine::Layer {
 public:
  static constexpr int kTag = 0x5eee;
  static constexpr size_t kRows = 6;

  // `windowRect` is x, y, width, height in window pixels from the top-left corner.
  static engine::Ptr<RankingPanel> create(const engine::Rect& windowRect, const std::string& key,
                                          const std::vector<LeaderboardEntry>& entries,
                                          bool loggedIn);
  RankingPanel(const engine::Rect& windowRect, const std::string& key,
               const std::vector<LeaderboardEntry>& entries, bool loggedIn);

  // The panel's rectangle in engine coordinates (origin bottom-left).
  const engine::Rect& engineRect() const { return rect_; }
  const std::vector<std::string>& rowTexts() const { return rows_; }

  bool onTouchBegan(engine::Touch* touch) override;

 private:
  engine::Rect rect_;
  std::vector<std::string> rows_;
};

}  // namespace desktop
