/*
 * Sets up a block's pictures and scrolling, then answers a touch with an animation or a removal,
 * followed by an event to the player. init() prepares the idle loop and, for hazards, the hit
 * animation; both carry one action tag, so starting the hit can first stop whichever is playing.
 */
#include "gameplay/Block.h"

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/KeepAlive.h"
#include "gameplay/GameEvent.h"
#include "gameplay/Player.h"

bool Block::init(const std::string& name, const engine::Vec2& position, float speed, float minRand,
                 float maxRand, float length, const std::string& script, const std::string& params,
                 bool flipX) {
  // The base goes first: the entry, type and scale used below are its fields.
  if (!GameObject::init(name, position, speed, minRand, maxRand, length, script, params, flipX))
    return false;
  // One index shows the block's own picture still; more play as a loop.
  if (entry_["nomal"].size() != 1) {
    auto idle = engine::Animate::create(animationFor("nomal"));
    auto loop = engine::RepeatForever::create(idle.get());
    loop->setTag(kIdleActionTag);
    runAction(loop.get());
  }
  if (type_ == OBJECT_HAZARD || type_ == OBJECT_MOVE_HAZARD) {
    hitAction_ = engine::Animate::create(animationFor("hurt"));
    hitAction_->setTag(kIdleActionTag);
  }
  const engine::Size picture = uprightTextureSize();
  startScroll(engine::Size(picture.width * scaleX_, picture.height * scaleY_), 1);
  return true;
}

engine::Ptr<engine::Animation> Block::animationFor(const char* key) const {
  const engine::PropertyList indices = entry_[key];
  std::vector<engine::Ptr<engine::SpriteFrame>> frames;
  for (size_t i = 0; i < indices.size(); ++i)
    if (engine::SpriteFrame* frame = frameAt(indices.at(i).asInt())) frames.emplace_back(frame);
  return engine::Animation::create(std::move(frames), kFrameDelay);
}

void Block::tick(float dt) {
  if (inside_) return;
  GameObject::tick(dt);
}

// Types not listed, scenery among them, give NOTHING, which is still sent to the player.
int Block::eventKindForType(int type) {
  switch (type) {
    case OBJECT_HAZARD:
    case OBJECT_MOVE_HAZARD:
      return GameEvent::HIT;
    case OBJECT_SUN:
      return GameEvent::SUN;
    case OBJECT_HEART:
      return GameEvent::HEAL;
    case OBJECT_END:
      return GameEvent::PASS_0;
    case OBJECT_TORCH:
      return GameEvent::TORCH;
    case OBJECT_END_1:
      return GameEvent::PASS_1;
    case OBJECT_END_2:
      return GameEvent::PASS_2;
    default:
      return GameEvent::NOTHING;
  }
}

void Block::onTriggerEnter() {
  // destory() may drop the last reference to this block, yet type_ is read again after the switch,
  // so the block is held until the method returns.
  engine::KeepAlive hold(this);
  switch (type_) {
    case OBJECT_HAZARD:
    case OBJECT_MOVE_HAZARD: {
      // The hit animation takes the idle loop's tag, so a touch 0.024 s later restarts it
      // instead of stacking another copy; the last hit frame stays.
      stopActionByTag(kIdleActionTag);
      if (!hitAction_ || hitAction_->getTarget()) {  // still running elsewhere: a fresh copy
        hitAction_ = engine::Animate::create(animationFor("hurt"));
        hitAction_->setTag(kIdleActionTag);
      }
      runAction(hitAction_.get());
      break;
    }
    case OBJECT_SUN:
    case OBJECT_HEART:
    case OBJECT_TORCH:
      stopAllActions();
      destory();
      break;
    default:
      break;
  }
  if (Player* player = Player::current()) player->handleEvent(GameEvent(eventKindForType(type_)));
}
