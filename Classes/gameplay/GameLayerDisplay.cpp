// GameLayer's heads-up display and items: the heart row, the score, the progress marker, the
// pause button and the three item buttons with their timers.
//
// Item effects are counted in frames of the loop, not in level time: slow motion does not make
// them last longer, and a frozen level (pause, result) holds them where they are.
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/AtlasLabel.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteButton.h"
#include "engine/scene/TextLabel.h"
#include "engine/scene/ToggleButton.h"
#include "gameplay/GameEvent.h"
#include "gameplay/GameLayer.h"
#include "gameplay/Player.h"
#include "record/UserOptions.h"
#include "shell/GraphicUtils.h"
#include "shell/MyAnchor.h"
#include "shell/MyObjects.h"
#include "shell/ParseUtils.h"

namespace {

// Item numbers run from 1 to 3. They index the timer, counter and frame arrays as item − 1, form
// the button tags as 700 + item, and are also the keys of the stored item counts, so renumbering
// one means changing all of these.
constexpr int kSlowMotionItem = 1;
constexpr int kCureItem = 2;
constexpr int kShieldItem = 3;
// Level time grows by the scaled dt while the effect is counted in frames, so the 250 frames of
// slow motion advance the level by about as much as 175 normal frames (250 × 0.7).
constexpr float kSlowMotionScale = 0.7f;
constexpr float kNormalScale = 1.0f;
// Effect length in loop frames, per item 1–3.
constexpr int kItemFrames[GameLayer::kItemSlots] = {250, 100, 250};

// Heart icons: index 0 the hurt picture, index 1 the full heart.
constexpr size_t kHeartFull = 1;
constexpr float kHeartSpacing = 26;
constexpr engine::Vec2 kFirstHeartInMenu{-39, 140};
constexpr float kHeartPopScale = 1.1f;
constexpr float kHeartPopSeconds = 0.2f;

// Buttons and hearts are placed relative to the menu, so their coordinates are offsets from this
// point: the pause button at (210, 130) ends up at design point (450, 290).
constexpr engine::Vec2 kHudMenuDesignPoint{240, 160};
constexpr engine::Vec2 kPauseButtonInMenu{210, 130};
constexpr engine::Vec2 kScoreDesignPoint{50, 310};
constexpr int kScoreDigits = 8;

constexpr engine::Vec2 kProgressBarDesignPoint{65, 290};
constexpr engine::Vec2 kMarkerStartDesignPoint{18, 300};
constexpr float kMarkerStartX = 18;
// Distance the marker covers over a whole level, from x = 18 to x = 108.
constexpr float kMarkerTravel = 90;
constexpr float kMarkerY = 290;
constexpr float kStageNumberScale = 1.3f;
constexpr float kStageNumberY = 20;

// Item button i stands at design point (40 + 80 i, 20); in the menu at (240, 160) that is
// (−120 + 80 (i − 1), −140).
engine::Vec2 itemButtonInMenu(int item) { return {-120.0f + 80.0f * (item - 1), -140.0f}; }
constexpr engine::Vec2 kItemIconPoint{26, 25};
constexpr engine::Vec2 kItemCountPoint{58, 20};
constexpr engine::Color3B kItemCountColor{100, 255, 253};
constexpr float kItemCountScale = 0.8f;
// Looked up on the item button itself, so it need only be unique among that button's children.
constexpr int kItemCountTag = 100;

std::string pictureName(const char* format, int number) {
  char name[32];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

std::string countText(int count) { return "x" + ParseUtils::parseStringString(count); }

// Without a player the event is dropped, which lets the effects be switched off when no player
// exists.
void sendToPlayer(int kind) {
  if (Player* player = Player::getInstance()) player->handleEvent(GameEvent(kind));
}

engine::Ptr<engine::MenuItem> heartPicture(const char* frame) {
  engine::Ptr<engine::Sprite> picture =
      MyObjects::spriteFromFrame(frame, {0, 0}, ANCHOR_BOTTOM_LEFT);
  return engine::SpriteButton::create(picture.get(), nullptr, {});
}

// Reads the stored heart count on each call. The number of heart icons and the refusal of a cure
// at full health both rest on it, so they have to keep using the same sum.
int fullHitPoints() {
  return Player::kBaseHitPoints + UserOptions::getItemCount(Player::kHeartItem);
}

// The item button in its look: available while some are left, grey (spent) otherwise.
engine::Ptr<engine::SpriteButton> itemButton(GameLayer* layer, int item, int count) {
  // The look is fixed when the button is built. Only the available look has a count label, so
  // going from some left to none takes a new button, not just a new text. Item 2 shows c2small.png
  // or c2down.png.
  const bool available = count > 0;
  const char* back = available ? "ingame-buttonback1.png" : "ingame-buttonback2.png";
  engine::Ptr<engine::SpriteButton> button = MyObjects::menuItemSpriteFromFile(
      back, back, itemButtonInMenu(item), ANCHOR_CENTER, &GameLayer::useItem, layer);
  const std::string icon = pictureName(available ? "c%dsmall.png" : "c%ddown.png", item);
  button->addChild(MyObjects::spriteFromFile(icon, kItemIconPoint, ANCHOR_CENTER), 1);
  if (available) {
    button->addChild(
        MyObjects::fixedLabelWithString(countText(count), kItemCountPoint, MyObjects::kFontFile,
                                        MyObjects::kFontSize, kItemCountScale, kItemCountColor),
        10, kItemCountTag);
  }
  return button;
}

}  // namespace

void GameLayer::initUI() {
  using engine::Vec2;
  engine::Ptr<engine::SpriteButton> pause =
      MyObjects::menuItemSpriteFromFrame("PauseButton.png", "Button_Press.png", kPauseButtonInMenu,
                                         ANCHOR_CENTER, &GameLayer::pauseClick, this);
  heartIcons_.clear();
  sunIcons_.clear();
  heartIcons_.reserve(3);
  sunIcons_.reserve(3);
  engine::Ptr<engine::Menu> menu = engine::Menu::create();
  menu->addChild(pause.get());

  const int hearts = fullHitPoints();
  for (int k = 0; k < hearts; ++k) {
    engine::Ptr<engine::MenuItem> hurt = heartPicture("HP_hurt.png");
    engine::Ptr<engine::MenuItem> full = heartPicture("HP.png");
    // The order of the pictures matters: hurt is index 0 and full is index 1, as kHeartFull
    // expects.
    engine::Ptr<engine::ToggleButton> icon =
        engine::ToggleButton::create({}, {hurt.get(), full.get()});
    icon->setSelectedIndex(kHeartFull);
    icon->setEnabled(false);  // a picture, not a button
    icon->setPosition(kFirstHeartInMenu + Vec2(kHeartSpacing * k, 0));
    icon->runAction(
        engine::Sequence::create({engine::ScaleTo::create(kHeartPopSeconds, kHeartPopScale),
                                  engine::ScaleTo::create(kHeartPopSeconds, 1.0f)}));
    // Icon k is stored at index k and tagged 200 + k, so a heart can be reached either way.
    heartIcons_.push_back(icon);
    menu->addChild(icon.get(), 0, kHeartIconTagBase + k);
  }

  engine::Ptr<engine::AtlasLabel> score =
      MyObjects::labelWithLength(kScoreDigits, 14, 18, 1.0f, ANCHOR_CENTER,
                                 GraphicUtils::relativePoint(kScoreDesignPoint), COLOR_WHITE);
  // Starts from the class-wide score rather than 0, so points already held there show at once.
  score->setString(ParseUtils::parseStringString(levelState().score));
  addChild(score.get(), kScoreLabelZ, kScoreLabelTag);

  // The common node stands in the play space (PlaySpace.h), so the pictures it holds take their
  // design points as they are.
  if (!isChallenge() && commonNode_) {
    // A challenge run gets neither bar, marker nor stage number; updateProgress then finds no
    // marker and leaves the display alone.
    commonNode_->addChild(
        MyObjects::spriteFromFrame("ProcessBar.png", kProgressBarDesignPoint, ANCHOR_CENTER));
    commonNode_->addChild(
        MyObjects::spriteFromFrame("ProcessTovik.png", kMarkerStartDesignPoint, ANCHOR_CENTER), 0,
        kProgressMarkerTag);
    // Stage 2, level 5 is drawn as the pictures 2.png, -.png and 5.png at x = 28, 50 and 70.
    const std::pair<std::string, float> numbers[] = {{pictureName("%d.png", stage_), 28},
                                                     {"-.png", 50},
                                                     {pictureName("%d.png", levelInStage_), 70}};
    for (const auto& [frame, x] : numbers) {
      engine::Ptr<engine::Sprite> picture =
          MyObjects::spriteFromFrame(frame, Vec2(x, kStageNumberY), ANCHOR_CENTER);
      picture->setScale(kStageNumberScale);
      commonNode_->addChild(picture.get());
    }
  }

  // Has to come before the loop below, which reads the menu's position to place the timers.
  menu->setPosition(GraphicUtils::relativePoint(kHudMenuDesignPoint));
  for (int item = 1; item <= kItemSlots; ++item) {
    engine::Ptr<engine::SpriteButton> button =
        itemButton(this, item, UserOptions::getItemCount(item));
    menu->addChild(button.get(), 0, kItemButtonTagBase + item);

    engine::Ptr<engine::ProgressNode> timer = engine::ProgressNode::create(
        MyObjects::spriteFromFile("ingame-buttonback3.png", {0, 0}, ANCHOR_CENTER));
    timer->setType(engine::ProgressType::Radial);
    timer->setPercentage(0);
    timer->setVisible(false);
    // The timer is a child of the layer, not of the menu, so that it can be drawn above the
    // buttons. The menu's position is therefore added by hand: item 3 lies at (240 + 40, 160 −
    // 140) = (280, 20) in design points.
    timer->setPosition(menu->getPosition() + itemButtonInMenu(item));
    itemTimers_[item - 1] = timer;
    addChild(timer.get(), kItemTimerZ);
  }
  addChild(menu.get(), kHudMenuZ, kHudMenuTag);
}

// Finds the item from the sender's tag (702 − 700 = item 2), so every item button shares this
// call-back. All refusals come before anything is started or spent.
void GameLayer::useItem(engine::Ref* sender) {
  auto* button = dynamic_cast<engine::Node*>(sender);
  if (!button) return;
  const int item = button->getTag() - kItemButtonTagBase;
  if (item < 1 || item > kItemSlots) return;
  Player* player = Player::getInstance();
  // An item whose counter is still running is refused, so effects of one kind never stack or
  // restart; different items may overlap.
  if ((player && player->isFlying()) || levelState().paused || checkItemCoolDown(item) ||
      UserOptions::getItemCount(item) <= 0) {
    return;
  }
  // A cure at full hit points would waste the item.
  if (item == kCureItem && player && player->getHP() == fullHitPoints()) return;

  // The cure heals at once, yet it gets a counter too: its 100 frames are purely a wait before the
  // next cure.
  showItemCoolDown(item);
  if (item == kCureItem) sendToPlayer(GameEvent::HEAL);
  if (item == kShieldItem) sendToPlayer(GameEvent::NO_DAMAGE_ON);
  // The scale belongs to the director, not to this layer, so it stays in force until endItemEffect
  // or resetStatus puts it back.
  if (item == kSlowMotionItem) engine::Director::getInstance()->setTimeScale(kSlowMotionScale);

  // The −1 is a change to the stored count, not its new value, which is why the count is read back
  // afterwards.
  UserOptions::setItemCount(item, -1);
  const int left = UserOptions::getItemCount(item);
  if (auto* label = dynamic_cast<engine::TextLabel*>(button->getChildByTag(kItemCountTag))) {
    label->setString(countText(left));
  }
  if (left <= 0) {
    // The last one: the button turns grey at once (it keeps calling here, which refuses).
    engine::Node* menu = button->getParent();
    // Removal drops the menu's reference to the button; without this one the button could be
    // destroyed while its own call-back is still running.
    const engine::Ptr<engine::Node> keep(button);  // the button is this call's sender
    menu->removeChild(button, true);
    // Keeps the same tag and place, so a later tap still resolves to this item and is turned down
    // by its count of 0.
    menu->addChild(itemButton(this, item, left), 0, kItemButtonTagBase + item);
  }
}

// Both 0, the value before first use, and −1 count as idle.
bool GameLayer::checkItemCoolDown(int item) { return getItemCounter(item) >= 1; }

// Starts the count and shows the timer only; the effect itself is applied by useItem. The range
// check protects the array accesses, and the timer is null until initUI has run.
void GameLayer::showItemCoolDown(int item) {
  if (item < 1 || item > kItemSlots) return;
  itemCounters_[item - 1] = kItemFrames[item - 1];
  if (itemTimers_[item - 1]) itemTimers_[item - 1]->setVisible(true);
}

// Undoes what useItem switched on. The cure has nothing to undo, so item 2 passes through without
// effect.
void GameLayer::endItemEffect(int item) {
  if (item == kSlowMotionItem) engine::Director::getInstance()->setTimeScale(kNormalScale);
  if (item == kShieldItem) sendToPlayer(GameEvent::NO_DAMAGE_OFF);
}

// Ends shield and slow motion whether or not they are running, so neither carries over into what
// is played next. The item counters and timers are not touched.
void GameLayer::resetStatus(int level) {
  sendToPlayer(GameEvent::NO_DAMAGE_OFF);
  engine::Director::getInstance()->setTimeScale(kNormalScale);
  UserOptions::setStage(level);
}

void GameLayer::updateProgress() {
  // Written as a negated comparison so that a length of zero, below zero or NaN never reaches the
  // division.
  if (!commonNode_ || !(levelLength_ > 0)) return;
  if (engine::Node* marker = commonNode_->getChildByTag(kProgressMarkerTag)) {
    // The place follows from the level clock alone, with no stored step: 30 s into a 120 s level
    // gives 18 + 90 × 0.25 = 40.5. A clock started part-way through puts the marker at the right
    // spot on the first update.
    marker->setPosition(
        engine::Vec2(kMarkerStartX + kMarkerTravel * elapsed_ / levelLength_, kMarkerY));
  }
}
