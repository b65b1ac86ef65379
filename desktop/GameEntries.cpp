#include "desktop/GameEntries.h"

#include "engine/audio/Audio.h"
#include "host/FBDelegate.h"
#include "host/PayResult.h"

namespace desktop {

void gameMusicResume() { engine::Audio::getInstance()->resumeBackgroundMusic(); }

// The same game code the Android entries call, so a desktop purchase credits the pending pack
// exactly as a phone's store report does (0 is the good outcome).
void gameFinishPayProcess(int result) { PayResult::onStoreReport(result); }

void gameHostMessage(const std::string& json) { FBDelegate::handleHostMessage(json.c_str()); }

}  // namespace desktop
