// Replay files: any bytes are a replay or refused with one line; a replay read is written back as
// text that reads again as the same run, word for word (the writer never writes what the reader
// would refuse, and nothing is lost between the two).
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "app/LevelReplay.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "fuzz_replay: %s\n%s", what, text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  const std::string input(fuzz::text(data, size));
  LevelRunOptions run;
  std::string error, expect;
  if (!LevelReplay::fromText(input, run, error, &expect)) {
    if (error.empty() || error.find('\n') != std::string::npos) fail("not one error line", error);
    return 0;
  }
  const std::string written = LevelReplay::toText(run, expect);
  LevelRunOptions back;
  std::string again;
  if (!LevelReplay::fromText(written, back, error, &again)) fail("refuses its own text", written);
  if (LevelReplay::toText(back, again) != written) fail("reads back another run", written);
  return 0;
}
