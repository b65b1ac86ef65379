// SoundUtils: the one place the game plays music and effects, honouring the player's music and
// effects settings, and keeping the current music so screens sharing a piece do not restart it.
//
// The settings themselves are the record's, a floor above this one, so SoundUtils does not read
// them: the app connects them (GameApp::connectSettings, at launch and in every game reset).
// Until something is connected, music and effects both play.
#pragma once

#include <string>

class SoundUtils {
 public:
  SoundUtils() = delete;

  static constexpr float kMusicVolume = 0.5f;
  static constexpr float kEffectVolume = 1.0f;

  // Each answers whether the player has that sound switched on; null means on.
  struct Switches {
    bool (*musicOn)() = nullptr;
    bool (*effectsOn)() = nullptr;
  };
  static void connect(Switches switches);

  static void doPreLoad();
  static void playEffect(const std::string& name);
  static void playBackgroundMusic(const std::string& name);
  static void stopBackgroundMusic();

  // The music last started, empty when none plays.
  static const std::string& currentMusic();
  static void resetForTests();
};
