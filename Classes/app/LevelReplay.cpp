/*
 * Turns a level run into lines of text and back, and keeps that text in files. Writing picks the
 * older header when nothing in the run needs the newer one. Reading checks the header, hands the
 * following lines one by one to a LineReader that fills a scratch run, and then lets finish() make
 * the checks that span several lines. The caller's run is replaced after all of that has passed,
 * so a refused text leaves it as it was. write() reads its own text back before it touches the
 * disk, and read() gathers the file under a size limit before parsing it.
 */
#include "app/LevelReplay.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "gameplay/GameLayer.h"
#include "shell/ParseUtils.h"

namespace {

// Shared by both headers, so "zunbaro replay 3" is reported as an unknown version and not as a
// file of another kind.
constexpr const char* kHeaderPrefix = "zunbaro replay ";
constexpr const char* kHeaderV1 = "zunbaro replay 1";
constexpr const char* kHeaderV2 = "zunbaro replay 2";
// A file this long is not a replay (a day of touches fits many times over).
constexpr std::streamsize kMaxFileBytes = 16 << 20;

// A value from the file as an error line shows it: printable, and short enough to read.
std::string shown(const std::string& text) {
  // A text of 40 characters is shown whole; one of 41 shows its first 40 and then "...".
  constexpr size_t kShown = 40;
  std::string out;
  for (size_t i = 0; i < text.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    out += c >= 0x20 && c < 0x7f ? char(c) : '?';
  }
  if (text.size() > kShown) out += "...";
  return out;
}

// The number must fill the whole text: "12x", " 12" and "+12" are refused, and so is a number too
// big for long long. `out` may already hold the parsed number when the range check fails, so
// callers use it only on true.
bool wholeNumber(const std::string& text, long long low, long long high, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end && out >= low && out <= high;
}

// from_chars also accepts "inf" and "nan", so isfinite has to refuse them. The sign bit test
// refuses "-0" as well, which a plain comparison with zero would let through.
bool seconds(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out) &&
         !std::signbit(out) && out < LevelReplay::kMaxTouchSeconds;
}

// An empty value means an empty list. This is how the "frames " line of a run without touches
// reads back as no touches.
std::vector<std::string> pieces(const std::string& value) {
  std::vector<std::string> out;
  if (!value.empty()) ParseUtils::split(value, ",", out);
  return out;
}

// "A:B" into two whole numbers in their ranges.
bool pair(const std::string& text, long long highA, long long highB, int& a, int& b) {
  // Splits at the first colon: "1:300" gives 1 and 300, while "1:2:3" fails because "2:3" is not a
  // whole number. `a` and `b` are set only when both halves are valid.
  const size_t colon = text.find(':');
  long long first = 0, second = 0;
  if (colon == std::string::npos ||
      !wholeNumber(text.substr(0, colon), 0, highA, first) ||
      !wholeNumber(text.substr(colon + 1), 0, highB, second)) {
    return false;
  }
  a = int(first);
  b = int(second);
  return true;
}

// Appends a number list: "1,2,3".
template <typename T, typename Format>
void list(std::ostringstream& text, const char* key, const std::vector<T>& values, Format format) {
  text << key << " ";
  for (size_t i = 0; i < values.size(); ++i) text << (i ? "," : "") << format(values[i]);
  text << "\n";
}

std::string shortest(float value) {
  // The shortest text that reads back as the same float, so a time is never moved a frame.
  char number[64];
  // to_chars does not end the text with a zero, so the string is built from the two pointers. The
  // "nan" given on failure is refused by seconds(), which makes write() refuse the run.
  auto [end, ec] = std::to_chars(number, number + sizeof number, value);
  return ec == std::errc() ? std::string(number, end) : std::string("nan");
}

// True when the run holds something a version 1 text has no line for. Level times alone do not
// count, so a run with just `touches` stays version 1.
bool needsVersion2(const LevelRunOptions& run) {
  return !run.touchFrames.empty() || !run.itemUses.empty() || !run.revives.empty() ||
         run.record || run.randomState;
}

// One replay line after the header: the key's value into `run`. False with the reason.
class LineReader {
 public:
  // `run` is filled line by line and may be left half filled after an error, so it has to be a
  // scratch copy. `expect` may be null.
  LineReader(int version, LevelRunOptions& run, std::string* expect)
      : version_(version), run_(run), expect_(expect) {}

  bool read(const std::string& key, const std::string& value, std::string& error) {
    // The key is noted before its value is looked at; a second insert of the same key fails, which
    // is how duplicates are found.
    if (!seen_.insert(key).second) {
      error = "duplicate \"" + shown(key) + "\" line";
      return false;
    }
    if (key == "level") return level(value, error);
    if (key == "challenge") return challenge(value, error);
    if (key == "seed") return seed(value, error);
    if (key == "touches") return touches(value, error);
    if (key == "expect") return expectLine(value, error);
    // In a version 1 text these keys fall through to the unknown line error, so "frames 131" under
    // the version 1 header is refused.
    if (version_ >= 2) {
      if (key == "random") return random(value, error);
      if (key == "items") return items(value, error);
      if (key == "upgrades") return upgrades(value, error);
      if (key == "frames") return frames(value, error);
      if (key == "uses") return uses(value, error);
      if (key == "revives") return revives(value, error);
    }
    seen_.erase(key);
    error = "unknown line \"" + shown(key + (value.empty() ? "" : " " + value)) + "\"";
    return false;
  }

  // Called once after the last line, because lines may come in any order and these rules need the
  // whole run.
  bool finish(std::string& error) {
    // A version 2 text must have "frames", even if empty; a "touches" line does not stand in for
    // it.
    const char* touchLine = version_ >= 2 ? "frames" : "touches";
    if (!seen_.count("level") || !seen_.count(touchLine)) {
      error = std::string("no ") + (seen_.count("level") ? touchLine : "level") + " line";
      return false;
    }
    if (run_.challenge && !run_.revives.empty()) {
      error = "a challenge run cannot be revived";
      return false;
    }
    return true;
  }

 private:
  bool level(const std::string& value, std::string& error) {
    long long number = 0;
    // The upper bound follows the level count, and the check comes before the narrowing to int.
    if (!wholeNumber(value, 0, GameLayer::kLevelCount - 1, number)) {
      error = "unknown level \"" + shown(value) + "\" (levels are 0 to 31)";
      return false;
    }
    run_.level = int(number);
    return true;
  }

  bool challenge(const std::string& value, std::string& error) {
    if (value != "0" && value != "1") {
      error = "challenge is 0 or 1, not \"" + shown(value) + "\"";
      return false;
    }
    run_.challenge = value == "1";
    return true;
  }

  bool seed(const std::string& value, std::string& error) {
    long long number = 0;
    // The bound is the largest 32-bit unsigned value, so the cast below loses nothing.
    if (!wholeNumber(value, 0, 0xffffffffLL, number)) {
      error = "seed \"" + shown(value) + "\" is not a whole number from 0 to 4294967295";
      return false;
    }
    run_.seed = uint32_t(number);
    return true;
  }

  bool random(const std::string& value, std::string& error) {
    long long number = 0;
    if (!wholeNumber(value, 0, 0xffffffffLL, number)) {
      error = "random \"" + shown(value) + "\" is not a whole number from 0 to 4294967295";
      return false;
    }
    // Setting the optional, even to 0, marks the random sequence as given, and this alone makes
    // the run a version 2 one.
    run_.randomState = uint32_t(number);
    return true;
  }

  bool touches(const std::string& value, std::string& error) {
    for (const std::string& piece : pieces(value)) {
      float t = 0;
      if (!seconds(piece, t)) {
        error = "touch time \"" + shown(piece) + "\" is not a number of seconds below 86400";
        return false;
      }
      // Equal times are allowed, so 1.5,1.5 is two touches. The playback walks the list with one
      // index and relies on this order.
      if (!run_.touches.empty() && t < run_.touches.back()) {
        error = "touch times out of order (" + shown(piece) + " after a later one)";
        return false;
      }
      run_.touches.push_back(t);
    }
    return true;
  }

  bool frames(const std::string& value, std::string& error) {
    for (const std::string& piece : pieces(value)) {
      long long frame = 0;
      if (!wholeNumber(piece, 0, LevelReplay::kMaxFrame, frame)) {
        error = "touch frame \"" + shown(piece) + "\" is not a frame number (0 to " +
                std::to_string(LevelReplay::kMaxFrame) + ")";
        return false;
      }
      // Two touches may share a frame; only a step backwards is refused.
      if (!run_.touchFrames.empty() && frame < run_.touchFrames.back()) {
        error = "touch frames out of order (" + shown(piece) + " after a later one)";
        return false;
      }
      run_.touchFrames.push_back(int(frame));
    }
    return true;
  }

  bool uses(const std::string& value, std::string& error) {
    for (const std::string& piece : pieces(value)) {
      LevelRunItemUse use;
      // pair() accepts 0 as the lowest value on either side, so item 0 needs its own check.
      if (!pair(piece, GameLayer::kItemSlots, LevelReplay::kMaxFrame, use.item, use.frame) ||
          use.item < 1) {
        error = "item use \"" + shown(piece) + "\" is not ITEM:FRAME (item 1 to 3)";
        return false;
      }
      if (!run_.itemUses.empty() && use.frame < run_.itemUses.back().frame) {
        error = "item uses out of order (" + shown(piece) + " after a later one)";
        return false;
      }
      run_.itemUses.push_back(use);
    }
    return true;
  }

  bool revives(const std::string& value, std::string& error) {
    for (const std::string& piece : pieces(value)) {
      LevelRunRevive revive;
      if (!pair(piece, LevelReplay::kMaxFrame, LevelReplay::kMaxFrame, revive.lostAt,
                revive.waited)) {
        error = "revive \"" + shown(piece) + "\" is not LOST-FRAME:WAITED-FRAMES";
        return false;
      }
      // Stricter than the lists above: each loss must come at a later frame than the one before,
      // so 2882:95,2882:10 is refused.
      if (!run_.revives.empty() && revive.lostAt <= run_.revives.back().lostAt) {
        error = "revives out of order (" + shown(piece) + " after a later one)";
        return false;
      }
      run_.revives.push_back(revive);
    }
    return true;
  }

  bool items(const std::string& value, std::string& error) {
    const std::vector<std::string> counts = pieces(value);
    // Starts from a record an "upgrades" line may already have made, so the two lines can come in
    // either order without wiping each other's values.
    LevelRunRecord record = run_.record.value_or(LevelRunRecord());
    bool valid = counts.size() == 3;
    // Stops at the first bad count. What was put into the copy until then is dropped, since the
    // copy reaches the run only when all three are valid.
    for (size_t i = 0; valid && i < 3; ++i) {
      long long number = 0;
      valid = wholeNumber(counts[i], 0, INT_MAX, number);
      record.items[i] = int(number);
    }
    if (!valid) {
      error = "items \"" + shown(value) + "\" are not three counts (slow motion, cure, shield)";
      return false;
    }
    run_.record = record;
    return true;
  }

  bool upgrades(const std::string& value, std::string& error) {
    const std::vector<std::string> levels = pieces(value);
    long long jump = 0, heart = 0;
    if (levels.size() != 2 || !wholeNumber(levels[0], 0, LevelRunRecord::kMaxUpgrade, jump) ||
        !wholeNumber(levels[1], 0, LevelRunRecord::kMaxUpgrade, heart)) {
      error = "upgrades \"" + shown(value) + "\" are not two levels from 0 to 3 (jump, heart)";
      return false;
    }
    // Merges into a record that "items" may have made; without such a line the other fields keep
    // the defaults of LevelRunRecord.
    LevelRunRecord record = run_.record.value_or(LevelRunRecord());
    record.jumpUpgrade = int(jump);
    record.heartUpgrade = int(heart);
    run_.record = record;
    return true;
  }

  bool expectLine(const std::string& value, std::string& error) {
    // toText() leaves the line out when there is no outcome, so an empty one is refused.
    if (value.empty()) {
      error = "an empty \"expect\" line";
      return false;
    }
    if (expect_) *expect_ = value;
    return true;
  }

  int version_;
  LevelRunOptions& run_;
  std::string* expect_;
  // Keys met so far: read() uses it to find duplicates, finish() to find required lines that are
  // absent.
  std::set<std::string> seen_;
};

}  // namespace

// Here rather than beside the runner: the game that ships reads replays without the runner.
void LevelRunOptions::clearRun() {
  level = 0;
  challenge = false;
  // The seed that stands when a text has no "seed" line, as that line is not required.
  seed = 1;
  touches.clear();
  touchFrames.clear();
  itemUses.clear();
  revives.clear();
  record.reset();
  randomState.reset();
}

std::string LevelReplay::toText(const LevelRunOptions& run, const std::string& expect) {
  // Decided once and used for both the header and the lines below, which must agree for the text
  // to be read back.
  const bool v2 = needsVersion2(run);
  std::ostringstream text;
  text << (v2 ? kHeaderV2 : kHeaderV1) << "\n"
       << "level " << run.level << "\n"
       << "challenge " << (run.challenge ? 1 : 0) << "\n"
       << "seed " << run.seed << "\n";
  if (run.randomState) text << "random " << *run.randomState << "\n";
  if (run.record) {
    text << "items " << run.record->items[0] << "," << run.record->items[1] << ","
         << run.record->items[2] << "\n"
         << "upgrades " << run.record->jumpUpgrade << "," << run.record->heartUpgrade << "\n";
  }
  // Version 1 requires this line, so it is written even when empty. Version 2 has it only when
  // there are level times to keep.
  if (!v2 || !run.touches.empty()) list(text, "touches", run.touches, shortest);
  if (v2) {
    // Written even when empty, because finish() asks for it. Frames 131 and 170 give "frames
    // 131,170".
    list(text, "frames", run.touchFrames, [](int f) { return std::to_string(f); });
    if (!run.itemUses.empty()) {
      list(text, "uses", run.itemUses, [](const LevelRunItemUse& use) {
        return std::to_string(use.item) + ":" + std::to_string(use.frame);
      });
    }
    if (!run.revives.empty()) {
      list(text, "revives", run.revives, [](const LevelRunRevive& revive) {
        return std::to_string(revive.lostAt) + ":" + std::to_string(revive.waited);
      });
    }
  }
  if (!expect.empty()) text << "expect " << expect << "\n";
  text << "end\n";
  return text.str();
}

bool LevelReplay::fromText(const std::string& text, LevelRunOptions& out, std::string& error,
                           std::string* expect) {
  // The caller's settings (the time limit) stay; everything the file holds comes from it.
  LevelRunOptions run = out;
  // Works on a copy, so values left from an earlier run cannot mix with a text that omits optional
  // lines.
  run.clearRun();
  std::istringstream lines(text);
  std::string line;
  const bool haveHeader = static_cast<bool>(std::getline(lines, line));
  // 0 stands for no usable header, be it an empty text or a first line that is not exactly one of
  // the two.
  const int version = !haveHeader ? 0 : line == kHeaderV1 ? 1 : line == kHeaderV2 ? 2 : 0;
  if (version == 0) {
    if (haveHeader && line.rfind(kHeaderPrefix, 0) == 0) {
      error = "replay version \"" + shown(line.substr(std::string(kHeaderPrefix).size())) +
              "\" is not one this game reads (1 or 2)";
    } else {
      error = "not a replay (the first line is not \"" + std::string(kHeaderV2) + "\")";
    }
    return false;
  }
  std::string expected;
  LineReader reader(version, run, &expected);
  bool ended = false;
  while (std::getline(lines, line)) {
    // Blank lines are skipped before the check for text after the end, so they are allowed there
    // too.
    if (line.empty()) continue;
    if (ended) {
      error = "text after the \"end\" line";
      return false;
    }
    if (line == "end") {
      ended = true;
      continue;
    }
    // Only the first space splits the line, so an "expect" value keeps its own spaces. Without a
    // space the whole line is the key and the value is empty.
    const size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    if (!reader.read(key, value, error)) return false;
  }
  if (!ended) {
    error = "truncated (no \"end\" line)";
    return false;
  }
  if (!reader.finish(error)) return false;
  // The first change to the caller's run; every check has passed by now.
  out = run;
  if (expect) *expect = expected;
  return true;
}

bool LevelReplay::write(const std::string& path, const LevelRunOptions& run, std::string& error,
                        const std::string& expect) {
  // Nothing is written that would not read back as the same run.
  const std::string text = toText(run, expect);
  // A run with touch times out of order, for example, makes a text that fromText() refuses, and
  // `why` then holds its reason. If the text reads but a compared list or value differs, `why`
  // stays empty and the general reason is used.
  LevelRunOptions back;
  std::string why;
  if (!fromText(text, back, why) || back.touches != run.touches ||
      back.touchFrames != run.touchFrames || back.itemUses != run.itemUses ||
      back.revives != run.revives || back.record != run.record ||
      back.randomState != run.randomState) {
    error = path + ": not written: the run cannot be a replay (" +
            (why.empty() ? std::string("it does not read back the same") : why) + ")";
    return false;
  }
  // Written whole to a side file and renamed over, so a replay on disk is never half a file.
  const std::string side = path + ".part";
  {
    std::ofstream file(side, std::ios::binary | std::ios::trunc);
    file << text;
    // The stream buffers its output, so a full disk may show only at the flush. The file is closed
    // before removal, as some systems will not remove an open one.
    if (!file.flush()) {
      error = path + ": cannot be written";
      file.close();
      std::remove(side.c_str());
      return false;
    }
  }
  // The block above has closed the stream, so the complete side file is what gets renamed. On
  // failure the side file is removed.
  if (std::rename(side.c_str(), path.c_str()) != 0) {
    error = path + ": cannot be written";
    std::remove(side.c_str());
    return false;
  }
  return true;
}

bool LevelReplay::read(const std::string& path, LevelRunOptions& out, std::string& error,
                       std::string* expect) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be read";
    return false;
  }
  std::string text;
  char chunk[1 << 16];
  // The last read usually comes up short and fails, yet still delivers bytes, hence the gcount
  // test. A file of 70000 bytes arrives as 65536, then 4464, then nothing.
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    text.append(chunk, size_t(file.gcount()));
    // Checked after each chunk, so a huge file is given up at most one chunk past the limit and
    // not loaded whole.
    if (text.size() > size_t(kMaxFileBytes)) {
      error = path + ": too large for a replay";
      return false;
    }
  }
  // Reaching the end also stops the loop; bad() singles out a real read error, which would
  // otherwise pass for a short file.
  if (file.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  // The reason from fromText() names no file, so the path is put in front of it here.
  std::string why;
  if (!fromText(text, out, why, expect)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}
