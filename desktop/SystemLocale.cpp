/*
 * Lets the first non-empty locale variable decide alone, by its language code.
 */
#include "desktop/SystemLocale.h"

#include <string_view>

namespace desktop {

int languageFromLocale(const EnvironmentLookup& environment) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = environment(name);
    if (!value || value[0] == '\0') continue;
    const std::string_view locale(value);
    // The code must end after two letters: "ko_KR" gives 1, while "kok_IN" gives 0.
    const bool korean = locale.substr(0, 2) == "ko" && (locale.size() == 2 || locale[2] == '_' ||
                                                        locale[2] == '.' || locale[2] == '@');
    return korean ? 1 : 0;
  }
  return 0;
}

}  // namespace desktop
