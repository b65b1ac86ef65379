// SystemNoise: keeps the system libraries' own chatter off the player's terminal.
//
// With no sound card, ALSA prints a dozen lines of configuration errors while SDL probes for a
// device; a user can do nothing with them, and the app already says "no audio device" once.
#pragma once

namespace desktop {

// Call before SDL opens audio. Does nothing where ALSA is not installed.
void silenceSystemAudioNoise();

}  // namespace desktop
