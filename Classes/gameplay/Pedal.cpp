/*
 * Builds a platform out of repeated tiles and decides each frame whether the player has landed on
 * it or left it. checkPlayer moves between three states, unarmed, armed and inside, and the two
 * trigger methods pass the change on to the player, who then follows the platform's top. Leaving
 * clears both flags, so every landing starts with arming again.
 */
#include "gameplay/Pedal.h"

#include "engine/base/KeepAlive.h"
#include "engine/base/Log.h"
#include "gameplay/Player.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// A length far beyond any level's, so a broken record cannot ask for millions of tiles.
constexpr int kMaxRepeat = 4096;

}  // namespace

bool Pedal::init(const std::string& name, const Vec2& position, float speed, float minRand,
                 float maxRand, float length, const std::string& script, const std::string& params,
                 bool flipX) {
  if (!GameObject::init(name, position, speed, minRand, maxRand, length, script, params, flipX))
    return false;
  levelY_ = position.y;
  ground_ = name == kRainbowName;

  const float tileWidth = size_.width * scaleX_;
  const float n = tileWidth > 0 ? length / tileWidth : 0;
  // Rounds down but keeps at least one tile: length 100 with tiles 30 wide gives 3.33, so 3
  // repeats.
  repeat_ = n >= 1 ? (n < kMaxRepeat ? int(n) : kMaxRepeat) : 1;
  if (n >= kMaxRepeat)
    engine::logWarning("Pedal", "\"%s\": length %g asks for too many tiles; %d used", name.c_str(),
                       double(length), kMaxRepeat);

  setScaleX(scaleX_ + kSeamScale);
  length_ = float(repeat_) * size_.width;

  const int k = int(frames_.size());
  const Size picture = uprightTextureSize();
  const float w = picture.width * scaleX_;
  const float h = picture.height * scaleY_;
  for (int i = 0; i < repeat_; ++i) {
    for (int j = 0; j < k; ++j) {
      if (i == 0 && j == 0) continue;  // the object's own picture
      auto tile = engine::Sprite::createWithSpriteFrame(frameAt(j));
      tile->setScaleX(scaleX_ + kSeamScale);
      // Tiles are placed by their centres: with 3 frames, the first tile of the second repeat sits
      // at 3.5 tile widths.
      tile->setPosition(w * 0.5f + float(k * i) * w + float(j) * w, h * 0.5f);
      addChild(tile.get());
    }
  }
  setContentSize(Size(float(repeat_) * w, h));
  startScroll(Size(float(k) * w, h), repeat_);
  armed_ = false;
  return true;
}

void Pedal::tick(float) { checkPlayer(); }

void Pedal::checkPlayer() {
  Vec2 p;
  if (!playerPlaced(p)) return;
  // Keeps the platform alive to the end of the check, whatever the trigger and death calls below
  // release.
  engine::KeepAlive hold(this);
  const Rect player = playerBox(p);
  Rect box = triggerBox();
  const bool over = p.x + kPlayerSpan > box.getMinX() && p.x < box.getMaxX();

  if (!inside_) {
    if (isGround()) {
      // Tested before arming, so one check can never both arm and land.
      if (armed_ && p.y <= kGroundLandY) onTriggerEnter();
      if (!armed_ && p.y >= kGroundArmY && over) {
        armed_ = true;
      } else if (armed_ && !over) {
        armed_ = false;
      }
    } else {
      if (armed_ && box.intersectsRect(player)) onTriggerEnter();
      if (!armed_ && p.y >= box.getMaxY() && over) {
        armed_ = true;
      } else if (armed_ && !over) {
        armed_ = false;
      }
    }
  } else {
    if (isGround()) {
      if (p.y > kGroundLeaveY) onTriggerExit();
    } else {
      // Raises the top for the leaving test only: with the top at 100, the player leaves above
      // 110, so small gaps do not end the standing.
      box.size.height += kLeaveMargin;
      if (!box.intersectsRect(player)) onTriggerExit();
    }
  }
  checkDeath(box);
}

void Pedal::onTriggerEnter() {
  if (Player* player = Player::current()) player->setOnPedal(true, levelY_, this);
  inside_ = true;
}

void Pedal::onTriggerExit() {
  if (Player* player = Player::current()) player->setOnPedal(false, levelY_, this);
  inside_ = false;
  armed_ = false;
}
