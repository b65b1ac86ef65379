// Character-atlas labels: one quad per character from cells in reading order, content size of
// cells × length.
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/Image.h"
#include "engine/scene/AtlasLabel.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ResourceTest;

// A 6x6 atlas of 2x3 cells, three across and two rows, starting at '.': ". / 0" fill the first
// row and "1 2 3" the second.
class AtlasLabels : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    std::vector<uint8_t> pixels(6 * 6 * 4, 255);
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 6, 6, true));
    ASSERT_NE(TextureCache::getInstance()->addImage(image, "atlas_test.png"), nullptr);
  }
};

TEST_F(AtlasLabels, OneQuadPerCharacterFromItsCell) {
  Ptr<AtlasLabel> label = AtlasLabel::create("03.", "atlas_test.png", 2, 3, '.');
  EXPECT_EQ(label->getContentSize(), Size(6, 3));
  RenderQueue queue;
  label->visit(queue, AffineTransform::identity(), 255);  // anchor (0, 0)
  ASSERT_EQ(queue.vertices().size(), 12u);
  EXPECT_EQ(queue.batchCount(), 1u);
  struct Cell {
    float x0, u0, v0;  // left edge, cell's left u, cell's top v
  };
  const Cell expected[] = {{0, 4.0f / 6, 0.0f}, {2, 4.0f / 6, 0.5f}, {4, 0.0f, 0.0f}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Vertex& bl = queue.vertices()[size_t(i) * 4];
    const Vertex& tr = queue.vertices()[size_t(i) * 4 + 3];
    EXPECT_FLOAT_EQ(bl.x, expected[i].x0);
    EXPECT_FLOAT_EQ(tr.x, expected[i].x0 + 2);
    EXPECT_FLOAT_EQ(tr.y, 3);
    EXPECT_FLOAT_EQ(bl.u, expected[i].u0);
    EXPECT_FLOAT_EQ(tr.v, expected[i].v0);
    EXPECT_FLOAT_EQ(bl.v, expected[i].v0 + 0.5f);
  }
}

TEST_F(AtlasLabels, CharactersOutsideTheAtlasKeepTheirCellEmpty) {
  Ptr<AtlasLabel> label = AtlasLabel::create("0", "atlas_test.png", 2, 3, '.');
  label->setString("9-1");
  EXPECT_EQ(label->getString(), "9-1");
  EXPECT_EQ(label->getContentSize(), Size(6, 3));
  RenderQueue queue;
  label->visit(queue, AffineTransform::identity(), 255);
  ASSERT_EQ(queue.vertices().size(), 4u);  // only '1'
  EXPECT_FLOAT_EQ(queue.vertices()[0].x, 4);
  label->setString("");
  EXPECT_EQ(label->getContentSize(), Size(0, 3));
}

TEST_F(ResourceTest, MissingAtlasKeepsTheSizeAndDrawsNothing) {
  LogCapture logs;
  Ptr<AtlasLabel> label = AtlasLabel::create("00000000", "no_atlas.png", 14, 18, '.');
  EXPECT_EQ(label->getContentSize(), Size(14 * 8, 18));
  EXPECT_EQ(logs.count("no_atlas.png"), 1u);
  RenderQueue queue;
  label->visit(queue, AffineTransform::identity(), 255);
  EXPECT_TRUE(queue.commands().empty());
}

}  // namespace
}  // namespace engine
