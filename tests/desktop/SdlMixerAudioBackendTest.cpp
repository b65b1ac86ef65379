// The SDL_mixer backend on SDL's dummy audio driver: real decoding and mixing, no speakers.
#include "engine/audio/sdl/SdlMixerAudioBackend.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/Files.h"
#include "engine/testing/TempDirectory.h"

namespace {

using engine::SdlMixerAudioBackend;

constexpr const char* kTone = "desktop/tone.mp3";  // 0.25 s
constexpr const char* kBroken = "desktop/broken.mp3";
constexpr const char* kMissing = "desktop/no-such-sound.mp3";

class SdlMixerAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Files::getInstance()->resetToDefaults();
    engine::Files::getInstance()->addSearchPath(ZB_FIXTURES_DIR);
    engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    backend = std::make_unique<SdlMixerAudioBackend>();
    ASSERT_TRUE(backend->isOpen()) << "the dummy audio driver should always open";
  }
  void TearDown() override {
    backend.reset();
    engine::setLogSink(nullptr);
    engine::Files::getInstance()->resetToDefaults();
  }

  // Polls until `done` holds or the generous limit passes; the mixer runs on its own thread.
  template <typename Pred>
  static bool eventually(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(3)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }

  std::unique_ptr<SdlMixerAudioBackend> backend;
  std::vector<std::string> logLines;
};

TEST_F(SdlMixerAudioBackendTest, MusicPlaysPausesResumesAndStops) {
  backend->playMusic(kTone, true);
  EXPECT_TRUE(backend->isMusicPlaying());
  backend->pauseMusic();
  EXPECT_TRUE(backend->isMusicPaused());
  backend->resumeMusic();
  EXPECT_FALSE(backend->isMusicPaused());
  EXPECT_TRUE(backend->isMusicPlaying());
  backend->stopMusic();
  EXPECT_FALSE(backend->isMusicPlaying());
}

TEST_F(SdlMixerAudioBackendTest, LoopingMusicOutlivesItsTrackWhileSinglePlayEnds) {
  backend->playMusic(kTone, false);
  EXPECT_TRUE(eventually([&] { return !backend->isMusicPlaying(); }))
      << "a quarter-second track played once should end";

  backend->playMusic(kTone, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));  // more than three plays
  EXPECT_TRUE(backend->isMusicPlaying());
}

TEST_F(SdlMixerAudioBackendTest, EffectIdsStopTheirOwnPlaybackOnly) {
  backend->preloadEffect(kTone);
  const unsigned first = backend->playEffect(kTone, true);
  const unsigned second = backend->playEffect(kTone, true);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_NE(first, second);
  EXPECT_TRUE(backend->isEffectPlaying(first));
  EXPECT_TRUE(backend->isEffectPlaying(second));

  backend->stopEffect(first);
  EXPECT_FALSE(backend->isEffectPlaying(first));
  EXPECT_TRUE(backend->isEffectPlaying(second));

  // A new effect may reuse the first one's channel; the old id must not reach it.
  const unsigned third = backend->playEffect(kTone, true);
  backend->stopEffect(first);
  EXPECT_TRUE(backend->isEffectPlaying(third));
  EXPECT_TRUE(backend->isEffectPlaying(second));

  backend->stopEffect(0);  // "did not play" is harmless
  backend->stopEffect(987654);
  EXPECT_TRUE(backend->isEffectPlaying(second));
}

TEST_F(SdlMixerAudioBackendTest, SinglePlayEffectEnds) {
  const unsigned id = backend->playEffect(kTone, false);
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(eventually([&] { return !backend->isEffectPlaying(id); }));
}

TEST_F(SdlMixerAudioBackendTest, VolumesMapToMixerUnits) {
  struct Case { float volume; int mixerUnits; };
  for (const Case c : {Case{0.0f, 0}, Case{0.5f, 64}, Case{1.0f, MIX_MAX_VOLUME},
                       Case{-0.3f, 0}, Case{2.0f, MIX_MAX_VOLUME}}) {
    backend->setMusicVolume(c.volume);
    backend->setEffectsVolume(c.volume);
    EXPECT_EQ(backend->musicVolumeInMixerUnits(), c.mixerUnits) << c.volume;
    EXPECT_EQ(backend->effectsVolumeInMixerUnits(), c.mixerUnits) << c.volume;
  }
  // An effect started after the change plays at the new volume.
  backend->setEffectsVolume(0.25f);
  ASSERT_NE(backend->playEffect(kTone, true), 0u);
  int loudest = 0;
  for (int ch = 0; ch < SdlMixerAudioBackend::kChannels; ++ch) {
    if (Mix_Playing(ch)) loudest = std::max(loudest, Mix_Volume(ch, -1));
  }
  EXPECT_EQ(loudest, 32);
}

TEST_F(SdlMixerAudioBackendTest, UnplayableFilesLogOnceAndPlayNothing) {
  for (const char* path : {kMissing, kBroken}) {
    logLines.clear();
    EXPECT_EQ(backend->playEffect(path, false), 0u) << path;
    EXPECT_EQ(backend->playEffect(path, false), 0u) << path;
    backend->preloadEffect(path);
    ASSERT_EQ(logLines.size(), 1u) << path;
    EXPECT_NE(logLines[0].find(path), std::string::npos) << logLines[0];

    logLines.clear();
    backend->playMusic(path, true);
    EXPECT_FALSE(backend->isMusicPlaying()) << path;
    EXPECT_LE(logLines.size(), 1u) << path;  // already reported as an effect: may stay quiet
  }
}

// A sound cut short still decodes, to a frame or two: it counts as broken, with one warning per
// sound however often it is asked for, as an effect or as music.
TEST_F(SdlMixerAudioBackendTest, ASoundCutShortIsReportedOnce) {
  engine::TempDirectory dir;
  const std::string tone = std::string(ZB_FIXTURES_DIR) + "/" + kTone;
  std::ifstream in(tone, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(dir.file("cut.mp3"), std::ios::binary) << bytes.substr(0, 200);
  engine::Files::getInstance()->addSearchPath(dir.path());
  logLines.clear();
  backend->preloadEffect("cut.mp3");
  EXPECT_EQ(backend->playEffect("cut.mp3", false), 0u);
  backend->playMusic("cut.mp3", false);
  EXPECT_FALSE(backend->isMusicPlaying());
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("cut.mp3"), std::string::npos) << logLines[0];
  EXPECT_NE(logLines[0].find("may be cut"), std::string::npos) << logLines[0];
  EXPECT_NE(backend->playEffect(kTone, false), 0u) << "a whole sound still plays";
}

TEST_F(SdlMixerAudioBackendTest, EngineAudioForwardsToTheBackend) {
  // The way the game reaches it: through the engine's audio service.
  auto shared = std::shared_ptr<SdlMixerAudioBackend>(std::move(backend));
  engine::Audio::getInstance()->setBackend(shared);
  engine::Audio::getInstance()->playBackgroundMusic(kTone, true);
  EXPECT_TRUE(shared->isMusicPlaying());
  engine::Audio::getInstance()->pauseBackgroundMusic();
  EXPECT_TRUE(shared->isMusicPaused());
  engine::Audio::getInstance()->resumeBackgroundMusic();
  EXPECT_FALSE(shared->isMusicPaused());
  engine::Audio::getInstance()->setBackend(nullptr);
  shared.reset();  // closes the device before the fixture's TearDown
}

}  // namespace
