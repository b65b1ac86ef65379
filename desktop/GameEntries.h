// The game's entries that the desktop host calls, as plain C++ functions: the same entries the
// Android host reaches through JNI (music resume, the store's pay result, the social messages).
// They run on the engine's thread, between or inside frames, never inside a host call.
#pragma once

#include <string>

namespace desktop {

// Resumes the background music after the window comes back (the Android music-resume entry).
void gameMusicResume();
// The store's report of the purchase started by "onGooglePurchase": 0 success, else failure.
void gameFinishPayProcess(int result);
// A social message (JSON text with a "cmd" member), as the Facebook side sends it.
void gameHostMessage(const std::string& json);

}  // namespace desktop
