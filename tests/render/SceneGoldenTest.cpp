// Scenes drawn headless and compared with golden pictures: sprites (flips, opacity, anchors),
// a sprite batch, colour layers, labels, radial and bar progress, and a scroll view's clip. The goldens were drawn by this
// renderer and checked by eye; ZB_UPDATE_GOLDENS=1 draws them again.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/Files.h"
#include "engine/resources/Font.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ProgressNode.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "engine/scene/TextLabel.h"
#include "render/RenderTestSupport.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::ColorLayer;
using engine::Node;
using engine::Ptr;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;
using zbtest::colorNear;

constexpr int kWidth = 160, kHeight = 96;
constexpr const char* kFont = "fonts/NanumGothic.ttf";

// A 20×14 picture that shows which way it faces: a red block at the top left, a green one at the
// right, a blue bar along the bottom, the rest transparent, with a soft (half alpha) rim round
// the red block so filtering and blending of edges show up.
Ptr<engine::Texture> makeMarker() {
  return zbtest::makeTexture(20, 14, [](int x, int y) -> Color4B {
    if (x < 8 && y < 5) return {230, 40, 40, 255};
    if ((x == 8 && y <= 5) || (y == 5 && x <= 8)) return {230, 40, 40, 128};
    if (x >= 14 && y >= 5 && y < 11) return {40, 200, 60, 255};
    if (y >= 11) return {40, 80, 230, 255};
    return {0, 0, 0, 0};
  });
}

// A 64×32 sheet of four 16×16 cells of 2×2 coloured quarters each, and a 32-pixel bottom half
// with a diagonal stripe: frames for the batch.
Ptr<engine::Texture> makeSheet() {
  return zbtest::makeTexture(64, 32, [](int x, int y) -> Color4B {
    if (y < 16) {
      const int cell = x / 16, qx = (x % 16) / 8, qy = (y % 16) / 8;
      const uint8_t shade = uint8_t(120 + 40 * (qx + 2 * qy));
      const Color4B colours[4] = {{shade, 0, 0, 255}, {0, shade, 0, 255}, {0, 0, shade, 255},
                                  {shade, shade, 0, 255}};
      return colours[cell];
    }
    return (x + y) % 8 < 4 ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 0};
  });
}

class SceneGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::getInstance()->setWinSize(Size(kWidth, kHeight));
    // The font the build staged; the engine has no resource directory of its own.
    engine::Files::getInstance()->setSearchPaths({ZB_STAGED_DIR});
    renderer_ = zbtest::makeHeadless(kWidth, kHeight);
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    engine::Files::getInstance()->resetToDefaults();
  }

  zbtest::Picture draw(Node* root, engine::Color4F clear = {0.25f, 0.25f, 0.3f, 1}) {
    queue_.clear();
    root->visit(queue_, engine::AffineTransform::identity(), 255);
    renderer_->render(queue_, Size(kWidth, kHeight), clear);
    return zbtest::capture(*renderer_);
  }

  std::shared_ptr<engine::HeadlessRenderer> renderer_;
  engine::RenderQueue queue_;
};

TEST_F(SceneGolden, SpritesFlipWithinTheirContentSize) {
  ZB_REQUIRE_PIXELS(renderer_);
  auto marker = makeMarker();
  auto root = Node::create();
  struct Placement { bool flipX, flipY; Vec2 at; };
  const Placement placements[] = {{false, false, {40, 70}}, {true, false, {120, 70}},
                                  {false, true, {40, 25}},  {true, true, {120, 25}}};
  for (const Placement& p : placements) {
    auto sprite = Sprite::createWithTexture(marker);
    sprite->setScale(3);
    sprite->setFlipX(p.flipX);
    sprite->setFlipY(p.flipY);
    sprite->setPosition(p.at);
    root->addChild(sprite);
  }
  const zbtest::Picture picture = draw(root);
  // The red block sits top left unflipped, top right with x flipped, bottom left with y flipped.
  EXPECT_TRUE(colorNear(picture.at(40 - 30 + 6, 70 + 21 - 6), {230, 40, 40, 255}));
  EXPECT_TRUE(colorNear(picture.at(120 + 30 - 6, 70 + 21 - 6), {230, 40, 40, 255}));
  EXPECT_TRUE(colorNear(picture.at(40 - 30 + 6, 25 - 21 + 6), {230, 40, 40, 255}));
  EXPECT_TRUE(zbtest::matchesGolden(picture, "sprites_flips"));
}

TEST_F(SceneGolden, SpriteOpacityAndTintBlendOverLightAndDark) {
  ZB_REQUIRE_PIXELS(renderer_);
  auto marker = makeMarker();
  auto root = Node::create();
  auto light = ColorLayer::create(Color4B{240, 240, 240, 255}, kWidth, kHeight / 2.0f);
  light->setPosition(0, kHeight / 2.0f);
  root->addChild(light);
  const uint8_t opacities[] = {255, 160, 60};
  for (int i = 0; i < 3; ++i) {
    auto sprite = Sprite::createWithTexture(marker);
    sprite->setScale(2.5f);
    sprite->setOpacity(opacities[i]);
    sprite->setPosition(30 + i * 50, kHeight / 2.0f);
    if (i == 1) sprite->setColor(Color3B{255, 220, 0});
    root->addChild(sprite);
  }
  const zbtest::Picture picture = draw(root);
  // Blue bar at opacity 60 over the dark half: a quarter of the way from the background to it.
  const Color4B bar = picture.at(130, kHeight / 2 - 15);
  EXPECT_TRUE(colorNear(bar, {59, 67, 111, 255}, 4));
  EXPECT_TRUE(zbtest::matchesGolden(picture, "sprites_opacity"));
}

TEST_F(SceneGolden, AnchorsPlaceRotatedAndScaledSpritesAroundTheirPosition) {
  ZB_REQUIRE_PIXELS(renderer_);
  auto marker = makeMarker();
  auto root = Node::create();
  struct Placement { Vec2 anchor; float rotation; float scale; };
  const Placement placements[] = {{{0, 0}, 0, 2}, {{0.5f, 0.5f}, 30, 2}, {{1, 1}, -45, 1.5f}};
  for (int i = 0; i < 3; ++i) {
    const Vec2 at(30 + i * 50.0f, kHeight / 2.0f);
    // A white cross marks each position.
    auto across = ColorLayer::create(Color4B{255, 255, 255, 255}, 9, 1);
    across->setPosition(at.x - 4, at.y);
    auto down = ColorLayer::create(Color4B{255, 255, 255, 255}, 1, 9);
    down->setPosition(at.x, at.y - 4);
    auto sprite = Sprite::createWithTexture(marker);
    sprite->setAnchorPoint(placements[i].anchor);
    sprite->setRotation(placements[i].rotation);
    sprite->setScale(placements[i].scale);
    sprite->setPosition(at);
    root->addChild(sprite);
    root->addChild(across, 1);
    root->addChild(down, 1);
  }
  const zbtest::Picture picture = draw(root);
  // Anchor (0, 0): the blue bar starts right above and to the right of the position.
  EXPECT_TRUE(colorNear(picture.at(32, kHeight / 2 + 2), {40, 80, 230, 255}, 6));
  EXPECT_TRUE(zbtest::matchesGolden(picture, "sprites_anchors"));
}

TEST_F(SceneGolden, BatchOfSheetFramesIsOneDrawCall) {
  ZB_REQUIRE_PIXELS(renderer_);
  auto sheet = makeSheet();
  auto batch = engine::SpriteBatch::createWithTexture(sheet);
  for (int i = 0; i < 12; ++i) {
    const Rect frame = i % 3 == 2 ? Rect(0, 16, 32, 16) : Rect(float(16 * (i % 4)), 0, 16, 16);
    auto sprite = Sprite::createWithTexture(sheet, frame);
    sprite->setPosition(20 + (i % 6) * 24.0f, 28 + (i / 6) * 40.0f);
    sprite->setScale(i % 2 ? 1.5f : 1.0f);
    batch->addChild(sprite);
  }
  const zbtest::Picture picture = draw(batch);
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1u);
  EXPECT_EQ(renderer_->lastFrameStats().triangles, 24u);
  EXPECT_TRUE(zbtest::matchesGolden(picture, "batch"));
}

TEST_F(SceneGolden, ColourLayersFillTheirRectsAndBlendByOpacity) {
  ZB_REQUIRE_PIXELS(renderer_);
  auto root = ColorLayer::create(Color4B{20, 40, 120, 255});  // the window
  auto half = ColorLayer::create(Color4B{255, 0, 0, 128}, 80, 60);
  half->setPosition(20, 10);
  root->addChild(half);
  auto small = ColorLayer::create(Color4B{0, 255, 0, 255}, 30, 20);
  small->setPosition(90, 50);
  small->setScale(1.5f);
  root->addChild(small);
  auto child = ColorLayer::create(Color4B{255, 255, 255, 200}, 10, 10);
  child->setPosition(5, 5);
  small->addChild(child);  // placed in its parent's (scaled) space
  const zbtest::Picture picture = draw(root);
  EXPECT_TRUE(colorNear(picture.at(2, 2), {20, 40, 120, 255}));
  EXPECT_TRUE(colorNear(picture.at(40, 30), {138, 20, 60, 255}, 3)) << "half red over blue";
  EXPECT_TRUE(zbtest::matchesGolden(picture, "color_layer"));
}

TEST_F(SceneGolden, LabelsDrawLatinAndHangulInTheirBoxes) {
  ZB_REQUIRE_PIXELS(renderer_);
  // fonts-nanum is one of the packages the project installs: without it the set-up is broken.
  ASSERT_NE(engine::Font::get(kFont), nullptr) << kFont << " is not staged (fonts-nanum)";
  auto root = Node::create();
  auto title = engine::TextLabel::create("Zunbaro 123", kFont, 18);
  title->setPosition(80, 80);
  root->addChild(title);
  auto korean = engine::TextLabel::create("준바로 게임", kFont, 16);
  korean->setColor(Color3B{255, 220, 60});
  korean->setPosition(80, 55);
  root->addChild(korean);
  auto box = engine::TextLabel::create("right aligned\nin a box", kFont, 11, Size(100, 30),
                                       engine::TextHAlign::Right, engine::TextVAlign::Center);
  box->setColor(Color3B{150, 230, 255});
  box->setPosition(80, 18);
  root->addChild(box);
  auto frame = ColorLayer::create(Color4B{255, 255, 255, 40}, 100, 30);
  frame->setPosition(30, 3);
  root->addChild(frame, -1);
  const zbtest::Picture picture = draw(root);
  // Font rasterising differs a little between FreeType versions: allow more edge pixels.
  EXPECT_TRUE(zbtest::matchesGolden(picture, "labels", {12, 0.01}));
}

TEST_F(SceneGolden, RadialAndBarProgressShowPartOfTheirPicture) {
  ZB_REQUIRE_PIXELS(renderer_);
  auto picture = zbtest::makeTexture(32, 32, [](int x, int y) {
    return Color4B{uint8_t(120 + x * 4), uint8_t(60 + y * 5), 200, 255};
  });
  auto root = Node::create();
  struct Placement {
    engine::ProgressType type;
    float percentage;
    Vec2 rate;
    Vec2 midpoint;
  };
  const Placement placements[] = {
      {engine::ProgressType::Radial, 30, {1, 1}, {0.5f, 0.5f}},
      {engine::ProgressType::Radial, 80, {1, 1}, {0.5f, 0.5f}},
      {engine::ProgressType::Bar, 60, {1, 0}, {0, 0.5f}},     // grows rightwards from the left
      {engine::ProgressType::Bar, 40, {0, 1}, {0.5f, 0}},     // grows upwards from the bottom
  };
  for (int i = 0; i < 4; ++i) {
    auto progress = engine::ProgressNode::create(Sprite::createWithTexture(picture));
    progress->setType(placements[i].type);
    progress->setBarChangeRate(placements[i].rate);
    progress->setMidpoint(placements[i].midpoint);
    progress->setPercentage(placements[i].percentage);
    progress->setPosition(24 + i * 38.0f, kHeight / 2.0f);  // 32 × 32 each
    root->addChild(progress);
  }
  const zbtest::Picture drawn = draw(root);
  const Color4B background{64, 64, 77, 255};
  const int middle = kHeight / 2;
  EXPECT_FALSE(colorNear(drawn.at(24 + 6, middle + 12), background)) << "30%: 1 o'clock shown";
  EXPECT_TRUE(colorNear(drawn.at(24 - 6, middle + 12), background)) << "30%: 11 o'clock hidden";
  EXPECT_FALSE(colorNear(drawn.at(100 - 12, middle), background)) << "60% bar: its left end";
  EXPECT_TRUE(colorNear(drawn.at(100 + 12, middle), background)) << "60% bar: not its right end";
  EXPECT_TRUE(zbtest::matchesGolden(drawn, "progress"));
}

TEST_F(SceneGolden, ScrollViewClipsItsContainerToTheView) {
  ZB_REQUIRE_PIXELS(renderer_);
  auto root = Node::create();
  auto container = Node::create();
  container->setContentSize(Size(200, 120));
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 10; ++column) {
      const uint8_t shade = uint8_t(60 + 19 * column);
      auto tile = ColorLayer::create(
          Color4B{shade, uint8_t(40 * row), uint8_t(255 - shade), 255}, 18, 18);
      tile->setPosition(column * 20.0f + 1, row * 20.0f + 1);
      container->addChild(tile);
    }
  }
  auto view = engine::ScrollView::create(Size(100, 50), container);
  view->setPosition(30, 20);
  view->setContentOffset(Vec2(-40, -30));
  root->addChild(view);
  const zbtest::Picture picture = draw(root);
  const Color4B background{64, 64, 77, 255};
  EXPECT_TRUE(colorNear(picture.at(29, 40), background)) << "left of the view";
  EXPECT_TRUE(colorNear(picture.at(130, 40), background)) << "right of the view";
  EXPECT_TRUE(colorNear(picture.at(60, 19), background)) << "below the view";
  EXPECT_TRUE(colorNear(picture.at(60, 70), background)) << "above the view";
  EXPECT_FALSE(colorNear(picture.at(31, 22), background)) << "inside, on a tile";
  EXPECT_TRUE(zbtest::matchesGolden(picture, "scroll_view_clip"));
}

}  // namespace
