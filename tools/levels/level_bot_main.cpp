// zb_level_bot: wins every level on the real game and prints the level table.
//
//   zb_level_bot [--assets DIR] [--replays DIR] [--paths DIR] [--shots DIR] [--no-window]
//                [--challenge-seconds S]
//                [LEVEL...]
//
// LEVEL is 0-31 or "challenge" (default: all 32 levels and the challenge). The last level is won
// once per special level end. --replays writes each winning run as Level%d_%02d.replay (the
// challenge's as Level1_09.replay); --paths writes LEVEL.path.json (touches and the player's height
// per frame) for the preview; --shots writes screenshots of the winning run (start and every
// quarter). --no-window skips measuring the timing windows. Exits 1 when a level is not won.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/LevelReplay.h"
#include "tools/levels/LevelBot.h"

using namespace levels;

namespace {

// "levels/Level1_01.plist" loses its folder and the 6 characters of ".plist" and becomes
// "Level1_01.replay".
std::string replayName(int level, bool challenge) {
  std::string name = levelFileName(level, challenge);  // levels/LevelS_NN.plist
  name = name.substr(name.find('/') + 1);
  return name.substr(0, name.size() - 6) + ".replay";
}

const char* endName(int result) {
  switch (result) {
    case 0:
      return "goal";
    case 1:
      return "true end";
    case 2:
      return "happy end";
    default:
      return "-";
  }
}

void writePath(const std::string& dir, const BotResult& r) {
  // Only a wanted end above 0 adds a suffix, so the two runs of level 31 go to 31_1.path.json and
  // 31_2.path.json, while a run for any end gets the plain number.
  std::string name = dir + "/" +
                     (r.challenge ? std::string("challenge") : std::to_string(r.level)) +
                     (r.wantedEnd > 0 ? "_" + std::to_string(r.wantedEnd) : "") + ".path.json";
  std::ofstream f(name);
  f << "{\"level\":" << r.level << ",\"challenge\":" << (r.challenge ? "true" : "false")
    << ",\"touches\":[";
  for (size_t i = 0; i < r.touches.size(); ++i) f << (i ? "," : "") << r.touches[i];
  f << "],\"path\":[";
  // Heights are cut to whole numbers, which keeps the file small at one value per frame.
  for (size_t i = 0; i < r.path.size(); ++i) f << (i ? "," : "") << int(r.path[i]);
  f << "]}\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = ZB_ASSETS_DIR, replays, paths, shots;
  bool window = true;
  float challengeSeconds = 125;
  std::vector<int> levels;
  bool challenge = false;
  for (int i = 1; i < argc; ++i) {
    // An option that needs a value but comes last fails the i + 1 test and ends up in the unknown
    // argument branch, because it starts with '-'.
    if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc)
      assets = argv[++i];
    else if (std::strcmp(argv[i], "--replays") == 0 && i + 1 < argc)
      replays = argv[++i];
    else if (std::strcmp(argv[i], "--paths") == 0 && i + 1 < argc)
      paths = argv[++i];
    else if (std::strcmp(argv[i], "--no-window") == 0)
      window = false;
    else if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc)
      shots = argv[++i];
    else if (std::strcmp(argv[i], "--challenge-seconds") == 0 && i + 1 < argc)
      challengeSeconds = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "challenge") == 0)
      challenge = true;
    else if (argv[i][0] == '-' || argv[i][0] < '0' || argv[i][0] > '9' || std::atoi(argv[i]) > 31) {
      std::fprintf(stderr, "zb_level_bot: unknown argument %s\n", argv[i]);
      // Exit code 2 marks a bad command line, apart from 1 for a missing catalogue or a level not
      // won.
      return 2;
    } else
      levels.push_back(std::atoi(argv[i]));
  }
  // Only an empty command line selection means everything; "challenge" alone runs just the
  // challenge.
  if (levels.empty() && !challenge) {
    for (int i = 0; i < 32; ++i) levels.push_back(i);
    challenge = true;
  }
  auto catalogue = loadCatalogue(assets + "/gameobjects.plist");
  if (!catalogue.loaded) {
    std::fprintf(stderr, "[levels] %s/gameobjects.plist: missing or has no GameObjects\n",
                 assets.c_str());
    return 1;
  }
  auto t0 = std::chrono::steady_clock::now();
  std::printf("%-5s %5s %4s %4s %4s %4s | %-3s %4s %4s %4s %5s %5s %-8s %6s %-6s %-15s %4s\n",
              "level", "len s", "objs", "suns", "hrts", "dark", "won", "suns", "hrts", "hits",
              "jumps", "torch", "lf/pl/uf", "window", "3 suns", "route", "runs");
  int failures = 0;
  // Does nothing without --replays or for a lost run. A failed write is printed but does not
  // change the exit code.
  auto save = [&](const BotResult& r, const std::string& name) {
    if (replays.empty() || !r.won) return;
    LevelRunOptions run;
    // Level, challenge flag, seed and touches together define the run; leaving one out would make
    // the expected outcome belong to another run.
    run.level = r.level;
    run.challenge = r.challenge;
    run.seed = r.seed;
    run.touches = r.touches;
    // The outcome the replay must keep: the runner's own line for exactly these inputs.
    std::string expect = LevelRunner::run(run).toJson();
    std::string error;
    if (!LevelReplay::write(replays + "/" + name, run, error, expect)) {
      std::fprintf(stderr, "[levels] %s\n", error.c_str());
    }
  };
  for (int level : levels) {
    auto file = loadLevel(assets + "/" + levelFileName(level, false), false);
    // Built here only for the table and the screenshot times; playLevel gets the catalogue and the
    // level index instead.
    Course course = buildCourse(file, 0, catalogue, false);
    // The last level is played once for end 1 and once for end 2, the others once with -1 for any
    // end.
    std::vector<int> ends = level == 31 ? std::vector<int>{1, 2} : std::vector<int>{-1};
    for (int end : ends) {
      BotResult r = playLevel(catalogue, assets, level, end, window);
      // Counts runs, not levels, so the last level alone can add two.
      if (!r.won) ++failures;
      char route[40];
      // Only the last level adds "high" or "low", depending on whether endY lies above -0.5.
      std::snprintf(route, sizeof route, "%s%s", endName(r.real.result),
                    level == 31 ? (r.endY > -0.5f ? ", high" : ", low") : "");
      char landings[24];
      std::snprintf(landings, sizeof landings, "%d/%d/%d", r.leaf, r.plane, r.ufo);
      std::printf(
          "%d-%d   %5.1f %4zu %4d %4d %4s | %-3s %4d %4d %4d %5d %5d %-8s %6d %-6s %-15s %4d\n",
          level / 8 + 1, level % 8 + 1, course.length, course.objects.size(), course.sunsOffered,
          course.heartsOffered, course.dark ? "yes" : "no", r.won ? "yes" : "NO", r.real.suns,
          r.real.hearts, r.real.hits, r.jumps, r.torches, landings, r.window,
          r.won && r.real.suns == 3 ? "yes" : "no", route, r.realRuns);
      // Shows each row as soon as its level is done, even when the output goes to a pipe or a
      // file.
      std::fflush(stdout);
      if (!paths.empty() && r.won) writePath(paths, r);
      if (!shots.empty() && r.won) {
        // What a player sees along the winning run: the start, then every quarter of the level.
        LevelRunOptions run;
        run.level = level;
        run.touches = r.touches;
        // Two seconds in, then the quarters: a course of 80 seconds gives 2, 20, 40 and 60.
        std::vector<float> times = {2};
        for (int q = 1; q <= 3; ++q) times.push_back(course.length * float(q) / 4);
        std::string prefix = shots + "/" + replayName(level, false);
        // Drops the 7 characters of ".replay", so Level4_08.replay gives the prefix Level4_08,
        // with "_happy" added for end 2 so that its pictures do not replace those of end 1.
        prefix = prefix.substr(0, prefix.size() - 7) + (end == 2 ? "_happy" : "");
        if (!shootRun(run, prefix, times))
          std::fprintf(stderr, "[levels] no screenshots (no EGL)\n");
      }
      // Both runs of the last level share one base name. "Level4_08" has 9 characters, so
      // inserting at 9 gives Level4_08_happy.replay and keeps the first replay from being
      // overwritten.
      if (end != 2)
        save(r, replayName(level, false));
      else
        save(r, replayName(level, false).insert(9, "_happy"));
    }
  }
  if (challenge) {
    BotResult r = playChallenge(catalogue, assets, 1, challengeSeconds);
    if (!r.won) ++failures;
    std::printf(
        "chall %5s %4s %4s %4s %4s | %-3s %4d %4d %4d %5d %5s %-8s %6s %-6s alive %3.0fs %7d\n",
        "-", "-", "-", "-", "no", r.won ? "yes" : "NO", r.real.suns, r.real.hearts, r.real.hits,
        r.jumps, "-", "-", "-", "-", r.real.elapsed, r.realRuns);
    // With the challenge flag set the level index is ignored, so 0 still leads to
    // Level1_09.replay.
    save(r, replayName(0, true));
    if (!shots.empty() && r.won) {
      LevelRunOptions run;
      run.challenge = true;
      run.seed = r.seed;
      run.touches = r.touches;
      // The challenge has no course length here, so the times are fixed; the last one, 120, lies
      // within the default 125 seconds.
      shootRun(run, shots + "/Level1_09", {10, 40, 80, 120});
    }
  }
  // The clock started after the catalogue was loaded, so the time covers playing, replays and
  // screenshots.
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("bot: %zu levels%s in %.1f s, %d not won\n", levels.size(),
              challenge ? " and the challenge" : "", seconds, failures);
  return failures ? 1 : 0;
}
