// The headless harness: touches reach layers in engine coordinates, the back key reaches layers
// that asked for it, nodes are found by tag path, and every harness starts with a clean world.
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/host/Host.h"
#include "engine/resources/Files.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/AtlasLabel.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TextLabel.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {
namespace {

// Records what the dispatcher hands it, in engine coordinates.
class RecordingLayer : public Layer {
 public:
  static Ptr<RecordingLayer> create() { return make<RecordingLayer>(); }
  // Returning true claims the touch; the tests below rely on the moved and ended events that
  // follow.
  bool onTouchBegan(Touch* touch) override {
    events.push_back({'b', touch->getLocation()});
    return true;
  }
  void onTouchMoved(Touch* touch) override { events.push_back({'m', touch->getLocation()}); }
  void onTouchEnded(Touch* touch) override { events.push_back({'e', touch->getLocation()}); }
  void keyBackClicked() override { ++backPresses; }

  struct Event {
    char kind;
    Vec2 at;
  };
  // Kept in order of arrival, which the tests index by: a tap gives began and ended, a drag puts
  // its moves between them.
  std::vector<Event> events;
  int backPresses = 0;
};

// A running scene with one touchable layer. Build it after the harness, so that the nodes are
// created in the harness's world; as a later local it is also destroyed before the harness.
struct RunningLayer {
  Ptr<Scene> scene = Scene::create();
  Ptr<RecordingLayer> layer = RecordingLayer::create();
  RunningLayer(Harness& harness) {
    layer->setTouchEnabled(true);
    // Tag 98 is the first step of the tag paths that the tests pass to find.
    scene->addChild(layer, 0, 98);
    harness.run(scene);
    // One frame runs before the test acts, so a test that counts frames has to take its starting
    // count after this.
    harness.step();
  }
};

TEST(Harness, TapReachesALayerAtTheEnginePoint) {
  Harness harness;
  RunningLayer world(harness);
  harness.tap(Vec2(100, 50));  // near the bottom-left corner
  const auto& events = world.layer->events;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, 'b');
  EXPECT_FLOAT_EQ(events[0].at.x, 100);
  EXPECT_FLOAT_EQ(events[0].at.y, 50);
  EXPECT_EQ(events[1].kind, 'e');
  EXPECT_FLOAT_EQ(events[1].at.y, 50);
}

TEST(Harness, CoordinatesFollowTheWindowSize) {
  HarnessOptions options;
  options.window = Size(960, 640);
  Harness harness(options);
  EXPECT_FLOAT_EQ(Director::getInstance()->getWinSize().height, 640);
  RunningLayer world(harness);
  harness.tap(Vec2(900, 600));
  // Stops the test before events[0] would read from an empty vector.
  ASSERT_FALSE(world.layer->events.empty());
  EXPECT_FLOAT_EQ(world.layer->events[0].at.x, 900);
  // The window is 640 high, so a y that was not turned to the bottom-left origin would arrive as
  // 40 instead of 600.
  EXPECT_FLOAT_EQ(world.layer->events[0].at.y, 600);
}

TEST(Harness, DragMovesInStepsToTheEnd) {
  Harness harness;
  RunningLayer world(harness);
  const unsigned framesBefore = Director::getInstance()->getTotalFrames();
  // Four steps over 200 units put the moves at x = 50, 100, 150 and 200: the last move is already
  // at the end point, and the end event follows it.
  harness.drag(Vec2(0, 100), Vec2(200, 100), 4);
  const auto& events = world.layer->events;
  ASSERT_EQ(events.size(), 6u);  // began, 4 moves, ended
  EXPECT_FLOAT_EQ(events[1].at.x, 50);
  EXPECT_FLOAT_EQ(events[4].at.x, 200);
  EXPECT_EQ(events[5].kind, 'e');
  // One frame for each move; the began and ended events add none.
  EXPECT_EQ(Director::getInstance()->getTotalFrames() - framesBefore, 4u);
}

TEST(Harness, BackKeyReachesLayersThatEnabledIt) {
  Harness harness;
  RunningLayer world(harness);
  harness.pressBack();
  EXPECT_EQ(world.layer->backPresses, 0);
  world.layer->setKeypadEnabled(true);
  harness.pressBack();
  EXPECT_EQ(world.layer->backPresses, 1);
}

TEST(Harness, FindsNodesByTagPath) {
  Harness harness;
  RunningLayer world(harness);
  auto panel = Node::create();
  auto button = Node::create();
  panel->addChild(button, 0, 7);
  world.layer->addChild(panel, 0, 500);
  // An empty path is the running scene itself; each tag then goes one level down, here layer 98,
  // panel 500, button 7.
  EXPECT_EQ(harness.find({}), world.scene.get());
  EXPECT_EQ(harness.find({98}), world.layer.get());
  EXPECT_EQ(harness.find({98, 500, 7}), button.get());
  // A missing tag in the middle ends the search with null, even though a node tagged 7 exists
  // under another panel.
  EXPECT_EQ(harness.find({98, 501, 7}), nullptr);
  // A node that is no label and a null node both read as empty text, so the result of find can be
  // passed on unchecked.
  EXPECT_EQ(Harness::labelText(button), "");
  EXPECT_EQ(Harness::labelText(nullptr), "");
}

TEST(Harness, StepAndAdvanceDriveTheDirector) {
  Harness harness;
  RunningLayer world(harness);
  float elapsed = 0;
  world.layer->schedule([&](float dt) { elapsed += dt; }, "clock");
  harness.step(0.5f, 2);
  EXPECT_FLOAT_EQ(elapsed, 1.0f);
  harness.advance(1.0f);
  // The tolerance leaves room for rounding, as the second may be added up from many small frames.
  EXPECT_NEAR(elapsed, 2.0f, 1e-4);
}

// Each harness has its own store directory, host and audio, and leaves nothing behind.
TEST(Harness, EachHarnessStartsCleanAndCleansUp) {
  // Declared outside the block, so the path can still be checked once the harness that owned the
  // directory is gone.
  std::string firstDirectory;
  {
    Harness harness;
    firstDirectory = harness.storeDirectory();
    // rfind from position 0 can only match at the very start, so a result of 0 means the writable
    // path begins with the harness's directory.
    EXPECT_EQ(Files::getInstance()->getWritablePath().rfind(firstDirectory, 0), 0u);
    EXPECT_EQ(host::backend(), &harness.host());
    EXPECT_EQ(Audio::getInstance()->getBackend(), &harness.audio());
    KeyValueStore* store = KeyValueStore::getInstance();
    EXPECT_EQ(std::filesystem::path(store->getPath()).parent_path(), std::filesystem::path(firstDirectory));
    // From here on the block leaves a mark in each kind of shared state: store, host calls, audio
    // and texture format. The second harness must show none of them.
    store->setIntegerForKey("coins", 12);
    // Written out before the harness ends, so the zero read later cannot come from a value that
    // was never saved.
    store->flush();
    // No method is registered for this, and the result is ignored: the call is recorded all the
    // same.
    host::call("com/pvk/zunbaro/BrindoKast", "getLocalization", "()I");
    Audio::getInstance()->playEffect("se/button_click.mp3");
    EXPECT_EQ(harness.host().calls().size(), 1u);
    EXPECT_EQ(harness.audio().effectsPlayed().size(), 1u);
    TextureCache::getInstance()->setDefaultPixelFormat(PixelFormat::RGBA4444);
  }
  EXPECT_FALSE(std::filesystem::exists(firstDirectory));
  EXPECT_EQ(host::backend(), nullptr);
  EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);

  Harness second;
  EXPECT_NE(second.storeDirectory(), firstDirectory);
  EXPECT_EQ(KeyValueStore::getInstance()->getIntegerForKey("coins"), 0);
  EXPECT_TRUE(second.host().calls().empty());
  EXPECT_TRUE(second.audio().calls().empty());
  EXPECT_EQ(TextureCache::getInstance()->getDefaultPixelFormat(), PixelFormat::RGBA8888);
}

TEST(Harness, ReadsTheTextOfBothLabelKinds) {
  Harness harness;
  RunningLayer world(harness);
  world.layer->addChild(TextLabel::create("Stage 1", "fonts/NanumGothic.ttf", 20), 0, 1);
  world.layer->addChild(AtlasLabel::create("12500", "no_such_digits.png", 16, 24, '0'), 0, 2);
  // labelText reads the label's string and not its glyphs, so the atlas picture plays no part in
  // the result.
  EXPECT_EQ(Harness::labelText(harness.find({98, 1})), "Stage 1");
  EXPECT_EQ(Harness::labelText(harness.find({98, 2})), "12500");
}

TEST(Harness, ScreenshotNeedsTheEglRenderer) {
  Harness harness;
  EXPECT_FALSE(harness.hasPixels());
  EXPECT_FALSE(harness.screenshot(harness.storeDirectory() + "/shot.png"));
}

// The picture written is the frame drawn: a red band over the bottom half of a blue window.
TEST(Harness, ScreenshotWritesTheLastFrame) {
  HarnessOptions options;
  options.window = Size(64, 32);
  options.eglRenderer = true;
  Harness harness(options);
  // GTEST_SKIP returns from the test, so nothing below runs without a real picture to read back.
  if (!harness.hasPixels()) GTEST_SKIP() << "no EGL on this machine";
  Ptr<Scene> scene = Scene::create();
  scene->addChild(ColorLayer::create(Color4B(0, 0, 255, 255)));
  // Added after the blue layer and so drawn over it. It is 16 units high from the bottom of a
  // 32-unit window, which covers picture rows 16 to 31.
  scene->addChild(ColorLayer::create(Color4B(255, 0, 0, 255), 64, 16));
  harness.run(scene);
  harness.step();
  const std::string png = harness.storeDirectory() + "/shot.png";
  ASSERT_TRUE(harness.screenshot(png));

  Image image;
  ASSERT_TRUE(image.initWithFile(png));
  // The size must be certain before any pixel is read, as the lookup below has the row width of 64
  // built in.
  ASSERT_EQ(image.getWidth(), 64);
  ASSERT_EQ(image.getHeight(), 32);
  // Four bytes a pixel, rows from the top: (10, 2) starts at byte (2 * 64 + 10) * 4 = 552. Row 2
  // lies in the blue half and row 29 in the red one, so a picture written upside down would fail.
  auto pixel = [&](int x, int yFromTop) { return &image.getData()[(yFromTop * 64 + x) * 4]; };
  const uint8_t* top = pixel(10, 2);
  const uint8_t* bottom = pixel(10, 29);
  EXPECT_EQ(top[0], 0);
  EXPECT_EQ(top[2], 255);
  EXPECT_EQ(bottom[0], 255);
  EXPECT_EQ(bottom[2], 0);
}

}  // namespace
}  // namespace engine
