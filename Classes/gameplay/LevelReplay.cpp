/*
 * Turns a level run into line-based text and back, and moves that text to and from disk. Writing
 * goes through toText and reading through fromText, so both share one header and one set of keys.
 * The parser is strict: an unknown key, a bad value or text after the closing line stops it with a
 * reason, and the caller's run is replaced only after the whole text has passed.
 */
#include "gameplay/LevelReplay.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "gameplay/GameLayer.h"
#include "shell/ParseUtils.h"

namespace {

constexpr const char* kHeader = "zunbaro replay 1";

bool wholeNumber(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // from_chars skips no blanks and takes no plus sign, and the end test refuses leftovers: "12"
  // passes, while "12a", " 12" and an overflowing number fail.
  return !text.empty() && ec == std::errc() && ptr == end;
}

bool seconds(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // isfinite is needed because from_chars accepts "inf" and "nan".
  return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0;
}

}  // namespace

std::string LevelReplay::toText(const LevelRunOptions& run, const std::string& expect) {
  std::ostringstream text;
  text << kHeader << "\n"
       << "level " << run.level << "\n"
       << "challenge " << (run.challenge ? 1 : 0) << "\n"
       << "seed " << run.seed << "\n"
       << "touches ";
  for (size_t i = 0; i < run.touches.size(); ++i) {
    char number[32];
    // Four decimals, so 0.50833 is stored as 0.5083; rounding cannot put ordered times out of
    // order.
    std::snprintf(number, sizeof number, "%.4f", double(run.touches[i]));
    text << (i ? "," : "") << number;
  }
  text << "\n";
  if (!expect.empty()) text << "expect " << expect << "\n";
  text << "end\n";
  return text.str();
}

bool LevelReplay::fromText(const std::string& text, LevelRunOptions& out, std::string& error,
                           std::string* expect) {
  LevelRunOptions run;
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kHeader) {
    error = "not a replay (the first line is not \"" + std::string(kHeader) + "\")";
    return false;
  }
  bool haveLevel = false, haveTouches = false, ended = false;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    if (ended) {
      error = "text after the \"end\" line";
      return false;
    }
    if (line == "end") {
      ended = true;
      continue;
    }
    const size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    // A line without a space is all key with an empty value, so "touches" alone is a run with no
    // touches.
    const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    long long number = 0;
    if (key == "level") {
      if (!wholeNumber(value, number) || number < 0 || number >= GameLayer::kLevelCount) {
        error = "unknown level \"" + value + "\" (levels are 0 to 31)";
        return false;
      }
      run.level = int(number);
      haveLevel = true;
    } else if (key == "challenge") {
      if (value != "0" && value != "1") {
        error = "challenge is 0 or 1, not \"" + value + "\"";
        return false;
      }
      run.challenge = value == "1";
    } else if (key == "seed") {
      if (!wholeNumber(value, number) || number < 0 || number > 0xffffffffLL) {
        error = "seed \"" + value + "\" is not a whole number from 0 to 4294967295";
        return false;
      }
      run.seed = uint32_t(number);
    } else if (key == "touches") {
      std::vector<std::string> pieces;
      if (!value.empty()) ParseUtils::split(value, ",", pieces);
      for (const std::string& piece : pieces) {
        float t = 0;
        if (!seconds(piece, t)) {
          error = "touch time \"" + piece + "\" is not a number of seconds";
          return false;
        }
        // Equal times are allowed. The last stored time is compared, so the order also holds
        // across a second touches line.
        if (!run.touches.empty() && t < run.touches.back()) {
          error = "touch times out of order (" + piece + " after a later one)";
          return false;
        }
        run.touches.push_back(t);
      }
      haveTouches = true;
    } else if (key == "expect") {
      // Stored as soon as it is met, so it may be filled even when a later line makes the parse
      // fail.
      if (expect) *expect = value;
    } else {
      error = "unknown line \"" + line + "\"";
      return false;
    }
  }
  if (!ended) {
    error = "truncated (no \"end\" line)";
    return false;
  }
  // Challenge and seed lines may be absent; the run then keeps the defaults of LevelRunOptions.
  if (!haveLevel || !haveTouches) {
    error = std::string("no ") + (haveLevel ? "touches" : "level") + " line";
    return false;
  }
  out = run;
  return true;
}

bool LevelReplay::write(const std::string& path, const LevelRunOptions& run, std::string& error,
                        const std::string& expect) {
  // Written whole to a side file and renamed over, so a replay on disk is never half a file.
  const std::string side = path + ".part";
  {
    // The inner block closes the stream before the rename, and the flush brings write errors out
    // while the side file can still be dropped.
    std::ofstream file(side, std::ios::binary | std::ios::trunc);
    file << toText(run, expect);
    if (!file.flush()) {
      error = path + ": cannot be written";
      std::remove(side.c_str());
      return false;
    }
  }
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
  std::stringstream text;
  text << file.rdbuf();
  // fromText knows no file name, so its reason is caught here and the path put in front.
  std::string why;
  if (!fromText(text.str(), out, why, expect)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}
