#include "gameplay/SpringPedal.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/resources/Animation.h"
#include "gameplay/GameEvent.h"
#include "gameplay/Player.h"

bool SpringPedal::init(const std::string& name, const engine::Vec2& position, float speed,
                       float minRand, float maxRand, float length, const std::string& script,
                       const std::string& params, bool flipX) {
  // A spring has no tiles and no seam scale: it skips the platform's own set-up.
  if (!GameObject::init(name, position, speed, minRand, maxRand, length, script, params, flipX))
    return false;
  armed_ = false;
  startScroll(uprightTextureSize(), 1);
  launch_ = makeLaunch();
  return true;
}

engine::Ptr<engine::Action> SpringPedal::makeLaunch() const {
  std::vector<engine::Ptr<engine::SpriteFrame>> frames;
  for (size_t i = 0; i < frames_.size(); ++i)
    if (engine::SpriteFrame* frame = frameAt(int(i))) frames.emplace_back(frame);
  auto animation = engine::Animation::create(std::move(frames), kFrameDelay);
  auto play = engine::Animate::create(animation.get());
  auto launch = engine::CallFunc::create([] {
    if (Player* player = Player::current()) player->handleEvent(GameEvent(GameEvent::SPRING));
  });
  return engine::Sequence::create({play.get(), launch.get()});
}

void SpringPedal::onTriggerEnter() {
  Pedal::onTriggerEnter();
  // A launch still playing (landed on again before it ended) keeps going beside a fresh one.
  if (!launch_ || launch_->getTarget()) launch_ = makeLaunch();
  runAction(launch_.get());
}
