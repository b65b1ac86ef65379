// The host's JSON messages to the social bridge: any text is posted as its command or dropped
// with a warning; nothing escapes into the host's native entry.
#include <string>

#include "FuzzSupport.h"
#include "host/FBDelegate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  const std::string message(fuzz::text(data, size));  // the entry receives a C string
  FBDelegate::handleHostMessage(message.c_str());
  (void)FBDelegate::getUserDic().toStyledString();
  FBDelegate::resetForTests();
  return 0;
}
