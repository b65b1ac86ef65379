// The engine's services reset as one: whatever a run left in them (a scene, cached pictures and
// frames, search paths, backends, observers, a window size, a time scale), a reset leaves what a
// freshly started process has, at the same addresses.
#include "engine/core/Services.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/host/InProcessHost.h"
#include "engine/resources/Image.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The test takes the address of each service, moves state in all of them off the default, resets
// once and compares both addresses and values. Pointer equality matters because code may keep what
// getInstance or getShared returned, so the reset has to restore defaults inside the existing
// objects instead of making new ones.
TEST(Services, AResetLeavesEveryServiceFreshInThePlaceOfTheOld) {
  Director* director = Director::getInstance();
  Files* files = Files::getInstance();
  TextureCache* textures = TextureCache::getInstance();
  FrameCache* frames = FrameCache::getInstance();
  Audio* audio = Audio::getInstance();
  NotificationCenter* notifications = NotificationCenter::getInstance();
  View* view = View::getShared();

  director->runWithScene(Scene::create());
  director->stepFrame(1.0f / 60.0f);
  director->setWinSize({800, 480});
  director->setTimeScale(0.5f);
  files->setResourceRoot("/nowhere");
  files->setSearchPaths({"/nowhere/else"});
  files->setWritablePath("/tmp/nowhere");
  Image image;
  // Four bytes for each of 4 x 4 pixels, 64 in all, every one 255: an opaque white picture.
  const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
  ASSERT_TRUE(image.initWithRawData(pixels.data(), 4, 4, true));
  Texture* picture = textures->addImage(image, "picture");
  ASSERT_NE(picture, nullptr);
  textures->setDefaultPixelFormat(PixelFormat::RGBA4444);
  textures->setDecodesPixels(false);
  Ptr<SpriteFrame> frame = SpriteFrame::create(picture, Rect(0, 0, 4, 4));
  frames->addSpriteFrame(frame.get(), "frame");
  audio->setBackend(std::make_shared<RecordingAudioBackend>());
  audio->setEffectsVolume(0.25f);
  host::setBackend(std::make_shared<host::InProcessHost>());
  // Held in a local until the test ends, so an observer count of zero after the reset cannot come
  // from the observer having died.
  Ptr<Scene> observer = Scene::create();
  notifications->addObserver(observer.get(), [](Ref*) {}, "note");
  view->setFrameSize({800, 480});

  // The locals frame and observer still own their objects here, so the zero counts below show that
  // the services let go of them.
  Services::reset();

  EXPECT_EQ(Director::getInstance(), director);
  EXPECT_EQ(director->getRunningScene(), nullptr);
  EXPECT_EQ(director->getWinSize().width, 480);
  EXPECT_EQ(director->getTimeScale(), 1.0f);
  EXPECT_EQ(Files::getInstance(), files);
  EXPECT_EQ(files->getResourceRoot(), "");
  EXPECT_TRUE(files->getSearchPaths().empty());
  EXPECT_EQ(files->getWritablePath(), "");
  EXPECT_EQ(TextureCache::getInstance(), textures);
  EXPECT_EQ(textures->getTextureCount(), 0u);
  EXPECT_EQ(textures->getDefaultPixelFormat(), PixelFormat::RGBA8888);
  EXPECT_TRUE(textures->decodesPixels());
  EXPECT_EQ(FrameCache::getInstance(), frames);
  EXPECT_EQ(frames->getFrameCount(), 0u);
  EXPECT_EQ(Audio::getInstance(), audio);
  // The cast gives null both for no backend and for one of another type, so this only demands that
  // the recording backend is gone.
  EXPECT_EQ(dynamic_cast<RecordingAudioBackend*>(audio->getBackend()), nullptr);
  EXPECT_EQ(host::backend(), nullptr);
  EXPECT_EQ(NotificationCenter::getInstance(), notifications);
  EXPECT_EQ(notifications->observerCount(), 0u);
  EXPECT_EQ(View::getShared(), view);
  EXPECT_EQ(view->getFrameSize().width, 480);
}

}  // namespace
}  // namespace engine
