#include "desktop/GameEntries.h"

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"

namespace desktop {

void gameMusicResume() { engine::Audio::getInstance()->resumeBackgroundMusic(); }

void gameFinishPayProcess(int result) {
  engine::log("[GameEntries::finishPayProcess] result %d (the game has no pay entry yet)", result);
}

void gameHostMessage(const std::string& json) {
  engine::log("[GameEntries::hostMessage] %s (the game has no message entry yet)", json.c_str());
}

}  // namespace desktop
