// The audio service forwards to its backend and owns the volumes; the recording backend keeps
// what played, how, and at which volume.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {
namespace {

using Kind = RecordingAudioBackend::Kind;

class AudioRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    // Audio is a single shared instance that keeps its volumes from one test to the next, so each
    // test puts them back to full first.
    Audio::getInstance()->setBackgroundMusicVolume(1.0f);
    Audio::getInstance()->setEffectsVolume(1.0f);
    Audio::getInstance()->setBackend(backend_);
    // Cleared last, so that nothing recorded while the backend was being attached shows up in the
    // calls a test counts.
    backend_->clear();
  }
  // The shared service outlives the fixture, so it must let go of this test's backend.
  void TearDown() override { Audio::getInstance()->setBackend(nullptr); }
  // Each test gets a new fixture and with it a new backend, so effect ids start again from 1.
  std::shared_ptr<RecordingAudioBackend> backend_ = std::make_shared<RecordingAudioBackend>();
};

TEST_F(AudioRecording, RecordsEachCallWithPathLoopAndVolumeAtTheTime) {
  Audio* audio = Audio::getInstance();
  audio->preloadBackgroundMusic("bgm/main.mp3");
  audio->playBackgroundMusic("bgm/main.mp3", true);
  audio->setBackgroundMusicVolume(0.5f);
  audio->pauseBackgroundMusic();
  audio->resumeBackgroundMusic();
  audio->setEffectsVolume(0.25f);
  const unsigned click = audio->playEffect("se/button_click.mp3");
  audio->stopEffect(click);
  audio->stopBackgroundMusic();

  struct Expected {
    Kind kind;
    const char* path;
    bool loop;
    float volume;
  };
  // Music calls carry the music volume and effect calls the effects volume, each as it stood at
  // the time of the call. Play and preload were made before the change to 0.5 and keep 1.0. Pause
  // and resume are given no path but record the current track, while both stop calls record an
  // empty one.
  const Expected expected[] = {
      {Kind::PreloadMusic, "bgm/main.mp3", false, 1.0f},
      {Kind::PlayMusic, "bgm/main.mp3", true, 1.0f},
      {Kind::SetMusicVolume, "", false, 0.5f},
      {Kind::PauseMusic, "bgm/main.mp3", false, 0.5f},
      {Kind::ResumeMusic, "bgm/main.mp3", false, 0.5f},
      {Kind::SetEffectsVolume, "", false, 0.25f},
      {Kind::PlayEffect, "se/button_click.mp3", false, 0.25f},
      {Kind::StopEffect, "", false, 0.25f},
      {Kind::StopMusic, "", false, 0.5f},
  };
  const auto& calls = backend_->calls();
  // The loop below indexes both lists by the number of calls, so a different length has to end the
  // test here.
  ASSERT_EQ(calls.size(), std::size(expected));
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].kind, expected[i].kind);
    EXPECT_EQ(calls[i].path, expected[i].path);
    EXPECT_EQ(calls[i].loop, expected[i].loop);
    EXPECT_FLOAT_EQ(calls[i].volume, expected[i].volume);
  }
  // Entry 7 is the StopEffect call, which identifies its sound by id and not by path.
  EXPECT_EQ(calls[7].effectId, click);
}

TEST_F(AudioRecording, EffectIdsCountUpFromOne) {
  Audio* audio = Audio::getInstance();
  EXPECT_EQ(audio->playEffect("se/jump.mp3"), 1u);
  // Playing the same file again gets an id of its own, so each playback can be stopped separately.
  EXPECT_EQ(audio->playEffect("se/jump.mp3", true), 2u);
  EXPECT_EQ(audio->playEffect("se/sun.mp3"), 3u);
  EXPECT_EQ(backend_->effectsPlayed(), (std::vector<std::string>{"se/jump.mp3", "se/jump.mp3", "se/sun.mp3"}));
  EXPECT_TRUE(backend_->callsOf(Kind::PlayEffect)[1].loop);
}

TEST_F(AudioRecording, MusicStateFollowsTheCalls) {
  Audio* audio = Audio::getInstance();
  audio->playBackgroundMusic("bgm/stage1.mp3", true);
  EXPECT_TRUE(backend_->isMusicPlaying());
  audio->pauseBackgroundMusic();
  EXPECT_TRUE(backend_->isMusicPaused());
  EXPECT_FALSE(backend_->isMusicPlaying());
  audio->resumeBackgroundMusic();
  // Pausing keeps the track, so resuming needs no path. Stopping is what clears it.
  EXPECT_EQ(backend_->currentMusic(), "bgm/stage1.mp3");
  audio->stopBackgroundMusic();
  EXPECT_EQ(backend_->currentMusic(), "");
  EXPECT_FALSE(backend_->isMusicPlaying());
}

// The service owns the volumes: clamped to 0..1, kept across backends, handed to a new backend.
TEST_F(AudioRecording, VolumesAreClampedAndCarriedToANewBackend) {
  Audio* audio = Audio::getInstance();
  audio->setBackgroundMusicVolume(1.5f);
  EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
  audio->setEffectsVolume(-0.5f);
  EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
  audio->setBackgroundMusicVolume(0.3f);

  audio->setBackend(nullptr);  // silent meanwhile: calls are safe and go nowhere
  // 0 means that nothing was played. It cannot be mistaken for a recorded effect, as those ids
  // start at 1.
  EXPECT_EQ(audio->playEffect("se/jump.mp3"), 0u);
  // Set while no backend is attached, so the value can only reach the next backend through the
  // service itself.
  audio->setEffectsVolume(0.6f);
  auto next = std::make_shared<RecordingAudioBackend>();
  audio->setBackend(next);
  EXPECT_FLOAT_EQ(next->musicVolume(), 0.3f);
  EXPECT_FLOAT_EQ(next->effectsVolume(), 0.6f);
  audio->playEffect("se/jump.mp3");
  // The volume carried over must apply to playback as well, not just be reported by the backend.
  EXPECT_FLOAT_EQ(next->callsOf(Kind::PlayEffect).at(0).volume, 0.6f);
}

}  // namespace
}  // namespace engine
