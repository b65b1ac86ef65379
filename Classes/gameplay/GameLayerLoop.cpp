// GameLayer's per-frame loop: level time, the score, the item counters, the revive replay, the
// creation of level objects when their time comes, the player's call-backs into the scene, and
// freezing the level.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/AtlasLabel.h"
#include "engine/scene/ProgressNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/scene/ToggleButton.h"
#include "gameplay/GameEvent.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GameObject.h"
#include "gameplay/Player.h"
#include "record/UserOptions.h"
#include "shell/ParseUtils.h"

namespace {

// Keys every level object record must carry; "script" and "params" may be absent.
constexpr const char* kRequiredKeys[] = {"time",    "name",    "speed",  "x",    "y",
                                         "minRand", "maxRand", "length", "flipX"};

// Keys whose values are numbers (or texts that are one), as the level checker reads them.
constexpr const char* kNumberKeys[] = {"speed", "x", "y", "minRand", "maxRand", "length"};

void sendToPlayer(int kind) {
  if (Player* player = Player::getInstance()) player->handleEvent(GameEvent(kind));
}

// A record's number: a number, or a text that is one and nothing else ("12", " 3.5"); "soon" is
// not, nor is a boolean.
bool numberOf(const engine::PropertyList& value, float& out) {
  if (value.isNumber()) {
    out = value.asFloat();
    return std::isfinite(out);
  }
  if (!value.isString()) return false;
  const std::string text = value.asString();
  char* end = nullptr;
  // strtod skips leading blanks and stops at the first character it cannot use. If it reads
  // nothing, end stays at the start of the text; after a number only spaces may follow, so "12 "
  // passes and "12s" does not.
  const double number = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return false;
  while (*end == ' ') ++end;
  if (*end != '\0' || !std::isfinite(number)) return false;
  out = float(number);
  return true;
}

}  // namespace

// The steps run in a fixed order: replay end, score, item counters, due objects, then the clocks.
// Objects are therefore checked against the time reached in the previous frame. The score and the
// item counters go by frames, the clocks by dt.
void GameLayer::tick(float dt) {
  if (stopped_) return;
  ++playFrames_;

  if (!UserOptions::bypassExpired()) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(kPassLabelTag))) {
      label->setString(UserOptions::getLocalizationByKey("BYPASS") + "\n" +
                       UserOptions::getBypassRemainTime());
    }
  }

  // Comes before countItems, so an item in slot 1 that runs out in this frame holds the end of the
  // replay back until the next one.
  continueReplay();

  levelState().score += kScorePerFrame;
  if (auto* label = dynamic_cast<engine::AtlasLabel*>(getChildByTag(kScoreLabelTag))) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", levelState().score);
    label->setString(digits);
  }

  countItems();
  createDueObjects();

  elapsed_ += dt;

  // A challenge has its own clock, which starts over with each list drawn, while elapsed_ counts
  // the whole run. A finished list is replaced in the same frame; the new records are first looked
  // at in the next.
  if (challenge_) {
    if (levelState().challenge.finished) {
      levelState().challenge = ChallengeCursor();
      levelScript_ = drawChallengeList();
      recordCount_ = int(levelScript_.size());
      if (recordCount_ == 0) {
        // A list that is absent or empty would leave the run without objects for good; draw
        // again next frame instead.
        engine::logWarning("GameLayer", "challenge list drawn has no records; drawing another");
        levelState().challenge.finished = true;
      }
    } else {
      levelState().challenge.clock += dt;
    }
  } else {
    updateProgress();
  }
}

// A continue time of zero or less means no replay is pending. With continueAt 30 and elapsed_
// 28.5, left is 1.5 and the digit becomes num2; at 29.2 it becomes num1. Above 2 the sprite keeps
// the picture it already has.
void GameLayer::continueReplay() {
  const float continueAt = UserOptions::getContinueTime();
  if (!(continueAt > 0)) return;
  engine::Director* director = engine::Director::getInstance();
  auto* digit = dynamic_cast<engine::Sprite*>(getChildByTag(kCountDownTag));
  const float left = continueAt - elapsed_;
  // Slot 1's item must have run out too; while its counter is 1 or more past the continue time,
  // neither branch runs.
  if (elapsed_ >= continueAt && itemCounters_[0] < 1) {
    director->setTimeScale(1.0f);
    sendToPlayer(GameEvent::END_FLY);
    if (digit) digit->setVisible(false);
  } else if (left > 0 && left <= kCountDownSeconds) {
    if (digit) {
      digit->setVisible(true);
      if (left <= 1) {
        digit->setSpriteFrame("ingame-num1.png");
      } else if (left <= 2) {
        digit->setSpriteFrame("ingame-num2.png");
      }
    }
    director->setTimeScale(1.0f);
    sendToPlayer(GameEvent::ABOUT_TO_END_FLY);
  }
}

// A counter above 0 is running, 0 has just ended and -1 is idle. Going from 1 to 0 reaches the
// second test in the same pass, which stores -1, so endItemEffect is called once per use.
void GameLayer::countItems() {
  for (int i = 1; i <= kItemSlots; ++i) {
    int& counter = itemCounters_[i - 1];
    engine::ProgressNode* timer = itemTimers_[i - 1].get();
    if (counter > 0) {
      --counter;
      if (timer) {
        // The timer fills as the item runs out, over 100 frames for slot 2 and 250 for the others.
        // A counter of 25 gives 75 percent in slot 2; 100 gives (250 - 100) / 2.5 = 60 elsewhere.
        timer->setPercentage(i == 2 ? 100.0f - counter : (250.0f - counter) / 2.5f);
      }
    }
    if (counter == 0) {
      counter = -1;
      if (timer) {
        timer->setPercentage(0);
        timer->setVisible(false);
      }
      endItemEffect(i);
    }
  }
}

// Starts where the last frame stopped and ends at the first record not yet due, so the list must
// be in ascending order of time: with times 1.0, 1.5 and 1.2 the third waits until 1.5.
void GameLayer::createDueObjects() {
  int j = challenge_ ? levelState().challenge.next : nextRecord_;
  while (j < recordCount_) {
    const engine::PropertyList record = recordAt(j);
    if (!record.isDictionary() || !record.has("time")) {
      // A gap in the keys or a record without a time cannot be placed in time; step over it.
      engine::logWarning("GameLayer", "level %d: record %d is missing or has no time; skipped",
                         level_, j);
      // A skipped record moves the challenge cursor like a created one. Otherwise it would be read
      // again every frame, and a list ending in such a record would never be marked finished, so
      // tick would draw no new one.
      if (challenge_) {
        ++levelState().challenge.next;
        if (j == recordCount_ - 1) levelState().challenge.finished = true;
      }
      ++j;
      continue;
    }
    float t = 0;
    if (!numberOf(record["time"], t)) {
      // Placed at no time at all rather than at once.
      engine::logWarning("GameLayer", "level %d: record %d has time '%s', not a number; skipped",
                         level_, j, record["time"].asString().c_str());
      if (challenge_) {
        ++levelState().challenge.next;
        if (j == recordCount_ - 1) levelState().challenge.finished = true;
      }
      ++j;
      continue;
    }
    if (challenge_) {
      if (!(levelState().challenge.clock >= t)) break;
      createGameObject(record);
      ++levelState().challenge.next;
      if (j == recordCount_ - 1) levelState().challenge.finished = true;
    } else {
      if (!(elapsed_ >= t)) break;
      createGameObject(record);
    }
    ++j;
  }
  nextRecord_ = j;
}

// All checks come before the creation, so a refused record adds nothing to the scene. initRainbow
// calls this directly, and its hand-built record has to pass the same checks.
void GameLayer::createGameObject(const engine::PropertyList& record) {
  for (const char* key : kRequiredKeys) {
    if (!record.has(key)) {
      engine::logWarning("GameLayer", "level %d: a record of \"%s\" lacks \"%s\"; skipped", level_,
                         record["name"].asString().c_str(), key);
      return;
    }
  }
  for (const char* key : kNumberKeys) {
    float number = 0;
    if (!numberOf(record[key], number)) {
      engine::logWarning("GameLayer",
                         "level %d: a record of \"%s\" has %s '%s', not a number; skipped", level_,
                         record["name"].asString().c_str(), key, record[key].asString().c_str());
      return;
    }
  }
  const std::string name = record["name"].asString();
  const float speed = record["speed"].asFloat();
  const engine::Vec2 position(record["x"].asFloat(), record["y"].asFloat());
  const float minRand = record["minRand"].asFloat();
  const float maxRand = record["maxRand"].asFloat();
  const float length = record["length"].asFloat();
  const std::string script = record["script"].asString();
  const std::string params = record["params"].asString();
  const bool flipX = record["flipX"].asInt() != 0;

  // Repeated for each record until whole-level darkness is found, since checkDarkness sets
  // darknessSet only then. A "Dark" record can trigger the test but becomes no object.
  if (!levelState().darknessSet) checkDarkness();
  if (name == "Dark") return;

  engine::Ptr<GameObject> object = GameObject::gameobjectWithData(
      name, position, speed, minRand, maxRand, length, script, params, flipX);
  if (!object) return;
  ++objectsCreated_;

  // The result of find is used directly, so each type needs an entry in ObjectKinds. Front and
  // back objects share objectNodeB_ and differ only in z order.
  switch (ObjectKinds::find(object->getType())->node) {
    case ObjectNode::kCommon:
      commonNode_->addChild(object.get());
      break;
    case ObjectNode::kNodeA:
      objectNodeA_->addChild(object.get(), 1);
      break;
    case ObjectNode::kNodeBFront:
      objectNodeB_->addChild(object.get(), 1);
      break;
    case ObjectNode::kNodeBBack:
      objectNodeB_->addChild(object.get(), 0);
      break;
  }
}

// --- the player's call-backs -------------------------------------------------------------------

void GameLayer::playerHurt() {
  ++hits_;
  // Hearts go out from the back and playerCure lights them from the front, so the lit ones stay
  // together: 1 1 0 becomes 1 0 0 after a hit and 1 1 0 after a cure.
  for (auto it = heartIcons_.rbegin(); it != heartIcons_.rend(); ++it) {
    if ((*it)->getSelectedIndex() == 1) {
      (*it)->setSelectedIndex(0);
      return;
    }
  }
}

void GameLayer::playerCure() {
  for (auto& icon : heartIcons_) {
    if (icon->getSelectedIndex() == 0) {
      icon->setSelectedIndex(1);
      return;
    }
  }
}

void GameLayer::playerGotSun() {
  for (auto& icon : sunIcons_) {
    if (icon->getSelectedIndex() == 0) {
      icon->setSelectedIndex(1);
      // Leaves the loop, not the method: the score is added even when all icons are lit.
      break;
    }
  }
  levelState().score += kScorePerSun;
}

void GameLayer::getHeart() { levelState().score += kScorePerHeart; }

void GameLayer::playerDeath() {
  // A run ends once: a second report (the dead player's own check, a hit in the same frame)
  // would open a second result screen over the first.
  if (runEnded_) return;
  runEnded_ = true;
  runLost_ = true;
  freezeLevel();
  gameover(true);
}

void GameLayer::playerPass(int kind) {
  // Shares runEnded_ with playerDeath, so whichever is reported first decides the result.
  if (runEnded_) return;
  runEnded_ = true;
  runLost_ = false;
  endResult_ = kind;
  freezeLevel();
  gameover(false);
}

void GameLayer::freezeLevel() {
  pauseNode(objectNodeA_.get());
  pauseNode(commonNode_.get());
  pauseNode(objectNodeB_.get());
  pauseNode(backgroundNode_.get());
}

// --- freezing ----------------------------------------------------------------------------------

void GameLayer::pauseNode(engine::Node* node) {
  // Set even for a null node, so tick stops whatever the nodes hold.
  stopped_ = true;
  if (!node) return;
  for (const auto& child : node->getChildren()) child->pause();
}

void GameLayer::resumeNode(engine::Node* node) {
  // An empty node returns before stopped_ is cleared, so resumeClick's own reset is needed when
  // all the nodes are empty.
  if (!node || node->getChildrenCount() == 0) return;
  for (const auto& child : node->getChildren()) child->resume();
  stopped_ = false;
}

// --- touches -----------------------------------------------------------------------------------

bool GameLayer::onTouchBegan(engine::Touch* /*touch*/) {
  if (!levelState().paused && !levelState().endingShown) sendToPlayer(GameEvent::JUMP);
  return true;
}

void GameLayer::onTouchEnded(engine::Touch* /*touch*/) {}
