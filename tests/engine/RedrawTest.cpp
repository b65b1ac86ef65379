// Frames whose picture would not change are not drawn again (a host that asks for it: the desktop
// window and headless runs); any change a player could see is drawn in the very next frame. Catch-
// up steps of a slow machine step the game without drawing, and the phone's render entry draws
// every frame it is asked for.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

using Draw = Director::Draw;
// Compares the number of frames a NullRenderer has received before and after a step, which tells
// whether a picture was drawn without needing a window. World supplies a small scene with a
// sprite, a colour layer and a label; a test changes it or leaves it still, then steps the
// Director. Draw::IfChanged draws when the picture differs from the last one drawn, Draw::Never
// advances the game and leaves a change pending, and a plain step or mainLoop() draws regardless.
constexpr float kFrame = 1.0f / 60;
constexpr const char* kFont = "fonts/NanumGothic.ttf";

// The value fills all four channels, alpha included: 8 x 8 pixels x 4 = 256 bytes.
Ptr<Texture> solidTexture(uint8_t grey) {
  std::vector<uint8_t> pixels(8 * 8 * 4, grey);
  Image image;
  image.initWithRawData(pixels.data(), 8, 8, true);
  return Texture::createWithImage(image, PixelFormat::RGBA8888);
}

// Members are initialised in the order declared, so texture has to stay above sprite, which is
// created from it.
struct World {
  Ptr<Texture> texture = solidTexture(200);
  // Same pixels as texture but a separate object, so switching to it checks that a different
  // texture counts as a change even if it looks the same.
  Ptr<Texture> sameLooking = solidTexture(200);
  Ptr<Scene> scene = Scene::create();
  Ptr<Sprite> sprite = Sprite::createWithTexture(texture);
  Ptr<ColorLayer> layer = ColorLayer::create(Color4B(10, 20, 30, 255), 100, 50);
  Ptr<TextLabel> label = TextLabel::create("12", kFont, 16);
  World() {
    sprite->setPosition(100, 100);
    label->setPosition(200, 200);
    scene->addChild(layer, 0);
    scene->addChild(sprite, 1);
    scene->addChild(label, 2);
  }
};

class Redraw : public ::testing::Test {
 protected:
  Harness harness;
  // The cast is unchecked: it holds only while the harness runs with a NullRenderer.
  NullRenderer* renderer() { return static_cast<NullRenderer*>(harness.renderer()); }
  Director* director() { return Director::getInstance(); }
  // Steps one frame as the desktop does; true when it reached the renderer.
  bool stepDrawingIfChanged() {
    const unsigned before = renderer()->framesRendered();
    const bool drawn = director()->stepFrame(kFrame, Draw::IfChanged);
    EXPECT_EQ(drawn, renderer()->framesRendered() == before + 1);
    return drawn;
  }
};

TEST_F(Redraw, AChangedPictureIsDrawnInTheNextFrameAndAStillOneIsNot) {
  struct Case {
    const char* what;
    std::function<void(World&)> change;
  };
  // Several changes are as small as one step, such as blue from 30 to 31 or a height from 50 to
  // 51, so a coarse comparison would miss them.
  const Case cases[] = {
      {"a node moved", [](World& w) { w.sprite->setPosition(101, 100); }},
      {"a node scaled", [](World& w) { w.sprite->setScale(1.5f); }},
      {"a node turned", [](World& w) { w.sprite->setRotation(10); }},
      {"a node hidden", [](World& w) { w.sprite->setVisible(false); }},
      {"a node's opacity", [](World& w) { w.sprite->setOpacity(128); }},
      {"a node's colour", [](World& w) { w.layer->setColor(Color3B(10, 20, 31)); }},
      {"a layer's size", [](World& w) { w.layer->setContentSize(Size(100, 51)); }},
      {"another part of the picture", [](World& w) { w.sprite->setTextureRect(Rect(0, 0, 4, 4)); }},
      {"a flipped sprite", [](World& w) { w.sprite->setFlipX(true); }},
      {"another texture", [](World& w) { w.sprite->setTexture(w.sameLooking); }},
      {"new pixels in the same texture",
       [](World& w) {
         std::vector<uint8_t> pixels(8 * 8 * 4, 90);
         Image image;
         image.initWithRawData(pixels.data(), 8, 8, true);
         // The sprite keeps the same Texture object and the same quad, so the pixels going from
         // 200 to 90 are the only difference.
         w.texture->setImage(image, PixelFormat::RGBA8888);
       }},
      {"a label's text", [](World& w) { w.label->setString("13"); }},
      {"a node added", [](World& w) { w.scene->addChild(Sprite::createWithTexture(w.texture), 3); }},
      {"a node removed", [](World& w) { w.scene->removeChild(w.label); }},
      {"the draw order", [](World& w) { w.scene->reorderChild(w.layer, 5); }},
      {"the scene replaced",
       [](World& w) {
         Ptr<Scene> next = Scene::create();
         next->addChild(Sprite::createWithTexture(w.texture));
         Director::getInstance()->replaceScene(next);
       }},
      {"the clear colour", [](World&) { Director::getInstance()->setClearColor({0, 0, 1, 1}); }},
      {"the surface lost", [](World&) { Director::getInstance()->invalidatePicture(); }},
  };
  for (const Case& c : cases) {
    // Each case starts from a reset Director, a new renderer and a new World, so nothing carries
    // over from the case before.
    director()->reset();
    auto renderer = std::make_shared<NullRenderer>();
    director()->setRenderer(renderer);
    World world;
    director()->runWithScene(world.scene);
    auto drawn = [&] {
      const unsigned before = renderer->framesRendered();
      director()->stepFrame(kFrame, Draw::IfChanged);
      return renderer->framesRendered() == before + 1;
    };
    EXPECT_TRUE(drawn()) << c.what << ": the first frame";
    EXPECT_FALSE(drawn()) << c.what << ": an unchanged frame";
    EXPECT_FALSE(drawn()) << c.what << ": an unchanged frame";
    c.change(world);
    EXPECT_TRUE(drawn()) << c.what << ": the frame after the change";
    // Shows that the changed picture became the new one to compare with; otherwise every later
    // frame would be drawn too.
    EXPECT_FALSE(drawn()) << c.what << ": the frame after that";
  }
}

TEST_F(Redraw, AnAnimationIsDrawnOnTheFramesItChangesAndNotBetween) {
  World world;
  harness.run(world.scene);
  int drawn = 0;
  std::vector<int> drawnFrames;
  for (int frame = 0; frame < 60; ++frame) {
    // Moves the sprite by one point on frames 0, 12, 24, 36 and 48, and only those five of the 60
    // may be drawn.
    if (frame % 12 == 0) world.sprite->setPosition(world.sprite->getPosition() + Vec2(1, 0));
    if (stepDrawingIfChanged()) drawnFrames.push_back(frame), ++drawn;
  }
  EXPECT_EQ(drawnFrames, (std::vector<int>{0, 12, 24, 36, 48}));
  // Nothing has moved since frame 48, so this draw comes from the default mode alone.
  EXPECT_TRUE(director()->stepFrame(kFrame)) << "a plain step always draws";
}

TEST_F(Redraw, CatchUpStepsRunEveryFrameButDrawOnlyTheLast) {
  World world;
  harness.run(world.scene);
  int ticks = 0;
  world.scene->schedule([&](float) { ++ticks; }, "count");
  // Taken after run(), so a frame drawn while the scene starts would not be counted.
  const unsigned before = renderer()->framesRendered();
  // 3.0 / 60 seconds is worth three frames of 1/60, so the game ticks three times while the
  // renderer gets one frame.
  EXPECT_EQ(director()->advanceBy(3.0 / 60), 3);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(renderer()->framesRendered(), before + 1);
}

TEST_F(Redraw, ThePhonesRenderEntryDrawsEveryCallEvenUnchanged) {
  World world;
  harness.run(world.scene);
  const unsigned before = renderer()->framesRendered();
  for (int i = 0; i < 5; ++i) director()->mainLoop();
  EXPECT_EQ(renderer()->framesRendered(), before + 5) << "a phone's buffer is not kept between swaps";
}

TEST_F(Redraw, TheHostCanAskWhetherARedrawIsNeeded) {
  World world;
  harness.run(world.scene);
  // Shows the first picture, so the undrawn step that follows has nothing new to report.
  director()->stepFrame(kFrame, Draw::IfChanged);
  director()->stepFrame(kFrame, Draw::Never);
  EXPECT_FALSE(director()->isRedrawNeeded());
  world.sprite->setPosition(5, 5);
  // The game advances but the moved sprite stays unshown, so the need for a redraw lasts until the
  // IfChanged step below draws it.
  director()->stepFrame(kFrame, Draw::Never);
  EXPECT_TRUE(director()->isRedrawNeeded()) << "a step that was not drawn left a change unshown";
  EXPECT_TRUE(director()->stepFrame(kFrame, Draw::IfChanged));
  EXPECT_FALSE(director()->isRedrawNeeded());
}

}  // namespace
}  // namespace engine
