// LevelSelectLayer: the screen on which the player picks one of the 32 levels.
//
// The four stages lie side by side on one strip, a page each; the screen shows one page and
// slides the strip a page at a time when an arrow is pressed or the player swipes. A slide in
// progress refuses further page changes. Picking a level records it as the level to play and
// opens the shop that comes before a level.
//
// The swipe is horizontal, as a phone user expects: a touch that ends more than 30 points to
// the right of where it began shows the previous stage, more than 30 points to the left the
// next one. A touch that begins on a button belongs to that button's menu and never swipes.
#pragma once

#include "engine/base/Ptr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class Ref;
class SpriteButton;
class Menu;
}  // namespace engine

class LevelSelectLayer : public engine::Layer {
 public:
  static constexpr int kStageCount = 4;
  static constexpr int kLevelsPerStage = 8;
  static constexpr int kFirstPage = 0;
  static constexpr int kLastPage = -(kStageCount - 1);
  // How far the strip moves per page, whatever the window or page picture width.
  static constexpr float kPageStride = 480.0f;
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kSwipeThreshold = 30.0f;
  // The black bars at the sides of wide windows draw above the strip, below the controls.
  static constexpr int kBarZOrder = 98;

  static engine::Ptr<engine::Scene> scene();
  LevelSelectLayer();
  ~LevelSelectLayer() override;

  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;
  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  // A touch the system takes away (a call, the app leaving) turns no page.
  void onTouchCancelled(engine::Touch* touch) override { (void)touch; }

  void menuLevelClick(engine::Ref* sender);
  void startStage(int level);
  void menuNextStageClick(engine::Ref* sender);
  void menuBackStageClick(engine::Ref* sender);
  // d = −1 shows the next stage (the strip moves left), +1 the previous one.
  void swipOratation(int direction);
  void swipFinish();
  void menuBackClick(engine::Ref* sender);

  // Read-outs for the screen's tests.
  int currentPage() const { return currentPage_; }
  bool isMoving() const { return moving_; }
  engine::Node* strip() const { return strip_.get(); }
  engine::Menu* levelMenu() const { return levelMenu_.get(); }
  engine::SpriteButton* nextStageArrow() const { return nextArrow_.get(); }
  engine::SpriteButton* previousStageArrow() const { return prevArrow_.get(); }

 private:
  void addSideBars();
  void updateArrows();

  int currentPage_ = 0;
  engine::Vec2 touchStart_;  // view coordinates (y down)
  engine::WeakPtr<engine::Layer> strip_;
  engine::WeakPtr<engine::Menu> levelMenu_;
  engine::WeakPtr<engine::SpriteButton> nextArrow_;
  engine::WeakPtr<engine::SpriteButton> prevArrow_;
  bool moving_ = false;
  bool sheetLoaded_ = false;
};
