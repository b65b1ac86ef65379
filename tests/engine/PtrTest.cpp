// Ownership rules a screen relies on: a temporary owner never hands out a raw pointer, while a
// named owner and a call that takes ownership keep working.
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/base/Ptr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// `Sprite* s = Sprite::create();` would point at a freed sprite once the temporary dies.
static_assert(!std::is_convertible_v<Ptr<Sprite>&&, Sprite*>);
static_assert(!std::is_convertible_v<Ptr<Sprite>&&, Node*>);
template <typename P>
concept RawFromTemporary = requires {
  std::declval<P&&>().get();
};
static_assert(!RawFromTemporary<Ptr<Sprite>>);
// Named owners convert, to their own type and to a base.
static_assert(std::is_convertible_v<Ptr<Sprite>&, Sprite*>);
static_assert(std::is_convertible_v<const Ptr<Sprite>&, Node*>);
// Ownership moves up the hierarchy from a temporary.
static_assert(std::is_convertible_v<Ptr<Sprite>&&, Ptr<Node>>);

TEST(Ptr, AChildHandedOverAsATemporaryIsOwnedByItsParent) {
  auto parent = Node::create();
  WeakPtr<Node> watch;
  {
    parent->addChild(Node::create(), 0, 7);
    watch = parent->getChildByTag(7);
  }
  ASSERT_TRUE(watch);
  EXPECT_EQ(watch->referenceCount(), 1);
  parent->removeAllChildren();
  EXPECT_FALSE(watch);
}

TEST(Ptr, MovingBetweenOwnersKeepsOneCount) {
  Ptr<Node> first = Node::create();
  Node* raw = first;
  Ptr<Node> second = std::move(first);
  EXPECT_FALSE(first);
  EXPECT_EQ(second.get(), raw);
  EXPECT_EQ(raw->referenceCount(), 1);
}

}  // namespace
}  // namespace engine
