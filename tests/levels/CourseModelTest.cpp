// The course model plans with the game's own rules of motion: it places the player where the
// game places it, in the game's play space (design points on every window).
#include <gtest/gtest.h>

#include "gameplay/Player.h"
#include "tools/levels/CourseModel.h"

namespace {

TEST(CourseModel, StandsThePlayerWhereTheGameDoes) {
  const engine::Vec2 start = Player::startPoint();
  EXPECT_EQ(levels::CourseModel::kPlayerX, start.x);
  levels::Course empty;
  levels::CourseModel model(empty);
  EXPECT_EQ(model.start().player.y, start.y);
}

}  // namespace
