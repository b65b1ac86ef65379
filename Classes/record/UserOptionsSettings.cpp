// Settings (read through to the store at every query) and the localized texts of the host's
// language.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/resources/Files.h"
#include "engine/resources/PropertyList.h"
#include "engine/storage/KeyValueStore.h"
#include "host/HostCalls.h"
#include "record/UserOptions.h"
#include "record/UserOptionsKeys.h"

namespace {

constexpr int kKorean = 1;

// The texts of the chosen language. Lookups hand out copies, so a later language choice can
// replace the table without leaving any caller with a dangling text.
struct Localization {
  bool loaded = false;
  std::unordered_map<std::string, std::string> texts;
};

Localization& localization() {
  static Localization table;
  return table;
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Whether a localized text is the name of a picture or sheet: the picture and button keys, and
// any text that names a picture or property-list file.
bool namesAFile(std::string_view key, std::string_view text) {
  return key.rfind("PIC_", 0) == 0 || key.rfind("BTN_", 0) == 0 || key == "INVITE_ICO" ||
         key == "ITEMDESC" || endsWith(text, ".png") || endsWith(text, ".plist");
}

}  // namespace

// Settings reach the store through store(), which makes the record first: the first query of a
// fresh install runs the first-run initialisation and reads its values (music on, quality 1).
bool UserOptions::getMusic() { return store()->getBoolForKey(record_keys::kMusic); }

void UserOptions::setMusic(bool on) {
  engine::KeyValueStore* s = store();
  s->setBoolForKey(record_keys::kMusic, on);
  s->flush();
}

bool UserOptions::getSe() { return store()->getBoolForKey(record_keys::kSe); }

void UserOptions::setSe(bool on) {
  engine::KeyValueStore* s = store();
  s->setBoolForKey(record_keys::kSe, on);
  s->flush();
}

int UserOptions::getPicQ() { return store()->getIntegerForKey(record_keys::kPicQ); }

int UserOptions::getBackground() { return store()->getIntegerForKey(record_keys::kBackground); }

void UserOptions::setLocalizationData() {
  const int language = HostCalls::callInt(HostCalls::kGetLocalization, -1);
  const char* file = language == kKorean ? "Locale_kr.plist" : "Locale_en.plist";
  // A missing or malformed file gives an empty dictionary (logged by PropertyList): every
  // lookup then gives an empty text, and it is not read again until the next language choice.
  const engine::PropertyList dictionary = engine::PropertyList::fromFile(file);
  Localization& table = localization();
  table.texts.clear();
  dictionary.forEach([&](std::string_view key, const engine::PropertyList& value) {
    std::string text = value.asString();
    // Picture and sheet names the file gives stay inside the game's resources.
    if (namesAFile(key, text)) text = engine::Files::getInstance()->nameFromData(text, file);
    table.texts.emplace(std::string(key), std::move(text));
  });
  table.loaded = true;
  engine::logDebug("UserOptions", "language %d: %s, %zu texts", language, file, table.texts.size());
}

std::string UserOptions::getLocalizationByKey(const std::string& key) {
  if (!localization().loaded) setLocalizationData();
  const auto& texts = localization().texts;
  const auto found = texts.find(key);
  return found == texts.end() ? std::string() : found->second;
}

void UserOptions::forgetLocalization() {
  localization().texts.clear();
  localization().loaded = false;
}
