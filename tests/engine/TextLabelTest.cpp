// Text labels measured and rasterised with FreeType: sizes grow with the text, Hangul has
// glyphs, lines and boxes, alignment inside the box, re-rendering on change, a missing font.
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/Font.h"
#include "engine/scene/TextLabel.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ResourceTest;

// Relative to the resource search, so the same name serves the existence check, the labels and
// Font::get.
constexpr const char* kFont = "fonts/NanumGothic.ttf";

// Fixture for labels that need the real font. It stops a test at set-up when the font cannot be
// found, and offers inkOf to see where a label's text really landed in its texture.
class TextLabels : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    // fonts-nanum is one of the packages the project installs (tools/debian-packages.txt), so a
    // missing font is a broken set-up, not a reason to skip.
    ASSERT_TRUE(Files::getInstance()->isFileExist(kFont))
        << "fonts-nanum is not installed or its font was not staged by the build";
  }

  // Columns and rows of the label's texture that hold any coverage.
  struct Ink {
    // The limits start inside out so that the first inked pixel replaces all four. A label without
    // ink keeps maxX at -1, which is what a test can look for.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  };
  // Scans the whole texture and widens the limits at each pixel with coverage. Rows count from the
  // top, so a small minY means text near the upper edge. A label without a texture gives the empty
  // limits.
  static Ink inkOf(TextLabel& label) {
    Ink ink;
    Texture* texture = label.getTexture();
    if (!texture) return ink;
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // The fourth byte of a pixel is its alpha; zero means that no glyph touched it.
        if (texture->getData()[size_t(y * w + x) * 4 + 3] == 0) continue;
        ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
      }
    }
    return ink;
  }
};

TEST_F(TextLabels, WidthGrowsWithTheTextAndHeightFollowsTheSize) {
  float previous = 0;
  for (const char* text : {"1", "12", "123", "123 456"}) {
    Ptr<TextLabel> label = TextLabel::create(text, kFont, 16);
    // Strictly greater, and previous starts at 0, so the first text must have a width of its own.
    EXPECT_GT(label->getContentSize().width, previous) << text;
    previous = label->getContentSize().width;
  }
  const float small = TextLabel::create("Tovik", kFont, 16)->getContentSize().height;
  const float large = TextLabel::create("Tovik", kFont, 32)->getContentSize().height;
  EXPECT_GT(small, 10);
  // Twice the font size gives about twice the height; the margin leaves room for rounding at
  // either size.
  EXPECT_NEAR(large, 2 * small, 2);
  EXPECT_EQ(TextLabel::create("x", kFont, 16)->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(TextLabels, KoreanTextHasGlyphsAndSize) {
  Ptr<TextLabel> label = TextLabel::create("안녕하세요", kFont, 16);
  EXPECT_GT(label->getContentSize().width, 40);
  EXPECT_GT(label->getContentSize().height, 10);
  // Lays the same text out directly through the font, because the label's size alone would not
  // show whether the right glyphs were found.
  const TextLayout layout = Font::get(kFont)->layout("안녕하세요", 16);
  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_EQ(layout.lines[0].glyphs.size(), 5u);
  // Glyph index 0 is the font's sign for a missing character, which also has a width and would
  // pass the size checks above.
  for (const auto& glyph : layout.lines[0].glyphs) EXPECT_NE(glyph.glyphIndex, 0u);
  const Ink ink = inkOf(*label);
  EXPECT_GE(ink.maxX, 0) << "no pixels rasterised";
}

// The second line is the shorter one, so the width must stay that of the widest line while the
// height doubles.
TEST_F(TextLabels, NewlinesStackLines) {
  const Size one = TextLabel::create("Wide line", kFont, 16)->getContentSize();
  const Size two = TextLabel::create("Wide line\nab", kFont, 16)->getContentSize();
  EXPECT_FLOAT_EQ(two.width, one.width);
  EXPECT_FLOAT_EQ(two.height, 2 * one.height);
}

TEST_F(TextLabels, LongTextWrapsToTheBoxWidth) {
  const Size box(80, 120);
  Ptr<TextLabel> label = TextLabel::create("one two three four five six seven", kFont, 16, box,
                                           TextHAlign::Left);
  // With a box given, the label takes the box's size, however much of it the text fills.
  EXPECT_EQ(label->getContentSize(), box);
  // The same text, size and width as the label, to see the line breaks themselves. The width
  // limits every line, and the text must need at least three.
  const TextLayout layout = Font::get(kFont)->layout(label->getString(), 16, box.width);
  EXPECT_GE(layout.lines.size(), 3u);
  for (const auto& line : layout.lines) EXPECT_LE(line.width, box.width);
  // A word wider than the box breaks between characters instead of overflowing.
  const TextLayout word = Font::get(kFont)->layout("abcdefghijklmnopqrstuvwxyz", 16, 40);
  EXPECT_GE(word.lines.size(), 3u);
  for (const auto& line : word.lines) EXPECT_LE(line.width, 40);
}

// Expected positions are in texture pixels with y counted from the top, so Top is near 10 and
// Bottom near 50 in a box 60 high. The text is short, which keeps the middle of its ink close to
// the edge it is aligned to.
TEST_F(TextLabels, TextSitsWhereTheBoxAlignmentSays) {
  struct Case {
    TextHAlign h;
    TextVAlign v;
    int expectX;  // where the ink's middle should be
    int expectY;
  };
  const Size box(200, 60);
  const Case cases[] = {
      {TextHAlign::Left, TextVAlign::Top, 5, 10},
      {TextHAlign::Center, TextVAlign::Center, 100, 30},
      {TextHAlign::Right, TextVAlign::Bottom, 195, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.h));
    Ptr<TextLabel> label = TextLabel::create("II", kFont, 16, box, c.h, c.v);
    ASSERT_NE(label->getTexture(), nullptr);
    // The texture covers the whole box and not just the text, so ink positions can be read as box
    // positions.
    EXPECT_EQ(label->getTexture()->getPixelsWide(), 200);
    EXPECT_EQ(label->getTexture()->getPixelsHigh(), 60);
    const Ink ink = inkOf(*label);
    EXPECT_NEAR((ink.minX + ink.maxX) / 2, c.expectX, 8);
    EXPECT_NEAR((ink.minY + ink.maxY) / 2, c.expectY, 10);
  }
}

TEST_F(TextLabels, ChangesReRenderAndSameValuesDoNot) {
  Ptr<TextLabel> label = TextLabel::create("100", kFont, 16);
  // The raster count is read after asking for the texture, so that any drawing a change calls for
  // has been done by then.
  label->getTexture();
  EXPECT_EQ(label->getRasterCount(), 1u);
  label->setString("100");
  label->getTexture();
  EXPECT_EQ(label->getRasterCount(), 1u);
  const float width = label->getContentSize().width;
  label->setString("100000");
  // The new size is already there before the texture is asked for again.
  EXPECT_GT(label->getContentSize().width, width);
  label->getTexture();
  EXPECT_EQ(label->getRasterCount(), 2u);
  label->setFontSize(24);
  label->getTexture();
  EXPECT_EQ(label->getRasterCount(), 3u);
}

TEST_F(TextLabels, DrawsOneQuadTintedByTheLabelColour) {
  Ptr<TextLabel> label = TextLabel::create("Hi", kFont, 16);
  label->setColor({255, 0, 0});
  label->setPosition(50, 50);
  RenderQueue queue;
  label->visit(queue, AffineTransform::identity(), 255);
  ASSERT_EQ(queue.vertices().size(), 4u);
  EXPECT_EQ(queue.commands()[0].texture, label->getTexture());
  // The label's colour travels in the vertices, next to the texture the label already has.
  EXPECT_EQ(queue.vertices()[0].r, 255);
  EXPECT_EQ(queue.vertices()[0].g, 0);
  // Centred on its position.
  const Size size = label->getContentSize();
  // Vertex 2 is the top-left corner: half the width to the left of the position and half the
  // height above it.
  EXPECT_NEAR(queue.vertices()[2].x, 50 - size.width / 2, 0.01);
  EXPECT_NEAR(queue.vertices()[2].y, 50 + size.height / 2, 0.01);
}

TEST_F(ResourceTest, MissingFontLogsOnceAndMeasuresNothing) {
  // The cache remembers a font that failed to load. Forgetting it first makes the one log line
  // appear in this test, whatever ran before.
  Font::clearCache();
  LogCapture logs;
  Ptr<TextLabel> first = TextLabel::create("text", "fonts/NoSuchFont.ttf", 16);
  Ptr<TextLabel> second = TextLabel::create("more", "fonts/NoSuchFont.ttf", 16);
  // A second label and a changed text both need the same missing font, yet neither may add a log
  // line.
  second->setString("changed");
  EXPECT_EQ(first->getContentSize(), Size());
  EXPECT_EQ(logs.count("NoSuchFont.ttf"), 1u);
  RenderQueue queue;
  first->visit(queue, AffineTransform::identity(), 255);
  EXPECT_TRUE(queue.commands().empty());
  Font::clearCache();
}

}  // namespace
}  // namespace engine
