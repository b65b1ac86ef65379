// Values in the store, as another version, a cheat tool or a damaged file may leave them: the
// input is lines "key=value" (a value starting with '#' is stored as an integer), read into the
// record, which must load, read and save without fault.
#include <charconv>

#include "RecordFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  ParseUtils::setClock(&fuzz::fixedNow);
  std::string copy;
  auto host = fuzz::hostWithCopy(copy);
  engine::host::setBackend(host);
  auto store = fuzz::memoryStore();
  store->setBoolForKey("created", true);
  std::string_view rest = fuzz::text(data, size);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string key(line.substr(0, equals));
    const std::string_view value = line.substr(equals + 1);
    long long number = 0;
    if (!value.empty() && value.front() == '#' &&
        std::from_chars(value.data() + 1, value.data() + value.size(), number).ec == std::errc()) {
      store->setIntegerForKey(key, int(number));
    } else {
      store->setStringForKey(key, std::string(value));
    }
  }
  UserOptions::resetForTests(store.get());
  fuzz::exerciseRecord();
  fuzz::expectCopyRoundTrips(*store);
  UserOptions::resetForTests(nullptr);
  engine::host::setBackend(nullptr);
  return 0;
}
