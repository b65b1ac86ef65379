// The record copy the host hands back: any text, at a first run and at a later start, leaves a
// record whose every value reads and saves; what does not read keeps the first-run values.
#include "RecordFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  ParseUtils::setClock(&fuzz::fixedNow);
  std::string copy(fuzz::text(data, size));
  const std::string original = copy;
  auto host = fuzz::hostWithCopy(copy);
  engine::host::setBackend(host);
  auto store = fuzz::memoryStore();
  for (bool laterStart : {false, true}) {
    if (laterStart) {
      store->setBoolForKey("created", true);
      copy = original;
    }
    UserOptions::resetForTests(store.get());
    fuzz::exerciseRecord();
    fuzz::expectCopyRoundTrips(*store);
  }
  UserOptions::resetForTests(nullptr);
  engine::host::setBackend(nullptr);
  return 0;
}
