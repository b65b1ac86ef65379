// ShopListLayer: the scrolling list of bars that both shop lists (goods and coin packs) are.
//
// A vertical scroll view whose content node holds one bar per thing sold, 82 points apart from
// the top down, and one menu with every button of the list. The list owns the touch: the menu is
// out of the touch dispatch and sees a touch only through the list. A touch that begins on a
// button belongs to the menu for its whole life (its moves press or release the button and do
// not scroll); one that begins between buttons scrolls the list and presses nothing.
//
// The scrolled range is worked out from the bars, so the list first shows its top bar where the
// screen asks and can be dragged up until the last bar is fully in view, never further.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteButton.h"
#include "engine/scene/TextLabel.h"

class ShopListLayer : public engine::ScrollView {
 public:
  static constexpr int kContentTag = 1;
  static constexpr int kMenuTag = 1;
  static constexpr float kBarSpacing = 82;
  static constexpr engine::Color3B kBlack{0, 0, 0};
  static constexpr engine::Color3B kRed{255, 0, 0};

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  void onTouchCancelled(engine::Touch* touch) override;
  void onEnter() override;

  // Lowers the view's top edge to `top` (in the parent's coordinates) when it reaches higher:
  // on big windows the stretched view would otherwise run up under the screen's widgets. The
  // list starts again from its top bar.
  void limitViewTop(float top);

  // Moves the view's left edge to the parent's left edge without moving the bars: the bars
  // reach left of where the list is placed, and the view's clip would cut their pictures off.
  void openViewToTheLeft();

  // The node the bars hang from (tag 1 in the container).
  engine::Node* content() const { return content_.get(); }
  engine::Menu* menu() const { return menu_.get(); }
  // Whether the touch in flight belongs to the menu.
  bool touchBelongsToMenu() const { return touchMenu_; }

  // Shrinks a label so it is at most `maxWidth` wide on its bar, never above `scale`: a long
  // translation stays clear of its neighbours instead of running into them.
  static void fitWidth(engine::Node* label, float maxWidth, float scale = 1.0f);

 protected:
  // The scroll view, its container and content node, and the empty menu. The content node is
  // placed at `contentX`; its vertical place and the scrolled height follow from `barCount` bars
  // so that the top bar first rests at `topBarY` in the view.
  bool initList(const engine::Size& viewSize, float containerWidth, float contentX, float topBarY,
                int barCount);
  // Puts the menu on the content node, after every bar (so a look-up of tag 1 finds bar 1).
  void finishMenu();

  // A "shop-bar.png" bar centred at `position` on the content node.
  engine::Sprite* addBar(const engine::Vec2& position, int tag);
  // A label on a bar, in the bar's own coordinates.
  engine::TextLabel* addLabel(engine::Node* bar, const std::string& text,
                              const engine::Vec2& position, const engine::Color3B& color,
                              int tag = -1);
  void addCoinIcon(engine::Node* bar, const engine::Vec2& position, int tag = -1);
  // A buy button ("button1.png" with the localized purchase text) in the menu.
  engine::SpriteButton* addBuyButton(const engine::Vec2& position, float scale, int tag,
                                     engine::MenuCallback callback);

  bool touchMenu_ = false;
  engine::Ptr<engine::Menu> menu_;

 private:
  // Sizes the container for the view and shows the top bar at topBarY_.
  void scrollFromTop();

  engine::Ptr<engine::Node> content_;
  float topBarY_ = 0;
};
