#include "desktop/GameEntries.h"

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"

// The game's own entries are used where the game provides them; until then the desktop falls
// back to what the entry would do at the engine level (or logs what it could not deliver).
#if __has_include("Classes/shop/CoinListLayer.h")
#include "Classes/shop/CoinListLayer.h"
#define ZB_DESKTOP_HAS_COIN_LIST 1
#endif
#if __has_include("Classes/host/FBDelegate.h")
#include "Classes/host/FBDelegate.h"
#define ZB_DESKTOP_HAS_FB_DELEGATE 1
#endif

namespace desktop {

void gameMusicResume() { engine::Audio::getInstance()->resumeBackgroundMusic(); }

void gameFinishPayProcess(int result) {
#ifdef ZB_DESKTOP_HAS_COIN_LIST
  // As the store's native entry does: 0 is the good outcome.
  CoinListLayer::finishPayment(result == 0);
#else
  engine::log("[GameEntries::finishPayProcess] result %d (the game has no pay entry yet)", result);
#endif
}

void gameHostMessage(const std::string& json) {
#ifdef ZB_DESKTOP_HAS_FB_DELEGATE
  FBDelegate::handleHostMessage(json.c_str());
#else
  engine::log("[GameEntries::hostMessage] %s (the game has no message entry yet)", json.c_str());
#endif
}

}  // namespace desktop
