#include "shop/ShopListLayer.h"

#include <algorithm>

#include "engine/base/KeepAlive.h"
#include "record/UserOptions.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"

namespace {

// Half the height of "shop-bar.png": how far a bar reaches above and below its centre.
constexpr float kBarHalfHeight = 39;
// Room left under the last bar when the list is dragged all the way up.
constexpr float kBottomMargin = 6;
// Where a buy button's text sits on the button.
const engine::Vec2 kPurchaseTextPosition{50, 20};

}  // namespace

bool ShopListLayer::initList(const engine::Size& viewSize, float containerWidth, float contentX,
                             float topBarY, int barCount) {
  if (!initWithViewSize(viewSize, engine::Layer::create())) return false;
  setDirection(Direction::Vertical);

  // The content node sits high enough in the container that the last bar clears its bottom,
  // and the container is as tall as it takes for the top bar to rest at topBarY when the
  // container's top meets the view's top.
  const float lastBarBottom = kBarSpacing * static_cast<float>(barCount - 1) + kBarHalfHeight;
  const float contentY = lastBarBottom + kBottomMargin;
  topBarY_ = topBarY;
  content_ = engine::Node::create();
  content_->setPosition(engine::Vec2(contentX, contentY));
  getContainer()->addChild(content_, 1, kContentTag);
  setContainerSize(engine::Size(containerWidth, 0));
  scrollFromTop();

  menu_ = engine::Menu::create();
  menu_->setTouchEnabled(false);
  return true;
}

void ShopListLayer::scrollFromTop() {
  const float viewHeight = getViewSize().height;
  const float contentY = content_->getPositionY();
  setContainerSize(engine::Size(getContainerSize().width,
                                std::max(viewHeight, contentY + viewHeight - topBarY_)));
  setContentOffset(engine::Vec2(0, topBarY_ - contentY), false);
}

void ShopListLayer::limitViewTop(float top) {
  const float height = top - getPositionY();
  if (height <= 0 || height >= getViewSize().height) return;
  setViewSize(engine::Size(getViewSize().width, height));
  scrollFromTop();
}

void ShopListLayer::openViewToTheLeft() {
  const float dx = getPositionX();
  if (dx <= 0) return;
  setPosition(engine::Vec2(0, getPositionY()));
  content_->setPosition(content_->getPosition() + engine::Vec2(dx, 0));
  setViewSize(engine::Size(getViewSize().width + dx, getViewSize().height));
}

void ShopListLayer::finishMenu() {
  menu_->setPosition(engine::Vec2(0, 0));
  content_->addChild(menu_, 1, kMenuTag);
  menu_->setTouchEnabled(false);
}

engine::Sprite* ShopListLayer::addBar(const engine::Vec2& position, int tag) {
  engine::Ptr<engine::Sprite> bar =
      MyObjects::spriteFromFile("shop-bar.png", position, ANCHOR_CENTER);
  content_->addChild(bar, 1, tag);
  return bar.get();
}

engine::TextLabel* ShopListLayer::addLabel(engine::Node* bar, const std::string& text,
                                           const engine::Vec2& position,
                                           const engine::Color3B& color, int tag) {
  engine::Ptr<engine::TextLabel> label = MyObjects::fixedLabelWithString(text, position, color);
  bar->addChild(label, 0, tag);
  return label.get();
}

void ShopListLayer::addCoinIcon(engine::Node* bar, const engine::Vec2& position, int tag) {
  bar->addChild(MyObjects::spriteFromFile("shop-bar0coin.png", position, ANCHOR_CENTER), 0, tag);
}

void ShopListLayer::fitWidth(engine::Node* label, float maxWidth, float scale) {
  if (!label) return;
  const float width = label->getContentSize().width;
  label->setScale(width > 0 ? std::min(scale, maxWidth / width) : scale);
}

engine::SpriteButton* ShopListLayer::addBuyButton(const engine::Vec2& position, float scale,
                                                  int tag, engine::MenuCallback callback) {
  engine::Ptr<engine::SpriteButton> button = MyObjects::menuItemSpriteFromFile(
      "button1.png", "button1down.png", position, ANCHOR_CENTER, std::move(callback));
  button->addChild(MyObjects::fixedLabelWithString(
      UserOptions::getLocalizationByKey("STR_PURCHASE"), kPurchaseTextPosition, kBlack));
  button->setScale(scale);
  menu_->addChild(button, 1, tag);
  return button.get();
}

// The scroll view decides whether the list takes the touch at all; the menu then learns of it
// and keeps it when it lands on a button.
bool ShopListLayer::onTouchBegan(engine::Touch* touch) {
  if (!ScrollView::onTouchBegan(touch)) {
    touchMenu_ = false;
    return false;
  }
  touchMenu_ = menu_ && menu_->onTouchBegan(touch);
  return true;
}

void ShopListLayer::onTouchMoved(engine::Touch* touch) {
  if (touchMenu_)
    menu_->onTouchMoved(touch);
  else
    ScrollView::onTouchMoved(touch);
}

void ShopListLayer::onTouchEnded(engine::Touch* touch) {
  engine::KeepAlive keepAlive(this);  // a button may open a popup or leave the screen
  if (touchMenu_) menu_->onTouchEnded(touch);
  ScrollView::onTouchEnded(touch);
  touchMenu_ = false;
}

void ShopListLayer::onTouchCancelled(engine::Touch* touch) {
  if (touchMenu_) menu_->onTouchCancelled(touch);
  ScrollView::onTouchCancelled(touch);
  touchMenu_ = false;
}

void ShopListLayer::onEnter() {
  ScrollView::onEnter();
  // The menu's children entered with it and it registered itself: the list hands it touches.
  if (menu_) menu_->setTouchEnabled(false);
  touchMenu_ = false;
}
