/*
 * Presents libplist nodes as values that can be read as several types and edited in place. Loaded
 * data goes through fromMemory(), which runs the raw-byte checks, parses, and passes the root to
 * adopt(); new scalars, containers and clones go through adopt() too, so one Document frees each
 * tree. Lookups return a node pointer together with the same document, while edits insert copies,
 * which keeps every node under one owner. Readers switch on the node type and use a fallback when
 * it does not suit. A failed load gives an empty dictionary, a failed lookup a null value.
 */
#include "engine/resources/PropertyList.h"

#include <plist/plist.h>
#include <strings.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/base/Log.h"
#include "engine/resources/Files.h"
#include "engine/resources/PlistInputCheck.h"

namespace engine {

namespace {

// Owns one libplist tree; every handle into the tree keeps it alive.
class Document : public Ref {
 public:
  // Takes ownership. `root` must be the top of a tree that no other Document holds, since the
  // destructor frees everything below it.
  explicit Document(plist_t root) : root_(root) {}
  ~Document() override { plist_free(root_); }

 private:
  plist_t root_;
};

plist_t node(void* p) { return static_cast<plist_t>(p); }

// Null maps to PLIST_NONE, so type tests are false and readers reach their default branch without
// passing null to the library.
plist_type typeOf(void* p) { return p ? plist_get_node_type(node(p)) : PLIST_NONE; }

std::string_view trim(std::string_view s) {
  while (!s.empty() &&
         (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// The view points into the node's own buffer and ends with it. Callers test for PLIST_STRING
// first.
std::string_view stringOf(void* p) {
  uint64_t length = 0;
  const char* text = plist_get_string_ptr(node(p), &length);
  return text ? std::string_view(text, size_t(length)) : std::string_view();
}

// std::from_chars accepts neither leading spaces nor a plus sign, so both are removed: " +3.5" is
// parsed as "3.5". It ignores the locale, so the decimal separator is a point everywhere.
bool parseDouble(std::string_view text, double& out) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // A trailing unit or junk ("12px") still yields the leading number, as atof would.
  return ec == std::errc() && end != text.data();
}

bool equalsNoCase(std::string_view a, const char* b) {
  const size_t n = std::char_traits<char>::length(b);
  // The length test guards the comparison, because a view need not end in a NUL.
  return a.size() == n && strncasecmp(a.data(), b, n) == 0;
}

// Reads the words a boolean may be written as; false when the text is not one of them.
bool parseBoolWord(std::string_view text, bool& out) {
  // `out` is untouched on failure. Digits such as "1" are not words here; callers try
  // parseDouble() for those.
  text = trim(text);
  if (equalsNoCase(text, "yes") || equalsNoCase(text, "true")) return out = true, true;
  if (equalsNoCase(text, "no") || equalsNoCase(text, "false")) return out = false, true;
  return false;
}

int64_t intOf(void* p) {
  uint64_t value = 0;
  plist_get_uint_val(node(p), &value);
  return int64_t(value);  // libplist keeps negative integers as two's complement
}

double realOf(void* p) {
  double value = 0;
  plist_get_real_val(node(p), &value);
  return value;
}

bool boolOf(void* p) {
  uint8_t value = 0;
  plist_get_bool_val(node(p), &value);
  return value != 0;
}

// Up to `count` numbers from a text such as "{{0, 0}, {10, 20}}": braces, commas and spaces
// separate them. Returns how many were read.
int parseNumbers(std::string_view text, float* out, int count) {
  // Braces are skipped, not matched, so "{1,2}" and "1 2" read alike.
  int found = 0;
  size_t i = 0;
  while (i < text.size() && found < count) {
    const char c = text[i];
    if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    const char* begin = text.data() + i;
    if (*begin == '+') ++begin;
    float value = 0;
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    // Stops at the first thing that is not a number but keeps the count so far: "{1, x}" gives 1,
    // which callers wanting two treat as malformed.
    if (ec != std::errc() || end == begin) return found;
    out[found++] = value;
    i = size_t(end - text.data());
  }
  return found;
}

}  // namespace

// Turns a fresh library root into a handle that owns it. Nodes inside an existing tree must not
// come here, as they would be freed twice.
PropertyList PropertyList::adopt(void* root) {
  if (!root) return {};
  return PropertyList(make<Document>(node(root)), root);
}

// Without this overload a string literal would pick the bool constructor, since pointer to bool is
// a built-in conversion. A null pointer becomes empty text, not a null value.
PropertyList::PropertyList(const char* text) : PropertyList(std::string_view(text ? text : "")) {}
PropertyList::PropertyList(const std::string& text) : PropertyList(std::string_view(text)) {}
// The temporary string supplies the terminator that the library needs and a view may lack. Text
// after an embedded NUL is not stored.
PropertyList::PropertyList(std::string_view text) {
  *this = adopt(plist_new_string(std::string(text).c_str()));
}
PropertyList::PropertyList(int value) : PropertyList(int64_t(value)) {}
// A negative value is stored as its unsigned bit pattern and intOf() casts it back: -5 goes in as
// 2^64 - 5.
PropertyList::PropertyList(int64_t value) { *this = adopt(plist_new_uint(uint64_t(value))); }
PropertyList::PropertyList(double value) { *this = adopt(plist_new_real(value)); }
PropertyList::PropertyList(bool value) { *this = adopt(plist_new_bool(value ? 1 : 0)); }

PropertyList PropertyList::makeDictionary() { return adopt(plist_new_dict()); }
PropertyList PropertyList::makeArray() { return adopt(plist_new_array()); }

// Callers can chain lookups on the result without testing it, but cannot tell a failed load from a
// file holding an empty dictionary; only the log differs.
PropertyList PropertyList::fromFile(const std::string& name) {
  const std::string path = Files::getInstance()->fullPathForFilename(name);
  if (path.empty()) {
    logWarning("PropertyList", "file not found: %s", name.c_str());
    return makeDictionary();
  }
  auto bytes = Files::getInstance()->getDataFromFile(path);
  if (!bytes) return makeDictionary();  // Files logged it
  return fromMemory(bytes->data(), bytes->size(), path);
}

PropertyList PropertyList::fromXml(std::string_view xml, const std::string& nameForLog) {
  return fromMemory(reinterpret_cast<const uint8_t*>(xml.data()), xml.size(), nameForLog);
}

PropertyList PropertyList::fromBinary(const uint8_t* data, size_t size,
                                      const std::string& nameForLog) {
  return fromMemory(data, size, nameForLog);
}

PropertyList PropertyList::fromMemory(const uint8_t* data, size_t size,
                                      const std::string& nameForLog) {
  // The parser takes a 32-bit length, so a larger size would be cut by the cast further down.
  if (!data || size == 0 || size > std::numeric_limits<uint32_t>::max()) {
    logWarning("PropertyList", "empty or oversized property list: %s", nameForLog.c_str());
    return makeDictionary();
  }
  // The library is never handed what makes it abort or misread (see PlistInputCheck).
  std::string why;
  const bool binary = size >= 6 && std::memcmp(data, "bplist", 6) == 0;
  // Has to run before the parse and on the same `size` variable, because the XML check shortens it
  // past trailing zeros.
  if (binary ? !plist_check::binaryIsSafe(data, size, why)
             : !plist_check::xmlIsSafe(data, size, why)) {
    logWarning("PropertyList", "malformed property list: %s (%s)", nameForLog.c_str(), why.c_str());
    return makeDictionary();
  }
  plist_t root = nullptr;
  // Failure is detected by `root` staying null, so the return value is not needed.
  plist_from_memory(reinterpret_cast<const char*>(data), uint32_t(size), &root);
  if (!root) {
    logWarning("PropertyList", "malformed property list: %s", nameForLog.c_str());
    return makeDictionary();
  }
  return adopt(root);
}

bool PropertyList::isDictionary() const { return typeOf(node_) == PLIST_DICT; }
bool PropertyList::isArray() const { return typeOf(node_) == PLIST_ARRAY; }
bool PropertyList::isString() const { return typeOf(node_) == PLIST_STRING; }
// Looks at the stored type only: the text "12" is not a number here, though asInt() reads it as
// 12.
bool PropertyList::isNumber() const {
  const plist_type t = typeOf(node_);
  return t == PLIST_UINT || t == PLIST_REAL;
}
bool PropertyList::isBool() const { return typeOf(node_) == PLIST_BOOLEAN; }

size_t PropertyList::size() const {
  switch (typeOf(node_)) {
    case PLIST_DICT:
      return plist_dict_get_size(node(node_));
    case PLIST_ARRAY:
      return plist_array_get_size(node(node_));
    default:
      return 0;
  }
}

// The key view lasts only for the duration of the call, as its buffer is freed right after. The
// value handle shares doc_ and may be kept. The callback must not add or remove entries, since the
// iterator holds a place in this dictionary.
void PropertyList::forEach(
    const std::function<void(std::string_view key, const PropertyList& value)>& f) const {
  if (!isDictionary()) return;
  plist_dict_iter iter = nullptr;
  plist_dict_new_iter(node(node_), &iter);
  if (!iter) return;
  for (;;) {
    char* key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(node(node_), iter, &key, &value);
    // A null value marks the end of the entries.
    if (!value) {
      std::free(key);
      break;
    }
    f(key ? std::string_view(key) : std::string_view(), PropertyList(doc_, value));
    std::free(key);
  }
  std::free(iter);
}

std::vector<std::string> PropertyList::keys() const {
  std::vector<std::string> out;
  out.reserve(size());
  forEach([&](std::string_view key, const PropertyList&) { out.emplace_back(key); });
  return out;
}

// Presence does not depend on content: a stored false, 0 or empty text still counts.
bool PropertyList::has(const std::string& key) const { return !(*this)[key].isNull(); }

// Testing the type first is what lets lookups chain: a missing level gives null, and indexing null
// gives null again.
PropertyList PropertyList::operator[](const char* key) const {
  if (!key || typeOf(node_) != PLIST_DICT) return {};
  plist_t item = plist_dict_get_item(node(node_), key);
  return item ? PropertyList(doc_, item) : PropertyList();
}

PropertyList PropertyList::at(size_t index) const {
  // The index is compared at full width before it is narrowed, so 2^32 is refused and cannot turn
  // into 0.
  if (typeOf(node_) != PLIST_ARRAY || index >= plist_array_get_size(node(node_))) return {};
  plist_t item = plist_array_get_item(node(node_), uint32_t(index));
  return item ? PropertyList(doc_, item) : PropertyList();
}

std::string_view PropertyList::asStringView() const {
  return typeOf(node_) == PLIST_STRING ? stringOf(node_) : std::string_view();
}

std::string PropertyList::asString(const std::string& fallback) const {
  switch (typeOf(node_)) {
    case PLIST_STRING:
      return std::string(stringOf(node_));
    case PLIST_UINT:
      return std::to_string(intOf(node_));
    case PLIST_REAL: {
      char buffer[32];
      // Writes the shortest text that reads back as the same double, so 0.1 prints as "0.1"; that
      // form fits in 32 characters for any double.
      const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, realOf(node_));
      return ec == std::errc() ? std::string(buffer, end) : fallback;
    }
    case PLIST_BOOLEAN:
      return boolOf(node_) ? "true" : "false";
    default:
      return fallback;
  }
}

double PropertyList::asDouble(double fallback) const {
  switch (typeOf(node_)) {
    case PLIST_REAL:
      return realOf(node_);
    case PLIST_UINT:
      return double(intOf(node_));
    case PLIST_BOOLEAN:
      return boolOf(node_) ? 1.0 : 0.0;
    case PLIST_STRING: {
      const std::string_view text = stringOf(node_);
      double value = 0;
      // A number is tried before a word: "12px" gives 12, "YES" fails as a number and gives 1, and
      // "abc" gives the fallback.
      if (parseDouble(text, value)) return value;
      bool word = false;
      if (parseBoolWord(text, word)) return word ? 1.0 : 0.0;
      return fallback;
    }
    default:
      return fallback;
  }
}

int64_t PropertyList::asInt64(int64_t fallback) const {
  switch (typeOf(node_)) {
    case PLIST_UINT:
      // Returned without passing through double, which is exact only up to 2^53.
      return intOf(node_);
    case PLIST_BOOLEAN:
      return boolOf(node_) ? 1 : 0;
    case PLIST_REAL:
    case PLIST_STRING: {
      const double value = asDouble(double(fallback));
      // Truncates toward zero ("3.7" reads 3); out-of-range values clamp.
      if (!(value == value)) return fallback;
      // Converting a double outside the int64_t range is undefined, so the limits sit just inside
      // 2^63, about 9.223e18; 9.21e18 therefore already reads as the maximum. NaN had to go first,
      // as it fails both comparisons.
      if (value >= 9.2e18) return std::numeric_limits<int64_t>::max();
      if (value <= -9.2e18) return std::numeric_limits<int64_t>::min();
      return int64_t(value);
    }
    default:
      return fallback;
  }
}

int PropertyList::asInt(int fallback) const {
  const int64_t value = asInt64(fallback);
  // Saturates where a plain cast would wrap: with a 32-bit int, 3000000000 reads as 2147483647.
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return int(value);
}

bool PropertyList::asBool(bool fallback) const {
  switch (typeOf(node_)) {
    case PLIST_BOOLEAN:
      return boolOf(node_);
    case PLIST_UINT:
      return intOf(node_) != 0;
    case PLIST_REAL:
      return realOf(node_) != 0.0;
    case PLIST_STRING: {
      const std::string_view text = stringOf(node_);
      bool word = false;
      // Words come first, then numbers: "no" is false, "0" is false, "0.5" is true, and text that
      // is neither gives the fallback.
      if (parseBoolWord(text, word)) return word;
      double value = 0;
      if (parseDouble(text, value)) return value != 0.0;
      return fallback;
    }
    default:
      return fallback;
  }
}

Vec2 PropertyList::parsePoint(std::string_view text) {
  float v[2];
  // The array starts uninitialised and is read only when both slots were filled, so "{3}" gives
  // the default point. Numbers past the second are ignored.
  return parseNumbers(text, v, 2) == 2 ? Vec2(v[0], v[1]) : Vec2();
}

Size PropertyList::parseSize(std::string_view text) {
  float v[2];
  return parseNumbers(text, v, 2) == 2 ? Size(v[0], v[1]) : Size();
}

Rect PropertyList::parseRect(std::string_view text) {
  float v[4];
  // All four or nothing: "{{0,0},{10,20}}" becomes Rect(0, 0, 10, 20), while three numbers give
  // the default.
  return parseNumbers(text, v, 4) == 4 ? Rect(v[0], v[1], v[2], v[3]) : Rect();
}

// A value that is not text yields an empty view, in which no numbers are found, so these three
// return default geometry.
Vec2 PropertyList::asPoint() const { return parsePoint(asStringView()); }
Size PropertyList::asSize() const { return parseSize(asStringView()); }
Rect PropertyList::asRect() const { return parseRect(asStringView()); }

void PropertyList::set(const std::string& key, const PropertyList& value) {
  if (!isDictionary()) {
    logWarning("PropertyList", "not a dictionary; key %s ignored", key.c_str());
    return;
  }
  // Storing null deletes the key, so a later lookup gives null just as the stored value would
  // have.
  if (value.isNull()) {
    remove(key);
    return;
  }
  // The dictionary takes ownership of the node it is given. Without the copy the node would belong
  // to two trees and be freed twice; copying first also lets a dictionary be stored inside itself
  // without a cycle.
  plist_dict_set_item(node(node_), key.c_str(), plist_copy(node(value.node_)));
}

void PropertyList::append(const PropertyList& value) {
  if (!isArray()) {
    logWarning("PropertyList", "not an array; value ignored");
    return;
  }
  // An array has no key to clear, so null is dropped without a log line and later indexes do not
  // shift.
  if (value.isNull()) return;
  plist_array_append_item(node(node_), plist_copy(node(value.node_)));
}

void PropertyList::remove(const std::string& key) {
  // A missing key, or a value that is not a dictionary, leaves everything unchanged.
  if (isDictionary() && plist_dict_get_item(node(node_), key.c_str())) {
    plist_dict_remove_item(node(node_), key.c_str());
  }
}

PropertyList PropertyList::clone() const {
  // The copy of an inner node becomes a root with its own Document, so later edits on either side
  // stay apart. Null clones to null.
  return node_ ? adopt(plist_copy(node(node_))) : PropertyList();
}

std::string PropertyList::toXml() const {
  if (!node_) return {};
  // libplist writes only whole documents, so a sub-tree goes out through a copy.
  plist_t copy = plist_copy(node(node_));
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(copy, &xml, &length);
  // The text is copied out before the library's buffer and the temporary tree are released; a
  // failed export gives an empty string.
  std::string out = xml ? std::string(xml, length) : std::string();
  plist_to_xml_free(xml);
  plist_free(copy);
  return out;
}

}  // namespace engine
