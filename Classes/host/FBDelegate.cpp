/*
 * Sends numbered or named requests to the host through HostCalls and turns the host's JSON replies
 * into engine notifications. Requests return no answer, except the log-in check; replies arrive
 * separately in handleHostMessage, which parses, checks and then posts them. The user dictionary
 * lives in GameState, where a log-in reply replaces it and getUserDic reads it.
 */
#include "host/FBDelegate.h"

#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "host/HostCalls.h"
#include "record/JsonObj.h"
#include "shell/GameState.h"

namespace {

// The member every host message names its command by.
constexpr const char* kCmd = "cmd";

constexpr const char* kLoginCallback = "onLoginCallback";

}  // namespace

FBDelegate* FBDelegate::sharedDelegate() {
  static FBDelegate* const instance = new FBDelegate();  // lives for the process
  return instance;
}

void FBDelegate::callAndroid(int command) {
  HostCalls::callVoid(HostCalls::kFacebookCommand, {command});
}

void FBDelegate::login() { callAndroid(kLogin); }
void FBDelegate::inviteFriends() { callAndroid(kInviteFriends); }
void FBDelegate::getFriendList() { callAndroid(kGetFriendList); }
void FBDelegate::showInbox() { callAndroid(kShowInbox); }
void FBDelegate::removeRankingLayer() { callAndroid(kRemoveRankingLayer); }

bool FBDelegate::isLogedin() { return HostCalls::callInt(HostCalls::kIsLogedIn, 0) != 0; }

void FBDelegate::callAndroidPostScore(int score, const std::string& key) {
  HostCalls::callVoid(HostCalls::kPostScore, {key, score});
}

void FBDelegate::createRankingLayer(int x, int y, int width, int height, const std::string& key) {
  HostCalls::callVoid(HostCalls::kShowRanking, {x, y, width, height, key});
}

void FBDelegate::handleHostMessage(const char* text) {
  const size_t length = text ? std::strlen(text) : 0;
  if (length == 0) {
    engine::logWarning("FBDelegate", "empty message; dropped");
    return;
  }
  Json::CharReaderBuilder builder;
  builder["allowComments"] = true;
  builder["collectComments"] = false;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  bool parsed = false;
  try {
    parsed = reader->parse(text, text + length, &root, &errors);
  } catch (const Json::Exception& e) {
    // The parser throws (instead of failing) on nesting past its depth limit; nothing may
    // escape into the host's native entry.
    errors = e.what();
  }
  if (!parsed) {
    engine::logWarning("FBDelegate", "not JSON (%s); dropped", errors.c_str());
    return;
  }
  // The isObject test must come first, because find is meant for objects and a valid JSON text may
  // also be an array or a number. The result is null when the member is absent.
  const Json::Value* cmd = root.isObject() ? root.find(kCmd, kCmd + std::strlen(kCmd)) : nullptr;
  // isString turns away a message such as {"cmd": 5}, which asString alone would convert to the
  // text "5".
  if (!cmd || !cmd->isString() || cmd->asString().empty()) {
    engine::logWarning("FBDelegate", "no text \"cmd\"; dropped");
    return;
  }
  const std::string name = cmd->asString();

  engine::Ptr<JsonObj> message = JsonObj::create();
  message->value = root;
  // Stored before the post, so an observer of this notification already reads the new user through
  // getUserDic. A reply without "userDic" stores a null value over the previous user.
  if (name == kLoginCallback) {
    GameState::current().facebookUser = root.get("userDic", Json::Value());
  }
  engine::logDebug("FBDelegate", "posting %s", name.c_str());
  // The holder lives while the observers run and goes with the last of them.
  engine::NotificationCenter::getInstance()->postNotification(name, message.get());
}

// Refers to the stored value itself, so a caller that keeps the reference sees later log-ins
// change it.
const Json::Value& FBDelegate::getUserDic() { return GameState::current().facebookUser; }

void FBDelegate::resetForTests() { GameState::current().facebookUser = Json::Value(); }
