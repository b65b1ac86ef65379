// FBDelegate: the game's one door to Facebook, which the host runs.
//
// Requests (log-in, invitations, the inbox, score posts, the native leaderboard view) go out as
// host calls; a host without the method skips them. Answers come back as JSON text messages
// through handleHostMessage(), which posts each as an engine notification named by its "cmd",
// with a JsonObj holding the whole message as the notification's object.
//
// A process-wide singleton made on first use. The operations are class-wide, so both
// `FBDelegate::login()` and `FBDelegate::sharedDelegate()->login()` work.
#pragma once

#include <json/json.h>

#include <string>

class FBDelegate {
 public:
  // Command numbers of the host's social command method.
  static constexpr int kLogin = 0;
  static constexpr int kInviteFriends = 1;
  static constexpr int kGetFriendList = 2;
  static constexpr int kShowInbox = 3;
  static constexpr int kRemoveRankingLayer = 7;

  // The leaderboard the challenge mode posts to.
  static constexpr const char* kLeaderboard = "tovik";

  static FBDelegate* sharedDelegate();
  virtual ~FBDelegate() = default;

  static void callAndroid(int command);
  static void login();
  static void inviteFriends();
  static void getFriendList();
  static void showInbox();
  static void removeRankingLayer();

  // Asks the host every time; false when it lacks the method.
  static bool isLogedin();
  static void callAndroidPostScore(int score, const std::string& key);
  // The leaderboard view over the window, in window pixels.
  static void createRankingLayer(int x, int y, int width, int height, const std::string& key);

  // A message from the host (null or empty allowed). A JSON object with a text "cmd" is posted
  // under that name; "onLoginCallback" also replaces the user dictionary with its "userDic".
  // Anything else is logged and dropped without posting.
  static void handleHostMessage(const char* text);

  // Null until the first log-in answer.
  static const Json::Value& getUserDic();

  // Test hook: forgets the user dictionary.
  static void resetForTests();

 private:
  FBDelegate() = default;
};
