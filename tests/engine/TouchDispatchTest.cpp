// Targeted touches: priority order, claiming, swallowing, several touches, changes during
// dispatch, layers registering while they run, and the host's view coordinates.
#include <gtest/gtest.h>

#include "DirectorFixture.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A handler that logs what it receives and claims touches when told to.
class Probe : public TouchDelegate {
 public:
  // The log belongs to the caller and must outlive the probe. Several probes write into one log,
  // which is what makes the order of calls between handlers visible.
  Probe(std::string name, Log* log, bool claims)
      : name(std::move(name)), log(log), claims(claims) {}
  // Logs first, then runs the hook, then answers whether the touch is claimed.
  bool onTouchBegan(Touch* touch) override {
    log->push_back(name + " began " + std::to_string(touch->getId()));
    // Runs in the middle of a dispatch, so a test can add or remove handlers while the dispatcher
    // is going through them.
    if (onBegan) onBegan();
    return claims;
  }
  void onTouchMoved(Touch* touch) override {
    log->push_back(name + " moved " + std::to_string(touch->getId()));
  }
  void onTouchEnded(Touch* touch) override {
    log->push_back(name + " ended " + std::to_string(touch->getId()));
  }
  void onTouchCancelled(Touch* touch) override {
    log->push_back(name + " cancelled " + std::to_string(touch->getId()));
  }
  std::string name;
  Log* log;
  bool claims;
  std::function<void()> onBegan;
};

class TouchDispatchTest : public enginetest::DirectorTest {
 protected:
  TouchDispatcher& dispatcher() { return *director()->getTouchDispatcher(); }
  // One whole touch with a small move between begin and end, so a handler that claims it logs
  // three lines and one that does not logs a single line.
  void tap(int id = 0) {
    dispatcher().touchBegan(id, Vec2(10, 10));
    dispatcher().touchMoved(id, Vec2(12, 10));
    dispatcher().touchEnded(id, Vec2(12, 10));
  }
  Log log;
};

// Lower numbers are asked first, and handlers with equal numbers in the order they were added. No
// probe claims, so each begin reaches all three although they were added as swallowers.
TEST_F(TouchDispatchTest, MenuPriorityComesBeforeLayersAndEqualPrioritiesKeepTheirOrder) {
  Probe layerA("layerA", &log, false), layerB("layerB", &log, false), menu("menu", &log, false);
  dispatcher().addTargetedDelegate(&layerA, 0, true);
  dispatcher().addTargetedDelegate(&layerB, 0, true);
  dispatcher().addTargetedDelegate(&menu, TouchDispatcher::kMenuPriority, true);
  dispatcher().touchBegan(0, Vec2());
  EXPECT_EQ(log, (Log{"menu began 0", "layerA began 0", "layerB began 0"}));

  log.clear();
  // Takes effect for the next touch: layerB passes layerA but stays behind the menu, whose
  // priority is lower still.
  dispatcher().setPriority(&layerB, -1);
  dispatcher().touchBegan(1, Vec2());
  EXPECT_EQ(log, (Log{"menu began 1", "layerB began 1", "layerA began 1"}));
}

TEST_F(TouchDispatchTest, ClaimingAndSwallowing) {
  // Claiming decides who follows the touch after its begin; swallowing decides whether later
  // handlers are asked at all, and counts only together with a claim. The second probe claims
  // whatever it is offered, so its lines show exactly what the first let through.
  struct Case {
    const char* what;
    bool firstClaims, firstSwallows;
    Log expected;
  };
  const Case cases[] = {
      {"claimed and swallowed: only the claimer sees the touch",
       true,
       true,
       {"first began 0", "first moved 0", "first ended 0"}},
      {"claimed without swallowing: both claim, both follow",
       true,
       false,
       {"first began 0", "second began 0", "first moved 0", "second moved 0", "first ended 0",
        "second ended 0"}},
      {"not claimed: the next handler gets it, even from a swallower",
       false,
       true,
       {"first began 0", "second began 0", "second moved 0", "second ended 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dispatcher().removeAllDelegates();
    log.clear();
    Probe first("first", &log, c.firstClaims), second("second", &log, true);
    dispatcher().addTargetedDelegate(&first, -128, c.firstSwallows);
    dispatcher().addTargetedDelegate(&second, 0, true);
    tap();
    EXPECT_EQ(log, c.expected);
    // The probes are locals of this pass of the loop, so they have to be unregistered before they
    // go out of scope.
    dispatcher().removeAllDelegates();
  }
}

TEST_F(TouchDispatchTest, SeveralTouchesFollowTheirOwnClaimers) {
  Probe a("a", &log, true), b("b", &log, true);
  dispatcher().addTargetedDelegate(&a, 0, true);
  dispatcher().touchBegan(1, Vec2());
  // Joins after touch 1 has begun and ahead of a. It takes touch 2 alone because it swallows,
  // while touch 1 stays with a, the handler that claimed it.
  dispatcher().addTargetedDelegate(&b, -1, true);
  dispatcher().touchBegan(2, Vec2());
  dispatcher().touchMoved(1, Vec2(1, 1));
  dispatcher().touchEnded(2, Vec2());
  dispatcher().touchCancelled(1, Vec2());
  dispatcher().touchMoved(1, Vec2());  // over: nobody hears of it
  EXPECT_EQ(log, (Log{"a began 1", "b began 2", "a moved 1", "b ended 2", "a cancelled 1"}));

  // A new begin for an id in flight (its end got lost) cancels the old touch first.
  log.clear();
  dispatcher().touchBegan(4, Vec2());
  // The old claimer hears a cancel before the second begin, so it can close the first touch and
  // never has two open under one id.
  dispatcher().touchBegan(4, Vec2());
  EXPECT_EQ(log, (Log{"b began 4", "b cancelled 4", "b began 4"}));
}

TEST_F(TouchDispatchTest, OneTouchKeepsItsObjectAndTracksItsLocations) {
  struct Tracker : TouchDelegate {
    bool onTouchBegan(Touch* t) override {
      began = t;
      return true;
    }
    void onTouchMoved(Touch* t) override {
      // The same Touch object serves from begin to end, so a handler may recognise its touch by
      // pointer.
      same = t == began;
      delta = t->getDelta();
      start = t->getStartLocation();
    }
    Touch* began = nullptr;
    bool same = false;
    Vec2 delta, start;
  } tracker;
  dispatcher().addTargetedDelegate(&tracker, 0, true);
  dispatcher().touchBegan(3, Vec2(5, 5));
  dispatcher().touchMoved(3, Vec2(8, 9));
  EXPECT_TRUE(tracker.same);
  // The step from (5, 5) to (8, 9); the start location keeps the point of the begin.
  EXPECT_EQ(tracker.delta, Vec2(3, 4));
  EXPECT_EQ(tracker.start, Vec2(5, 5));
}

// The first handler removes the one due next and adds one ahead of itself. The removed handler
// must not be called even though the dispatch was already under way, and the added one has to wait
// for the next touch.
TEST_F(TouchDispatchTest, HandlersRemovedDuringADispatchGetNoMoreCallsAndAddedOnesWait) {
  Probe first("first", &log, false), second("second", &log, true), added("added", &log, true);
  first.onBegan = [&] {
    dispatcher().removeDelegate(&second);
    dispatcher().addTargetedDelegate(&added, -500, true);
  };
  // Neither claims nor swallows, so only the removal can keep this touch from the second probe.
  dispatcher().addTargetedDelegate(&first, 0, false);
  dispatcher().addTargetedDelegate(&second, 1, true);
  dispatcher().touchBegan(0, Vec2());
  EXPECT_EQ(log, Log{"first began 0"});

  log.clear();
  // Otherwise the next begin that reached this probe would change the handlers again.
  first.onBegan = nullptr;
  // The added probe now stands at -500, claims and swallows, so first is not asked.
  dispatcher().touchBegan(1, Vec2());
  EXPECT_EQ(log, Log{"added began 1"});
}

// A claim does not outlive the registration. A handler may be destroyed right after it is removed,
// so later events of its touch must not reach it.
TEST_F(TouchDispatchTest, AClaimerRemovedMidTouchGetsNoEnd) {
  Probe claimer("claimer", &log, true);
  dispatcher().addTargetedDelegate(&claimer, 0, true);
  dispatcher().touchBegan(0, Vec2());
  dispatcher().removeDelegate(&claimer);
  dispatcher().touchEnded(0, Vec2());
  EXPECT_EQ(log, Log{"claimer began 0"});
}

// A layer claiming every touch, noting where it landed.
class TouchLayer : public Layer {
 public:
  static Ptr<TouchLayer> create() { return make<TouchLayer>(); }
  bool onTouchBegan(Touch* touch) override {
    landed.push_back(touch->getLocation());
    // Comes after the last use of a member, since leaving the parent may give up the only owner.
    if (removeSelf) removeFromParent();
    return true;
  }
  void onTouchEnded(Touch*) override { ++ended; }
  std::vector<Vec2> landed;
  int ended = 0;
  bool removeSelf = false;
};

// The view counts y from the top and the engine from the bottom, so in a window 320 high a touch
// at y 20 lands at 320 - 20 = 300. x is unchanged.
TEST_F(TouchDispatchTest, DirectorTurnsViewCoordinatesIntoEngineCoordinates) {
  director()->setWinSize(Size(480, 320));
  Scene* scene = runScene();
  auto layer = TouchLayer::create();
  layer->setTouchEnabled(true);
  scene->addChild(layer);
  director()->handleTouchBegan(0, Vec2(30, 20));  // 20 from the top
  director()->handleTouchEnded(0, Vec2(30, 20));
  ASSERT_EQ(layer->landed.size(), 1u);
  EXPECT_EQ(layer->landed[0], Vec2(30, 300));
  EXPECT_EQ(layer->ended, 1);
}

// Registration needs both conditions at once, enabled and in the running scene. The test changes
// one at a time and checks that the layer joins and leaves with each change.
TEST_F(TouchDispatchTest, LayersTakeTouchesOnlyWhileInTheRunningSceneAndEnabled) {
  Scene* scene = runScene();
  auto layer = TouchLayer::create();
  layer->setTouchEnabled(true);
  EXPECT_FALSE(dispatcher().isRegistered(layer.get()));
  scene->addChild(layer);
  EXPECT_TRUE(dispatcher().isRegistered(layer.get()));
  layer->setTouchEnabled(false);
  EXPECT_FALSE(dispatcher().isRegistered(layer.get()));
  layer->setTouchEnabled(true);
  // Changing the priority of a registered layer must keep it registered, which the following tap
  // shows.
  layer->setTouchPriority(-7);
  tap();
  EXPECT_EQ(layer->landed.size(), 1u);
  layer->removeFromParent();
  EXPECT_FALSE(dispatcher().isRegistered(layer.get()));
  tap();
  EXPECT_EQ(layer->landed.size(), 1u);

  // It is registered ahead of the probe at 10 and is asked first, but its refusal lets the probe
  // have the whole touch.
  auto plain = Layer::create();  // the plain layer claims nothing
  plain->setTouchEnabled(true);
  scene->addChild(plain);
  Probe after("after", &log, true);
  dispatcher().addTargetedDelegate(&after, 10, true);
  tap();
  EXPECT_EQ(log, (Log{"after began 0", "after moved 0", "after ended 0"}));
}

TEST_F(TouchDispatchTest, ALayerThatRemovesItselfFromItsOwnHandlerIsSafe) {
  Scene* scene = runScene();
  auto layer = TouchLayer::create();
  layer->setTouchEnabled(true);
  layer->removeSelf = true;
  scene->addChild(layer);
  WeakPtr<TouchLayer> weak(layer.get());
  // From here the weak pointer shows whether the layer still exists, without keeping it alive.
  layer.reset();  // only the scene owns it now
  // The layer leaves its parent inside its own handler, so something must keep it alive until that
  // call returns; right after it the object has to be gone.
  director()->handleTouchBegan(0, Vec2(1, 1));
  EXPECT_FALSE(weak);  // gone once its handler returned
  // The touch was claimed, but its claimer no longer exists, so the end has to pass without a
  // call.
  director()->handleTouchEnded(0, Vec2(1, 1));
  EXPECT_EQ(dispatcher().delegateCount(), 0u);
}

}  // namespace
