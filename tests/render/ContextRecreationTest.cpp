// A re-created GL context, the way the game meets it on Android: the director's renderer is told
// the context is lost, the texture cache reloads its files, and the running scene goes on
// drawing the same picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Director.h"
#include "engine/resources/Files.h"
#include "engine/resources/Font.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "render/RenderTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::Color4B;
using engine::Director;
using engine::Size;

// Draws a small scene, replaces the GL context under it, draws it again and compares the two
// captures byte for byte. The fixture supplies a headless renderer the size of the window and a
// scratch directory, because the texture cache can only reload pictures that exist as files. The
// order matters: the context is rebuilt, the renderer is told, the textures are reloaded, and only
// then is the next frame stepped. The director, texture cache and file search are shared
// singletons, so TearDown resets them for later tests.
class ContextRecreation : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side from writing into, or deleting,
    // each other's directory.
    directory_ = fs::temp_directory_path() / ("zb-render-" + std::to_string(::getpid()));
    fs::create_directories(directory_);
    Director::getInstance()->setWinSize(Size(96, 64));
    renderer_ = zbtest::makeHeadless(96, 64);
  }
  void TearDown() override {
    Director::getInstance()->reset();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::Files::getInstance()->resetToDefaults();
    fs::remove_all(directory_);
  }

  // A picture file the texture cache can load (and reload) by name.
  void writePicture(const std::string& name, Color4B a, Color4B b) {
    zbtest::Picture picture;
    picture.width = picture.height = 8;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // Diagonal stripes two pixels wide: along the top row x 0 and 1 take a, x 2 and 3 take b,
        // then it repeats.
        const Color4B c = (x + y) % 4 < 2 ? a : b;
        picture.rgba.insert(picture.rgba.end(), {c.r, c.g, c.b, c.a});
      }
    ASSERT_TRUE(zbtest::savePicture(picture, (directory_ / name).string()));
  }

  fs::path directory_;
  std::shared_ptr<engine::HeadlessRenderer> renderer_;
};

TEST_F(ContextRecreation, RunningSceneDrawsTheSamePictureAfterTheRebuild) {
  ZB_REQUIRE_PIXELS(renderer_);
  writePicture("tiles.png", {250, 200, 40, 255}, {30, 120, 200, 255});
  writePicture("dots.png", {255, 255, 255, 255}, {0, 0, 0, 0});
  engine::Files::getInstance()->addSearchPath(directory_.string());
  // Has to come before the sprites load their files. Sixteen levels a channel lie 17 apart, so
  // 250, 200, 40 shows as 255, 204, 34, the colour probed at the end.
  engine::TextureCache::getInstance()->setDefaultPixelFormat(engine::PixelFormat::RGBA4444);

  auto scene = engine::Scene::create();
  scene->addChild(engine::ColorLayer::create(Color4B{40, 20, 60, 255}));
  auto tiles = engine::Sprite::create("tiles.png");
  ASSERT_TRUE(tiles && tiles->getTexture());
  tiles->setScale(4);
  tiles->setPosition(24, 32);
  scene->addChild(tiles);
  auto dots = engine::Sprite::create("dots.png");
  dots->setScale(3);
  dots->setRotation(20);
  dots->setPosition(70, 32);
  scene->addChild(dots);
  // The label joins the scene only if the font loads; the comparison holds either way, since both
  // frames draw the same scene.
  if (engine::Font::get("fonts/NanumGothic.ttf")) {
    auto label = engine::TextLabel::create("123", "fonts/NanumGothic.ttf", 14);
    label->setPosition(70, 10);
    scene->addChild(label);
  }
  Director* director = Director::getInstance();
  director->setRenderer(renderer_);
  director->runWithScene(scene);
  director->stepFrame(1 / 60.f);
  const zbtest::Picture before = zbtest::capture(*renderer_);
  // Two empty captures would compare equal, so the first must hold pixels.
  ASSERT_FALSE(before.empty());

  ASSERT_TRUE(renderer_->recreateContext());
  director->getRenderer()->onContextLost();
  engine::TextureCache::getInstance()->reloadAllTextures();
  director->stepFrame(1 / 60.f);
  const zbtest::Picture after = zbtest::capture(*renderer_);

  ASSERT_EQ(after.rgba.size(), before.rgba.size());
  // Exact equality is fair because nothing in the scene moves between the two frames.
  EXPECT_TRUE(after.rgba == before.rgba) << "the scene looks different after the rebuild";
  // The top-left texel of the tiles (first colour, 16-bit) covers 4×4 pixels from (8, 48) down.
  EXPECT_TRUE(zbtest::colorNear(after.at(10, 45), {255, 204, 34, 255}, 4))
      << "the tiles sprite is drawn (16-bit colours)";
}

}  // namespace
