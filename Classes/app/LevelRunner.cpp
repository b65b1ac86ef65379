/*
 * Plays a level from start to finish without a person at the controls and turns the layer's final
 * state into a small result record. parseArguments fills a LevelRunOptions, run() builds a harness
 * around it, and LevelRun does the work: prepare() resets the shared game state and opens the
 * scene, step() feeds it one frame at a time, and result() reads how it stands. Much of what a run
 * touches is process-wide (record, clock, time scale, player), so prepare() must set it up before
 * the scene is built, and run() reads the result before it resets that state again.
 */
#include "app/LevelRunner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/GameReset.h"
#include "app/LevelReplay.h"
#include "app/LevelReplayDriver.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/testing/Harness.h"
#include "gameplay/GameLayer.h"
#include "gameplay/Player.h"
#include "record/UserOptions.h"
#include "shell/ParseUtils.h"
#include "shell/ScreenMetrics.h"
#include "shell/SoundUtils.h"

namespace {

// Kept at file level because ParseUtils::setClock is given the address of a plain function, which
// cannot carry a seed of its own.
std::time_t gRunClock = LevelRun::kRunEpoch;
std::time_t runClock() { return gRunClock; }

// A fresh record: the store file of the harness's directory is deleted, so the next record
// starts from the first-run values.
void freshRecord(const engine::Harness& harness) {
  // The store object goes before its files do. The two suffixes are those SQLite gives its
  // write-ahead log and shared-memory files, which belong to the same database. A file that is not
  // there is no error.
  UserOptions::resetForTests();
  engine::KeyValueStore::destroyInstance();
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::filesystem::remove(
        std::filesystem::path(harness.storeDirectory()) / (std::string("zunbaro.db") + suffix),
        ignored);
  }
}

// The number must fill the whole text: "12x" stops at the x, so ptr is not end and the text is
// refused. Empty text, a leading plus sign or space and a value too big for long long fail as
// well.
bool parseWhole(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// from_chars also reads "inf" and "nan", hence the finite check. A refused number such as "-1" has
// already been written to out, so callers must not use out after false.
bool parseSeconds(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out) && out >= 0;
}

}  // namespace

std::string LevelRunResult::toJson() const {
  char line[256];
  std::snprintf(line, sizeof line,
                "{\"won\":%s,\"result\":%d,\"score\":%d,\"suns\":%d,\"hearts\":%d,\"hits\":%d,"
                "\"elapsed\":%.3f,\"frames\":%d}",
                won ? "true" : "false", result, score, suns, hearts, hits, double(elapsed), frames);
  return line;
}

// --- LevelRun ----------------------------------------------------------------------------------

LevelRun::LevelRun(engine::Harness& harness, LevelRunOptions options)
    : harness_(harness), options_(std::move(options)) {}

// Defined here, where ReplaySchedule is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
LevelRun::~LevelRun() = default;


bool LevelRun::prepare() {
  schedule_ = std::make_unique<ReplaySchedule>(options_);
  layerFrames_ = 0;
  frames_ = 0;
  touchesMade_ = 0;
  finished_ = false;

  // Seed 1 gives kRunEpoch plus one second. The time is set first, and the clock function is
  // installed after resetAll, so the run's clock is the one in force when the scene is built.
  gRunClock = clockForSeed(options_.seed);
  freshRecord(harness_);
  GameReset::resetAll();
  ParseUtils::setClock(&runClock);
  // A revive speeds up the shared Director in GameLayer::startMove, and a run stopped during that
  // stretch would otherwise hand its speed to this one.
  engine::Director::getInstance()->setTimeScale(1.0f);
  ScreenMetrics::compute(harness_.windowSize());
  UserOptions::setIsOnChallenge(options_.challenge);
  // What the launch loads for every screen: the shared interface sheet.
  engine::Texture* ui = engine::TextureCache::getInstance()->addImage("UISheet.png");
  engine::FrameCache::getInstance()->addSpriteFramesWithFile("UISheet.plist", ui);

  // The record must be ready before the scene is made: GameLayer::initWithLevel reads the
  // challenge flag and the random state while it builds.
  ReplaySchedule::prepareRecord(options_);
  engine::Ptr<engine::Scene> scene = GameLayer::scene(options_.level);
  opened_ = scene != nullptr;
  if (!opened_) return false;
  layer_ = dynamic_cast<GameLayer*>(scene->getChildByTag(GameLayer::kLayerTag));
  if (options_.startSeconds > 0 && layer_) layer_->startClockAt(options_.startSeconds);
  // With a scene already running the new one takes over at the end of the next frame.
  harness_.run(scene.get());
  return true;
}

GameLayer* LevelRun::layer() const { return opened_ ? layer_.get() : nullptr; }

void LevelRun::touch() {
  ++touchesMade_;
  const engine::Size& window = harness_.windowSize();
  harness_.tap(engine::Vec2(window.width / 2, window.height / 2));
}

int LevelRun::playFrames() const { return schedule_ ? schedule_->playFrames(layer()) : 0; }

bool LevelRun::step() {
  // A call after the end plays no further frame, so the frame count and the result stay as they
  // were.
  if (!opened_ || finished_) return false;
  schedule_->beforeFrame(layer(), [this] { touch(); });
  harness_.step(kFrameSeconds);
  ++frames_;
  ++layerFrames_;
  if (schedule_->revivePending()) {
    // The revived level takes over at the end of the frame after the button.
    GameLayer* running = runningGameLayer();
    // A different layer means the revive has taken place. layerFrames_ starts again so that each
    // attempt gets the full frame cap, while frames_ goes on counting the whole run.
    if (running && running != layer_.get()) {
      layer_ = running;
      layerFrames_ = 0;
    }
  }
  GameLayer* level = layer();
  const bool awaitingRevive = schedule_->afterFrame(level);
  // The frame cap guards a level that never starts its clock (or a revive that never comes).
  const int frameCap = int((options_.maxSeconds + kStartSeconds) / kFrameSeconds) + 1;
  // A lost level goes on while the schedule still waits for a revive. With the default 600 seconds
  // the cap is about 36,080 frames, counted per layer.
  if (!level || (level->hasRunEnded() && !awaitingRevive) ||
      level->getElapsed() >= options_.maxSeconds || layerFrames_ >= frameCap) {
    finished_ = true;
  }
  return !finished_;
}

LevelRunResult LevelRun::play() {
  if (!prepare()) return result();
  while (step()) {
  }
  return result();
}

LevelRunResult LevelRun::result() const { return resultOf(layer(), frames_); }

// Without a layer the defaults stand, so the result is kNotOpened with only the frame count filled
// in. Score and player figures come from process-wide state, so read them before
// GameReset::resetAll.
LevelRunResult LevelRun::resultOf(const GameLayer* level, int frames) {
  LevelRunResult out;
  out.frames = frames;
  if (!level) return out;
  out.won = level->hasRunEnded() && !level->runWasLost();
  // The order matters: the end result is asked for only once the run has ended and was not lost.
  out.result = !level->hasRunEnded() ? LevelRunResult::kUnfinished
               : level->runWasLost() ? LevelRunResult::kLost
                                     : level->getEndResult();
  out.score = GameLayer::getScore();
  out.hits = level->getHits();
  out.elapsed = level->getElapsed();
  if (Player* player = Player::getInstance()) {
    out.suns = player->getLevelSun();
    out.hearts = player->getLevelHP();
  }
  return out;
}

// --- LevelRunner -------------------------------------------------------------------------------

LevelRunResult LevelRunner::run(const LevelRunOptions& options) {
  // Declared outside the block so that it outlives the harness. The run is destroyed before the
  // harness it refers to, and the last reset happens when both are gone.
  LevelRunResult result;
  {
    engine::HarnessOptions window;
    window.window = options.window;
    engine::Harness harness(window);
    LevelRun run(harness, options);
    result = run.play();
    UserOptions::setIsOnChallenge(false);
    GameReset::resetAll();
  }
  GameReset::resetAll();
  return result;
}

bool LevelRunner::parseArguments(const std::vector<std::string>& args, LevelRunOptions& options,
                                 std::string& error) {
  options = LevelRunOptions();
  bool haveLevel = false;
  // What a replay file holds cannot also come from the command line.
  std::string replay, runOption;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument and moves i past it, so the loop does not read it again. For "--seed
    // 7" at index 1, out becomes "7" and the loop goes on at index 3.
    auto value = [&](const char* name, std::string& out) {
      if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    // Only noted here and judged after the loop, so the clash with --replay is found whichever
    // comes first.
    if (arg == "--challenge" || arg == "--seed" || arg == "--touches") runOption = arg;
    if (arg == "--replay") {
      if (!value("--replay", replay)) return false;
      if (replay.empty()) {
        error = "--replay needs a file name";
        return false;
      }
    } else if (arg == "--headless") {
      // What `./zb play` passes with a replay; the runner is always headless.
    } else if (arg == "--challenge") {
      options.challenge = true;
    } else if (arg == "--seed") {
      long long seed = 0;
      if (!value("--seed", text)) return false;
      // The range is checked in 64 bits, before the cast below could wrap a larger number into a
      // valid seed.
      if (!parseWhole(text, seed) || seed < 0 || seed > 0xffffffffLL) {
        error = "--seed takes a whole number from 0 to 4294967295, not \"" + text + "\"";
        return false;
      }
      options.seed = uint32_t(seed);
    } else if (arg == "--max-seconds") {
      if (!value("--max-seconds", text)) return false;
      if (!parseSeconds(text, options.maxSeconds) || options.maxSeconds <= 0) {
        error = "--max-seconds takes a positive number of seconds, not \"" + text + "\"";
        return false;
      }
    } else if (arg == "--size") {
      if (!value("--size", text)) return false;
      if (!parseSize(text, options.window, error)) return false;
    } else if (arg == "--touches") {
      if (!value("--touches", text)) return false;
      std::vector<std::string> pieces;
      ParseUtils::split(text, ",", pieces);
      for (const std::string& piece : pieces) {
        float t = 0;
        if (!parseSeconds(piece, t)) {
          error = "--touches takes seconds of level time (0 or more), not \"" + piece + "\"";
          return false;
        }
        // Equal times pass, so "1,1" gives two touches. A second --touches adds to the same list
        // and must carry on from its last time.
        if (!options.touches.empty() && t < options.touches.back()) {
          error = "--touches must be in order: " + piece + " comes after a later time";
          return false;
        }
        options.touches.push_back(t);
      }
    } else if (!arg.empty() && arg[0] != '-' && !haveLevel) {
      // Only the first bare word gets here. A second one, or a negative number such as "-1", ends
      // as an unknown argument.
      long long level = 0;
      if (!parseWhole(arg, level) || level < 0 || level >= GameLayer::kLevelCount) {
        error = "the level index is 0 to 31, not \"" + arg + "\"";
        return false;
      }
      options.level = int(level);
      haveLevel = true;
      runOption = "the level index";
    } else {
      error = "unknown argument \"" + arg + "\"";
      return false;
    }
  }
  if (!replay.empty()) {
    if (!runOption.empty()) {
      error = runOption + " cannot be given with --replay: the replay holds the run";
      return false;
    }
    // The replay fills in the run; the time limit given here stays.
    return LevelReplay::read(replay, options, error);
  }
  if (!haveLevel) {
    error = "which level? usage: level N [--challenge] [--seed S] [--touches T1,T2,...] "
            "[--max-seconds M] [--size WxH] | level --replay FILE [--max-seconds M] [--size WxH]";
    return false;
  }
  return true;
}

// Splits at the first x, so "960x640x2" leaves "640x2" for the height, which parseWhole refuses.
// The missing-x test comes first and stops the other parts from being evaluated. out is written
// only on success.
bool LevelRunner::parseSize(const std::string& text, engine::Size& out, std::string& error) {
  const size_t x = text.find('x');
  long long width = 0, height = 0;
  if (x == std::string::npos || !parseWhole(text.substr(0, x), width) ||
      !parseWhole(text.substr(x + 1), height) || width < 1 || height < 1 ||
      width > kMaxWindowSide || height > kMaxWindowSide) {
    error = "--size takes WxH in whole points, each from 1 to " + std::to_string(kMaxWindowSide) +
            " (e.g. 960x640), not \"" + text + "\"";
    return false;
  }
  out = engine::Size(float(width), float(height));
  return true;
}
