// Property lists, XML and binary: any bytes parse to a list or to an empty dictionary, and every
// accessor of every value reads without fault, also after a copy and written back as XML.
#include <functional>

#include "FuzzSupport.h"
#include "engine/resources/PropertyList.h"

namespace {

void readAll(const engine::PropertyList& value, int depth) {
  if (depth > 64) return;
  (void)value.asString();
  (void)value.asInt();
  (void)value.asDouble();
  (void)value.asBool();
  (void)value.asRect();
  (void)value.asPoint();
  for (size_t i = 0; i < value.size() && value.isArray(); ++i) readAll(value.at(i), depth + 1);
  value.forEach([&](std::string_view key, const engine::PropertyList& item) {
    (void)value[std::string(key)];
    readAll(item, depth + 1);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  const engine::PropertyList list = engine::PropertyList::fromMemory(data, size, "fuzz.plist");
  readAll(list, 0);
  const engine::PropertyList copy = list.clone();
  readAll(copy, 0);
  const std::string xml = copy.toXml();
  const engine::PropertyList again = engine::PropertyList::fromXml(xml, "fuzz-again.plist");
  readAll(again, 0);
  return 0;
}
