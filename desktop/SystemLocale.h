// The language the desktop reports to the game when --lang is not given: from the POSIX locale
// variables (LC_ALL, then LC_MESSAGES, then LANG, the first one set). Korean ("ko", "ko_KR.UTF-8")
// gives 1; everything else, an unset locale included, gives 0 (English).
#pragma once

#include "desktop/DesktopOptions.h"

namespace desktop {

int languageFromLocale(const EnvironmentLookup& environment);

}  // namespace desktop
