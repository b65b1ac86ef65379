// SoundUtils: the one place the game plays music and effects, honouring the player's music and
// effects settings, and keeping the current music so screens sharing a piece do not restart it.
#pragma once

#include <string>

class SoundUtils {
 public:
  SoundUtils() = delete;

  static constexpr float kMusicVolume = 0.5f;
  static constexpr float kEffectVolume = 1.0f;

  static void doPreLoad();
  static void playEffect(const std::string& name);
  static void playBackgroundMusic(const std::string& name);
  static void stopBackgroundMusic();

  // The music last started, empty when none plays.
  static const std::string& currentMusic();
  static void resetForTests();
};
