// The launch sequence, a re-created drawing surface, and the trip to the background and back.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "app/RendererStart.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/View.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/testing/Harness.h"
#include "menus/MainLayer.h"
#include "record/UserOptions.h"
#include "shell/PageUtils.h"
#include "shell/SoundUtils.h"

using Kind = engine::RecordingAudioBackend::Kind;

namespace {

// Launching changes process-wide singletons and static screen values, so the fixture puts them
// into a known state around each test. The tests then call startRenderer themselves, because its
// first call launches and a later one only rebuilds graphics.
class StartUp : public testing::Test {
 protected:
  void SetUp() override {
    UserOptions::resetForTests();
    SoundUtils::resetForTests();
    // The cache is shared by the whole process. Emptying it means that a UISheet.png found later
    // was loaded by this test's own launch, with the pixel format under test.
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::TextureCache::getInstance()->setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    // An empty tagged scene is registered for the main page before the launch. The first test
    // proves that the launch replaces it, by finding a MainLayer in the running scene.
    PageUtils::registerPage(PAGE_MAIN, [] {
      auto scene = engine::Scene::create();
      scene->setTag(PAGE_MAIN);
      return scene;
    });
  }
  void TearDown() override {
    PageUtils::registerPage(PAGE_MAIN, nullptr);
    UserOptions::resetForTests();
    // The launch derives the scale factors from its window, and a later test must not inherit
    // them.
    ScreenMetrics::resetToDefaults();
    engine::TextureCache::getInstance()->setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
  }
  engine::Harness harness;
};

}  // namespace

TEST_F(StartUp, FirstSurfaceLaunchesTheGame) {
  ASSERT_TRUE(startRenderer(800, 480));
  engine::Director* director = engine::Director::getInstance();
  EXPECT_EQ(director->getWinSize(), engine::Size(800, 480));
  // The design area is 480 × 320, so the height gives 480 / 320 = 1.5. The scaled width is 480 ×
  // 1.5 = 720, which leaves 800 - 720 = 80 points, or 40 on either side for DELTA_X.
  EXPECT_FLOAT_EQ(GameApp::FACTOR, 1.5f);
  EXPECT_FLOAT_EQ(GameApp::DELTA_X, 40);
  EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
  ASSERT_NE(director->getRunningScene(), nullptr);
  // The launch installs the page table, so the first scene is the real main menu.
  ASSERT_EQ(director->getRunningScene()->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<MainLayer*>(director->getRunningScene()->getChildren().front().get()), nullptr);
  EXPECT_EQ(harness.audio().count(Kind::PreloadEffect), 15u);

  engine::Texture* ui = engine::TextureCache::getInstance()->getTextureForKey("UISheet.png");
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->getPixelFormat(), engine::PixelFormat::RGBA8888);
}

TEST_F(StartUp, LowPictureQualityMakesEveryLaterPicture16Bit) {
  UserOptions::sharedUserOptions();  // the first run writes its defaults
  // The value is set after the defaults are written, so that they cannot replace it, and before
  // startRenderer, which has to find it when it loads pictures.
  UserOptions::store()->setIntegerForKey("picq", 0);
  UserOptions::store()->flush();
  ASSERT_TRUE(startRenderer(480, 320));
  engine::Texture* ui = engine::TextureCache::getInstance()->getTextureForKey("UISheet.png");
  ASSERT_NE(ui, nullptr);
  // Four bits for each of the four channels make the 16 bits of the test's name.
  EXPECT_EQ(ui->getPixelFormat(), engine::PixelFormat::RGBA4444);
}

TEST_F(StartUp, ALaterSurfaceRebuildsGraphicsWithoutRelaunching) {
  ASSERT_TRUE(startRenderer(480, 320));
  engine::Director* director = engine::Director::getInstance();
  engine::Scene* menu = director->getRunningScene();
  engine::Texture* ui = engine::TextureCache::getInstance()->getTextureForKey("UISheet.png");
  ASSERT_NE(ui, nullptr);
  // The number is copied before the second surface because the reload happens in the same Texture
  // object; afterwards the old value could no longer be read from it.
  const uint32_t version = ui->version();
  int posts = 0;
  auto observer = engine::Node::create();
  // The node serves as the key under which the observer is registered and later removed. The
  // callback counts into a local variable by reference.
  engine::NotificationCenter::getInstance()->addObserver(
      observer.get(), [&](engine::Ref*) { ++posts; }, "event_come_to_foreground");

  // False tells a rebuilt surface from a launch, which returns true.
  EXPECT_FALSE(startRenderer(480, 320));
  harness.step();
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(director->getRunningScene(), menu) << "no scene is rebuilt";
  EXPECT_NE(ui->version(), version) << "pictures were reloaded";
  EXPECT_EQ(harness.audio().count(Kind::PreloadEffect), 15u) << "the launch ran once";
  // The registration must go before the test returns, since both the counter and the node it
  // refers to are locals.
  engine::NotificationCenter::getInstance()->removeAllObservers(observer.get());
}

TEST_F(StartUp, BackgroundPausesDirectorAndMusicForegroundResumesOnlyTheDirector) {
  ASSERT_TRUE(startRenderer(480, 320));
  SoundUtils::playBackgroundMusic("bgm/background.mp3");
  engine::Application* app = engine::Application::getInstance();
  ASSERT_NE(app, nullptr);

  app->applicationDidEnterBackground();
  EXPECT_TRUE(engine::Director::getInstance()->isPaused());
  EXPECT_TRUE(harness.audio().isMusicPaused());

  app->applicationWillEnterForeground();
  EXPECT_FALSE(engine::Director::getInstance()->isPaused());
  // Returning to the foreground leaves the music paused but still remembered as the current piece,
  // so a pause is not the same as a stop.
  EXPECT_TRUE(harness.audio().isMusicPaused()) << "the host resumes the music itself";
  EXPECT_EQ(SoundUtils::currentMusic(), "bgm/background.mp3");
}
