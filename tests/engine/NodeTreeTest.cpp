// The node tree: draw order, children by tag, enter/exit, clean-up, transforms, opacity and the
// back key walk.
#include <gtest/gtest.h>

#include <cmath>

#include "DirectorFixture.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Logs its draws (with the opacity it was given) and its lifecycle calls.
class Probe : public Node {
 public:
  // The log is borrowed and must outlive the probe, since leaving the scene still writes to it.
  Probe(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
  // Puts nothing in the queue; it only notes the turn at which the node was drawn and the opacity
  // that the visit handed down.
  void draw(RenderQueue&, const AffineTransform&, uint8_t opacity) override {
    log_->push_back(name_);
    lastOpacity = opacity;
  }
  // The base call enters the children, so a node's own line comes after those of its descendants.
  void onEnter() override {
    Node::onEnter();
    log_->push_back(name_ + " enter");
  }
  // Logged before the base call, which exits the children, so a parent's line comes ahead of its
  // descendants'.
  void onExit() override {
    log_->push_back(name_ + " exit");
    Node::onExit();
  }
  uint8_t lastOpacity = 0;

 private:
  std::string name_;
  Log* log_;
};

class NodeTreeTest : public enginetest::DirectorTest {
 protected:
  Ptr<Probe> probe(const std::string& name) { return make<Probe>(name, &log); }
  // Draws a tree directly, without a running scene, from the identity transform and full opacity,
  // so what a probe records comes from the tree alone.
  void visit(Node* root) {
    RenderQueue queue;
    root->visit(queue, AffineTransform::identity(), 255);
  }
  Log log;
};

// Compares with a small tolerance, because a rotation of 90 degrees in floats does not give an
// exact zero for the cosine.
bool near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f; }

TEST_F(NodeTreeTest, DrawOrderIsZThenArrivalWithNegativeZBelowTheParent) {
  auto root = probe("root");
  root->addChild(probe("a0"), 0);
  root->addChild(probe("b1"), 1);
  root->addChild(probe("c0"), 0);
  root->addChild(probe("d-1"), -1);
  root->addChild(probe("e0"), 0);
  visit(root);
  EXPECT_EQ(log, (Log{"d-1", "root", "a0", "c0", "e0", "b1"}));

  // A reordered child goes after the others of its new z; an equal z afterwards stays put.
  log.clear();
  // The first visit has sorted the children, so index 1 is a0 and not b1, which was added second.
  // Its z stays 0, yet it moves behind c0 and e0.
  root->reorderChild(root->getChildren()[1], 0);  // sorted: d-1, a0, ...
  visit(root);
  EXPECT_EQ(log, (Log{"d-1", "root", "c0", "e0", "a0", "b1"}));
}

// Forty equal keys give an unstable sort room to show itself; with a handful of children it could
// keep the order by luck.
TEST_F(NodeTreeTest, ManyEqualZChildrenKeepTheirOrderOfArrival) {
  auto root = Node::create();
  for (int i = 0; i < 40; ++i) root->addChild(probe(std::to_string(i)), i % 2 ? 5 : 5);
  root->addChild(probe("low"), -3);
  visit(root);
  // Stops here on a short log, because the checks below index up to 40. "low" arrives last but is
  // drawn first, which shifts the numbered children by one.
  ASSERT_EQ(log.size(), 41u);
  EXPECT_EQ(log[0], "low");
  for (int i = 0; i < 40; ++i) EXPECT_EQ(log[i + 1], std::to_string(i));
}

TEST_F(NodeTreeTest, ChildrenByTagAndRemoval) {
  auto root = Node::create();
  auto a = Node::create(), b = Node::create();
  root->addChild(a, 0, 7);
  root->addChild(b, 0, 7);
  // Both children carry tag 7: the lookup gives the first, and removing by tag takes just that
  // one, so b answers next.
  EXPECT_EQ(root->getChildByTag(7), a.get());
  EXPECT_EQ(root->getChildByTag(8), nullptr);
  root->removeChildByTag(7);
  EXPECT_EQ(root->getChildByTag(7), b.get());
  EXPECT_EQ(a->getParent(), nullptr);
  root->removeChildByTag(99);  // absent: nothing happens
  EXPECT_EQ(root->getChildrenCount(), 1u);

  root->addChild(b);  // already has a parent: ignored
  EXPECT_EQ(root->getChildrenCount(), 1u);
  root->removeAllChildren();
  EXPECT_EQ(root->getChildrenCount(), 0u);
  EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(NodeTreeTest, EnterAndExitRunOnTheWholeSubtree) {
  Scene* scene = runScene();
  auto parent = probe("parent");
  auto child = probe("child");
  parent->addChild(child);
  child->addChild(probe("grandchild"));
  // The subtree is complete before it joins the running scene, so this one call enters all three
  // nodes.
  scene->addChild(parent);
  EXPECT_EQ(log, (Log{"grandchild enter", "child enter", "parent enter"}));
  EXPECT_TRUE(child->isRunning());
  EXPECT_EQ(child->getScene(), scene);

  log.clear();
  parent->removeFromParent();
  EXPECT_EQ(log, (Log{"parent exit", "child exit", "grandchild exit"}));
  EXPECT_FALSE(child->isRunning());
  EXPECT_EQ(child->getScene(), nullptr);
}

// A child whose exit takes a sibling away (a dialog closing its shade) while the parent empties
// itself: every node still exits exactly once.
TEST_F(NodeTreeTest, RemovingAllChildrenExitsEachOnceWhenAnExitRemovesASibling) {
  class RemovesSibling : public Probe {
   public:
    using Probe::Probe;
    // The sibling goes while the parent is still working through its children, so the child list
    // changes under the removal in progress.
    void onExit() override {
      Probe::onExit();
      if (sibling) sibling->removeFromParent();
    }
    // Not owned; the test's own pointer keeps the sibling alive after the parent lets go of it.
    Node* sibling = nullptr;
  };
  Scene* scene = runScene();
  auto parent = Node::create();
  auto first = make<RemovesSibling>("first", &log);
  auto second = probe("second");
  first->sibling = second;
  parent->addChild(first);
  parent->addChild(second);
  scene->addChild(parent);

  log.clear();
  parent->removeAllChildren();
  // One line for each node: exiting the already removed sibling again would add another "second
  // exit".
  EXPECT_EQ(log, (Log{"first exit", "second exit"}));
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_EQ(second->getParent(), nullptr);
}

TEST_F(NodeTreeTest, RemovingWithCleanUpStopsTheSubtreeAndWithoutKeepsIt) {
  Scene* scene = runScene();
  for (bool cleanup : {true, false}) {
    SCOPED_TRACE(cleanup ? "with clean-up" : "without");
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    child->schedule([](float) {}, "tick");
    child->runAction(make<enginetest::RecordingAction>(1.0f));
    // Only the parent is named, so the checks on the child show that clean-up goes down the
    // subtree. The local pointer keeps the child alive to be asked afterwards.
    parent->removeFromParent(cleanup);
    EXPECT_EQ(child->isScheduled("tick"), !cleanup);
    EXPECT_EQ(child->getNumberOfRunningActions(), cleanup ? 0u : 1u);
  }
}

TEST_F(NodeTreeTest, ADestroyedNodeLeavesNoScheduleOrActionBehind) {
  Scheduler* scheduler = director()->getScheduler();
  // Counts are compared with this baseline, so entries that were already in the scheduler do not
  // matter.
  const size_t before = scheduler->entryCount();
  {
    auto node = Node::create();
    node->schedule([](float) {}, "tick");
    node->scheduleUpdate();
    node->runAction(make<enginetest::RecordingAction>(1.0f));
    // Two entries, for the named tick and the per-frame update; the running action adds none to
    // this count.
    EXPECT_EQ(scheduler->entryCount(), before + 2);
  }
  EXPECT_EQ(scheduler->entryCount(), before);
  step(0.1f);  // nothing dangling to call
}

TEST_F(NodeTreeTest, NodeToParentTransforms) {
  struct Case {
    const char* what;
    Vec2 position, anchor;
    Size size;
    float sx, sy, rotation;
    bool ignoreAnchor;
    Vec2 local, expectedInParent;
  };
  // Worked through: with a centre anchor on 100 × 50, the corner (100, 50) lies (50, 25) from the
  // pivot, and scaling by 2 and 3 takes it to (100, 75). With y pointing up, a clockwise quarter
  // turn takes (1, 0) to (0, -1). When the anchor is ignored for position, the corner lands on the
  // position at scale 1, but scaling still leaves the centre (50, 25) where it was.
  const Case cases[] = {
      {"no anchor: position is the origin",
       {10, 20},
       {0, 0},
       {100, 50},
       1,
       1,
       0,
       false,
       {0, 0},
       {10, 20}},
      {"centre anchor: position is the centre",
       {10, 20},
       {0.5f, 0.5f},
       {100, 50},
       1,
       1,
       0,
       false,
       {50, 25},
       {10, 20}},
      {"scale pivots about the anchor",
       {0, 0},
       {0.5f, 0.5f},
       {100, 50},
       2,
       3,
       0,
       false,
       {100, 50},
       {100, 75}},
      {"rotation is clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {0, -1}},
      {"ignored anchor: position names the corner",
       {10, 20},
       {0.5f, 0.5f},
       {100, 50},
       1,
       1,
       0,
       true,
       {0, 0},
       {10, 20}},
      {"ignored anchor still pivots about it",
       {0, 0},
       {0.5f, 0.5f},
       {100, 50},
       2,
       2,
       0,
       true,
       {50, 25},
       {50, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto node = Node::create();
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.sx, c.sy);
    node->setRotation(c.rotation);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    const Vec2 got = node->getNodeToParentTransform().apply(c.local);
    EXPECT_TRUE(near(got, c.expectedInParent)) << got.x << "," << got.y;
  }
}

TEST_F(NodeTreeTest, WorldConversionsAndBoundingBox) {
  auto parent = Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2);
  auto child = Node::create();
  child->setContentSize(Size(10, 20));
  child->setAnchorPoint(Vec2(0.5f, 0.5f));
  child->setPosition(5, 5);
  parent->addChild(child);

  // The child's centre (5, 10) is its anchor, so it sits at (5, 5) in the parent; doubled and
  // moved by 100 that is (110, 110).
  EXPECT_TRUE(near(child->convertToWorldSpace(Vec2(5, 10)), Vec2(110, 110)));
  EXPECT_TRUE(near(child->convertToNodeSpace(Vec2(110, 110)), Vec2(5, 10)));
  // The box is in the parent's space, so the parent's own scale plays no part: 5 - 5 = 0 and 5 -
  // 10 = -5. At half scale it shrinks about the same anchor, to 5 × 10 from (2.5, 0).
  EXPECT_EQ(child->getBoundingBox(), Rect(0, -5, 10, 20));
  child->setScale(0.5f);
  EXPECT_EQ(child->getBoundingBox(), Rect(2.5f, 0, 5, 10));
}

TEST_F(NodeTreeTest, OpacityCascadesOnlyWhenEnabled) {
  auto root = probe("root");
  auto child = probe("child");
  auto grandchild = probe("grandchild");
  root->addChild(child);
  child->addChild(grandchild);
  root->setOpacity(128);
  child->setOpacity(128);
  visit(root);
  EXPECT_EQ(child->lastOpacity, 128);  // not cascading: its own opacity

  root->setCascadeOpacityEnabled(true);
  visit(root);
  // The two opacities multiply: 128 × 128 / 255 is about 64.
  EXPECT_EQ(child->lastOpacity, 64);
  EXPECT_EQ(grandchild->lastOpacity, 255);  // the child does not cascade

  child->setCascadeOpacityEnabled(true);
  visit(root);
  // The grandchild is opaque itself, so it shows the child's combined 64 and not the child's own
  // 128.
  EXPECT_EQ(grandchild->lastOpacity, 64);

  log.clear();
  child->setVisible(false);  // an invisible node hides its subtree
  visit(root);
  EXPECT_EQ(log, Log{"root"});
}

TEST_F(NodeTreeTest, ColorLayerEmitsAPremultipliedUntexturedQuadOfItsSize) {
  auto layer = ColorLayer::create(Color4B{200, 100, 0, 128}, 30, 40);
  layer->setPosition(10, 0);
  RenderQueue queue;
  layer->visit(queue, AffineTransform::identity(), 255);
  ASSERT_EQ(queue.vertices().size(), 4u);
  ASSERT_EQ(queue.commands().size(), 1u);
  EXPECT_EQ(queue.commands()[0].texture, nullptr);
  // The corner is the position plus the size, 10 + 30 = 40 across and 40 up. Colours are scaled by
  // alpha: 200 × 128 / 255 gives 100, and 100 gives 50.
  const Vertex& topRight = queue.vertices()[3];
  EXPECT_FLOAT_EQ(topRight.x, 40);
  EXPECT_FLOAT_EQ(topRight.y, 40);
  EXPECT_EQ(topRight.r, 100);
  EXPECT_EQ(topRight.g, 50);
  EXPECT_EQ(topRight.b, 0);
  EXPECT_EQ(topRight.a, 128);
  // Without a size the layer covers the whole window.
  EXPECT_EQ(ColorLayer::create(Color4B{})->getContentSize(), director()->getWinSize());
}

// A layer that logs the back key and can act on it.
class BackLayer : public Layer {
 public:
  BackLayer(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
  void keyBackClicked() override {
    log_->push_back(name_);
    // Comes last because the handler may remove this very layer; no member is used after it.
    if (onBack) onBack();
  }
  std::function<void()> onBack;

 private:
  std::string name_;
  Log* log_;
};

TEST_F(NodeTreeTest, BackKeyReachesEveryEnabledLayerOfTheRunningSceneInDrawOrder) {
  Scene* scene = runScene();
  auto top = make<BackLayer>("top", &log);
  auto bottom = make<BackLayer>("bottom", &log);
  auto off = make<BackLayer>("off", &log);
  auto nested = make<BackLayer>("nested", &log);
  // "off" is left out, so although its z of 5 lies between the other two, it must not appear in
  // the log.
  for (BackLayer* l : {top.get(), bottom.get(), nested.get()}) l->setKeypadEnabled(true);
  scene->addChild(top, 10);
  scene->addChild(bottom, 1);
  scene->addChild(off, 5);
  bottom->addChild(nested);
  director()->handleBackKey();
  // A nested layer follows its parent and comes before the parent's next sibling, whatever that
  // sibling's z.
  EXPECT_EQ(log, (Log{"bottom", "nested", "top"}));

  // A handler removing a later layer (or itself) is safe; the removed layer hears nothing.
  log.clear();
  // The handler keeps a raw pointer because the local one is empty by the time it runs. An owning
  // copy would make the layer hold itself, and it would never be destroyed.
  bottom->onBack = [&, self = bottom.get()] {
    top->removeFromParent();
    self->removeFromParent();
  };
  // With the local pointer dropped, the tree is what keeps the layer alive, so the weak pointer
  // shows whether it really went after removing itself.
  WeakPtr<BackLayer> weakBottom(bottom.get());
  bottom.reset();
  director()->handleBackKey();
  // "nested" is silent as well: it left the scene together with its parent before its turn came.
  EXPECT_EQ(log, Log{"bottom"});
  EXPECT_FALSE(weakBottom);
}

}  // namespace
