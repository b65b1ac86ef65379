// Replays: every committed winning run plays back to the line it was recorded with, a run played
// by hand (upgrades, items, a revive, a challenge's draws) plays back to the same line, and a
// broken replay file is refused with one line saying what is wrong.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/LevelReplay.h"
#include "app/LevelReplayDriver.h"
#include "app/LevelRunner.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"
#include "gameplay/GameLayer.h"
#include "gameplay/Player.h"
#include "record/UserOptions.h"
#include "shell/GameState.h"
#include "shell/ParseUtils.h"

namespace {

const std::string kReplays = std::string(ZB_SOURCE_DIR) + "/assets-src/levels/replays";

// The outcome of a run as the level runner's JSON line gives it: how it ended and what the player
// took. Score and clock figures are left out on purpose: a change to the score rules is not a
// different run.
std::string outcomeOf(const std::string& jsonLine) {
  Json::Value v;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  if (!reader->parse(jsonLine.data(), jsonLine.data() + jsonLine.size(), &v, &errors)) {
    return "unreadable: " + jsonLine;
  }
  return "won " + v["won"].asString() + ", result " + v["result"].asString() + ", suns " +
         v["suns"].asString() + ", hearts " + v["hearts"].asString() + ", hits " +
         v["hits"].asString();
}

TEST(Replay, EveryCommittedReplayPlaysBackToItsOutcome) {
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kReplays)) {
    if (entry.path().extension() != ".replay") continue;
    LevelRunOptions run;
    std::string error, expect;
    ASSERT_TRUE(LevelReplay::read(entry.path().string(), run, error, &expect)) << error;
    ASSERT_FALSE(expect.empty()) << entry.path();
    const LevelRunResult result = LevelRunner::run(run);
    EXPECT_EQ(outcomeOf(result.toJson()), outcomeOf(expect))
        << entry.path() << " (a gameplay change? re-prove with zb_level_bot --replays DIR)";
    if (run.challenge) {
      EXPECT_GE(result.elapsed, 120.0f) << "the challenge replay must survive two minutes";
    } else {
      EXPECT_TRUE(result.won) << entry.path();
      EXPECT_EQ(result.suns, 3) << entry.path();
    }
    ++played;
  }
  EXPECT_EQ(played, 32 + 1 + 1);  // every level, the last level's second ending, the challenge
}

// A person at the window: touches and buttons through the harness's real input path, the
// recorder around each touch and each frame, as the desktop app drives it.
struct LiveSession {
  engine::Harness& harness;
  ReplayRecorder recorder;
  int frames = 0;

  void frame() {
    recorder.beforeFrame();
    harness.step(LevelRun::kFrameSeconds);
    ++frames;
    recorder.afterFrame();
  }
  void tap(const engine::Vec2& at) {
    recorder.beforeTouch();
    harness.touchDown(at);
    recorder.afterTouch();
    recorder.beforeTouch();
    harness.touchUp(at);
    recorder.afterTouch();
  }
  void tapMiddle() { tap({harness.windowSize().width / 2, harness.windowSize().height / 2}); }
  void tapNode(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    tap(node->getParent()->convertToWorldSpace(node->getPosition()));
  }
};

engine::Node* itemButton(GameLayer* layer, int item) {
  engine::Node* menu = layer->getChildByTag(GameLayer::kHudMenuTag);
  return menu ? menu->getChildByTag(GameLayer::kItemButtonTagBase + item) : nullptr;
}

// The lost panel's revive button: the one of its menu that stands 10 points below the middle.
engine::Node* reviveButton(GameLayer* layer) {
  engine::Node* menu = layer->getChildByTag(GameLayer::kPanelMenuTag);
  if (!menu) return nullptr;
  for (const auto& button : menu->getChildren()) {
    if (button->getPosition().y == -10) return button.get();
  }
  return nullptr;
}

void forgetTheRun() {
  GameState::reset();
  UserOptions::resetForTests();
}

TEST(Replay, TouchesAtAnyFrameReplayOnTheirFrame) {
  // Someone plays 1-1 by hand: touches near the bot's winning ones but a frame or two off, at
  // level times that no short decimal holds (0.6166667 s and the like). The replay keeps the
  // frames, so it plays back to the same line.
  LevelRunOptions bot;
  std::string error, expect;
  ASSERT_TRUE(LevelReplay::read(kReplays + "/Level1_01.replay", bot, error, &expect)) << error;
  engine::TempDirectory dir;
  const std::string file = dir.path() + "/run.replay";
  std::vector<int> touched;
  std::string live;
  {
    engine::Harness harness;
    LevelRun run(harness, LevelRunOptions{});
    ASSERT_TRUE(run.prepare());
    LiveSession person{harness, ReplayRecorder(file)};
    const int offsets[] = {1, 0, 2, 1, 1, 2, 0, 1};
    size_t next = 0;
    while (person.frames < 4000) {
      GameLayer* layer = runningGameLayer();
      if (layer && layer->hasRunEnded()) break;
      if (layer && next < bot.touches.size() &&
          layer->getPlayFrames() >= int(bot.touches[next] * 60) + offsets[next % 8]) {
        touched.push_back(layer->getPlayFrames());
        person.tapMiddle();
        ++next;
      }
      person.frame();
    }
    person.recorder.finish();
    EXPECT_EQ(person.recorder.runsWritten(), 1);
    live = LevelRun::resultOf(runningGameLayer(), person.frames).toJson();
    forgetTheRun();
  }
  LevelRunOptions recorded;
  ASSERT_TRUE(LevelReplay::read(file, recorded, error)) << error;
  EXPECT_EQ(recorded.level, 0);
  EXPECT_TRUE(recorded.touches.empty());
  EXPECT_FALSE(recorded.touchFrames.empty());
  // Every recorded touch is one the person made, on the frame it was made.
  for (int frame : recorded.touchFrames) {
    EXPECT_NE(std::find(touched.begin(), touched.end(), frame), touched.end()) << frame;
  }
  EXPECT_EQ(LevelRunner::run(recorded).toJson(), live);
}

TEST(Replay, AHandPlayedRunWithUpgradesItemsAndARevivePlaysBackTheSame) {
  // 1-1 with the jump and heart upgrades and items in the record: slow motion and the shield
  // spent, a fall, the lost panel's revive, the fast replay to the point of the fall, and a
  // second fall. Played headless from its replay it ends on the same line.
  LevelRunOptions bot;
  std::string error;
  ASSERT_TRUE(LevelReplay::read(kReplays + "/Level1_01.replay", bot, error)) << error;
  engine::TempDirectory dir;
  const std::string file = dir.path() + "/run.replay";
  std::string live;
  {
    engine::Harness harness;
    LevelRun run(harness, LevelRunOptions{});
    ASSERT_TRUE(run.prepare());
    UserOptions::setItemCount(1, 2);
    UserOptions::setItemCount(2, 1);
    UserOptions::setItemCount(3, 2);
    UserOptions::setItemCount(Player::kJumpItem, 2);
    UserOptions::setItemCount(Player::kHeartItem, 1);
    LiveSession person{harness, ReplayRecorder(file)};
    size_t next = 0;
    int lostPanelFrames = -1;
    float continueAt = 0;
    GameLayer* first = nullptr;
    while (person.frames < 9000) {
      GameLayer* layer = runningGameLayer();
      if (layer && !first) first = layer;
      if (layer && layer != first && layer->hasRunEnded()) break;  // the revived run is over
      if (layer == first && layer->hasRunEnded()) {
        continueAt = UserOptions::getContinueTime();
        if (++lostPanelFrames == 100) person.tapNode(reviveButton(layer));
      } else if (layer && layer != first) {
        // Off the plane again: a few jumps of the revived run.
        if (layer->getElapsed() > continueAt + 0.5f && layer->getPlayFrames() % 23 == 0) {
          person.tapMiddle();
        }
      } else if (layer == first) {
        const int frame = layer->getPlayFrames();
        if (frame == 150) person.tapNode(itemButton(layer, 1));
        if (frame == 260) person.tapNode(itemButton(layer, 3));
        // The first five jumps of the winning run, then none: the player falls.
        if (next < 5 && frame >= int(bot.touches[next] * 60) + 1) {
          person.tapMiddle();
          ++next;
        }
      }
      person.frame();
    }
    ASSERT_LT(person.frames, 9000) << "the revived run did not end";
    person.recorder.finish();
    EXPECT_EQ(person.recorder.runsWritten(), 1);
    live = LevelRun::resultOf(runningGameLayer(), person.frames).toJson();
    forgetTheRun();
  }
  LevelRunOptions recorded;
  ASSERT_TRUE(LevelReplay::read(file, recorded, error)) << error;
  ASSERT_TRUE(recorded.record);
  EXPECT_EQ(*recorded.record, (LevelRunRecord{{2, 1, 2}, 2, 1}));
  EXPECT_EQ(recorded.itemUses, (std::vector<LevelRunItemUse>{{1, 150}, {3, 260}}));
  ASSERT_EQ(recorded.revives.size(), 1u);
  EXPECT_EQ(recorded.revives[0].waited, 100);
  // Jumps after the revive, counted on from the frames of the lost run.
  ASSERT_FALSE(recorded.touchFrames.empty());
  EXPECT_GT(recorded.touchFrames.back(), recorded.revives[0].lostAt);
  EXPECT_EQ(LevelRunner::run(recorded).toJson(), live);
  // On a fresh record without the upgrades and items the same touches give another run.
  LevelRunOptions bare = recorded;
  bare.record.reset();
  bare.itemUses.clear();
  EXPECT_NE(LevelRunner::run(bare).toJson(), live);
}

TEST(Replay, AVersion2FilePlaysToItsLineExactly) {
  // A run recorded as above, kept as a file: what a play frame, an item use and a revive mean must
  // not drift. (A change to the game's rules changes the line; the file's "expect" is then the
  // runner's new line, from `./zb level --replay FILE`.)
  LevelRunOptions run;
  std::string error, expect;
  ASSERT_TRUE(LevelReplay::read(std::string(ZB_FIXTURES_DIR) + "/levels/hand-played-revive.replay",
                                run, error, &expect))
      << error;
  EXPECT_EQ(LevelRunner::run(run).toJson(), expect);
}

TEST(Replay, AChallengeRunReplaysTheListsItDrew) {
  // The window's draws come from whatever the random sequence was when the run began (the wall
  // clock, the menus' draws); here another seed's. The replay keeps that state, so playing it
  // back with its own seed draws the same lists.
  LevelRunOptions kept;
  std::string error;
  ASSERT_TRUE(LevelReplay::read(kReplays + "/Level1_09.replay", kept, error)) << error;
  engine::TempDirectory dir;
  const std::string file = dir.path() + "/challenge.replay";
  std::string live;
  {
    engine::Harness harness;
    LevelRunOptions window;
    window.challenge = true;
    window.seed = 4242;
    window.maxSeconds = 40;
    LevelRun run(harness, window);
    ASSERT_TRUE(run.prepare());
    ReplayRecorder recorder(file);
    size_t next = 0;
    while ((recorder.beforeFrame(), run.step())) {
      recorder.afterFrame();
      GameLayer* layer = run.layer();
      while (layer && next < kept.touches.size() && kept.touches[next] <= layer->getElapsed()) {
        recorder.beforeTouch();
        run.touch();
        recorder.afterTouch();
        ++next;
      }
    }
    recorder.afterFrame();
    recorder.finish();
    live = run.result().toJson();
    forgetTheRun();
  }
  LevelRunOptions recorded;
  recorded.maxSeconds = 40;
  ASSERT_TRUE(LevelReplay::read(file, recorded, error)) << error;
  EXPECT_TRUE(recorded.challenge);
  EXPECT_EQ(recorded.seed, 1u);
  ASSERT_TRUE(recorded.randomState);
  EXPECT_EQ(LevelRunner::run(recorded).toJson(), live);
}

TEST(Replay, TheRunnerTakesAReplayAndKeepsTheTimeLimit) {
  const std::string replay = kReplays + "/Level1_02.replay";
  LevelRunOptions options;
  std::string error;
  ASSERT_TRUE(LevelRunner::parseArguments({"--headless", "--replay", replay, "--max-seconds", "9"},
                                          options, error))
      << error;
  EXPECT_EQ(options.level, 1);
  EXPECT_FALSE(options.touches.empty());
  EXPECT_FLOAT_EQ(options.maxSeconds, 9);
  // What the file holds cannot also come from the command line; nothing is ignored.
  const std::vector<std::vector<std::string>> refused = {
      {"--replay", replay, "--touches", "1"}, {"--replay", replay, "--seed", "2"},
      {"--replay", replay, "--challenge"},    {"3", "--replay", replay},
      {"--replay", replay, "--fast"},         {"--replay", replay + ".missing"},
      {"--replay"},
  };
  for (const auto& args : refused) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_FALSE(LevelRunner::parseArguments(args, options, error)) << joined;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(Replay, TextRoundTrips) {
  LevelRunOptions v1;
  v1.level = 31;
  v1.seed = 7;
  // Level times a short decimal would move: each must come back as the very same float.
  v1.touches = {1.0f / 3.0f, 0.5083f, 37.0f / 60.0f, 12.25f, 86399.99f};
  LevelRunOptions v2;
  v2.level = 5;
  v2.challenge = false;
  v2.touchFrames = {31, 31, 200, 4000};
  v2.itemUses = {{1, 40}, {3, 40}, {2, 900}};
  v2.revives = {{1200, 0}, {2500, 95}};
  v2.record = LevelRunRecord{{0, 7, 2147483647}, 3, 0};
  v2.randomState = 4294967295u;
  const LevelRunOptions challenge = [] {
    LevelRunOptions c;
    c.challenge = true;
    c.touchFrames = {100};
    c.randomState = 0;
    return c;
  }();
  const struct {
    LevelRunOptions run;
    const char* header;  // a run given in level times alone stays version 1, which all read
  } cases[] = {{v1, "zunbaro replay 1\n"}, {v2, "zunbaro replay 2\n"},
               {challenge, "zunbaro replay 2\n"}};
  for (const auto& [run, header] : cases) {
    const std::string text = LevelReplay::toText(run, "{\"won\":true}");
    LevelRunOptions back;
    std::string error, expect;
    ASSERT_TRUE(LevelReplay::fromText(text, back, error, &expect)) << error << "\n" << text;
    EXPECT_EQ(back.level, run.level);
    EXPECT_EQ(back.challenge, run.challenge);
    EXPECT_EQ(back.seed, run.seed);
    EXPECT_EQ(back.touches, run.touches);
    EXPECT_EQ(back.touchFrames, run.touchFrames);
    EXPECT_EQ(back.itemUses, run.itemUses);
    EXPECT_EQ(back.revives, run.revives);
    EXPECT_EQ(back.record, run.record);
    EXPECT_EQ(back.randomState, run.randomState);
    EXPECT_EQ(expect, "{\"won\":true}");
    EXPECT_EQ(text.rfind(header, 0), 0u) << text;
  }
}

TEST(Replay, TheWriterWritesNothingTheReaderWouldRefuse) {
  engine::TempDirectory dir;
  LevelRunOptions far;
  far.touches = {1e30f};
  LevelRunOptions upgraded;
  upgraded.touchFrames = {1};
  upgraded.record = LevelRunRecord{{0, 0, 0}, 5, 0};
  LevelRunOptions revivedChallenge;
  revivedChallenge.challenge = true;
  revivedChallenge.revives = {{10, 0}};
  for (const LevelRunOptions& run : {far, upgraded, revivedChallenge}) {
    const std::string file = dir.path() + "/refused.replay";
    std::string error;
    EXPECT_FALSE(LevelReplay::write(file, run, error));
    EXPECT_NE(error.find("not written"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));
  }
}

TEST(Replay, BrokenFilesAreRefusedWithTheReason) {
  const std::string head = "zunbaro replay 1\n";
  const std::string v2 = "zunbaro replay 2\nlevel 3\n";
  // The file of a fuzzing find: a touch time far past any level.
  const std::string huge = "zunbaro replay 1\nlevel 0\ntouches 1e38\nend\n";
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {"", "not a replay"},
      {"level 3\nend\n", "not a replay"},
      {"zunbaro replay 3\nlevel 3\nend\n", "replay version \"3\""},
      {head + "level 3\nseed 1\ntouches 1,2", "truncated (no \"end\" line)"},
      {head + "level 32\ntouches 1\nend\n", "unknown level \"32\""},
      {head + "level x\ntouches 1\nend\n", "unknown level \"x\""},
      {head + "level 3\ntouches 1,0.5\nend\n", "touch times out of order"},
      {head + "level 3\ntouches 1,soon\nend\n", "touch time \"soon\" is not a number"},
      {huge, "touch time \"1e38\""},
      {head + "level 3\ntouches 1e26\nend\n", "touch time \"1e26\""},
      {head + "level 3\ntouches 86400\nend\n", "touch time \"86400\""},
      {head + "level 3\ntouches nan\nend\n", "touch time \"nan\""},
      {head + "level 3\ntouches inf\nend\n", "touch time \"inf\""},
      {head + "level 3\ntouches -1\nend\n", "touch time \"-1\""},
      {head + "level 3\ntouches -0\nend\n", "touch time \"-0\""},
      {head + "level 3\nseed -1\ntouches 1\nend\n", "seed \"-1\""},
      {head + "touches 1\nend\n", "no level line"},
      {head + "level 3\nend\n", "no touches line"},
      {head + "level 3\ntouches 1\nend\nlevel 4\n", "text after the \"end\" line"},
      {head + "level 3\nlevel 4\ntouches 1\nend\n", "duplicate \"level\" line"},
      {head + "level 3\ntouches 1\ntouches 2\nend\n", "duplicate \"touches\" line"},
      {head + "level 3\nchallenge 1\nchallenge 0\ntouches 1\nend\n", "duplicate \"challenge\""},
      {head + "level 3\ntouches 1\nexpect {}\nexpect {}\nend\n", "duplicate \"expect\" line"},
      {head + "level 3\ntouches 1\nexpect \nend\n", "an empty \"expect\" line"},
      {head + "level 3\nframes 1\ntouches 1\nend\n", "unknown line \"frames 1\""},
      {v2 + "touches 1\nend\n", "no frames line"},
      {v2 + "frames 5,4\nend\n", "touch frames out of order"},
      {v2 + "frames 1.5\nend\n", "touch frame \"1.5\""},
      {v2 + "frames 5184001\nend\n", "touch frame \"5184001\""},
      {v2 + "frames 1\nframes 2\nend\n", "duplicate \"frames\" line"},
      {v2 + "frames 1\nupgrades 4,0\nend\n", "upgrades \"4,0\""},
      {v2 + "frames 1\nupgrades 1\nend\n", "upgrades \"1\""},
      {v2 + "frames 1\nitems 1,-1,0\nend\n", "items \"1,-1,0\""},
      {v2 + "frames 1\nitems 1,2\nend\n", "items \"1,2\""},
      {v2 + "frames 1\nitems 1,2,3,4\nend\n", "items \"1,2,3,4\""},
      {v2 + "frames 1\nitems 1,2,2147483648\nend\n", "items \"1,2,2147483648\""},
      {v2 + "frames 1\nuses 4:10\nend\n", "item use \"4:10\""},
      {v2 + "frames 1\nuses 0:10\nend\n", "item use \"0:10\""},
      {v2 + "frames 1\nuses 1:10,2:9\nend\n", "item uses out of order"},
      {v2 + "frames 1\nuses 1\nend\n", "item use \"1\""},
      {v2 + "frames 1\nrevives 100:5,100:5\nend\n", "revives out of order"},
      {v2 + "frames 1\nrevives 100\nend\n", "revive \"100\""},
      {v2 + "challenge 1\nframes 1\nrevives 100:5\nend\n", "a challenge run cannot be revived"},
      {v2 + "frames 1\nrandom 4294967296\nend\n", "random \"4294967296\""},
      {v2 + "frames 1\nlevel\x01\x02 3\nend\n", "unknown line \"level?? 3\""},
  };
  for (const auto& c : cases) {
    LevelRunOptions run;
    std::string error;
    EXPECT_FALSE(LevelReplay::fromText(c.text, run, error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error << " / wanted: " << c.reason;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  LevelRunOptions run;
  std::string error;
  EXPECT_FALSE(LevelReplay::read(kReplays + "/no-such.replay", run, error));
  EXPECT_EQ(error, kReplays + "/no-such.replay: cannot be read");
}

}  // namespace
