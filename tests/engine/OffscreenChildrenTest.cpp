// A parent with many children skips the visit of those drawn wholly outside the window (a long
// ground of tiles), and the frame queues exactly what visiting them all would have queued.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DirectorFixture.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// A tile that counts how often it is visited.
class CountingTile : public Sprite {
 public:
  static Ptr<CountingTile> createWith(Texture* texture) {
    Ptr<CountingTile> tile = make<CountingTile>();
    tile->initWithTexture(texture, Rect(0, 0, 40, 20));
    return tile;
  }
  void visit(RenderQueue& queue, const AffineTransform& parentToWorld, uint8_t opacity) override {
    ++visits;
    Sprite::visit(queue, parentToWorld, opacity);
  }
  int visits = 0;
};

class OffscreenChildren : public enginetest::DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    Image image;
    image.initWithRawData(pixels.data(), 4, 4, true);
    texture = Texture::createWithImage(image, PixelFormat::RGBA8888);
    Scene* scene = runScene();
    tiles.clear();
    strip = Node::create();
    scene->addChild(strip);
    // 100 tiles of 40 points in a row: 12 of them cover the 480-point window.
    for (int i = 0; i < 100; ++i) {
      Ptr<CountingTile> tile = CountingTile::createWith(texture);
      tile->setAnchorPoint(Vec2(0, 0));
      tile->setPosition(float(i) * 40, 10);
      tiles.push_back(tile.get());
      strip->addChild(tile);
    }
  }
  int visited() {
    int n = 0;
    for (CountingTile* tile : tiles) n += tile->visits, tile->visits = 0;
    return n;
  }
  size_t quads() { return director()->getRenderQueue().vertices().size() / 4; }
  // What a sprite queues by its own rule: every quad not wholly outside the 480 x 320 window.
  size_t tilesOnTheWindow() {
    size_t n = 0;
    for (CountingTile* tile : tiles) {
      const Rect r = tile->getParent()->getNodeToWorldTransform().apply(tile->getBoundingBox());
      if (!(r.getMaxX() < 0 || r.getMaxY() < 0 || r.getMinX() > 480 || r.getMinY() > 320)) ++n;
    }
    return n;
  }

 public:
  Ptr<Texture> texture;
  Ptr<Node> strip;
  std::vector<CountingTile*> tiles;
};

TEST_F(OffscreenChildren, OnlyTilesOnOrNearTheWindowAreVisitedAndTheSameAreDrawn) {
  struct Case {
    const char* what;
    std::function<void(OffscreenChildren&)> change;
  };
  const Case cases[] = {
      {"the strip as built", [](auto&) {}},
      {"the strip scrolled left by 10 tiles", [](auto& t) { t.strip->setPosition(-400, 0); }},
      {"the strip scaled up", [](auto& t) { t.strip->setScale(2); }},
      {"the strip turned", [](auto& t) { t.strip->setRotation(-30); }},
      {"a far tile moved onto the window", [](auto& t) { t.tiles[90]->setPosition(200, 200); }},
      {"a tile on the window moved off", [](auto& t) { t.tiles[0]->setPosition(-500, 10); }},
      {"a far tile given a larger picture part",
       [](auto& t) {
         t.tiles[20]->setAnchorPoint(Vec2(1, 0));
         t.tiles[20]->setTextureRect(Rect(0, 0, 400, 20));
       }},
  };
  for (const Case& c : cases) {
    SetUp();
    step();  // the children's bounds are known from here on: the change must renew them
    visited();
    c.change(*this);
    step();
    const size_t expected = tilesOnTheWindow();
    EXPECT_GT(expected, 0u) << c.what;
    EXPECT_EQ(quads(), expected) << c.what;
    EXPECT_LE(size_t(visited()), expected + 2) << c.what << ": only those near the window";
  }
}

}  // namespace
}  // namespace engine
