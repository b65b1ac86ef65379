/*
 * Turns the argument list into a DesktopOptions or an error text. parseDesktopOptions splits each
 * argument into a name and an optional inline value, looks the name up in a static table, and lets
 * that row's handler check and store the value. The first problem ends the parse, so a caller gets
 * complete options or none. Defaults that depend on other options or on the environment are filled
 * in after the loop.
 */
#include "desktop/DesktopOptions.h"

#include <charconv>
#include <functional>

namespace desktop {
namespace {

constexpr int kMaxWindowSide = 8192;

// from_chars skips no leading space and takes no plus sign, it reports overflow through ec, and
// the end check refuses trailing text, so " 5", "12a" and "99999999999" all fail. A minus sign
// does parse, but the range check then drops the value, as it does zero.
bool parsePositiveInt(std::string_view text, int maxValue, int& out) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0 || value > maxValue) {
    return false;
  }
  out = value;
  return true;
}

// Unlike parsePositiveInt this accepts 0. The digits-only test comes first because from_chars
// would read "-5" as a number that passes the upper bound; with the test in place no lower bound
// is needed.
bool parseIndex(std::string_view text, int maxValue, int& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value > maxValue) return false;
  out = value;
  return true;
}

// For "960x640" the x is at index 3, giving "960" and "640". A missing side leaves an empty piece
// and a second x leaves trailing text, as in "1x2x3"; parsePositiveInt refuses both, and out keeps
// its old value.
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

// An unset, empty or relative XDG_DATA_HOME falls through to HOME. With HOME unset or empty too,
// the result is a relative path, resolved against the working directory.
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
         "               [--data DIR] [--assets DIR] [--lang en|kr] [--store ask|ok|fail]\n"
         "               [--level N] [--challenge] [--record FILE] [--replay FILE]\n";
}

namespace {

// One row per option. A switch takes no value; an option with a value reads it from the next
// argument or from --name=value, and its handler returns an error message or nothing.
struct OptionRow {
  const char* name;
  bool takesValue;
  // A switch's handler gets an empty string. nullopt means the value was stored; a text is the
  // message that ends the parse.
  std::function<std::optional<std::string>(DesktopOptions&, const std::string& value)> apply;
};

const std::vector<OptionRow>& optionTable() {
  // Built on the first call and kept from then on, so the parser can hold a pointer to a row.
  static const std::vector<OptionRow> rows =
      {
          {"--headless", false,
           [](DesktopOptions& o, const std::string&) -> std::optional<std::string> {
             o.headless = true;
             return std::nullopt;
           }},
          {"--size", true,
           [](DesktopOptions& o, const std::string& v) -> std::optional<std::string> {
             if (!parseSize(v, o.windowSize)) return "--size wants WxH, e.g. 960x640: " + v;
             return std::nullopt;
           }},
          {"--frames", true,
           [](DesktopOptions& o, const std::string& v) -> std::optional<std::string> {
             // Since 0 is refused here, frames == 0 after the parsing loop can only mean that the
             // option was not given.
             if (!parsePositiveInt(v, 1 << 30, o.frames)) return "--frames wants a count: " + v;
             return std::nullopt;
           }},
          {"--screenshot", true,
           [](DesktopOptions& o, const std::string& v) -> std::optional<std::string> {
             if (v.empty()) return std::string("--screenshot wants a file name");
             o.screenshotPath = v;
             return std::nullopt;
           }},
          {"--data", true,
           [](DesktopOptions& o, const std::string& v) -> std::optional<std::string> {
             if (v.empty()) return std::string("--data wants a directory");
             o.dataDir = v;
             return std::nullopt;
           }},
          {"--assets", true,
           [](DesktopOptions& o, const std::string& v) -> std::optional<std::string> {
             if (v.empty()) return std::string("--assets wants a directory");
             o.assetsDir = v;
             return std::nullopt;
           }},
          {"--lang", true,
           [](DesktopOptions& o, const std::string& v) -> std::optional<std::string> {
             if (v == "en") {
               o.language = 0;
             } else if (v == "kr" || v == "ko") {
               o.language = 1;
             } else {
               return "--lang wants en or kr: " + v;
             }
             return std::nullopt;
           }},
          {"--level", true,
           [](DesktopOptions& o, const std::string& v) -> std::optional<std::string> {
             int level = 0;
             // The length limit lets "07" through as 7 but stops "007"; "32" fails on the bound.
             if (v.size() > 2 || !parseIndex(v, 31, level))
               return "--level wants a level index from 0 to 31: " + v;
             o.level = level;
             return std::nullopt;
           }},
          {"--challenge", false,
           [](DesktopOptions& o, const std::string&) -> std::optional<std::string> {
             o.challenge = true;
             return std::nullopt;
           }},
          {"--record", true,
           [](DesktopOptions& o, const std::string& v) -> std::optional<std::string> {
             if (v.empty()) return std::string("--record wants a file name");
             o.recordPath = v;
             return std::nullopt;
           }},
          {"--replay", true,
           [](DesktopOptions& o, const std::string& v) -> std::optional<std::string> {
             if (v.empty()) return std::string("--replay wants a file name");
             o.replayPath = v;
             return std::nullopt;
           }},
          {"--store", true,
           [](DesktopOptions& o, const std::string& v) -> std::optional<std::string> {
             if (v == "ask") {
               o.store = StoreOutcome::Ask;
             } else if (v == "ok") {
               o.store = StoreOutcome::Succeed;
             } else if (v == "fail") {
               o.store = StoreOutcome::Fail;
             } else {
               return "--store wants ask, ok or fail: " + v;
             }
             return std::nullopt;
           }},
      };
  return rows;
}

}  // namespace

ParsedOptions parseDesktopOptions(const std::vector<std::string>& args,
                                  const EnvironmentLookup& environment) {
  DesktopOptions options;
  auto fail = [](std::string message) { return ParsedOptions{std::nullopt, std::move(message)}; };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Only the first '=' splits, so "--data=a=b" gives the value "a=b". "--data=" gives a value
    // that is empty yet present, which the row's handler then refuses.
    if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    // Help returns at once with neither options nor error, but a mistake in an earlier argument is
    // reported first.
    if (name == "--help" || name == "-h") return ParsedOptions{};

    const OptionRow* row = nullptr;
    for (const OptionRow& candidate : optionTable())
      if (name == candidate.name) row = &candidate;
    if (!row) return fail("unknown option " + name);

    std::string value;
    if (!row->takesValue) {
      if (inlineValue) return fail(name + " takes no value");
    } else if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return fail(name + " needs a value");
    }
    if (std::optional<std::string> error = row->apply(options, value)) return fail(*error);
  }

  // Waiting until the loop is over makes the order of arguments irrelevant: "--headless --frames
  // 10" and "--frames 10 --headless" both keep 10.
  if (options.headless && options.frames == 0) options.frames = 120;
  if (options.dataDir.empty()) options.dataDir = defaultDataDir(environment);
  return ParsedOptions{options, {}};
}

}  // namespace desktop
