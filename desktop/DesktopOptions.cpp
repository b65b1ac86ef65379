#include "desktop/DesktopOptions.h"

#include <charconv>

namespace desktop {
namespace {

constexpr int kMaxWindowSide = 8192;

bool parsePositiveInt(std::string_view text, int maxValue, int& out) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0 || value > maxValue) {
    return false;
  }
  out = value;
  return true;
}

bool parseSize(std::string_view text, engine::Size& out) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  if (!parsePositiveInt(text.substr(0, x), kMaxWindowSide, w) ||
      !parsePositiveInt(text.substr(x + 1), kMaxWindowSide, h)) {
    return false;
  }
  out = engine::Size(static_cast<float>(w), static_cast<float>(h));
  return true;
}

}  // namespace

std::string defaultDataDir(const EnvironmentLookup& environment) {
  const char* xdg = environment("XDG_DATA_HOME");
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/zunbaro";
  const char* home = environment("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/zunbaro";
  return "zunbaro-data";
}

const char* desktopUsage() {
  return "usage: zunbaro [--size WxH] [--headless] [--frames N] [--screenshot FILE]\n"
         "               [--data DIR] [--lang en|kr] [--store ask|ok|fail]\n"
         "               [--level N] [--challenge] [--record FILE] [--replay FILE]\n";
}

ParsedOptions parseDesktopOptions(const std::vector<std::string>& args, const EnvironmentLookup& environment) {
  DesktopOptions options;
  auto fail = [](std::string message) { return ParsedOptions{std::nullopt, std::move(message)}; };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };

    if (name == "--help" || name == "-h") return ParsedOptions{};
    if (name == "--headless") {
      options.headless = true;
      continue;
    }
    if (name == "--challenge") {
      options.challenge = true;
      continue;
    }
    const std::optional<std::string> v = value();
    if (!v) return fail(name + " needs a value");
    if (name == "--size") {
      if (!parseSize(*v, options.windowSize)) return fail("--size wants WxH, e.g. 960x640: " + *v);
    } else if (name == "--frames") {
      if (!parsePositiveInt(*v, 1 << 30, options.frames)) return fail("--frames wants a count: " + *v);
    } else if (name == "--screenshot") {
      options.screenshotPath = *v;
    } else if (name == "--record" || name == "--replay") {
      if (v->empty()) return fail(name + " wants a file");
      (name == "--record" ? options.recordPath : options.replayPath) = *v;
    } else if (name == "--data") {
      if (v->empty()) return fail("--data wants a directory");
      options.dataDir = *v;
    } else if (name == "--lang") {
      if (*v == "en") {
        options.language = 0;
      } else if (*v == "kr" || *v == "ko") {
        options.language = 1;
      } else {
        return fail("--lang wants en or kr: " + *v);
      }
    } else if (name == "--level") {
      if (v->empty() || v->size() > 2 || v->find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(*v) > 31) {
        return fail("--level wants a level index from 0 to 31: " + *v);
      }
      options.level = std::stoi(*v);
    } else if (name == "--store") {
      if (*v == "ask") {
        options.store = StoreOutcome::Ask;
      } else if (*v == "ok") {
        options.store = StoreOutcome::Succeed;
      } else if (*v == "fail") {
        options.store = StoreOutcome::Fail;
      } else {
        return fail("--store wants ask, ok or fail: " + *v);
      }
    } else {
      return fail("unknown option " + name);
    }
  }

  if (options.headless && options.frames == 0) options.frames = 120;
  if (options.dataDir.empty()) options.dataDir = defaultDataDir(environment);
  return ParsedOptions{options, {}};
}

}  // namespace desktop
