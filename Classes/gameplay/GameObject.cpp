/*
 * Turns catalogue entries into scrolling sprites and runs their periodic check against the player.
 * The factory looks a name up in the catalogue kept by GameState, lets the object table make the
 * class for its type, checks the frame lists and then calls the virtual init, which fills the
 * fields and schedules the tick. Each due tick compares the trigger box with the player's box,
 * calls the enter or exit handler on a change, and ends with the death check. Removal goes through
 * destory, which takes the tick off again.
 */
#include "gameplay/GameObject.h"

#include <cmath>
#include <cstdlib>

#include "engine/actions/MoveTo.h"
#include "engine/base/KeepAlive.h"
#include "engine/base/Log.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/TextureCache.h"
#include "gameplay/MotionRules.h"
#include "gameplay/Pedal.h"
#include "gameplay/Player.h"
#include "gameplay/PlaySpace.h"
#include "shell/GameState.h"
#include "shell/GraphicUtils.h"

using engine::PropertyList;
using engine::Ptr;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

using MotionRules::kScrollDistance;
using MotionRules::kScrollOffset;
using MotionRules::kScrollSeconds;
using MotionRules::kScrollSpeedFactor;

// Blocks play an animation from their "nomal" (and hazards their "hurt") frame lists.
bool isBlockType(int type) { return !ObjectKinds::isStandable(type); }

// An index list of the entry ("nomal", "hurt"): present, not empty, every element a whole
// number naming one of the frames.
bool indexListUsable(const PropertyList& entry, const char* key, size_t frameCount,
                     const std::string& name) {
  const PropertyList list = entry[key];
  if (!list.isArray() || list.size() == 0) {
    engine::logWarning("GameObject", "catalogue entry \"%s\" has no \"%s\" list; object skipped",
                       name.c_str(), key);
    return false;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    // The fallback of -1 lands in the range test below, so an element with no readable number is
    // refused like an index too high. With 3 frames, 0 to 2 pass and 3 fails.
    const int index = list.at(i).asInt(-1);
    if (index < 0 || size_t(index) >= frameCount) {
      engine::logWarning("GameObject",
                         "catalogue entry \"%s\": \"%s\" index %zu names no frame; "
                         "object skipped",
                         name.c_str(), key, i);
      return false;
    }
  }
  return true;
}

// What every class needs of its entry, checked before an object is made, so a broken entry
// costs one skipped record rather than an object that reads past its frames.
bool entryUsable(const PropertyList& entry, int type, const std::string& name) {
  const PropertyList frames = entry["frames"];
  if (!frames.isArray() || frames.size() == 0) {
    engine::logWarning("GameObject", "catalogue entry \"%s\" has no frames; object skipped",
                       name.c_str());
    return false;
  }
  if (!isBlockType(type)) return true;
  if (!indexListUsable(entry, "nomal", frames.size(), name)) return false;
  // The table lookup is not tested for null here: the factory has already found the type's row
  // before it calls this check.
  if (ObjectKinds::find(type)->hurts)
    return indexListUsable(entry, "hurt", frames.size(), name);
  return true;
}

}  // namespace

const PropertyList& GameObject::catalogue() {
  GameState::Catalogue& cache = GameState::current().catalogue;
  if (!cache.loaded) {
    // Set before the read, so a file that fails to load is tried once and warned about once, and
    // later calls get the empty dictionary.
    cache.loaded = true;
    cache.objects = PropertyList::fromFile(kCatalogueFile)["GameObjects"];
    if (!cache.objects.isDictionary()) {
      engine::logWarning("GameObject",
                         "%s has no \"GameObjects\" dictionary; no object can be made",
                         kCatalogueFile);
      cache.objects = PropertyList::makeDictionary();
    }
  }
  return cache.objects;
}

void GameObject::setCatalogueForTests(const PropertyList& gameObjects) {
  GameState::current().catalogue = {true, gameObjects};
}

void GameObject::forgetCatalogueForTests() { GameState::current().catalogue = {}; }

Ptr<GameObject> GameObject::gameobjectWithData(const std::string& name, const Vec2& position,
                                               float speed, float minRand, float maxRand,
                                               float length, const std::string& script,
                                               const std::string& params, bool flipX) {
  const PropertyList entry = catalogue()[name];
  if (!entry.isDictionary()) {
    engine::logWarning("GameObject", "the catalogue has no object \"%s\"; record skipped",
                       name.c_str());
    return nullptr;
  }
  if (!entry.has("type")) {
    engine::logWarning("GameObject", "catalogue entry \"%s\" has no type; record skipped",
                       name.c_str());
    return nullptr;
  }
  const int type = entry["type"].asInt(-1);
  const ObjectKind* kind = ObjectKinds::find(type);
  Ptr<GameObject> object = kind ? kind->make() : nullptr;
  if (!object) {
    engine::logWarning("GameObject", "catalogue entry \"%s\" has type %d, which makes no object",
                       name.c_str(), type);
    return nullptr;
  }
  // Must pass before init, which reads frame 0 without a check of its own. On failure the object
  // just made is dropped with its Ptr.
  if (!entryUsable(entry, type, name)) return nullptr;
  if (!object->init(name, position, speed, minRand, maxRand, length, script, params, flipX))
    return nullptr;
  return object;
}

std::string GameObject::valueForKey(const std::string& key, const PropertyList& dict) {
  if (dict.isNull() || !dict.has(key)) return {};
  return dict[key].asString();
}

int GameObject::getTypeByLevelInfo(const PropertyList& record) {
  const std::string name = valueForKey("name", record);
  const PropertyList entry = catalogue()[name];
  if (!entry.isDictionary() || !entry.has("type")) {
    engine::logWarning("GameObject", "the catalogue has no type for \"%s\"", name.c_str());
    return -1;
  }
  return entry["type"].asInt(-1);
}

// strtod skips leading blanks and stops at the first character it cannot use; the rest may hold
// just spaces and tabs. So " 12 " gives 12, while "12px", an empty text, "nan" and "inf" fail and
// leave out as it was.
bool GameObject::parseNumber(const std::string& text, float& out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0' || !std::isfinite(value)) return false;
  out = float(value);
  return true;
}

float GameObject::paramsNumber() const {
  float value = 0;
  if (!params_.empty() && !parseNumber(params_, value)) {
    engine::logWarning("GameObject", "\"%s\": params \"%s\" is not a number; read as 0",
                       name_.c_str(), params_.c_str());
    value = 0;
  }
  return value;
}

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

namespace {
// The tick's schedule key, made once: a key this long would be a fresh string at every removal.
const std::string& tickKey() {
  static const std::string key = "GameObject::tick";
  return key;
}
}  // namespace

bool GameObject::init(const std::string& name, const Vec2& position, float speed, float minRand,
                      float maxRand, float length, const std::string& script,
                      const std::string& params, bool flipX) {
  const PropertyList& data = catalogue();
  // The player watches the platform it stands on weakly: the watch block is made with the object
  // rather than on the first landing, so play itself does not allocate.
  weakControl();
  checkClock_ = 0;
  entry_ = data[name];
  inside_ = false;
  name_ = name;
  speed_ = speed;
  minRand_ = minRand;
  maxRand_ = maxRand;
  levelPosition_ = position;
  script_ = script;
  params_ = params;

  type_ = entry_["type"].asInt();
  scaleX_ = entry_.has("scaleX") ? entry_["scaleX"].asFloat(1.0f) : 1.0f;
  scaleY_ = entry_.has("scaleY") ? entry_["scaleY"].asFloat(1.0f) : 1.0f;
  size_ = PropertyList::parseSize(valueForKey("size", entry_));
  // A level length of 0 or less means the catalogue width. For a size width of 3, length 0 gives 3
  // and length 5 gives 5; the trigger box uses the result.
  length_ = length > 0 ? length : size_.width;
  frames_ = entry_["frames"];

  if (name == kRainbowName) {
    // The ground shows its whole picture, and its frame is registered so its tiles find it.
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(kRainbowPicture);
    initWithTexture(texture);
    if (texture) {
      auto frame = engine::SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize()));
      engine::FrameCache::getInstance()->addSpriteFrame(frame.get(), kRainbowPicture);
    }
  } else {
    initWithSpriteFrameName(frames_.at(0).asString());
  }
  setScale(scaleX_, scaleY_);
  setAnchorPoint(Vec2(0, 0));
  if (flipX) setFlipX(true);
  // The lambda calls the virtual tick, so a subclass override runs. It holds a bare this, which is
  // why destory unschedules the same key.
  schedule([this](float dt) { tick(dt); }, tickKey());
  return true;
}

// Sends the object sideways at constant height. The duration falls as speed grows, so speed 2
// takes half the time of speed 1; the sign of the speed picks the direction, and the offset is
// subtracted either way.
void GameObject::startScroll(const Size& placementSize, int repeat) {
  const Vec2 start = PlaySpace::calcMeter2Pixel(placementSize, repeat, levelPosition_);
  const float direction = speed_ < 0 ? -1.0f : 1.0f;
  const Vec2 target(direction * kScrollDistance + start.x - kScrollOffset, start.y);
  // Speed 0 gives an infinite duration: the move keeps the start point.
  const double duration = kScrollSeconds / (std::fabs(double(speed_)) * kScrollSpeedFactor);
  setPosition(start);
  auto move = engine::MoveTo::create(float(duration), target);
  runAction(move.get());
}

Size GameObject::uprightTextureSize() const {
  const Rect& rect = getTextureRect();
  // A rotated frame lies on its side in the atlas: a stored rectangle of 40 by 100 is returned as
  // 100 by 40.
  return isTextureRectRotated() ? Size(rect.size.height, rect.size.width) : rect.size;
}

engine::SpriteFrame* GameObject::frameAt(int index) const {
  const std::string frameName = frames_.at(size_t(index)).asString();
  return engine::FrameCache::getInstance()->getSpriteFrameByName(frameName);
}

bool GameObject::playerPlaced(Vec2& out) {
  Player* player = Player::current();
  if (!player) return false;
  out = player->getPosition();
  // The origin counts as not yet placed. In that case out has already been overwritten with (0,
  // 0), while with no player it is untouched.
  return !(out.x == 0 && out.y == 0);
}

Rect GameObject::playerBox(const Vec2& playerPosition) {
  return GraphicUtils::calcRect(playerPosition, Size(MotionRules::kPlayerBoxWidth, MotionRules::kPlayerBoxHeight));
}

Rect GameObject::triggerBox() const {
  return GraphicUtils::calcRect(getPosition(), Size(length_, size_.height));
}

void GameObject::tick(float dt) {
  checkClock_ += dt;
  // Time builds up until the interval is reached, then restarts from 0 and the excess is dropped.
  // With the 0.024 s interval and 0.016 s frames the check runs on every second frame.
  if (checkClock_ < MotionRules::kOverlapCheckInterval) return;
  checkClock_ = 0;

  Vec2 playerPosition;
  if (!playerPlaced(playerPosition)) return;
  // A pick-up removes itself on the touch; it must outlive the rest of this check.
  engine::KeepAlive hold(this);
  const Rect box = triggerBox();
  const bool touching = box.intersectsRect(playerBox(playerPosition));
  // inside_ is read here but not written: a handler override has to set and clear it, or the enter
  // call repeats on each check while the boxes touch.
  if (!inside_ && touching) {
    onTriggerEnter();
  } else if (inside_ && !touching) {
    onTriggerExit();
  }
  checkDeath(box);
}

void GameObject::destory() {
  unschedule(tickKey());
  // Kept last, because leaving the parent can drop the last reference to the object.
  removeFromParent(true);
}

void GameObject::checkDeath(const Rect& box) {
  const Rect& band = PlaySpace::deathZoom();
  // Objects moving left go once past the band's left edge; the others, speed 0 included, once past
  // its right edge. The test is strict: with a band from 0 to 480, a left-mover whose right side
  // is at 0 stays and at -1 is removed.
  if (speed_ < 0) {
    if (band.getMinX() > box.getMaxX()) destory();
  } else {
    if (box.getMinX() > band.getMaxX()) destory();
  }
}
