// The desktop host's answers to the game's host calls, driven through the engine's host calls
// the way the game makes them, with the headless harness running a stand-in game scene.
#include "desktop/DesktopHost.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <memory>

#include "app/GameReset.h"
#include "desktop/HostDialog.h"
#include "desktop/HostNotice.h"
#include "desktop/RankingPanel.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/host/Host.h"
#include "engine/resources/FrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AtomicFile.h"
#include "engine/testing/Harness.h"
#include "host/FBDelegate.h"
#include "host/HostCalls.h"
#include "host/PayResult.h"
#include "record/UserOptions.h"
#include "shell/PageUtils.h"
#include "shell/ScreenMetrics.h"


namespace {

using desktop::DesktopHost;
using desktop::StoreOutcome;
using engine::host::Arg;
using engine::host::CallResult;

// Drives a desktop host through the same engine host calls the game makes and checks its replies,
// its overlays on the scene and its files in the store directory. The fixture runs a scene with a
// touch-counting layer, then registers a host whose callbacks append to plain vectors and a
// counter. Purchase, log-in and quit replies arrive on a later frame, so a test makes the call,
// checks that nothing has arrived, steps the harness and looks again. Two tests near the end swap
// in the game's own entries, so replies land in the game's static state, which they reset before
// and after.
constexpr const char* kApp = DesktopHost::kAppClass;
constexpr const char* kDelegate = DesktopHost::kDelegateClass;

// The game's side of the screen: a layer that claims every touch at the menus' priority.
class GameLayer : public engine::Layer {
 public:
  // Touches that got past whatever the host shows. The layer claims each touch offered to it, so a
  // count of 0 after a tap means the overlay on top kept it.
  int touches = 0;
  GameLayer() {
    setTouchPriority(engine::TouchDispatcher::kMenuPriority);
    setTouchEnabled(true);
  }
  bool onTouchBegan(engine::Touch*) override {
    ++touches;
    return true;
  }
};

// Results are 0 for a completed purchase and 1 for a failed or refused one throughout these tests.
class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override { startHost(StoreOutcome::Ask); }

  // Replaces the host in mid-test, as a new run of the app would. The old host is destroyed before
  // the new one is built and registered, and both use the harness's store directory, so files
  // written by the first are there for the second. The recorded results and messages are not
  // cleared; a test that restarts inside a loop has to do that itself.
  void startHost(StoreOutcome store, int language = 0) {
    host.reset();
    DesktopHost::Settings settings;
    settings.dataDir = harness->storeDirectory();
    settings.language = language;
    settings.store = store;
    DesktopHost::Entries entries;
    entries.finishPayProcess = [this](int result) { payResults.push_back(result); };
    entries.hostMessage = [this](const std::string& json) { messages.push_back(json); };
    entries.quit = [this] { ++quits; };
    host = std::make_unique<DesktopHost>(settings, entries);
    host->registerWith(harness->host());
  }

  // The entries given to the host capture this fixture, and the vectors they fill are declared
  // after the host, so they would be destroyed before it. Resetting the host here ends its life
  // while they still exist.
  void TearDown() override {
    engine::Director::getInstance()->reset();  // the scene goes before the host it shows
    host.reset();
  }

  // Goes through the engine's global call function rather than the host object, so registration
  // and the lookup by class, name and signature are tested too. A failed lookup shows as found
  // being false in the result.
  CallResult call(const char* cls, const char* method, const char* sig, std::vector<Arg> args = {}) {
    return engine::host::call(cls, method, sig, args);
  }
  void purchase(int pack) { call(kApp, "onGooglePurchase", "(I)V", {pack}); }
  void social(int command) { call(kDelegate, DesktopHost::kSocialCommandMethod, "(I)V", {command}); }

  // Taps the centre of a button. Index 0 is the accepting button (Buy, Yes) and index 1 the
  // declining one (Cancel, No). The dialog must not be null, and since a choice closes it, callers
  // should ask the host again afterwards instead of keeping the pointer.
  void tapButton(desktop::HostDialog* dialog, size_t index) {
    const engine::Rect r = dialog->buttonWorldRect(index);
    harness->tap(engine::Vec2(r.getMidX(), r.getMidY()));
  }

  // Members are initialised in declaration order, and the next two depend on it: the scene has to
  // be running before the layer is added to it. Moving these fields would break the setup.
  std::unique_ptr<engine::Harness> harness = std::make_unique<engine::Harness>();
  engine::Ptr<engine::Scene> scene = [] {
    auto s = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(s);
    return s;
  }();
  engine::Ptr<GameLayer> game = [this] {
    auto layer = engine::make<GameLayer>();
    scene->addChild(layer);
    return layer;
  }();
  // Empty until SetUp, which runs after all the member initialisers, so the host finds a running
  // scene to show things on.
  std::unique_ptr<DesktopHost> host;
  std::vector<int> payResults;
  std::vector<std::string> messages;
  int quits = 0;
};

// The signatures are written out here and also taken from the game's table, so a change made on
// one side alone fails the test.
TEST_F(DesktopHostTest, AnswersEveryMethodTheGameCallsAndNothingElse) {
  struct Method { const char* cls; const char* name; const char* sig; };
  std::vector<Method> methods{
      {kApp, "getLocalization", "()I"},
      {kApp, "onGooglePurchase", "(I)V"},
      {kApp, "sendInviteOnKakao", "()V"},
      {kApp, "onConfirm", "(I)V"},
      {kDelegate, DesktopHost::kSocialCommandMethod, "(I)V"},
      {kDelegate, "callAndroidPostScore", "(Ljava/lang/String;I)V"},
      {kDelegate, "isLogedIn", "()I"},
      {kDelegate, "callAndroidShowRanking", "(IIIILjava/lang/String;)V"},
      {kDelegate, "callAndroidSaveRecord", "(Ljava/lang/String;)V"},
      {kDelegate, "callAndroidGetRecord", "()Ljava/lang/String;"},
  };
  // The game's own table of what it calls must agree with what the desktop answers.
  for (const HostMethod& m : {HostCalls::kGetLocalization, HostCalls::kOnGooglePurchase,
                              HostCalls::kSendInviteOnKakao, HostCalls::kOnConfirm, HostCalls::kFacebookCommand,
                              HostCalls::kPostScore, HostCalls::kIsLogedIn, HostCalls::kShowRanking,
                              HostCalls::kSaveRecord, HostCalls::kGetRecord}) {
    methods.push_back({m.classPath, m.name, m.signature});
  }
  for (const Method& m : methods) {
    EXPECT_TRUE(harness->host().hasMethod(m.cls, m.name, m.sig)) << m.cls << "." << m.name << m.sig;
  }
  // Three near misses: the right method with a wrong return type, the right method on the other
  // class, and a name neither class has.
  EXPECT_FALSE(call(kApp, "getLocalization", "()Ljava/lang/String;").found) << "signatures must match";
  EXPECT_FALSE(call(kDelegate, "getLocalization", "()I").found) << "class paths must match";
  EXPECT_FALSE(call(kApp, "openCamera", "()V").found);
}

TEST_F(DesktopHostTest, LanguageIsTheOneItWasGiven) {
  for (const int language : {0, 1}) {
    startHost(StoreOutcome::Ask, language);
    EXPECT_EQ(call(kApp, "getLocalization", "()I").intValue, language);
  }
}

TEST_F(DesktopHostTest, ScriptedStoreReportsOnTheNextFrameNotInsideTheCall) {
  // Packs 0 and 4 succeed, while 5 and -1 sit just outside that range and must report 1 even
  // though the store is set to succeed.
  struct Case { StoreOutcome store; int pack; int result; };
  for (const Case c : {Case{StoreOutcome::Succeed, 0, 0}, Case{StoreOutcome::Succeed, 4, 0},
                       Case{StoreOutcome::Fail, 2, 1}, Case{StoreOutcome::Succeed, 5, 1},
                       Case{StoreOutcome::Succeed, -1, 1}}) {
    startHost(c.store);
    payResults.clear();
    purchase(c.pack);
    EXPECT_TRUE(payResults.empty()) << "pack " << c.pack;
    harness->step();
    // Comparing whole vectors checks the number of reports as well as the value. The five further
    // frames below would expose a report that is repeated.
    EXPECT_EQ(payResults, std::vector<int>{c.result}) << "pack " << c.pack;
    harness->step(1.0f / 60, 5);
    EXPECT_EQ(payResults.size(), 1u) << "one report per purchase";
    // A scripted store decides by itself, so no dialog may have opened.
    EXPECT_EQ(host->dialog(), nullptr);
  }
}

TEST_F(DesktopHostTest, StoreDialogBuyAndCancel) {
  struct Case { size_t button; int result; };
  for (const Case c : {Case{0, 0}, Case{1, 1}}) {
    payResults.clear();
    purchase(1);
    desktop::HostDialog* dialog = host->dialog();
    // A fatal check, because the lines below dereference the pointer.
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), scene.get());
    EXPECT_EQ(dialog->buttonLabel(c.button), c.button == 0 ? "Buy" : "Cancel");

    tapButton(dialog, c.button);
    // Read from the host, not from the local pointer, which may no longer be valid once the dialog
    // has closed.
    EXPECT_EQ(host->dialog(), nullptr) << "the dialog closes on the tap";
    EXPECT_TRUE(payResults.empty()) << "the report waits for the next frame";
    harness->step();
    EXPECT_EQ(payResults, std::vector<int>{c.result});
  }
  EXPECT_EQ(game->touches, 0) << "the game under the dialog saw none of its taps";
}

TEST_F(DesktopHostTest, StoreDialogIsModalUntilAnswered) {
  purchase(0);
  // Three touches that must choose nothing: a tap off the panel, then a press on Buy that is
  // released elsewhere. The game layer must not see them either, which is what the count of 0
  // below proves.
  harness->tap(engine::Vec2(5, 5));  // outside the panel
  const engine::Rect buy = host->dialog()->buttonWorldRect(0);
  harness->touchDown(engine::Vec2(buy.getMidX(), buy.getMidY()));
  harness->touchUp(engine::Vec2(2, 2));  // slid off the button: no choice
  harness->step();
  EXPECT_NE(host->dialog(), nullptr);
  EXPECT_TRUE(payResults.empty());
  EXPECT_EQ(game->touches, 0);

  purchase(3);  // a second purchase while the first waits is refused
  harness->step();
  // The single 1 belongs to the refused pack 3. The first purchase has not reported, and its
  // dialog is still open.
  EXPECT_EQ(payResults, std::vector<int>{1});
  EXPECT_NE(host->dialog(), nullptr);
}

TEST_F(DesktopHostTest, StoreDialogClosedByTheBackKeyOrTheSceneGoingReportsFailure) {
  purchase(0);
  // True means the key was used up by closing the dialog; the second call finds no dialog and
  // returns false.
  EXPECT_TRUE(host->handleBackKey());
  EXPECT_FALSE(host->handleBackKey()) << "with no dialog the back key goes to the game";
  harness->step();
  EXPECT_EQ(payResults, std::vector<int>{1});

  // Cleared so that the vector compared below holds the second purchase's report alone.
  payResults.clear();
  purchase(0);
  // The dialog is a child of the running scene, so replacing the scene removes it without a button
  // being pressed. The purchase must still end with a failure report, or the game would wait for
  // an answer that never comes.
  engine::Director::getInstance()->replaceScene(engine::Scene::create());
  harness->step(1.0f / 60, 2);
  EXPECT_EQ(payResults, std::vector<int>{1});
}

TEST_F(DesktopHostTest, LogInAnswersWithTheUserOnTheNextFrame) {
  EXPECT_EQ(call(kDelegate, "isLogedIn", "()I").intValue, 0);
  social(DesktopHost::kLogin);
  // Nothing may be sent from inside the call; the message is due on the next frame.
  EXPECT_TRUE(messages.empty());
  harness->step();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(call(kDelegate, "isLogedIn", "()I").intValue, 1);

  Json::Value message;
  std::istringstream(messages[0]) >> message;
  EXPECT_EQ(message["cmd"].asString(), "onLoginCallback");
  // Fatal, since JsonCpp does not allow a member lookup by name on a value such as a number or a
  // string.
  ASSERT_TRUE(message["userDic"].isObject());
  EXPECT_EQ(message["userDic"]["name"].asString(), "Desktop Player");
  EXPECT_FALSE(message["userDic"]["id"].asString().empty());
}

TEST_F(DesktopHostTest, InvitationsAndTheInboxShowANoticeThatGoesAway) {
  struct Case { const char* method; int command; const char* words; };
  // The order of the cases matters. Invite and inbox come first while logged out and must ask for
  // a log-in; after the log-in case the same two commands must give their real answers. The -1 is
  // unused, because a case with a method name takes the other branch.
  for (const Case c : {Case{"sendInviteOnKakao", -1, "Kakao"}, Case{nullptr, DesktopHost::kInviteFriends, "log in"},
                       Case{nullptr, DesktopHost::kShowInbox, "log in"}, Case{nullptr, DesktopHost::kLogin, "logged in"},
                       Case{nullptr, DesktopHost::kInviteFriends, "invitation sent"},
                       Case{nullptr, DesktopHost::kShowInbox, "inbox"}}) {
    if (c.method) {
      call(kApp, c.method, "()V");
    } else {
      social(c.command);
    }
    // No frame is stepped after the call: unlike the replies to the game, a notice is on the scene
    // as soon as the call returns.
    desktop::HostNotice* notice = host->notice();
    ASSERT_NE(notice, nullptr) << c.words;
    EXPECT_NE(notice->text().find(c.words), std::string::npos) << notice->text();
    EXPECT_EQ(scene->getChildByTag(desktop::HostNotice::kTag), notice);
  }
  // Counted by hand because a lookup by tag returns one child and would hide a leftover notice.
  // Six calls were made, and one notice may remain.
  size_t notices = 0;
  for (const auto& child : scene->getChildren()) notices += child->getTag() == desktop::HostNotice::kTag;
  EXPECT_EQ(notices, 1u) << "a new notice replaces the old one";

  // Runs slightly past the notice's lifetime, so rounding in the summed frame times cannot leave
  // it on screen.
  harness->advance(desktop::HostNotice::kSeconds + 0.1f);
  EXPECT_EQ(host->notice(), nullptr);
  EXPECT_EQ(game->touches, 0);
}

TEST_F(DesktopHostTest, RankingShowsTheLocalLeaderboardAtTheGivenRectangleUntilCommandSeven) {
  // The four numbers are left, top, width and height in window pixels; the text names the
  // leaderboard to show.
  const auto show = [&] {
    call(kDelegate, "callAndroidShowRanking", "(IIIILjava/lang/String;)V", {10, 20, 200, 100, std::string("tovik")});
  };
  show();
  ASSERT_NE(host->rankingPanel(), nullptr);
  // Window pixels from the top-left become engine points from the bottom-left: 320 - 20 - 100.
  EXPECT_EQ(host->rankingPanel()->engineRect(), engine::Rect(10, 200, 200, 100));
  // Row 0 is not a score; entries start at row 1. While logged out, that row asks for a log-in
  // instead.
  ASSERT_GE(host->rankingPanel()->rowTexts().size(), 2u);
  EXPECT_NE(host->rankingPanel()->rowTexts()[1].find("Log in"), std::string::npos);

  social(DesktopHost::kLogin);
  // Posted low score first, so finding 9100 in row 1 proves the rows are sorted from high to low.
  // The score posted to "other" must not appear, which is why three rows are expected: row 0 and
  // two scores.
  call(kDelegate, "callAndroidPostScore", "(Ljava/lang/String;I)V", {std::string("tovik"), 4200});
  call(kDelegate, "callAndroidPostScore", "(Ljava/lang/String;I)V", {std::string("tovik"), 9100});
  call(kDelegate, "callAndroidPostScore", "(Ljava/lang/String;I)V", {std::string("other"), 1});
  show();  // the Facebook shop rebuilds its view after the log-in
  const std::vector<std::string> rows = host->rankingPanel()->rowTexts();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NE(rows[1].find("9100"), std::string::npos);
  EXPECT_NE(rows[2].find("4200"), std::string::npos);
  size_t panels = 0;
  for (const auto& child : scene->getChildren()) panels += child->getTag() == desktop::RankingPanel::kTag;
  EXPECT_EQ(panels, 1u) << "showing again replaces the view";

  // The panel covers x 10 to 210 and y 200 to 300 in engine points, so (50, 250) is inside it and
  // (400, 50) is not. One touch is therefore expected on the game layer.
  harness->tap(engine::Vec2(50, 250));  // on the panel: stops there
  harness->tap(engine::Vec2(400, 50));  // beside it: reaches the game
  EXPECT_EQ(game->touches, 1);

  social(DesktopHost::kRemoveRanking);
  EXPECT_EQ(host->rankingPanel(), nullptr);
  EXPECT_EQ(scene->getChildByTag(desktop::RankingPanel::kTag), nullptr);
  social(DesktopHost::kRemoveRanking);  // removing nothing is harmless
}

// The real Facebook shop asks for its view while it is being built, before it replaces the screen
// on show: the view appears over the shop, at the shop's rectangle, with the stored scores, on
// every visit, and goes when the shop does.
TEST_F(DesktopHostTest, TheFacebookShopShowsTheStoredScoresAtItsRectangle) {
  // An empty return value means the write succeeded. The score is put on disk before the host is
  // restarted, so it can come from nowhere but the file.
  ASSERT_EQ(engine::writeFileAtomically(
                harness->storeDirectory() + "/" + DesktopHost::kLeaderboardFile,
                R"({"tovik":[{"player":"Desktop Player","score":5590}]})"),
            "");
  startHost(StoreOutcome::Ask);
  social(DesktopHost::kLogin);
  GameReset reset;
  ScreenMetrics::compute(harness->windowSize());
  engine::FrameCache::getInstance()->addSpriteFramesWithFile("UISheet.plist");
  // The second visit shows that leaving the shop cleared the first panel properly and that a new
  // one can be opened.
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(testing::Message() << "visit " << visit);
    PageUtils::jumpPage(PAGE_FACEBOOK_SHOP);
    harness->step(1.0f / 60, 2);
    desktop::RankingPanel* panel = host->rankingPanel();
    ASSERT_NE(panel, nullptr);
    // The panel must have ended up in the shop's scene, not in the one that was running when the
    // shop asked for it.
    EXPECT_EQ(panel->getScene(), harness->runningScene()) << "over the Facebook shop";
    // The design rectangle (15, 60, 300, 200) from the top-left, in engine points.
    EXPECT_EQ(panel->engineRect(), engine::Rect(15, 320 - 60 - 200, 300, 200));
    ASSERT_EQ(panel->rowTexts().size(), 2u);
    EXPECT_NE(panel->rowTexts()[1].find("Desktop Player"), std::string::npos);
    EXPECT_NE(panel->rowTexts()[1].find("5590"), std::string::npos);

    PageUtils::jumpPage(PAGE_LEVEL_SELECT);
    harness->step(1.0f / 60, 2);
    // Both sides are checked: the host must have forgotten the panel, and the new scene must not
    // have inherited it.
    EXPECT_EQ(host->rankingPanel(), nullptr);
    EXPECT_EQ(harness->runningScene()->getChildByTag(desktop::RankingPanel::kTag), nullptr);
  }
}

TEST_F(DesktopHostTest, RecordCopyIsKeptInAFileBesideTheStore) {
  EXPECT_EQ(call(kDelegate, "callAndroidGetRecord", "()Ljava/lang/String;").textValue, "")
      << "no copy yet: empty text";
  // Passed through unchanged: the host returns the same text, and the file holds exactly these
  // bytes with nothing added.
  const std::string copy = "30;1000;0,0,0,0,0,0,;0,0,0,0,0;-1;";
  call(kDelegate, "callAndroidSaveRecord", "(Ljava/lang/String;)V", {copy});
  EXPECT_EQ(call(kDelegate, "callAndroidGetRecord", "()Ljava/lang/String;").textValue, copy);
  EXPECT_EQ(host->recordCopyPath(), harness->storeDirectory() + "/" + DesktopHost::kRecordCopyFile);
  EXPECT_EQ(engine::readWholeFile(host->recordCopyPath()), copy);

  // Shorter than the first copy on purpose. If the file were overwritten in place, the tail of the
  // longer text would still follow "31;".
  call(kDelegate, "callAndroidSaveRecord", "(Ljava/lang/String;)V", {std::string("31;")});
  startHost(StoreOutcome::Ask);  // a new run reads what the last one kept
  EXPECT_EQ(call(kDelegate, "callAndroidGetRecord", "()Ljava/lang/String;").textValue, "31;");
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(harness->storeDirectory())) {
    files += entry.path().filename().string().find(".tmp") != std::string::npos;
  }
  EXPECT_EQ(files, 0u) << "no temporary file is left behind";
}

TEST_F(DesktopHostTest, QuitConfirmationQuitsOnYesOnly) {
  call(kApp, "onConfirm", "(I)V", {0});
  ASSERT_NE(host->dialog(), nullptr);
  tapButton(host->dialog(), 1);  // No
  // Several frames, so that a quit which was merely delayed would show up as well.
  harness->step(1.0f / 60, 3);
  EXPECT_EQ(quits, 0);

  call(kApp, "onConfirm", "(I)V", {0});
  tapButton(host->dialog(), 0);  // Yes
  EXPECT_EQ(quits, 0) << "not from inside the tap";
  harness->step();
  EXPECT_EQ(quits, 1);
}

TEST_F(DesktopHostTest, AnswersStillWaitingWhenTheHostGoesAreDropped) {
  // Leaves a dialog open with its answer outstanding. Removing the scene normally produces a
  // failure report, but here the host is already gone, so the dialog's end must not call into it.
  // TearDown resets the host again, which does nothing on an empty pointer.
  purchase(0);
  host.reset();
  engine::Director::getInstance()->replaceScene(engine::Scene::create());
  harness->step(1.0f / 60, 3);
  EXPECT_TRUE(payResults.empty());
}

TEST_F(DesktopHostTest, TheLogInMessageReachesTheGamesSocialBridge) {
  // With the game's own entries, the answer takes the path the Android host's does.
  FBDelegate::resetForTests();
  DesktopHost::Settings settings;
  settings.dataDir = harness->storeDirectory();
  host = std::make_unique<DesktopHost>(settings, DesktopHost::gameEntries([] {}));
  host->registerWith(harness->host());
  int posted = 0;
  // The callback holds a reference to a local counter, so the observer has to be removed before
  // this test returns.
  engine::NotificationCenter::getInstance()->addObserver(game.get(), [&](engine::Ref*) { ++posted; },
                                                         "onLoginCallback");
  // The notification carries the name in the message's "cmd" field, and the user dictionary must
  // be stored in the bridge as well.
  social(DesktopHost::kLogin);
  harness->step();
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(FBDelegate::getUserDic()["name"].asString(), "Desktop Player");
  engine::NotificationCenter::getInstance()->removeAllObservers(game.get());
  FBDelegate::resetForTests();
}

TEST_F(DesktopHostTest, AStoreSuccessCreditsThePendingPackThroughTheGamesPayEntry) {
  // The game's own entries, as the desktop app wires them: the report must reach the record.
  UserOptions::resetForTests();
  PayResult::clearPendingPurchase();
  DesktopHost::Settings settings;
  settings.dataDir = harness->storeDirectory();
  settings.store = StoreOutcome::Succeed;
  host = std::make_unique<DesktopHost>(settings, DesktopHost::gameEntries([] {}));
  host->registerWith(harness->host());
  // Gold is compared with this starting value, so the test does not depend on what a fresh record
  // holds. Pack 1 is worth 3500.
  const int gold = UserOptions::getGolds();
  PayResult::startPurchase(1);
  harness->step();
  EXPECT_EQ(UserOptions::getGolds(), gold + 3500);

  // The store's behaviour is handed over at construction, so a failing store needs a new host. The
  // gold must stay at the start value plus 3500, with nothing added for pack 4.
  settings.store = StoreOutcome::Fail;
  host = std::make_unique<DesktopHost>(settings, DesktopHost::gameEntries([] {}));
  host->registerWith(harness->host());
  PayResult::startPurchase(4);
  harness->step();
  EXPECT_EQ(UserOptions::getGolds(), gold + 3500);
  // The pending pack and the options are static and would otherwise carry over into later tests.
  PayResult::clearPendingPurchase();
  UserOptions::resetForTests();
}

}  // namespace
