// Notifications: observers in the order added; changes during a post are safe.
#include <gtest/gtest.h>

#include "DirectorFixture.h"
#include "engine/core/NotificationCenter.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Registers callbacks with the NotificationCenter, posts by name and compares a log of what ran,
// which checks both who was called and in which order. The center is reached through getInstance()
// and emptied before and after every test, since the callbacks capture the log and test locals by
// reference and must not run once those are gone. Some callbacks change the center, post again or
// change the scene while a post is still running.
class NotificationTest : public enginetest::DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    center()->removeAll();
  }
  void TearDown() override {
    center()->removeAll();
    DirectorTest::TearDown();
  }
  NotificationCenter* center() { return NotificationCenter::getInstance(); }
  Log log;
};

TEST_F(NotificationTest, ObserversOfTheNameAreCalledInTheOrderAddedWithTheObject) {
  auto a = Node::create(), b = Node::create(), c = Node::create();
  auto object = Node::create();
  center()->addObserver(
      b, [&](Ref* o) { log.push_back(o == object.get() ? "b+obj" : "b"); }, "login");
  center()->addObserver(
      a, [&](Ref*) { log.push_back("a"); }, "login");
  center()->addObserver(
      c, [&](Ref*) { log.push_back("c other"); }, "other");
  // A null node is accepted: the callback has no owner, yet takes its place in the order like the
  // others.
  center()->addObserver(
      nullptr, [&](Ref* o) { log.push_back(o ? "anon+obj" : "anon"); }, "login");
  center()->postNotification("login", object);
  EXPECT_EQ(log, (Log{"b+obj", "a", "anon+obj"}));

  log.clear();
  center()->addObserver(
      a, [&](Ref*) { log.push_back("a again"); }, "login");  // same pair: ignored
  center()->removeObserver(b, "login");
  center()->postNotification("login");
  EXPECT_EQ(log, (Log{"a", "anon"}));
}

TEST_F(NotificationTest, RemovingDuringAPostSkipsTheRemovedAndAddingWaitsForTheNextPost) {
  auto first = Node::create(), second = Node::create(), third = Node::create();
  center()->addObserver(
      first,
      [&](Ref*) {
        log.push_back("first");
        center()->removeObserver(second, "n");
        // third joins while the post is running, so it is left out of this round. The next post
        // finds it alone, as first and second are gone by then.
        center()->addObserver(
            third, [&](Ref*) { log.push_back("third"); }, "n");
        center()->removeObserver(first, "n");  // itself, while it runs
      },
      "n");
  center()->addObserver(
      second, [&](Ref*) { log.push_back("second"); }, "n");
  center()->postNotification("n");
  EXPECT_EQ(log, Log{"first"});

  log.clear();
  center()->postNotification("n");
  EXPECT_EQ(log, Log{"third"});
  EXPECT_EQ(center()->observerCount("n"), 1u);
}

TEST_F(NotificationTest, ANestedPostReachesTheObserversOfItsOwnName) {
  auto a = Node::create(), b = Node::create();
  center()->addObserver(
      a,
      [&](Ref*) {
        log.push_back("outer");
        // The inner post runs to its end before this call returns, so "inner" lands between the
        // two outer entries.
        center()->postNotification("inner");
        log.push_back("outer done");
      },
      "outer");
  center()->addObserver(
      b, [&](Ref*) { log.push_back("inner"); }, "inner");
  center()->postNotification("outer");
  EXPECT_EQ(log, (Log{"outer", "inner", "outer done"}));
}

TEST_F(NotificationTest, ADestroyedNodeStopsObserving) {
  auto node = Node::create();
  int calls = 0;
  center()->addObserver(
      node, [&](Ref*) { ++calls; }, "n");
  // Drops the last reference. The center does not keep the node alive, and its registration goes
  // with it.
  node.reset();
  center()->postNotification("n");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(center()->observerCount(), 0u);
}

TEST_F(NotificationTest, AnObserverMayRemoveItsOwnNodeFromTheScene) {
  Scene* scene = runScene();
  auto node = Node::create();
  scene->addChild(node);
  WeakPtr<Node> weak(node.get());
  int calls = 0;
  center()->addObserver(
      node,
      [&, raw = node.get()](Ref*) {
        // raw is captured because a Ptr held by the callback would keep the node alive and weak
        // would never clear.
        raw->removeFromParent();
        ++calls;
        EXPECT_EQ(raw->getParent(), nullptr);  // still alive until the call returns
      },
      "bye");
  node.reset();
  center()->postNotification("bye");
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(weak);
  center()->postNotification("bye");
  EXPECT_EQ(calls, 1);
}

}  // namespace
