// Menus and the touches they claim, fire on, and leave to the layers behind them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SpriteButton.h"

using namespace engine;

namespace {

// A layer behind the menu that claims every touch, to see which touches the menu let through.
class CatchAllLayer : public Layer {
 public:
  CatchAllLayer() { setTouchEnabled(true); }
  bool onTouchBegan(Touch*) override {
    ++claimed;
    return true;
  }
  int claimed = 0;
};

Ptr<Node> imageOfSize(float w, float h) {
  auto image = Node::create();
  image->setContentSize(Size(w, h));
  return image;
}

class MenuTouchTest : public enginetest::DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    fired.clear();
    scene = runScene();
    behind = make<CatchAllLayer>();
    scene->addChild(behind);
    menu = Menu::create();
    scene->addChild(menu);
    // Two 40 × 40 buttons centred at (100, 100) and (200, 100): boxes 80..120 and 180..220.
    a = addButton(Vec2(100, 100), "a");
    b = addButton(Vec2(200, 100), "b");
  }

  SpriteButton* addButton(Vec2 at, std::string name) {
    auto button =
        SpriteButton::create(imageOfSize(40, 40), imageOfSize(40, 40), imageOfSize(40, 40),
                             [this, name](Ref*) { fired.push_back(name); });
    button->setPosition(at);
    menu->addChild(button);
    return button;
  }

  TouchDispatcher* touches() { return director()->getTouchDispatcher(); }

  // A touch along `path`: began at the first point, moved through the middle ones, ended at the
  // last.
  void drag(const std::vector<Vec2>& path, int id = 1) {
    touches()->touchBegan(id, path.front());
    for (size_t i = 1; i < path.size(); ++i) touches()->touchMoved(id, path[i]);
    touches()->touchEnded(id, path.back());
  }

  Scene* scene = nullptr;
  Ptr<CatchAllLayer> behind;
  Ptr<Menu> menu;
  SpriteButton* a = nullptr;
  SpriteButton* b = nullptr;
  std::vector<std::string> fired;
};

TEST_F(MenuTouchTest, FiresOnlyWhenTheTouchEndsOnTheItemItBeganOn) {
  struct Case {
    const char* what;
    std::vector<Vec2> path;
    std::vector<std::string> fired;
    int passedBehind;
  };
  const Case cases[] = {
      {"tap", {{100, 100}}, {"a"}, 0},
      {"tap on the edge", {{120, 80}}, {"a"}, 0},
      {"wobble within the item", {{90, 90}, {110, 115}, {105, 95}}, {"a"}, 0},
      {"off and back on", {{100, 100}, {300, 300}, {101, 101}}, {"a"}, 0},
      {"dragged off", {{100, 100}, {150, 100}}, {}, 0},
      {"dragged onto another item", {{100, 100}, {200, 100}}, {}, 0},
      {"began beside the items", {{150, 100}, {100, 100}}, {}, 1},
      {"just outside the box", {{121, 100}}, {}, 1},
  };
  for (const Case& c : cases) {
    fired.clear();
    behind->claimed = 0;
    drag(c.path);
    EXPECT_EQ(fired, c.fired) << c.what;
    EXPECT_EQ(behind->claimed, c.passedBehind) << c.what;
    EXPECT_FALSE(a->isSelected()) << c.what;
    EXPECT_FALSE(menu->isTracking()) << c.what;
  }
}

TEST_F(MenuTouchTest, TheItemIsSelectedAndShowsItsPressedImageWhileTheTouchIsOnIt) {
  touches()->touchBegan(1, Vec2(100, 100));
  EXPECT_TRUE(a->isSelected());
  EXPECT_TRUE(a->getPressedImage()->isVisible());
  EXPECT_FALSE(a->getNormalImage()->isVisible());
  touches()->touchMoved(1, Vec2(150, 100));
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(a->getNormalImage()->isVisible());
  EXPECT_FALSE(b->isSelected());
  touches()->touchMoved(1, Vec2(110, 100));
  EXPECT_TRUE(a->isSelected());
  touches()->touchCancelled(1, Vec2(110, 100));
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(fired.empty());  // a cancelled touch fires nothing
}

TEST_F(MenuTouchTest, UnavailableItemsAndMenusClaimNothing) {
  struct Case {
    const char* what;
    std::function<void()> apply;
    bool otherItemWorks;
  };
  const Case cases[] = {
      {"disabled item", [&] { a->setEnabled(false); }, true},
      {"invisible item", [&] { a->setVisible(false); }, true},
      {"disabled menu", [&] { menu->setEnabled(false); }, false},
      {"invisible menu", [&] { menu->setVisible(false); }, false},
      {"invisible ancestor",
       [&] {
         auto parent = Node::create();
         menu->removeFromParent(false);
         parent->addChild(menu);
         scene->addChild(parent);
         parent->setVisible(false);
       },
       false},
      {"out of touch dispatch", [&] { menu->setTouchEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SetUp();
    c.apply();
    drag({{100, 100}});
    EXPECT_TRUE(fired.empty()) << c.what;
    EXPECT_EQ(behind->claimed, 1) << c.what;
    drag({{200, 100}});
    EXPECT_EQ(fired, c.otherItemWorks ? std::vector<std::string>{"b"} : std::vector<std::string>{})
        << c.what;
  }
  EXPECT_FALSE(director()->getTouchDispatcher()->isRegistered(menu.get()));
}

TEST_F(MenuTouchTest, ADisabledButtonShowsItsDisabledImage) {
  a->setEnabled(false);
  EXPECT_TRUE(a->getDisabledImage()->isVisible());
  EXPECT_FALSE(a->getNormalImage()->isVisible());
  auto noPictures = SpriteButton::create(imageOfSize(10, 10), nullptr, nullptr, nullptr);
  noPictures->setEnabled(false);
  noPictures->selected();
  EXPECT_TRUE(noPictures->getNormalImage()->isVisible());
}

TEST_F(MenuTouchTest, ItemsArePlacedRelativeToTheMenuOrigin) {
  // A 50 × 50 button centred at (−25, −25) in a menu at the window centre (240, 160).
  auto centred = Menu::create();
  centred->setPosition(240, 160);
  std::vector<std::string> hits;
  auto button =
      SpriteButton::create(imageOfSize(50, 50), nullptr, [&](Ref*) { hits.push_back("hit"); });
  button->setPosition(-25, -25);
  centred->addChild(button);
  scene->addChild(centred);
  EXPECT_EQ(button->convertToWorldSpace(Vec2(25, 25)), Vec2(215, 135));
  EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
  drag({{215 + 24, 135}});
  drag({{215 + 26, 135}});
  EXPECT_EQ(hits.size(), 1u);
}

TEST_F(MenuTouchTest, TheTopmostOfOverlappingItemsFires) {
  SpriteButton* above = addButton(Vec2(110, 100), "above");
  above->setZOrder(1);
  addButton(Vec2(105, 100), "below")->setZOrder(-1);
  drag({{105, 100}});
  EXPECT_EQ(fired, std::vector<std::string>{"above"});
}

TEST_F(MenuTouchTest, ACallbackMayRemoveItsOwnMenu) {
  SpriteButton* closer = addButton(Vec2(300, 200), "closer");
  closer->setCallback([this](Ref* sender) {
    fired.push_back(sender == nullptr ? "no sender" : "sender");
    menu->removeFromParent();
    menu = nullptr;  // the last owner goes
  });
  drag({{300, 200}});
  EXPECT_EQ(fired, std::vector<std::string>{"sender"});
  EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(MenuTouchTest, OneTouchAtATime) {
  touches()->touchBegan(1, Vec2(100, 100));
  touches()->touchBegan(2, Vec2(200, 100));  // goes to the layer behind
  EXPECT_EQ(behind->claimed, 1);
  touches()->touchEnded(2, Vec2(200, 100));
  touches()->touchEnded(1, Vec2(100, 100));
  EXPECT_EQ(fired, std::vector<std::string>{"a"});
}

}  // namespace

TEST_F(MenuTouchTest, AMenuScaledToNothingClaimsNoTouch) {
  // A panel that pops up from scale 0: until it grows, its buttons are not on screen.
  auto panel = Node::create();
  scene->addChild(panel);
  menu->removeFromParent();
  panel->addChild(menu);
  for (float scale : {0.0f, 1.0f}) {
    panel->setScale(scale);
    fired.clear();
    drag({Vec2(100, 100)});
    EXPECT_EQ(fired.size(), scale == 0 ? 0u : 1u) << "panel scale " << scale;
  }
}

namespace {

// Counts the back keys it is handed.
class BackKeyLayer : public Layer {
 public:
  BackKeyLayer() { setKeypadEnabled(true); }
  void keyBackClicked() override { ++backKeys; }
  int backKeys = 0;
};

// Touches through the director's input entry, in view coordinates (the 480 × 320 window's
// origin is at the top-left there).
void tapThroughDirector(int id, Vec2 at) {
  Director* director = Director::getInstance();
  const Vec2 view(at.x, director->getWinSize().height - at.y);
  director->handleTouchBegan(id, view);
  director->handleTouchEnded(id, view);
}

}  // namespace

TEST_F(MenuTouchTest, ASceneThatAskedToBeReplacedTakesNoFurtherTouchOrBackKey) {
  auto keys = make<BackKeyLayer>();
  scene->addChild(keys);
  int replaced = 0;
  auto leave = SpriteButton::create(imageOfSize(40, 40), imageOfSize(40, 40), imageOfSize(40, 40),
                                    [&](Ref*) {
                                      ++replaced;
                                      director()->replaceScene(Scene::create());
                                    });
  leave->setPosition(Vec2(300, 100));
  menu->addChild(leave);

  // A finger already on a button of another menu when the screen is left (a menu follows one
  // touch at a time), then two taps on "leave" in one frame.
  auto other = Menu::create();
  scene->addChild(other);
  auto held = SpriteButton::create(imageOfSize(40, 40), imageOfSize(40, 40), imageOfSize(40, 40),
                                   [this](Ref*) { fired.push_back("held"); });
  held->setPosition(Vec2(200, 200));
  other->addChild(held);
  director()->handleTouchBegan(9, Vec2(200, 320 - 200));
  tapThroughDirector(1, Vec2(300, 100));
  tapThroughDirector(2, Vec2(300, 100));
  tapThroughDirector(3, Vec2(10, 10));  // the layer behind is not asked either
  director()->handleTouchEnded(9, Vec2(200, 320 - 200));
  director()->handleBackKey();
  EXPECT_EQ(replaced, 1);
  EXPECT_TRUE(fired.empty()) << "the held button let go without firing";
  EXPECT_EQ(behind->claimed, 0) << "the layer behind was not asked";
  EXPECT_EQ(keys->backKeys, 0);
  EXPECT_TRUE(director()->isReplacementPending());

  // The new scene takes touches as soon as it runs.
  step();
  EXPECT_FALSE(director()->isReplacementPending());
  auto next = make<CatchAllLayer>();
  director()->getRunningScene()->addChild(next);
  tapThroughDirector(4, Vec2(10, 10));
  EXPECT_EQ(next->claimed, 1);
}

// Two menus of equal priority with overlapping buttons: the one drawn on top takes the tap,
// whichever registered first.
TEST_F(MenuTouchTest, OfOverlappingMenusTheOneDrawnOnTopIsAskedFirst) {
  struct Case {
    const char* what;
    int firstZ;       // z of the menu that enters first, under a holder of its own
    int secondZ;      // z of the menu that enters second
    bool secondDeep;  // the second menu sits one node deeper, inside a holder at z 0
    const char* fires;
  } cases[] = {
      {"equal z: the later one is drawn on top", 0, 0, false, "second"},
      {"the first one has the higher z", 5, 0, false, "first"},
      {"the second one has the higher z", 0, 5, false, "second"},
      {"a deeper menu under a later holder", 5, 0, true, "first"},
      {"a deeper menu under a holder that is drawn later", 0, 0, true, "second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    director()->reset();  // a scene of its own, entered at once
    Scene* stage = runScene();
    auto makeMenu = [&](const char* name) {
      auto m = Menu::create();
      auto button =
          SpriteButton::create(imageOfSize(40, 40), imageOfSize(40, 40), imageOfSize(40, 40),
                               [this, name](Ref*) { fired.push_back(name); });
      button->setPosition(Vec2(400, 250));
      m->addChild(button);
      return m;
    };
    auto first = makeMenu("first");
    auto second = makeMenu("second");
    stage->addChild(first, c.firstZ);  // registers now: the scene is running
    if (c.secondDeep) {
      auto holder = Node::create();
      stage->addChild(holder, c.secondZ);
      holder->addChild(second);
    } else {
      stage->addChild(second, c.secondZ);
    }
    fired.clear();
    drag({Vec2(400, 250)});
    EXPECT_EQ(fired, std::vector<std::string>{c.fires});
  }
}
