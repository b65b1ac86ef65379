// LevelReplay: a level run written down — level, challenge flag, seed and touch times — so it can
// be played again, in the window or headless, with the same outcome.
//
// The text form, one value per line:
//
//   zunbaro replay 1
//   level 31
//   challenge 0
//   seed 1
//   touches 0.5083,0.8417,...
//   expect {"won":true,"result":0,...}      (optional: the outcome it was recorded with)
//   end
//
// Touch times are seconds of level time, in order. The closing "end" line tells a whole file from
// one cut short. A replay is exactly the level runner's input (LevelRunOptions); "expect" holds
// the runner's JSON line of the run, so a test can check that playing it back still ends so.
#pragma once

#include <string>

#include "gameplay/LevelRunner.h"

class LevelReplay {
 public:
  LevelReplay() = delete;

  static std::string toText(const LevelRunOptions& run, const std::string& expect = {});
  // False with a one-line reason (no file name in it) when the text is not a whole replay.
  static bool fromText(const std::string& text, LevelRunOptions& out, std::string& error,
                       std::string* expect = nullptr);
  // The file forms; the error names the file.
  static bool write(const std::string& path, const LevelRunOptions& run, std::string& error,
                    const std::string& expect = {});
  static bool read(const std::string& path, LevelRunOptions& out, std::string& error,
                   std::string* expect = nullptr);
};
