#include "web/WebTestReplay.h"

#include <emscripten.h>

#include <algorithm>

#include "gameplay/GameLayer.h"
#include "app/LevelReplayDriver.h"

namespace web {

namespace {
// No kept level lasts this long; a replay that does is stopped rather than stepped for ever.
constexpr int kMaxSteps = 60 * 60 * 15;
constexpr int kMaxStepsPerFrame = 1000;

// clang-format off
EM_JS(void, zb_page_test_event, (const char* name), {
  if (typeof window !== "undefined" && window.zbOnTestEvent) window.zbOnTestEvent(UTF8ToString(name));
});
// clang-format on
}  // namespace

WebTestReplay::WebTestReplay(const LevelRunOptions& run, int stepsPerFrame)
    : player_(std::make_unique<ReplayPlayer>(run)),
      hasRevives_(!run.revives.empty()),
      stepsPerFrame_(std::clamp(stepsPerFrame, 1, kMaxStepsPerFrame)) {}

WebTestReplay::~WebTestReplay() = default;

void WebTestReplay::start() { player_->start(); }

void WebTestReplay::beforeStep(const std::function<void()>& tap) { player_->beforeFrame(tap); }

bool WebTestReplay::afterStep() {
  player_->afterFrame();
  if (++steps_ > kMaxSteps) {
    zb_page_test_event("unfinished");
    return false;
  }
  const GameLayer* layer = runningGameLayer();
  if (!layer || !layer->hasRunEnded()) return true;
  if (!layer->runWasLost()) {
    zb_page_test_event("won");
    return false;
  }
  // A lost run the replay revives goes on in the revived level.
  if (hasRevives_) return true;
  zb_page_test_event("lost");
  return false;
}

}  // namespace web
