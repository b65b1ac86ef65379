// Music and effects follow the player's settings, and one piece of music is never restarted by
// screens that share it.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/audio/Audio.h"
#include "engine/testing/Harness.h"
#include "record/UserOptions.h"
#include "shell/SoundUtils.h"

using Kind = engine::RecordingAudioBackend::Kind;

namespace {

// The options and the sound helper keep static state that outlives a test, so both are reset
// before and after each one. The settings are connected after the resets, so the tests can switch
// music and effects through UserOptions.
class Sound : public testing::Test {
 protected:
  void SetUp() override {
    UserOptions::resetForTests();
    SoundUtils::resetForTests();
    GameApp::connectSettings();  // the settings come from the record, as in the game
  }
  void TearDown() override {
    UserOptions::resetForTests();
    SoundUtils::resetForTests();
  }
  // As a member it is built before SetUp and destroyed after TearDown, so both resets run while
  // the harness is alive.
  engine::Harness harness;
  engine::RecordingAudioBackend& audio() { return harness.audio(); }
};

}  // namespace

TEST_F(Sound, PreloadSetsTheMusicVolumeAndLoadsEverything) {
  SoundUtils::doPreLoad();
  EXPECT_EQ(audio().count(Kind::PreloadEffect), 15u);
  EXPECT_EQ(audio().count(Kind::PreloadMusic), 2u);
  EXPECT_FLOAT_EQ(engine::Audio::getInstance()->getBackgroundMusicVolume(), 0.5f);
}

TEST_F(Sound, TheSamePieceGoesOnAndAStopLetsItStartAgain) {
  SoundUtils::playBackgroundMusic("bgm/background.mp3");  // main menu
  SoundUtils::playBackgroundMusic("bgm/background.mp3");  // level select
  // The second request names the piece already playing, so the backend hears nothing of it.
  EXPECT_EQ(audio().count(Kind::PlayMusic), 1u);

  SoundUtils::playBackgroundMusic("bgm/stage.mp3");
  SoundUtils::playBackgroundMusic("bgm/background.mp3");
  // Two changes of piece add one start each: 1 + 2 = 3. Going back to the first piece counts
  // because another one came between.
  EXPECT_EQ(audio().count(Kind::PlayMusic), 3u);
  EXPECT_EQ(audio().currentMusic(), "bgm/background.mp3");
  EXPECT_TRUE(audio().callsOf(Kind::PlayMusic).back().loop);

  SoundUtils::stopBackgroundMusic();  // the level was passed
  // Stopping forgets the name. If it were kept, the next request would look like the same piece
  // going on and stay silent.
  EXPECT_EQ(SoundUtils::currentMusic(), "");
  SoundUtils::playBackgroundMusic("bgm/background.mp3");
  EXPECT_EQ(audio().count(Kind::PlayMusic), 4u) << "starts from its beginning again";
}

TEST_F(Sound, MusicOffPlaysNothingUntilSwitchedOn) {
  UserOptions::setMusic(false);
  SoundUtils::playBackgroundMusic("bgm/background.mp3");
  EXPECT_EQ(audio().count(Kind::PlayMusic), 0u);
  // A request made while music is off must not be remembered, or the same request after switching
  // on would be skipped as already playing.
  EXPECT_EQ(SoundUtils::currentMusic(), "");

  UserOptions::setMusic(true);
  SoundUtils::playBackgroundMusic("bgm/background.mp3");
  EXPECT_EQ(audio().currentMusic(), "bgm/background.mp3");
}

TEST_F(Sound, EffectsOffSilenceEveryEffect) {
  SoundUtils::playEffect("se/button_click.mp3");
  EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"se/button_click.mp3"});
  EXPECT_FALSE(audio().callsOf(Kind::PlayEffect).back().loop);
  EXPECT_FLOAT_EQ(engine::Audio::getInstance()->getEffectsVolume(), 1.0f);

  UserOptions::setSe(false);
  SoundUtils::playEffect("se/button_click.mp3");
  SoundUtils::playEffect("se/Sunny.mp3");
  // The one entry is the click from before the switch; neither later effect reached the backend.
  EXPECT_EQ(audio().effectsPlayed().size(), 1u);
}
