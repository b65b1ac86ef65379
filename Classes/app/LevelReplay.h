// LevelReplay: a level run written down so it can be played again, in the window or headless,
// with the same outcome.
//
// The text form, one value per line, each key at most once:
//
//   zunbaro replay 2
//   level 3
//   challenge 0
//   seed 1
//   random 2866911523                (optional: the random sequence when the level was built)
//   items 2,1,0                      (optional: slow motion, cure, shield at the start)
//   upgrades 1,2                     (optional, with items: jump and heart upgrade, 0 to 3)
//   frames 131,170,402               (touches, by play frame)
//   uses 1:300,3:420                 (optional: items spent, ITEM:PLAY-FRAME)
//   revives 2882:95                  (optional: LOST-AT-PLAY-FRAME:FRAMES-THE-PANEL-WAS-UP)
//   expect {"won":true,"result":0,...}      (optional: the outcome it was recorded with)
//   end
//
// A play frame is a frame the level's loop played (GameLayer::getPlayFrames), counted on across
// revives: a touch at frame F is made before the frame F play frames in, so it lands on the very
// frame it was made in, whatever slow motion or a revive replay did to level time. Version 1
// (what the level tools write) has a "touches" line of level times in seconds instead and none of
// the optional lines but "expect"; it is read as it always was. A run without frames, items,
// upgrades, uses, revives or random state is written as version 1, its times with the shortest
// digits that read back as the same number.
//
// The closing "end" line tells a whole file from one cut short. A duplicate line, a value out of
// its range or out of order, or anything after "end" refuses the whole file with one line saying
// why. A replay is exactly the level runner's input (LevelRunOptions); "expect" holds the
// runner's JSON line of the run, so a test can check that playing it back still ends so.
#pragma once

#include <string>

#include "app/LevelRunner.h"

class LevelReplay {
 public:
  LevelReplay() = delete;

  // Touch times are below a day of level time; frames, below a day of play frames.
  static constexpr float kMaxTouchSeconds = 86400;
  static constexpr int kMaxFrame = 86400 * 60;

  static std::string toText(const LevelRunOptions& run, const std::string& expect = {});
  // False with a one-line reason (no file name in it) when the text is not a whole replay.
  // What the replay holds replaces `out`'s run; `out`'s time limit stays.
  static bool fromText(const std::string& text, LevelRunOptions& out, std::string& error,
                       std::string* expect = nullptr);
  // The file forms; the error names the file. write() refuses (and writes nothing) a run that
  // would not read back the same.
  static bool write(const std::string& path, const LevelRunOptions& run, std::string& error,
                    const std::string& expect = {});
  static bool read(const std::string& path, LevelRunOptions& out, std::string& error,
                   std::string* expect = nullptr);
};
