// DesktopHost: the desktop's answers to the game's host calls, registered with the in-process
// host under the class paths, names and signatures the Android app uses.
//
//   com/pvk/zunbaro/BrindoKast       getLocalization ()I, onGooglePurchase (I)V,
//                                    sendInviteOnKakao ()V, onConfirm (I)V
//   com/pvk/zunbaro/AndroidDelegate  the social command method (I)V, isLogedIn ()I,
//                                    callAndroidPostScore (Ljava/lang/String;I)V,
//                                    callAndroidShowRanking (IIIILjava/lang/String;)V,
//                                    callAndroidSaveRecord (Ljava/lang/String;)V,
//                                    callAndroidGetRecord ()Ljava/lang/String;
// Anything else stays "not found", as on a phone without that method.
//
// A phone's store and Facebook answer later, through the game's native entries; so does this
// host: every answer (pay result, log-in message, quit) is handed over from a scheduler callback
// on a later frame, never from inside the call that asked for it. The store is simulated by a
// confirmation dialog (or answers at once when scripted), Facebook by an instant log-in as a fixed
// local player, the leaderboard by a file, and the record copy by a file beside the store.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "desktop/DesktopOptions.h"
#include "desktop/Leaderboard.h"
#include "engine/base/Ptr.h"
#include "engine/host/InProcessHost.h"

namespace engine {
class Node;
}

namespace desktop {

class HostDialog;
class HostNotice;
class RankingPanel;

class DesktopHost {
 public:
  static constexpr const char* kAppClass = "com/pvk/zunbaro/BrindoKast";
  static constexpr const char* kDelegateClass = "com/pvk/zunbaro/AndroidDelegate";
  // The name the game's social bridge calls its host's command method by.
  static constexpr const char* kSocialCommandMethod = "callAndroidFacebook";

  static constexpr const char* kRecordCopyFile = "host_record.txt";
  static constexpr const char* kLeaderboardFile = "leaderboard.json";
  static constexpr int kPackCount = 5;

  // Social command numbers.
  enum SocialCommand { kLogin = 0, kInviteFriends = 1, kGetFriendList = 2, kShowInbox = 3, kRemoveRanking = 7 };

  struct Settings {
    std::string dataDir;
    int language = 0;  // what getLocalization answers: 1 Korean, 0 English
    StoreOutcome store = StoreOutcome::Ask;
    std::string playerName = "Desktop Player";
    std::string playerId = "100000000000001";
  };

  // Where answers go: the game's native entries, and the app's quit.
  struct Entries {
    std::function<void(int result)> finishPayProcess;
    std::function<void(const std::string& json)> hostMessage;
    std::function<void()> quit;
  };
  // The game's entries (GameEntries.h); `quit` must still be given.
  static Entries gameEntries(std::function<void()> quit);

  DesktopHost(Settings settings, Entries entries);
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  void registerWith(engine::host::InProcessHost& host);

  // The back key, while a host dialog is up, answers the dialog as its last ("cancel") button
  // would and goes no further, as a phone's dialog takes the back key. False: not consumed.
  bool handleBackKey();

  bool isLoggedIn() const { return loggedIn_; }
  const Leaderboard& leaderboard() const { return leaderboard_; }
  std::string recordCopyPath() const;
  // What is on screen now (null when nothing).
  HostDialog* dialog() const;
  RankingPanel* rankingPanel() const;
  HostNotice* notice() const;

 private:
  void purchase(int pack);
  void socialCommand(int command);
  void confirmQuit();
  void showRanking(int x, int y, int width, int height, const std::string& key);
  void removeRanking();
  // Puts the leaderboard view over the running scene once it runs (the game asks for the view
  // while it builds the scene that shows it, before that scene replaces the one on screen).
  void keepRankingOnScreen();
  void saveRecord(const std::string& text);
  std::string loadRecord() const;
  void showNotice(const std::string& text);

  // Runs `answer` from a scheduler callback on the next frame.
  void deliverLater(std::function<void()> answer);
  // Adds an overlay to the running scene; false when no scene runs.
  bool showOverlay(engine::Node* node);
  std::string loginMessage() const;

  Settings settings_;
  Entries entries_;
  Leaderboard leaderboard_;
  bool loggedIn_ = false;
  unsigned deliveries_ = 0;
  engine::WeakPtr<HostDialog> dialog_;
  // Held by the host, as a phone's native view lies over the window whatever scene runs.
  engine::Ptr<RankingPanel> ranking_;
  engine::WeakPtr<HostNotice> notice_;
};

}  // namespace desktop
