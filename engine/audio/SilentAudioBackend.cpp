// The silent backend is header-only; this unit keeps the one-pair-per-class layout.
#include "engine/audio/SilentAudioBackend.h"
