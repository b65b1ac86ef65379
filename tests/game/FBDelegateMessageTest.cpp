// The social bridge: host messages become notifications named by their "cmd" (bad ones are
// logged and dropped), and requests go out as host calls with the right numbers and arguments.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ptr.h"
#include "engine/core/NotificationCenter.h"
#include "engine/host/Host.h"
#include "engine/host/InProcessHost.h"
#include "host/FBDelegate.h"
#include "host/HostCalls.h"
#include "record/JsonObj.h"

namespace {

using engine::host::Arg;
using engine::host::CallResult;

// Runs each test against its own in-process host. The backend, the log sink, the observers and
// FBDelegate's state are global, so SetUp installs or resets them and TearDown undoes that for the
// next test.
class SocialBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::host::setBackend(host_);
    FBDelegate::resetForTests();
    engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
  }
  void TearDown() override {
    // The sink captures this, so it must go before the fixture does; a line logged later would
    // write into a destroyed vector.
    engine::setLogSink(nullptr);
    engine::NotificationCenter::getInstance()->removeAllObservers(observer_.get());
    FBDelegate::resetForTests();
    engine::host::setBackend(nullptr);
  }

  // Records every post of `name` with the message it carried.
  void observe(const std::string& name) {
    // The callback outlives this call, so it copies name instead of keeping the reference.
    // Registering under the one observer_ lets TearDown drop every name at once.
    engine::NotificationCenter::getInstance()->addObserver(
        observer_.get(),
        [this, name](engine::Ref* object) {
          // The cast gives null for a missing object or one of another type. Such a post is still
          // counted, with a text in place of its message.
          auto* message = dynamic_cast<JsonObj*>(object);
          posts_.push_back({name, message ? message->value : Json::Value("not a JsonObj")});
        },
        name);
  }

  struct Post {
    std::string name;
    Json::Value message;
  };

  std::shared_ptr<engine::host::InProcessHost> host_ =
      std::make_shared<engine::host::InProcessHost>();
  // Carries no data; it only identifies this fixture's registrations in the notification center.
  engine::Ptr<engine::Ref> observer_ = engine::make<engine::Ref>();
  std::vector<Post> posts_;
  std::vector<std::string> logLines_;
};

TEST_F(SocialBridge, BadMessagesAreLoggedAndDropped) {
  // A good login comes first so that there is a user to lose: a bad message that cleared or
  // replaced the dictionary would differ from userBefore.
  FBDelegate::handleHostMessage(R"({"cmd":"onLoginCallback","userDic":{"id":"7"}})");
  const Json::Value userBefore = FBDelegate::getUserDic();
  // Besides the login name, these are the texts a wrong "cmd" could turn into: 5 as "5", true as
  // "true", null as "". A post under a converted name would be caught here.
  for (const char* name : {"onLoginCallback", "", "5", "true"}) observe(name);
  posts_.clear();

  // Nested deeper than the parser allows: it throws rather than fails.
  const std::string deep = R"({"cmd":"onLoginCallback","userDic":)" + std::string(5000, '[') +
                           std::string(5000, ']') + "}";
  // The table holds bare pointers, so deep has to be a named string that lives as long as the
  // loop.
  const char* bad[] = {nullptr,
                       "",
                       "not json",
                       "{\"cmd\": \"onLoginCallback\"",  // cut short
                       "[\"onLoginCallback\"]",
                       "\"onLoginCallback\"",
                       "{}",
                       "{\"cmd\": 5}",
                       "{\"cmd\": true}",
                       "{\"cmd\": \"\"}",
                       "{\"cmd\": null, \"userDic\": {}}",
                       deep.c_str()};
  for (const char* message : bad) {
    // Cleared for each message so that the count of one below belongs to it alone. posts_ is left
    // to pile up, since it must stay empty throughout.
    logLines_.clear();
    FBDelegate::handleHostMessage(message);
    // Streaming a null char pointer is undefined, hence the substitute text for the first row.
    EXPECT_TRUE(posts_.empty()) << (message ? message : "null");
    EXPECT_EQ(logLines_.size(), 1u) << (message ? message : "null");
    EXPECT_EQ(FBDelegate::getUserDic(), userBefore) << (message ? message : "null");
  }
}

TEST_F(SocialBridge, ALoginAnswerReplacesTheUserDictionaryAndIsPosted) {
  observe("onLoginCallback");
  FBDelegate::handleHostMessage(R"({
      // the host may comment its messages
      "cmd": "onLoginCallback",
      "userDic": {"id": "1234", "name": "Tovi"},
      "extra": [1, 2]
  })");
  // ASSERT ends the test here on a wrong count, before posts_[0] is read from an empty vector.
  ASSERT_EQ(posts_.size(), 1u);
  EXPECT_EQ(posts_[0].message["cmd"].asString(), "onLoginCallback");
  EXPECT_EQ(posts_[0].message["extra"][1].asInt(), 2);  // carried along unread
  EXPECT_EQ(FBDelegate::getUserDic()["name"].asString(), "Tovi");
}

TEST_F(SocialBridge, ALoginAnswerWithoutAUserLeavesItNullAndIsStillPosted) {
  // This login comes before observe, so it is not counted, and it leaves a user behind: the null
  // expected at the end shows that the second answer erased id 1.
  FBDelegate::handleHostMessage(R"({"cmd":"onLoginCallback","userDic":{"id":"1"}})");
  observe("onLoginCallback");
  FBDelegate::handleHostMessage(R"({"cmd":"onLoginCallback"})");
  EXPECT_EQ(posts_.size(), 1u);
  EXPECT_TRUE(FBDelegate::getUserDic().isNull());
}

TEST_F(SocialBridge, OtherCommandsArePostedUnderTheirNameAndChangeNothing) {
  observe("onInboxClosed");
  // The message carries a userDic on purpose: only the login command may store one, so the
  // dictionary stays null as SetUp left it.
  FBDelegate::handleHostMessage(R"({"cmd":"onInboxClosed","userDic":{"id":"9"}})");
  ASSERT_EQ(posts_.size(), 1u);
  EXPECT_EQ(posts_[0].name, "onInboxClosed");
  EXPECT_TRUE(FBDelegate::getUserDic().isNull());
}

TEST_F(SocialBridge, CommandsGoToTheHostWithTheirNumbers) {
  std::vector<int> sent;
  host_->registerMethod(HostCalls::kAndroidDelegate, HostCalls::kFacebookCommand.name,
                        HostCalls::kFacebookCommand.signature, [&](const std::vector<Arg>& args) {
                          // The command number is the first argument and must be an int; at and
                          // std::get throw if it is missing or of another type.
                          sent.push_back(std::get<int>(args.at(0)));
                          return CallResult{};
                        });
  FBDelegate::login();
  FBDelegate::inviteFriends();
  FBDelegate::getFriendList();
  FBDelegate::showInbox();
  FBDelegate::removeRankingLayer();
  FBDelegate::sharedDelegate()->callAndroid(5);
  // The numbers follow the order of the calls above. They are not consecutive: removeRankingLayer
  // sends 7, and callAndroid passes its 5 through unchanged.
  EXPECT_EQ(sent, (std::vector<int>{0, 1, 2, 3, 7, 5}));
}

TEST_F(SocialBridge, ScoresAndTheLeaderboardViewCarryTheirArgumentsInOrder) {
  host_->registerMethod(HostCalls::kAndroidDelegate, HostCalls::kPostScore.name,
                        HostCalls::kPostScore.signature,
                        [](const std::vector<Arg>&) { return CallResult{}; });
  host_->registerMethod(HostCalls::kAndroidDelegate, HostCalls::kShowRanking.name,
                        HostCalls::kShowRanking.signature,
                        [](const std::vector<Arg>&) { return CallResult{}; });
  FBDelegate::callAndroidPostScore(123456, FBDelegate::kLeaderboard);
  FBDelegate::createRankingLayer(15, 60, 300, 200, "tovik");
  const auto posts = host_->callsTo("callAndroidPostScore");
  ASSERT_EQ(posts.size(), 1u);
  // The host takes the name first and the score second, the reverse of the order in which
  // callAndroidPostScore receives them.
  EXPECT_EQ(posts[0].args, (std::vector<Arg>{std::string("tovik"), 123456}));
  const auto views = host_->callsTo("callAndroidShowRanking");
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].args, (std::vector<Arg>{15, 60, 300, 200, std::string("tovik")}));
}

TEST_F(SocialBridge, TheLoginStateIsAskedEveryTime) {
  EXPECT_FALSE(FBDelegate::isLogedin());  // the host lacks the method
  int answer = 0;
  // The lambda holds answer by reference, so assigning to it later changes the host's next reply
  // without registering again.
  host_->registerMethod(HostCalls::kAndroidDelegate, HostCalls::kIsLogedIn.name,
                        HostCalls::kIsLogedIn.signature,
                        [&](const std::vector<Arg>&) { return CallResult{true, answer, {}}; });
  EXPECT_FALSE(FBDelegate::isLogedin());
  // 3 rather than 1 shows that a nonzero answer other than one also counts as logged in. A cached
  // first answer would still give false.
  answer = 3;
  EXPECT_TRUE(FBDelegate::isLogedin());
}

TEST_F(SocialBridge, RequestsToAHostWithoutTheMethodsAreSkipped) {
  FBDelegate::login();
  FBDelegate::callAndroidPostScore(1, "tovik");
  FBDelegate::createRankingLayer(0, 0, 1, 1, "tovik");
  // The host records a call even when it lacks the method, so each request shows up once, marked
  // as not found.
  ASSERT_EQ(host_->calls().size(), 3u);
  for (const auto& call : host_->calls()) EXPECT_FALSE(call.found);
}

}  // namespace
