// Localization: the texts of the host's language, looked up by key.
//
// The host reports its language; 1 (Korean) loads "Locale_kr.plist", anything else (or a host
// without the method) "Locale_en.plist". Loading again replaces the table, so a language
// changed while the game was in the background takes effect on return. Lookups hand out copies:
// a later load never leaves a caller with a dangling text. UserOptions holds the game's one
// Localization and forwards setLocalizationData / getLocalizationByKey to it.
#pragma once

#include <string>
#include <unordered_map>

class Localization {
 public:
  // Asks the host for its language and loads that file in place of any earlier one. A missing
  // or malformed file gives an empty table (logged): every lookup then gives an empty text.
  void load();
  // The text of `key`, loading first when nothing is loaded; empty when the key is missing.
  std::string text(const std::string& key);

 private:
  bool loaded_ = false;
  std::unordered_map<std::string, std::string> texts_;
};
