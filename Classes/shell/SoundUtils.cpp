/*
 * Plays effects and music through engine::Audio after asking the connected switches, on each call,
 * whether that kind of sound is on. The name of the current music is kept in the game state and
 * decides whether a request starts anything, while the switches are a static here and outlive
 * resetForTests().
 */
#include "shell/SoundUtils.h"

#include "engine/audio/Audio.h"
#include "shell/GameState.h"

namespace {

std::string& current() { return GameState::current().music; }

SoundUtils::Switches& switches() {
  static SoundUtils::Switches connected;
  return connected;
}

// The null test comes first, so a switch that was not connected is not called.
bool isOn(bool (*answer)()) { return answer == nullptr || answer(); }

}  // namespace

void SoundUtils::connect(Switches connected) { switches() = connected; }

void SoundUtils::doPreLoad() {
  engine::Audio* audio = engine::Audio::getInstance();
  // button_click appears twice in the list the game has always preloaded; a second preload of a
  // loaded effect costs nothing.
  for (const char* effect : {"se/button_click.mp3", "se/Cure.mp3", "se/Etorch.mp3", "se/Hurt.mp3",
                             "se/1.mp3", "se/2.mp3", "se/3.mp3", "se/4.mp3", "se/Lose.mp3",
                             "se/Spring.mp3", "se/Sunny.mp3", "se/Win.mp3", "se/du.mp3",
                             "se/button_click.mp3", "se/5.mp3"}) {
    audio->preloadEffect(effect);
  }
  audio->setBackgroundMusicVolume(kMusicVolume);
  audio->preloadBackgroundMusic("bgm/background.mp3");
  audio->preloadBackgroundMusic("bgm/stage.mp3");
}

void SoundUtils::playEffect(const std::string& name) {
  if (!isOn(switches().effectsOn)) return;
  engine::Audio* audio = engine::Audio::getInstance();
  audio->setEffectsVolume(kEffectVolume);
  audio->playEffect(name, false);
}

void SoundUtils::playBackgroundMusic(const std::string& name) {
  // Checked before the name is stored: a request refused here leaves the stored name alone, so it
  // cannot block a later request for the same piece.
  if (!isOn(switches().musicOn)) return;
  if (name == current()) return;
  current() = name;
  engine::Audio::getInstance()->playBackgroundMusic(name, true);
}

void SoundUtils::stopBackgroundMusic() {
  engine::Audio::getInstance()->stopBackgroundMusic();
  // Without this, asking for the same piece again would count as already playing and stay silent.
  current().clear();
}

const std::string& SoundUtils::currentMusic() { return current(); }

void SoundUtils::resetForTests() { current() = std::string(); }
