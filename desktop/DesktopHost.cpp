/*
 * Answers the calls the game makes to its phone platform with simulated desktop versions of the
 * store, the social login, the leaderboard and the record copy. registerWith ties class, method
 * and signature to a handler, which reads its arguments by position and passes them on. Payment
 * results, the login message and a confirmed quit do not return inside the call: deliverLater
 * queues them on the director's scheduler and they reach the game through entries_. Dialogs,
 * notices and the ranking view are nodes laid over the running scene, with one of each remembered
 * in dialog_, notice_ and ranking_.
 */
#include "desktop/DesktopHost.h"

#include <json/json.h>

#include <array>

#include "engine/storage/AtomicFile.h"
#include "desktop/GameEntries.h"
#include "desktop/HostDialog.h"
#include "desktop/HostNotice.h"
#include "desktop/OverlayStyle.h"
#include "desktop/RankingPanel.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace desktop {

using engine::host::Arg;
using engine::host::CallResult;

namespace {

// The schedule that keeps the leaderboard view over whatever scene runs.
const char* const kRankingKey = "ranking view";

// The desktop store's products, one per coin pack the game sells.
struct Product {
  const char* price;
  int golds;
};
// Indexed by the pack number the game sends: pack 2 is 7000 golds for $4.99. The price is only
// shown in the dialog.
constexpr std::array<Product, DesktopHost::kPackCount> kProducts{{
    {"$0.99", 1000}, {"$2.99", 3500}, {"$4.99", 7000}, {"$9.99", 15000}, {"$19.99", 35000}}};

constexpr int kPaySucceeded = 0;
constexpr int kPayFailed = 1;

// A missing argument or one of another type reads as 0, so a handler cannot tell that from a real
// 0; for a purchase it means pack 0.
int intArg(const std::vector<Arg>& args, size_t i) {
  if (i < args.size()) {
    if (const int* v = std::get_if<int>(&args[i])) return *v;
  }
  return 0;
}

std::string textArg(const std::vector<Arg>& args, size_t i) {
  if (i < args.size()) {
    if (const std::string* v = std::get_if<std::string>(&args[i])) return *v;
  }
  return {};
}

CallResult nothing() { return CallResult{true, 0, {}}; }
CallResult integer(int value) { return CallResult{true, value, {}}; }
CallResult text(std::string value) { return CallResult{true, 0, std::move(value)}; }

// Adds a slash only when needed: "/data" and "/data/" both give "/data/x" for the file "x", and an
// empty directory gives "x", relative to the working directory.
std::string joinPath(const std::string& dir, const char* file) {
  if (dir.empty()) return file;
  return dir.back() == '/' ? dir + file : dir + "/" + file;
}

}  // namespace

DesktopHost::Entries DesktopHost::gameEntries(std::function<void()> quit) {
  return Entries{gameFinishPayProcess, gameHostMessage, std::move(quit)};
}

// The leaderboard's path is built from settings_, not from the parameter, which has been moved
// from by then; settings_ must therefore stay declared before leaderboard_.
DesktopHost::DesktopHost(Settings settings, Entries entries)
    : settings_(std::move(settings)),
      entries_(std::move(entries)),
      leaderboard_(joinPath(settings_.dataDir, kLeaderboardFile)) {}

DesktopHost::~DesktopHost() {
  // A dialog still on screen must not answer into a host that is gone.
  if (HostDialog* open = dialog_.get()) open->forgetAnswers();
  // Queued answers and the ranking schedule hold a bare this, so they have to go before the object
  // does.
  engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

std::string DesktopHost::recordCopyPath() const { return joinPath(settings_.dataDir, kRecordCopyFile); }

HostDialog* DesktopHost::dialog() const { return dialog_.get(); }
RankingPanel* DesktopHost::rankingPanel() const { return ranking_.get(); }
HostNotice* DesktopHost::notice() const { return notice_.get(); }

// The signatures are written in JNI form: "(I)V" takes one int and returns nothing. The positions
// given to intArg and textArg must follow them. The handlers capture this, so they may only be
// called while this host lives.
void DesktopHost::registerWith(engine::host::InProcessHost& host) {
  host.registerMethod(kAppClass, "getLocalization", "()I",
                      [this](const std::vector<Arg>&) { return integer(settings_.language); });
  host.registerMethod(kAppClass, "onGooglePurchase", "(I)V", [this](const std::vector<Arg>& args) {
    purchase(intArg(args, 0));
    return nothing();
  });
  host.registerMethod(kAppClass, "sendInviteOnKakao", "()V", [this](const std::vector<Arg>&) {
    showNotice("KakaoTalk: invitation sent (simulated)");
    return nothing();
  });
  host.registerMethod(kAppClass, "onConfirm", "(I)V", [this](const std::vector<Arg>&) {
    confirmQuit();
    return nothing();
  });

  host.registerMethod(kDelegateClass, kSocialCommandMethod, "(I)V", [this](const std::vector<Arg>& args) {
    socialCommand(intArg(args, 0));
    return nothing();
  });
  host.registerMethod(kDelegateClass, "isLogedIn", "()I",
                      [this](const std::vector<Arg>&) { return integer(loggedIn_ ? 1 : 0); });
  host.registerMethod(kDelegateClass, "callAndroidPostScore", "(Ljava/lang/String;I)V",
                      [this](const std::vector<Arg>& args) {
                        // The call brings only the key and the score; the player's name comes from
                        // the settings.
                        leaderboard_.postScore(textArg(args, 0), settings_.playerName, intArg(args, 1));
                        return nothing();
                      });
  host.registerMethod(kDelegateClass, "callAndroidShowRanking", "(IIIILjava/lang/String;)V",
                      [this](const std::vector<Arg>& args) {
                        showRanking(intArg(args, 0), intArg(args, 1), intArg(args, 2), intArg(args, 3),
                                    textArg(args, 4));
                        return nothing();
                      });
  host.registerMethod(kDelegateClass, "callAndroidSaveRecord", "(Ljava/lang/String;)V",
                      [this](const std::vector<Arg>& args) {
                        saveRecord(textArg(args, 0));
                        return nothing();
                      });
  host.registerMethod(kDelegateClass, "callAndroidGetRecord", "()Ljava/lang/String;",
                      [this](const std::vector<Arg>&) { return text(loadRecord()); });
}

// --- store -------------------------------------------------------------------------------

void DesktopHost::purchase(int pack) {
  // Every way out of a purchase ends in report, so the game is told of a refusal as well as a
  // success. The buttons keep their own copy of it, since they run after purchase has returned.
  auto report = [this](int result) {
    deliverLater([this, result] {
      if (entries_.finishPayProcess) entries_.finishPayProcess(result);
    });
  };
  if (pack < 0 || pack >= kPackCount) {
    engine::logWarning("DesktopHost", "no product for pack %d", pack);
    report(kPayFailed);
    return;
  }
  // A preset outcome skips the dialog: Succeed reports 0, and any other value except Ask reports
  // 1.
  if (settings_.store != StoreOutcome::Ask) {
    report(settings_.store == StoreOutcome::Succeed ? kPaySucceeded : kPayFailed);
    return;
  }
  // dialog_ is shared with confirmQuit, so an open quit question turns a purchase down too.
  if (dialog_) {
    // One store dialog at a time, as the phone's store refuses a second purchase in flight.
    engine::logWarning("DesktopHost", "a purchase is already waiting for the player");
    report(kPayFailed);
    return;
  }
  const Product& product = kProducts[static_cast<size_t>(pack)];
  auto dialog = HostDialog::create(
      "Store (simulated)",
      "Buy " + std::to_string(product.golds) + " Golds for " + product.price + "?",
      {{"Buy", [report] { report(kPaySucceeded); }}, {"Cancel", [report] { report(kPayFailed); }}},
      [report] { report(kPayFailed); });
  // With no scene to hold the dialog nobody could press a button, so the failure is reported here
  // instead.
  if (!showOverlay(dialog)) {
    report(kPayFailed);
    return;
  }
  dialog_ = dialog.get();
}

// --- quit --------------------------------------------------------------------------------

void DesktopHost::confirmQuit() {
  if (dialog_) return;  // already asking something
  // "No" has no callback, because the game is not waiting for an answer; only "Yes" leads to
  // anything.
  auto dialog = HostDialog::create("Zunbaro", "Do you want to quit the game?",
                                   {{"Yes",
                                     [this] {
                                       deliverLater([this] {
                                         if (entries_.quit) entries_.quit();
                                       });
                                     }},
                                    {"No", {}}});
  if (showOverlay(dialog)) dialog_ = dialog.get();
}

// Serves the store and the quit dialog alike. True means the key was used up; on false
// DesktopApp::backKey passes it to the director.
bool DesktopHost::handleBackKey() {
  HostDialog* open = dialog_.get();
  if (!open) return false;
  open->cancel();
  return true;
}

// --- Facebook ----------------------------------------------------------------------------

std::string DesktopHost::loginMessage() const {
  Json::Value message;
  message["cmd"] = "onLoginCallback";
  Json::Value user;
  user["id"] = settings_.playerId;
  user["name"] = settings_.playerName;
  message["userDic"] = user;
  Json::StreamWriterBuilder writer;
  // An empty indentation makes the writer put the whole message on one line.
  writer["indentation"] = "";
  return Json::writeString(writer, message);
}

void DesktopHost::socialCommand(int command) {
  switch (command) {
    case kLogin:
      loggedIn_ = true;
      showNotice("Facebook: logged in as " + settings_.playerName + " (simulated)");
      // The message is built now and carried in the callback, while entries_.hostMessage is looked
      // up only at delivery.
      deliverLater([this, message = loginMessage()] {
        if (entries_.hostMessage) entries_.hostMessage(message);
      });
      break;
    case kInviteFriends:
      showNotice(loggedIn_ ? "Facebook: invitation sent to your friends (simulated)"
                           : "Facebook: log in to invite friends");
      break;
    case kShowInbox:
      showNotice(loggedIn_ ? "Facebook inbox: no new requests (simulated)"
                           : "Facebook: log in to open the inbox");
      break;
    case kGetFriendList:
      engine::logDebug("DesktopHost", "friend list asked; the desktop has no friends to list");
      break;
    case kRemoveRanking:
      removeRanking();
      break;
    default:
      engine::logWarning("DesktopHost", "unknown command %d", command);
      break;
  }
}

void DesktopHost::showRanking(int x, int y, int width, int height, const std::string& key) {
  // This also drops the old schedule, so the one set below is the only one under kRankingKey.
  removeRanking();  // one view at a time: showing again replaces it
  ranking_ = RankingPanel::create(
      engine::Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                   static_cast<float>(height)),
      key, leaderboard_.entries(key), loggedIn_);
  // Placed at once when a scene is ready, then checked again on each scheduler tick (interval 0),
  // which carries the view over to the next scene.
  keepRankingOnScreen();
  engine::Director::getInstance()->getScheduler()->schedule(
      this, kRankingKey, [this](float) { keepRankingOnScreen(); }, 0.0f,
      engine::Scheduler::kRepeatForever, 0.0f, false);
}

void DesktopHost::keepRankingOnScreen() {
  RankingPanel* panel = ranking_.get();
  engine::Director* director = engine::Director::getInstance();
  engine::Scene* scene = director->getRunningScene();
  // During a pending replacement the running scene is about to leave, so the panel waits for a
  // later tick to join the new one.
  if (!panel || !scene || director->isReplacementPending()) return;
  if (panel->getParent() == scene) return;
  // A node has one parent at a time, so the panel leaves the old scene before it joins the new
  // one.
  panel->removeFromParent(false);
  scene->addChild(panel, overlay::kZOrder);
}

void DesktopHost::removeRanking() {
  // The schedule goes first, so no later tick can put the panel back. With no panel showing, the
  // whole method changes nothing, which lets showRanking call it freely.
  engine::Director::getInstance()->getScheduler()->unschedule(this, kRankingKey);
  if (RankingPanel* panel = ranking_.get()) panel->removeFromParent();
  ranking_ = nullptr;
}

void DesktopHost::showNotice(const std::string& message) {
  engine::logDebug("DesktopHost", "%s", message.c_str());
  // A new notice replaces the old one rather than stacking on it. The text is logged first, so it
  // is recorded even when there is no scene to show it over.
  if (HostNotice* old = notice_.get()) old->removeFromParent();
  auto notice = HostNotice::create(message);
  if (showOverlay(notice)) notice_ = notice.get();
}

// --- record copy -------------------------------------------------------------------------

void DesktopHost::saveRecord(const std::string& record) {
  // The engine's writer returns an error that is empty on success, unlike the bool of the desktop
  // function of the same name, hence the negated test. A failure is only logged; the game is not
  // told.
  if (!engine::makeDirectories(settings_.dataDir) ||
      !engine::writeFileAtomically(recordCopyPath(), record).empty()) {
    engine::logWarning("DesktopHost", "the record copy was not saved");
  }
}

// A copy that cannot be read gives the same empty text as an empty one.
std::string DesktopHost::loadRecord() const { return engine::readWholeFile(recordCopyPath()).value_or(""); }

// --- plumbing ----------------------------------------------------------------------------

void DesktopHost::deliverLater(std::function<void()> answer) {
  // The counter gives each answer its own key ("answer1", "answer2"), so two waiting at once stay
  // separate entries.
  const std::string key = "answer" + std::to_string(++deliveries_);
  engine::Director::getInstance()->getScheduler()->schedule(
      this, key, [answer = std::move(answer)](float) { answer(); }, 0.0f, 0, 0.0f, false);
}

// On false the node has no parent and was never shown, so callers store their pointer to it only
// on true.
bool DesktopHost::showOverlay(engine::Node* node) {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) {
    engine::logWarning("DesktopHost", "no running scene to show it over");
    return false;
  }
  scene->addChild(node, overlay::kZOrder);
  return true;
}

}  // namespace desktop
