// Events are built on the stack and passed by value: a copy carries the payload, never the
// original's reference count or weak observers.
#include <gtest/gtest.h>

#include "engine/base/Ptr.h"
#include "engine/core/Event.h"
#include "engine/core/NotificationCenter.h"

namespace {

// Checks that copying or assigning an event takes its payload but leaves counts and weak pointers
// with the original, and that a posted event reaches its observer as the notification's object.
struct KindEvent : engine::Event {
  explicit KindEvent(int k) : kind(k) {}
  int kind;
};

}  // namespace

TEST(Event, ACopyIsANewObjectWithThePayload) {
  auto owned = engine::make<KindEvent>(7);
  engine::WeakPtr<KindEvent> watch(owned);
  KindEvent copy = *owned;
  EXPECT_EQ(copy.kind, 7);
  EXPECT_EQ(copy.referenceCount(), 0) << "nobody owns the copy";
  EXPECT_EQ(owned->referenceCount(), 1);
  copy = KindEvent(9);
  EXPECT_EQ(copy.kind, 9);
  EXPECT_EQ(copy.referenceCount(), 0) << "assignment copies the payload only";
  // Dropping the only owner destroys the original; a watch that followed the copy would still be
  // set.
  owned = nullptr;
  EXPECT_FALSE(watch) << "the original died with its last owner, the copy lives on";
}

TEST(Event, PostedAsANotificationsObject) {
  auto* center = engine::NotificationCenter::getInstance();
  auto event = engine::make<KindEvent>(3);
  int seen = -1;
  auto observer = engine::make<engine::Event>();
  center->addObserver(
      observer.get(), [&](engine::Ref* object) { seen = static_cast<KindEvent*>(object)->kind; },
      "event_test");
  center->postNotification("event_test", event.get());
  // The callback holds `seen` by reference, so it must leave the shared center before this test
  // returns.
  center->removeAllObservers(observer.get());
  EXPECT_EQ(seen, 3);
}
