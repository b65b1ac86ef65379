// Toggle buttons: the state steps before the callback reads it.
#include <gtest/gtest.h>

#include <vector>

#include "DirectorFixture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SpriteButton.h"
#include "engine/scene/ToggleButton.h"

using namespace engine;

namespace {

// Builds a sub-item whose only image is an empty node of the given size. Nothing is loaded from
// disk, and the size is what lets a test tell which state a toggle shows.
Ptr<SpriteButton> state(float w, float h) {
  auto image = Node::create();
  image->setContentSize(Size(w, h));
  return SpriteButton::create(image, nullptr, nullptr);
}

class ToggleButtonTest : public enginetest::DirectorTest {};

// Each press moves to the next state and wraps at the end before the callback runs, so three
// states starting at 0 report 1, 2, 0, 1. A single state wraps to itself, and the callback still
// runs on each press.
TEST_F(ToggleButtonTest, TheCallbackSeesTheNewState) {
  struct Case {
    int states;
    std::vector<size_t> seen;  // over four presses
  };
  const Case cases[] = {{2, {1, 0, 1, 0}}, {3, {1, 2, 0, 1}}, {1, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    std::vector<size_t> seen;
    // Declared before it is assigned because the callback refers to it; the callback first runs in
    // activate, when the assignment is done.
    Ptr<ToggleButton> toggle;
    toggle = ToggleButton::create(
        [&](Ref* sender) {
          EXPECT_EQ(sender, toggle.get());
          seen.push_back(toggle->getSelectedIndex());
        },
        {});
    for (int i = 0; i < c.states; ++i) toggle->addSubItem(state(10, 10));
    for (int i = 0; i < 4; ++i) toggle->activate();
    EXPECT_EQ(seen, c.seen) << c.states << " states";
  }
}

TEST_F(ToggleButtonTest, PressedThroughAMenuFlipsOncePerTap) {
  Scene* scene = runScene();
  auto menu = Menu::create();
  scene->addChild(menu);
  std::vector<size_t> seen;
  // The callback needs a name that exists before the toggle's own declaration is complete. This
  // pointer is set before any touch can run the callback, while toggle keeps the object alive.
  ToggleButton* music = nullptr;
  auto toggle = ToggleButton::create([&](Ref*) { seen.push_back(music->getSelectedIndex()); },
                                     {state(30, 30), state(30, 30)});
  music = toggle;
  music->setPosition(100, 100);
  menu->addChild(music);
  auto* touches = director()->getTouchDispatcher();
  // A tap is a begin and an end of one touch id on the toggle. Three of them give three steps, so
  // neither half counts as a press by itself.
  for (int i = 0; i < 3; ++i) {
    touches->touchBegan(1, Vec2(100, 100));
    touches->touchEnded(1, Vec2(100, 100));
  }
  EXPECT_EQ(seen, (std::vector<size_t>{1, 0, 1}));
}

// Only the selected sub-item is a child of the toggle; the others wait without a parent until they
// are chosen. The toggle's own size follows the selection, and with it the area it covers.
TEST_F(ToggleButtonTest, ShowsOnlyTheSelectedSubItemAndTakesItsSize) {
  auto on = state(20, 10);
  auto off = state(30, 40);
  auto toggle = ToggleButton::create(nullptr, {on, off});
  EXPECT_EQ(toggle->getContentSize(), Size(20, 10));
  EXPECT_EQ(on->getParent(), toggle.get());
  EXPECT_EQ(off->getParent(), nullptr);
  // Sub-items sit with their bottom-left corner at the toggle's origin.
  EXPECT_EQ(on->getBoundingBox(), Rect(0, 0, 20, 10));

  toggle->setSelectedIndex(1);
  EXPECT_EQ(toggle->getContentSize(), Size(30, 40));
  EXPECT_EQ(on->getParent(), nullptr);
  EXPECT_EQ(off->getParent(), toggle.get());

  toggle->setSelectedIndex(2);  // past the end: ignored
  EXPECT_EQ(toggle->getSelectedIndex(), 1u);
  EXPECT_EQ(toggle->getSelectedItem(), off.get());
}

TEST_F(ToggleButtonTest, ADisabledToggleNeitherFlipsNorCallsNorIsClaimed) {
  Scene* scene = runScene();
  auto menu = Menu::create();
  scene->addChild(menu);
  int calls = 0;
  auto heart = ToggleButton::create([&](Ref*) { ++calls; }, {state(20, 20), state(20, 20)});
  // Starts on the second state, so an unwanted flip would show as index 0.
  heart->setSelectedIndex(1);
  heart->setEnabled(false);
  heart->setPosition(50, 50);
  menu->addChild(heart);
  // Sub-item 0 is not the selected one, so disabling reaches the hidden states too.
  EXPECT_FALSE(heart->getSubItems()[0]->isEnabled());

  // Both ways to press are tried: the direct call and a touch through the menu. A menu that is not
  // tracking afterwards has left the touch to other handlers.
  heart->activate();
  auto* touches = director()->getTouchDispatcher();
  touches->touchBegan(1, Vec2(50, 50));
  touches->touchEnded(1, Vec2(50, 50));
  EXPECT_EQ(heart->getSelectedIndex(), 1u);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(menu->isTracking());
  // The game still sets the state by hand.
  heart->setSelectedIndex(0);
  EXPECT_EQ(heart->getSelectedIndex(), 0u);
}

}  // namespace
