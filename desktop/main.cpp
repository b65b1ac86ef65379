// zunbaro: the game on a Linux desktop. See DesktopOptions.h for the command line.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/DesktopApp.h"
#include "desktop/DesktopOptions.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  desktop::ParsedOptions parsed = desktop::parseDesktopOptions(args, std::getenv);
  if (!parsed.options) {
    if (!parsed.error.empty()) std::fprintf(stderr, "zunbaro: %s\n", parsed.error.c_str());
    std::fputs(desktop::desktopUsage(), parsed.error.empty() ? stdout : stderr);
    return parsed.error.empty() ? 0 : 2;
  }
  desktop::DesktopApp app(*parsed.options);
  return app.run();
}
