/*
 * Lays out a panel of text rows over the game and claims the touches that begin inside it. The
 * constructor does the layout: it flips the window rectangle into rect_, which both places the
 * panel and serves as the hit area, then turns the entries into labels and rows_. The rows are a
 * snapshot, so scores posted later need a new panel.
 */
#include "desktop/RankingPanel.h"

#include <algorithm>

#include "desktop/OverlayStyle.h"
#include "engine/core/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/TextLabel.h"

namespace desktop {

using engine::Rect;
using engine::Size;

engine::Ptr<RankingPanel> RankingPanel::create(const Rect& windowRect, const std::string& key,
                                               const std::vector<LeaderboardEntry>& entries,
                                               bool loggedIn) {
  return engine::make<RankingPanel>(windowRect, key, entries, loggedIn);
}

RankingPanel::RankingPanel(const Rect& windowRect, const std::string& key,
                           const std::vector<LeaderboardEntry>& entries, bool loggedIn) {
  const Size window = engine::Director::getInstance()->getWinSize();
  setContentSize(window);
  setTag(kTag);
  const float w = std::max(1.0f, windowRect.size.width);
  const float h = std::max(1.0f, windowRect.size.height);
  // Flips the y axis: in a 320-high window, y = 40 with height 200 gives a bottom edge at 320 - 40
  // - 200 = 80.
  rect_ = Rect(windowRect.origin.x, window.height - windowRect.origin.y - h, w, h);

  auto panel = engine::ColorLayer::create(overlay::kPanel, w, h);
  panel->setPosition(rect_.origin);
  addChild(panel);

  // Rows share the height: a title line and kRows entries.
  const float rowHeight = h / (kRows + 1);
  const float fontSize = std::clamp(rowHeight * 0.5f, 8.0f, 28.0f);
  auto addRow = [&](const std::string& text, size_t row, engine::Color3B color) {
    auto label = engine::TextLabel::create(text, overlay::kFont, fontSize, Size(w - fontSize, rowHeight),
                                           engine::TextHAlign::Left, engine::TextVAlign::Center);
    label->setColor(color);
    // Row centres count down from the top: with h = 210 each row is 30 high, so row 0 sits at 195
    // and row 6 at 15.
    label->setPosition(w / 2, h - rowHeight * (row + 0.5f));
    panel->addChild(label, 1);
    rows_.push_back(text);
  };

  addRow("Leaderboard \"" + key + "\"", 0, overlay::kText);
  if (!loggedIn) {
    addRow("Log in to Facebook to see your friends' scores.", 1, overlay::kMutedText);
  } else if (entries.empty()) {
    addRow("No scores yet.", 1, overlay::kMutedText);
  } else {
    for (size_t i = 0; i < entries.size() && i < kRows; ++i) {
      addRow(std::to_string(i + 1) + ".  " + entries[i].player + "   " + std::to_string(entries[i].score),
             i + 1, overlay::kMutedText);
    }
  }

  setTouchPriority(overlay::kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
}

bool RankingPanel::onTouchBegan(engine::Touch* touch) { return rect_.containsPoint(touch->getLocation()); }

}  // namespace desktop
