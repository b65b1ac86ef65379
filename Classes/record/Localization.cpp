#include "record/Localization.h"

#include <string_view>

#include "engine/base/Log.h"
#include "engine/resources/Files.h"
#include "engine/resources/PropertyList.h"
#include "host/HostCalls.h"

namespace {

constexpr int kKorean = 1;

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

void Localization::load() {
  const int language = HostCalls::callInt(HostCalls::kGetLocalization, -1);
  const char* file = language == kKorean ? "Locale_kr.plist" : "Locale_en.plist";
  // Not read again until the next language choice, even when the file gives nothing.
  const engine::PropertyList dictionary = engine::PropertyList::fromFile(file);
  texts_.clear();
  dictionary.forEach([&](std::string_view key, const engine::PropertyList& value) {
    std::string text = value.asString();
    // Picture and sheet names the file gives stay inside the game's resources.
    if (namesAFile(key, text)) text = engine::Files::getInstance()->nameFromData(text, file);
    texts_.emplace(std::string(key), std::move(text));
  });
  loaded_ = true;
  engine::logDebug("UserOptions", "language %d: %s, %zu texts", language, file, texts_.size());
}

std::string Localization::text(const std::string& key) {
  if (!loaded_) load();
  const auto found = texts_.find(key);
  return found == texts_.end() ? std::string() : found->second;
}
