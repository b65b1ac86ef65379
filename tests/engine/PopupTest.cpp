// A popup is modal: touches and the back key reach only the topmost open popup and its own
// buttons, through the harness's real input path, and it leaves cleanly with its scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/TouchPriority.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Popup.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Sends taps and back presses through the harness and records in gHits the name of whatever
// reacted. The fixture builds a screen layer that accepts every touch and holds a button at
// 100,100, so input that gets past a popup leaves a trace. Popups are then opened over that
// screen, and an empty list means the input was swallowed. All buttons and layers share the one
// list, so it is cleared wherever earlier hits would mix in.
std::vector<std::string> gHits;

// The item is made from a callback alone, so its size is set by hand to give taps something to
// hit. The name is captured by value because the callback outlives this call.
Ptr<MenuItem> button(const std::string& name, Vec2 at) {
  auto item = MenuItem::create([name](Ref*) { gHits.push_back(name); });
  item->setContentSize({40, 40});
  item->setPosition(at);
  return item;
}

class Screen : public Layer {
 public:
  explicit Screen(std::string name = "screen") : name_(std::move(name)) {
    setTouchEnabled(true);
    setKeypadEnabled(true);
  }
  // Returning true claims the touch. A tap on the "under" button still logs no "screen", as the
  // menu is asked before this layer.
  bool onTouchBegan(Touch*) override {
    gHits.push_back(name_);
    return true;
  }
  void keyBackClicked() override { gHits.push_back(name_ + " back"); }

 private:
  std::string name_;
};

class PopupTest : public testing::Test {
 protected:
  PopupTest() {
    gHits.clear();
    auto scene = Scene::create();
    screen = make<Screen>();
    screen->addChild(Menu::create({button("under", {100, 100})}));
    scene->addChild(screen);
    harness.run(scene);
  }
  ~PopupTest() override { gHits.clear(); }

  // Popups opened here share z-order 100 and the button spot at 300,100, so a tap there tells
  // which one is on top: the one added later.
  Ptr<Popup> openPopup(const std::string& name, Node* parent) {
    auto popup = Popup::create();
    popup->getMenu()->addChild(button(name, {300, 100}));
    parent->addChild(popup, 100);
    return popup;
  }

  Harness harness;
  Ptr<Screen> screen;
};

TEST_F(PopupTest, OnlyTheTopmostPopupsOwnButtonsReact) {
  struct Case {
    int popups;  // open, each over the one before
    Vec2 at;
    std::vector<std::string> hits;
  };
  const Case cases[] = {
      {0, {100, 100}, {"under"}}, {0, {300, 100}, {"screen"}}, {1, {100, 100}, {}},
      {1, {300, 100}, {"first"}}, {1, {400, 300}, {}},         {2, {300, 100}, {"second"}},
      {2, {100, 100}, {}},
  };
  for (const Case& c : cases) {
    gHits.clear();
    std::vector<Ptr<Popup>> open;
    if (c.popups >= 1) open.push_back(openPopup("first", screen));
    if (c.popups >= 2) open.push_back(openPopup("second", screen));
    EXPECT_EQ(Popup::openCount(), c.popups);
    harness.tap(c.at);
    EXPECT_EQ(gHits, c.hits) << c.popups << " popups, tap at " << c.at.x << "," << c.at.y;
    // The screen owns the popups too, so dropping the local Ptrs would leave them open and spoil
    // the open count of the next case.
    for (auto& popup : open) popup->removeFromParent();
  }
}

TEST_F(PopupTest, AHiddenPopupBlocksNothing) {
  auto popup = openPopup("first", screen);
  popup->setVisible(false);
  harness.tap({100, 100});
  harness.pressBack();
  EXPECT_EQ(gHits, (std::vector<std::string>{"under", "screen back"}));
}

TEST_F(PopupTest, BackKeyGoesToTheTopmostPopupOnly) {
  auto first = openPopup("first", screen);
  first->setClosesOnBack(true);
  auto second = openPopup("second", screen);
  // second has a back action but was not told to close on back, so it stays open until close()
  // below lets first have the key.
  second->setOnBack([] { gHits.push_back("second back"); });

  harness.pressBack();
  EXPECT_EQ(gHits, (std::vector<std::string>{"second back"}));
  EXPECT_TRUE(first->isRunning());

  second->close();
  harness.pressBack();
  EXPECT_FALSE(first->isRunning()) << "closes on back";
  harness.pressBack();
  EXPECT_EQ(gHits, (std::vector<std::string>{"second back", "screen back"}));

  auto stubborn = openPopup("third", screen);  // neither closes nor acts: the key is swallowed
  harness.pressBack();
  EXPECT_TRUE(stubborn->isRunning());
  EXPECT_EQ(gHits.size(), 2u);
}

TEST_F(PopupTest, ItsOwnButtonClosesItAndTheCloseActionRunsOnce) {
  int closed = 0;
  auto popup = Popup::create();
  // A raw pointer is captured because a Ptr would make the popup own itself through its own button
  // and never be freed.
  popup->getMenu()->addChild(MenuItem::create([p = popup.get()](Ref*) { p->close(); }));
  popup->getMenu()->getChildren()[0]->setContentSize({40, 40});
  popup->getMenu()->getChildren()[0]->setPosition({300, 100});
  popup->setOnClose([&] { ++closed; });
  screen->addChild(popup);
  popup = nullptr;  // the screen owns it now

  harness.tap({300, 100});
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Popup::openCount(), 0);
  harness.tap({100, 100});
  EXPECT_EQ(gHits, (std::vector<std::string>{"under"}));
}

TEST_F(PopupTest, TouchLayersInsideThePopupAreAskedBeforeItsBackdropEvenWhenAddedLater) {
  auto popup = openPopup("first", screen);
  auto panel = Node::create();  // a list or widget a few levels down, added after opening
  popup->addChild(panel);
  // This layer enters two levels below a popup that is already open.
  panel->addChild(make<Screen>("inner"));
  harness.tap({50, 50});
  EXPECT_EQ(gHits, (std::vector<std::string>{"inner"}));
  popup->removeFromParent();
  gHits.clear();
  harness.tap({100, 100});
  EXPECT_EQ(gHits, (std::vector<std::string>{"under"}));
}

TEST_F(PopupTest, ReplacingTheSceneTakesAnOpenPopupAwayWithoutItsCloseAction) {
  int closed = 0;
  auto popup = openPopup("first", screen);
  popup->setOnClose([&] { ++closed; });
  WeakPtr<Popup> watch = popup.get();
  // Both strong references must go first: either one would keep the popup alive past its scene and
  // watch would stay set.
  popup = nullptr;
  screen = nullptr;

  auto next = Scene::create();
  auto nextScreen = make<Screen>();
  next->addChild(nextScreen);
  Director::getInstance()->replaceScene(next);
  harness.step();

  EXPECT_FALSE(watch) << "destroyed with its scene";
  EXPECT_EQ(Popup::openCount(), 0);
  EXPECT_EQ(closed, 0);
  // The old popup's button was here. Only the new layer answers, so neither the button nor the
  // popup's block is left.
  harness.tap({300, 100});
  EXPECT_EQ(gHits, (std::vector<std::string>{"screen"}));
}

}  // namespace
}  // namespace engine
