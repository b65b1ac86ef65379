// Sprites: quads for plain, trimmed, rotated and flipped frames (positions in node space and
// the texture corners they show), the quad emitted into the render queue, and missing sources.
#include <gtest/gtest.h>

#include <cmath>

#include "ResourceTestSupport.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ResourceTest;

// Fixture that fills the shared frame cache from the sheet before each test, so tests can make
// sprites by frame name alone. The base set-up has to run first, and a failed load ends the test
// before its body. texelAtCorner reads the texture's pixels through a sprite's own UVs, which lets
// a test check what a corner shows and not merely where it lies.
class SpriteFrames : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    ASSERT_TRUE(FrameCache::getInstance()->addSpriteFramesWithFile("sheet_format2.plist"));
  }

  // The texel a corner of the quad shows: its UV moved half a texel towards the quad's middle.
  static Color4B texelAtCorner(const Sprite& sprite, int corner) {
    const Texture* texture = sprite.getTexture();
    const auto& q = sprite.getLocalQuad();
    float mu = 0, mv = 0;
    // The mean of the four corners is the quad's middle in texture space. Comparing a corner with
    // it tells which way is inwards, whether the quad is flipped, turned or neither.
    for (const Vertex& v : q) mu += v.u / 4, mv += v.v / 4;
    const float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
    // Corner UVs lie on texel borders, where rounding down could pick a neighbour. With a width of
    // 64, a right edge at 26/64 becomes 25.5 and gives texel 25, and a left edge at 16/64 becomes
    // 16.5 and gives texel 16.
    const float u = q[corner].u + (mu > q[corner].u ? 0.5f : -0.5f) / w;
    const float v = q[corner].v + (mv > q[corner].v ? 0.5f : -0.5f) / h;
    const int x = int(std::floor(u * w)), y = int(std::floor(v * h));
    // Four bytes per texel in rows without padding, so this holds only for textures stored with 8
    // bits per channel.
    const uint8_t* p = &texture->getData()[size_t(y * texture->getPixelsWide() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

// The order of corners in a sprite's quad; the queue's vertices come in the same order, so vertex
// 0 there is the bottom left.
constexpr int kBL = 0, kBR = 1, kTL = 2, kTR = 3;
constexpr Color4B kRed{255, 0, 0, 255};    // every sheet picture's top-left pixel
constexpr Color4B kGreen{0, 255, 0, 255};  // and its bottom-right pixel

// One row of the table: the frame and flip to apply, the untrimmed size the sprite must report,
// where the stored pixels must land inside it, and the corners that must show the red and green
// marker pixels.
struct QuadCase {
  const char* frame;
  bool flipX;
  Size content;
  Rect placed;  // the quad in node space
  int redCorner, greenCorner;
  // GoogleTest finds this through the argument's namespace and uses it in failure messages, which
  // would otherwise show the raw bytes of the struct.
  friend void PrintTo(const QuadCase& c, std::ostream* os) {
    *os << c.frame << (c.flipX ? " flipped" : "");
  }
};

class SpriteQuads : public SpriteFrames, public ::testing::WithParamInterface<QuadCase> {};

// Positions and texels are checked separately because each can be right while the other is wrong:
// a frame stored turned in the sheet could fill the correct rectangle and still show its picture
// sideways.
TEST_P(SpriteQuads, PlaceTheStoredPixelsUprightInTheOriginalSize) {
  const QuadCase& c = GetParam();
  Ptr<Sprite> sprite = Sprite::createWithSpriteFrameName(c.frame);
  sprite->setFlipX(c.flipX);
  EXPECT_EQ(sprite->getContentSize(), c.content);
  const auto& q = sprite->getLocalQuad();
  // The origin is half of what was trimmed plus the frame's offset. For trimmed.png x is (20 - 10)
  // / 2 + 2 = 7 and y is (12 - 6) / 2 - 1 = 2. Flipped, x is mirrored in the content size: 20 - 7
  // - 10 = 3, with y unchanged.
  EXPECT_EQ(Vec2(q[kBL].x, q[kBL].y), c.placed.origin);
  EXPECT_EQ(Vec2(q[kTR].x, q[kTR].y), Vec2(c.placed.getMaxX(), c.placed.getMaxY()));
  EXPECT_EQ(Vec2(q[kBR].x, q[kBR].y), Vec2(c.placed.getMaxX(), c.placed.getMinY()));
  EXPECT_EQ(Vec2(q[kTL].x, q[kTL].y), Vec2(c.placed.getMinX(), c.placed.getMaxY()));
  EXPECT_EQ(texelAtCorner(*sprite, c.redCorner), kRed);
  EXPECT_EQ(texelAtCorner(*sprite, c.greenCorner), kGreen);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SpriteQuads,
    ::testing::Values(
        QuadCase{"plain.png", false, {16, 8}, {0, 0, 16, 8}, kTL, kBR},
        // 10x6 pixels at offset (2, -1) from the centre of 20x12.
        QuadCase{"trimmed.png", false, {20, 12}, {7, 2, 10, 6}, kTL, kBR},
        // Stored turned in the sheet, drawn upright: 12x20 at offset (1, 2) in 16x24.
        QuadCase{"rotated.png", false, {16, 24}, {3, 4, 12, 20}, kTL, kBR},
        // Flipped: mirrored inside the content size, the picture's left now on the right.
        QuadCase{"trimmed.png", true, {20, 12}, {3, 2, 10, 6}, kTR, kBL},
        QuadCase{"rotated.png", true, {16, 24}, {1, 4, 12, 20}, kTR, kBL}),
    [](const auto& info) {
      // Two frames appear both plain and flipped, and GoogleTest needs a distinct name for each
      // case, hence the suffix.
      return testing::readableName({info.param.frame}) + (info.param.flipX ? "_flipped" : "");
    });

// The frame covers x 16 to 26 and y 0 to 6 of a 64 x 32 sheet. v counts down from the top of the
// picture while node y counts up, so the bottom corner has the larger v.
TEST_F(SpriteFrames, TextureCoordinatesOfATrimmedFrame) {
  Ptr<Sprite> sprite = Sprite::createWithSpriteFrameName("trimmed.png");
  const auto& q = sprite->getLocalQuad();
  EXPECT_FLOAT_EQ(q[kBL].u, 16.0f / 64);
  EXPECT_FLOAT_EQ(q[kBL].v, 6.0f / 32);
  EXPECT_FLOAT_EQ(q[kTR].u, 26.0f / 64);
  EXPECT_FLOAT_EQ(q[kTR].v, 0.0f);
}

// Red moves from the top left to the bottom left and green from the bottom right to the top right;
// the left and right sides stay.
TEST_F(SpriteFrames, FlipYMirrorsVertically) {
  Ptr<Sprite> sprite = Sprite::createWithSpriteFrameName("plain.png");
  sprite->setFlipY(true);
  EXPECT_EQ(texelAtCorner(*sprite, kBL), kRed);
  EXPECT_EQ(texelAtCorner(*sprite, kTR), kGreen);
}

TEST_F(SpriteFrames, DrawsOneQuadInWorldSpaceWithPremultipliedColour) {
  Ptr<Sprite> sprite = Sprite::createWithSpriteFrameName("trimmed.png");
  sprite->setPosition(100, 50);  // anchor in the middle of 20x12
  sprite->setColor({255, 128, 0});
  sprite->setOpacity(128);
  RenderQueue queue;
  sprite->visit(queue, AffineTransform::identity(), 255);
  ASSERT_EQ(queue.commands().size(), 1u);
  EXPECT_EQ(queue.commands()[0].texture, sprite->getTexture());
  // Two triangles sharing the four vertices.
  EXPECT_EQ(queue.commands()[0].indexCount, 6u);
  ASSERT_EQ(queue.vertices().size(), 4u);
  const Vertex& bl = queue.vertices()[0];
  // The node's position less half the content size gives its origin, and the trimmed quad starts
  // at (7, 2) from there: 97 and 46.
  EXPECT_FLOAT_EQ(bl.x, 100 - 10 + 7);
  EXPECT_FLOAT_EQ(bl.y, 50 - 6 + 2);
  // Colour channels are multiplied by opacity: 255 * 128 / 255 = 128 and 128 * 128 / 255 is about
  // 64. Alpha stays the opacity itself.
  EXPECT_EQ(bl.r, 128);
  EXPECT_EQ(bl.g, 64);
  EXPECT_EQ(bl.b, 0);
  EXPECT_EQ(bl.a, 128);

  // Scale and rotation come from the node's transform.
  sprite->setScale(2);
  sprite->setRotation(90);
  // Without the clear, vertex 0 would still be the one from the first visit.
  queue.clear();
  sprite->visit(queue, AffineTransform::identity(), 255);
  const Vertex& rotated = queue.vertices()[0];
  // The quad's bottom-left corner in node space, sent through the node's own conversion, so
  // drawing and coordinate conversion must agree. The check is approximate because the rotation is
  // computed in floating point.
  const Vec2 expected = sprite->convertToWorldSpace(Vec2(7, 2));
  EXPECT_NEAR(rotated.x, expected.x, 1e-4);
  EXPECT_NEAR(rotated.y, expected.y, 1e-4);
}

TEST_F(SpriteFrames, ChangingFrameKeepsTheNodeAndTakesTheNewSize) {
  Ptr<Sprite> sprite = Sprite::createWithSpriteFrameName("plain.png");
  SpriteFrame* rotated = FrameCache::getInstance()->getSpriteFrameByName("rotated.png");
  sprite->setSpriteFrame(rotated);
  EXPECT_TRUE(sprite->isFrameDisplayed(rotated));
  EXPECT_EQ(sprite->getContentSize(), Size(16, 24));
  EXPECT_TRUE(sprite->isTextureRectRotated());

  LogCapture logs;
  // Setting an unknown name logs once and leaves the current frame in place, so the sprite goes on
  // showing its last good picture.
  sprite->setSpriteFrame(std::string("no_such_frame.png"));
  EXPECT_TRUE(sprite->isFrameDisplayed(rotated));  // unchanged
  EXPECT_EQ(logs.count("no_such_frame.png"), 1u);

  // Another texture under the same rectangle no longer shows the frame.
  Ptr<Texture> other = TextureCache::getInstance()->addImage("rgba8.png");
  ASSERT_NE(other, nullptr);
  sprite->setTexture(other);
  EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
  EXPECT_FALSE(sprite->isFrameDisplayed(rotated));
}

TEST_F(ResourceTest, SpriteFromAFileOrATextureRect) {
  Ptr<Sprite> whole = Sprite::create("sheet.png");
  EXPECT_EQ(whole->getContentSize(), Size(64, 32));
  EXPECT_EQ(whole->getAnchorPoint(), Vec2(0.5f, 0.5f));
  // The rectangle is in texture pixels measured from the top left, so its top-left corner has u =
  // 16 / 64 and v = 8 / 32, both 0.25.
  Ptr<Sprite> part = Sprite::createWithTexture(whole->getTexture(), Rect(16, 8, 8, 4));
  EXPECT_EQ(part->getContentSize(), Size(8, 4));
  EXPECT_FLOAT_EQ(part->getLocalQuad()[kTL].u, 0.25f);
  EXPECT_FLOAT_EQ(part->getLocalQuad()[kTL].v, 0.25f);
}

TEST_F(ResourceTest, MissingSourcesGiveAnEmptySpriteAndOneLogLine) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    Ptr<Sprite> (*make)();
  };
  const Case cases[] = {
      {"no_such_picture.png", [] { return Sprite::create("no_such_picture.png"); }},
      {"no_such_frame.png", [] { return Sprite::createWithSpriteFrameName("no_such_frame.png"); }},
      {"malformed.png", [] { return Sprite::create("malformed.png"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A capture for each case, so the counts below belong to that source alone.
    LogCapture logs;
    Ptr<Sprite> sprite = c.make();
    // A failed source still gives a sprite, so callers can position it or add it to a scene
    // without a null check; it has no size and draws nothing.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.count(c.what), 1u);
    RenderQueue queue;
    sprite->visit(queue, AffineTransform::identity(), 255);
    EXPECT_TRUE(queue.commands().empty());
  }
  LogCapture logs;
  EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr)->getContentSize(), Size());
  EXPECT_EQ(Sprite::createWithTexture(nullptr)->getContentSize(), Size());
  // One line for the null frame and one for the null texture.
  EXPECT_EQ(logs.lines.size(), 2u);
}

// The batch and the frames use the same sheet texture, so four sprites of four vertices each can
// go out in a single batch.
TEST_F(SpriteFrames, BatchedSpritesDrawInOneBatch) {
  Ptr<SpriteBatch> batch = SpriteBatch::create("sheet.png");
  for (const char* name : {"plain.png", "trimmed.png", "rotated.png", "plain.png"}) {
    batch->addChild(Sprite::createWithSpriteFrameName(name));
  }
  RenderQueue queue;
  batch->visit(queue, AffineTransform::identity(), 255);
  EXPECT_EQ(queue.vertices().size(), 16u);
  EXPECT_EQ(queue.batchCount(), 1u);
}

// A child on a different texture is reported and not refused: it can still be found under its tag
// after the log line.
TEST_F(SpriteFrames, BatchLogsAChildOnAnotherTextureButKeepsIt) {
  Ptr<SpriteBatch> batch = SpriteBatch::create("sheet.png");
  LogCapture logs;
  Ptr<Sprite> stranger = Sprite::create("rgba8.png");
  batch->addChild(stranger, 0, 7);
  EXPECT_EQ(logs.count("another texture"), 1u);
  EXPECT_EQ(batch->getChildByTag(7), stranger.get());
}

}  // namespace
}  // namespace engine
