// The widget factory: anchors, positions, default label settings, number-art labels and the
// placeholder for a missing picture.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/testing/Harness.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"

using engine::Vec2;

TEST(WidgetFactory, NumberArtLabels) {
  engine::Harness harness;
  auto label = MyObjects::labelWithLength(8, 14, 18, 1.5f, ANCHOR_TOP_RIGHT, {100, 50}, COLOR_RED);
  // The length sets the number of zeros in the first text, so 8 gives eight digits and 0 gives an
  // empty label.
  EXPECT_EQ(label->getString(), "00000000");
  EXPECT_EQ(label->getAnchorPoint(), Vec2(1, 1));
  EXPECT_EQ(label->getPosition(), Vec2(100, 50));
  EXPECT_FLOAT_EQ(label->getScale(), 1.5f);
  EXPECT_EQ(MyObjects::labelWithLength(0, 14, 18, 1, 0, {}, COLOR_WHITE)->getString(), "");

  // The last row is a number outside the four named colours, which falls back to the white atlas.
  const std::pair<int, const char*> atlases[] = {{COLOR_RED, "art_number_red.png"},
                                                 {COLOR_YELLOW, "art_number_yellow.png"},
                                                 {COLOR_WHITE, "art_number_white.png"},
                                                 {COLOR_BLACK, "art_number_black.png"},
                                                 {7, "art_number_white.png"}};
  // The file names are C strings, so their characters are compared and not their addresses.
  for (const auto& [color, file] : atlases) EXPECT_STREQ(MyObjects::atlasFileForColor(color), file);
}

TEST(WidgetFactory, LabelsTakeTheGameFontAndDefaults) {
  engine::Harness harness;
  auto label = MyObjects::fixedLabelWithString("Hearts", {10, 20});
  EXPECT_EQ(label->getFontFile(), "fonts/NanumGothic.ttf");
  EXPECT_FLOAT_EQ(label->getFontSize(), 16);
  EXPECT_EQ(label->getColor(), engine::Color3B::white());
  EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_GT(label->getContentSize().width, 0) << "measured with the real font";

  auto tinted = MyObjects::fixedLabelWithString("x", {0, 0}, engine::Color3B{255, 0, 0});
  EXPECT_EQ(tinted->getColor(), (engine::Color3B{255, 0, 0}));
}

TEST(WidgetFactory, ButtonCentredAtAPointOfItsMenu) {
  engine::Harness harness;
  int clicks = 0;
  // Neither picture exists, so the button takes its size from placeholders. The test relies on its
  // centre and its callback, which do not depend on that size.
  auto button = MyObjects::menuItemSpriteFromFile("missing_a.png", "missing_b.png", {-25, -25},
                                                  ANCHOR_CENTER,
                                                  [&](engine::Ref*) { ++clicks; });
  const engine::Rect box = button->getBoundingBox();
  // With a centre anchor the middle of the box is the given point whatever the width: a 40-point
  // button would span -45 to -5, with its middle at -25.
  EXPECT_FLOAT_EQ(box.getMidX(), -25);
  EXPECT_FLOAT_EQ(box.getMidY(), -25);
  // Activating the item runs its callback directly, with no touch or hit test involved.
  button->activate();
  EXPECT_EQ(clicks, 1);
}

TEST(WidgetFactory, AMissingPictureGivesAVisiblePlaceholderAndOneLogLine) {
  engine::Harness harness;
  std::vector<std::string> lines;
  // Lines are kept by file name, so unrelated messages logged meanwhile do not count.
  engine::setLogSink([&](const std::string& line) {
    if (line.find("no_such_picture.png") != std::string::npos) lines.push_back(line);
  });
  auto sprite = MyObjects::spriteFromFile("no_such_picture.png", {5, 6}, ANCHOR_CENTER);
  // The sink refers to the local list and is removed before the first ASSERT, which may leave the
  // test early and would otherwise leave the sink pointing at a dead object.
  engine::setLogSink(nullptr);
  ASSERT_TRUE(sprite);
  EXPECT_NE(sprite->getTexture(), nullptr);
  EXPECT_GT(sprite->getContentSize().width, 0);
  EXPECT_EQ(sprite->getPosition(), Vec2(5, 6));
  EXPECT_GE(lines.size(), 1u);
}
