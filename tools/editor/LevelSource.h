// LevelSource: a level source (.lvl text) as data the editor can change line by line.
//
// A source is a list of lines. Object lines are split into their fields (where, name, height,
// length, p=, v=, flip, the comment after them); every other line (title, speed, dark, mark,
// back, list, comments, blank lines, a line the editor cannot read) is kept as its text. Writing
// gives the same words in the same order, so the compiler reads what it read before; object
// lines come out in one tidy column layout.
#pragma once

#include <string>
#include <vector>

namespace editor {

struct ObjectLine {
  std::string where;   // "12.5", "+3", ">1.2"
  std::string name;    // catalogue name, "GroundRainbow" or "Dark"
  std::string height;  // "-1", "^", "^+0.1", "=", "=-0.3"
  std::string length;  // "" when none is given
  std::string params;  // the text after "p="
  std::string speed;   // the text after "v=", "" for the level's speed
  bool flip = false;
  std::string comment;  // "# ..." kept after the fields, "" for none

  bool operator==(const ObjectLine&) const = default;
};

struct SourceLine {
  bool isObject = false;
  // The line as read; an object line that the editor changes loses it and is written from its
  // fields.
  std::string text;
  ObjectLine object;

  bool operator==(const SourceLine&) const = default;
};

struct LevelSource {
  std::vector<SourceLine> lines;

  static LevelSource parse(const std::string& text);
  std::string write() const;
  bool operator==(const LevelSource&) const = default;
};

// The text of one object line as the editor writes it.
std::string writeObjectLine(const ObjectLine& object);
// A number as the compiler writes one: up to four decimals, no trailing zeros, never "-0".
std::string formatNumber(double value);
// The first word of a line without its comment ("" for blank and comment lines).
std::string firstWord(const std::string& line);

}  // namespace editor
