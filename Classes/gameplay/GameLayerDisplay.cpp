// GameLayer's heads-up display and items: the heart row, the score, the progress marker and the
// three item buttons with their timers.
#include "engine/core/Director.h"
#include "engine/scene/AtlasLabel.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteButton.h"
#include "engine/scene/ToggleButton.h"
#include "gameplay/GameEvent.h"
#include "gameplay/GameLayer.h"
#include "gameplay/Player.h"
#include "record/UserOptions.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"

namespace {

constexpr int kBaseHitPoints = 3;
constexpr int kHeartUpgradeItem = 5;

engine::Ptr<engine::MenuItem> heartPicture(const char* frame) {
  engine::Ptr<engine::Sprite> sprite = engine::Sprite::createWithSpriteFrameName(frame);
  return engine::SpriteButton::create(sprite.get(), nullptr, {});
}

void sendToPlayer(int kind) {
  if (Player* player = Player::getInstance()) player->handleEvent(GameEvent(kind));
}

}  // namespace

void GameLayer::initUI() {
  using namespace engine;
  Ptr<Menu> menu = Menu::create();
  heartIcons_.clear();
  sunIcons_.clear();
  heartIcons_.reserve(3);
  sunIcons_.reserve(3);
  const int hearts = kBaseHitPoints + UserOptions::getItemCount(kHeartUpgradeItem);
  for (int k = 0; k < hearts; ++k) {
    Ptr<MenuItem> hurt = heartPicture("HP_hurt.png");
    Ptr<MenuItem> full = heartPicture("HP.png");
    Ptr<ToggleButton> icon = ToggleButton::create({}, {hurt.get(), full.get()});
    icon->setSelectedIndex(1);
    icon->setEnabled(false);
    icon->setPosition(26.0f * k - 39, 140);
    heartIcons_.push_back(icon);
    menu->addChild(icon.get(), 0, kHeartIconTagBase + k);
  }

  Ptr<AtlasLabel> score = MyObjects::labelWithLength(
      8, 14, 18, 1.0f, ANCHOR_CENTER, GraphicUtils::relativePoint(Vec2(50, 310)), COLOR_WHITE);
  score->setString(std::to_string(getScore()));
  addChild(score.get(), kScoreLabelZ, kScoreLabelTag);

  if (!isChallenge()) {
    Ptr<Sprite> marker = MyObjects::spriteFromFrame(
        "ProcessTovik.png", GraphicUtils::relativePoint(Vec2(18, 300)), ANCHOR_CENTER);
    commonNode_->addChild(marker.get(), 0, kProgressMarkerTag);
  }

  menu->setPosition(GraphicUtils::relativePoint(Vec2(240, 160)));
  addChild(menu.get(), kHudMenuZ, kHudMenuTag);
}

void GameLayer::useItem(engine::Ref* /*sender*/) {}

bool GameLayer::checkItemCoolDown(int item) { return getItemCounter(item) >= 1; }

void GameLayer::showItemCoolDown(int item) {
  static constexpr int kLengths[kItemSlots] = {250, 100, 250};
  if (item < 1 || item > kItemSlots) return;
  itemCounters_[item - 1] = kLengths[item - 1];
  if (itemTimers_[item - 1]) itemTimers_[item - 1]->setVisible(true);
}

void GameLayer::endItemEffect(int item) {
  if (item == 1) engine::Director::getInstance()->setTimeScale(1.0f);
  if (item == 3) sendToPlayer(GameEvent::NO_DAMAGE_OFF);
}

void GameLayer::resetStatus(int level) {
  sendToPlayer(GameEvent::NO_DAMAGE_OFF);
  engine::Director::getInstance()->setTimeScale(1.0f);
  UserOptions::setStage(level);
}

void GameLayer::updateProgress() {
  if (!commonNode_ || !(levelLength_ > 0)) return;
  if (engine::Node* marker = commonNode_->getChildByTag(kProgressMarkerTag)) {
    marker->setPosition(
        GraphicUtils::relativePoint(engine::Vec2(18 + 90 * elapsed_ / levelLength_, 290)));
  }
}
