/*
 * Turns a level file into a list of fault lines. checkLevelFile tests the outer shape and hands
 * each script to checkScript, which tests the record keys and then walks the records in index
 * order; paramsFault applies the rule of the object's class. Faults gather in one vector, and a
 * fault stops only the checks that rest on the broken part, so one pass can report many. Values
 * are judged as texts, through parseNumber.
 */
#include "tools/levels/LevelCheck.h"

#include <cmath>
#include <cstdlib>

#include "gameplay/ObjectKinds.h"
#include "shell/ParseUtils.h"

namespace levels {

namespace {

// "params" is not required here because only some classes need it; paramsFault decides that once
// the class is known.
const char* const kRequiredKeys[] = {"time",    "name",    "speed",  "x",    "y",
                                     "minRand", "maxRand", "length", "flipX"};
const char* const kNumberKeys[] = {"time", "speed", "x", "y", "minRand", "maxRand", "length"};

std::string textOf(const engine::PropertyList& value) {
  if (value.isNumber() || value.isBool() || value.isString()) return value.asString();
  return {};
}

bool isScalar(const engine::PropertyList& value) {
  return value.isNumber() || value.isString() || value.isBool();
}

// The reason "params" does not suit the object's class, or empty.
std::string paramsFault(int type, const std::string& params) {
  // Only the verdict of parseNumber matters here; the parsed value is thrown away.
  float value = 0;
  const ObjectKind* kind = ObjectKinds::find(type);
  // A type without a known kind falls back to kNone, so its params are accepted whatever they say.
  const ParamsRule rule = kind ? kind->params : ParamsRule::kNone;
  if (rule == ParamsRule::kBreakDelay || rule == ParamsRule::kRiseSpeed) {
    // An empty text fails too, since parseNumber refuses it: these two rules make params
    // mandatory.
    if (!parseNumber(params, value)) {
      return "params '" + params + "' must be one number (" +
             (rule == ParamsRule::kRiseSpeed ? "the rise speed" : "the break delay") + ")";
    }
    return {};
  }
  // Empty params are allowed for this rule. Otherwise "2,0.5,3" passes, while "2,0.5" fails on the
  // count and "2,x,3" on its second part.
  if (rule == ParamsRule::kSpeedDelayDuration && !params.empty()) {
    std::vector<std::string> parts;
    ParseUtils::split(params, ",", parts);
    bool ok = parts.size() == 3;
    for (const auto& p : parts) ok = ok && parseNumber(p, value);
    if (!ok) return "params '" + params + "' must be three numbers (speed,delay,duration)";
  }
  return {};
}

void checkScript(const std::string& where, const engine::PropertyList& script,
                 const Catalogue& catalogue, std::vector<std::string>& faults) {
  if (!script.isDictionary() || script.size() == 0) {
    faults.push_back(where + ": no records");
    return;
  }
  // At least 1 after the return above, so n - 1 in the message cannot wrap around.
  size_t n = script.size();
  for (const auto& key : script.keys()) {
    int index = -1;
    // With n distinct keys that all lie in 0..n-1 there can be no gap. Keys 0, 1, 3 give n = 3, so
    // "3" is reported and the hole at 2 is skipped below. Comparing the text again refuses a
    // spelling such as "01", which the loop below would look up as "1".
    if (!ParseUtils::parseInteger(key, index) || index < 0 || size_t(index) >= n ||
        std::to_string(index) != key) {
      faults.push_back(where + ": record key '" + key + "' is not one of 0.." +
                       std::to_string(n - 1));
    }
  }
  // Lower than any finite time, so the first record cannot be out of order.
  float lastTime = -INFINITY;
  for (size_t i = 0; i < n; ++i) {
    std::string at = where + ": record " + std::to_string(i);
    auto rec = script[std::to_string(i)];
    if (rec.isNull()) continue;  // reported as a key fault above
    if (!rec.isDictionary()) {
      faults.push_back(at + ": not a dictionary");
      continue;
    }
    std::string missing;
    for (const char* key : kRequiredKeys) {
      if (!rec.has(key) || !isScalar(rec[key]))
        missing += missing.empty() ? key : std::string(", ") + key;
    }
    if (!missing.empty()) {
      faults.push_back(at + ": lacks " + missing);
      // The checks below read these fields, so a record that lacks one is left after a single line
      // that names all the missing keys.
      continue;
    }
    bool numbers = true;
    for (const char* key : kNumberKeys) {
      float v = 0;
      if (!parseNumber(textOf(rec[key]), v)) {
        faults.push_back(at + ": " + key + " '" + textOf(rec[key]) + "' is not a number");
        numbers = false;
      }
    }
    int flip = 0;
    auto flipText = textOf(rec["flipX"]);
    // A bool is accepted as it is; only other values must read as an integer. A fault here does
    // not end the record's checks, unlike a bad number.
    if (!rec["flipX"].isBool() && !ParseUtils::parseInteger(flipText, flip)) {
      faults.push_back(at + ": flipX '" + flipText + "' is not an integer");
    }
    if (!numbers) continue;
    float time = 0;
    parseNumber(textOf(rec["time"]), time);
    // Equal times are fine: several objects may appear at the same moment.
    if (time < lastTime) {
      char text[96];
      std::snprintf(text, sizeof text, ": time %g comes before the previous record's %g", time,
                    lastTime);
      faults.push_back(at + text);
    }
    // Keeps the latest time so far, not simply the last one. Times 5, 3, 4 report both 3 and 4,
    // each against 5.
    lastTime = std::max(lastTime, time);
    auto name = textOf(rec["name"]);
    // A "Dark" record needs no catalogue entry and has no params rule, but its fields and its time
    // have been checked by now.
    if (name == "Dark") continue;
    const CatalogueEntry* entry = catalogue.find(name);
    if (!entry) {
      faults.push_back(at + ": '" + name + "' is not in the catalogue");
      continue;
    }
    auto fault = paramsFault(entry->type, textOf(rec["params"]));
    if (!fault.empty()) faults.push_back(at + " (" + name + "): " + fault);
  }
}

}  // namespace

bool parseNumber(const std::string& text, float& out) {
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  // Needed because strtod returns 0 and consumes nothing on an empty text, which would then pass
  // the end test as a valid 0.
  if (*begin == '\0') return false;
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  while (*end == ' ') ++end;
  // Anything left after the number and its trailing spaces fails, as in "12px". The finite test
  // refuses "inf" and "nan", which strtod accepts. `out` is untouched on failure.
  if (*end != '\0' || !std::isfinite(v)) return false;
  out = float(v);
  return true;
}

std::vector<std::string> checkLevelFile(const std::string& path, bool challenge,
                                        const Catalogue& catalogue) {
  std::vector<std::string> faults;
  auto root = readPlist(path);
  if (root.isNull()) {
    faults.push_back(path + ": missing or not a property list");
    return faults;
  }
  auto objects = root["gameobjects"];
  if (!objects.isDictionary()) {
    faults.push_back(path + ": no 'gameobjects' dictionary");
    return faults;
  }
  auto settings = root["settings"];
  // Settings are optional: a null value passes, and only a present value of another type is a
  // fault.
  if (!settings.isNull() && !settings.isDictionary()) {
    faults.push_back(path + ": 'settings' is not a dictionary");
  } else if (settings.has("Dark") && !settings["Dark"].isArray()) {
    faults.push_back(path + ": settings 'Dark' is not an array");
  }
  if (!challenge) {
    checkScript(path, objects, catalogue, faults);
    return faults;
  }
  // With no scripts the loop below does not run, so its size() - 1 is never computed from 0.
  if (objects.size() == 0) faults.push_back(path + ": no level scripts");
  for (const auto& key : objects.keys()) {
    int index = -1;
    if (!ParseUtils::parseInteger(key, index) || index < 0 || size_t(index) >= objects.size()) {
      faults.push_back(path + ": list key '" + key + "' is not one of 0.." +
                       std::to_string(objects.size() - 1));
      // A script under a bad key is not checked itself; only its key is reported.
      continue;
    }
    checkScript(path + ": list " + key, objects[key], catalogue, faults);
  }
  return faults;
}

}  // namespace levels
