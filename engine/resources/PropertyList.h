// PropertyList: a typed view of a property-list value (dictionary, array, text, number, boolean),
// a thin layer over libplist that reads XML and binary plists.
//
// Game data stores numbers as text as often as numbers, so every scalar can be read as each type:
// asInt/asFloat/asDouble parse text ("12", " 3.5 "), asBool takes "YES"/"NO", "true"/"false" and
// numbers (non-zero is true), asString prints numbers. Points, sizes and rectangles are read from
// texts such as "{1,2}" and "{{0,0},{10,20}}" (spaces tolerated). Anything absent, malformed or of
// the wrong type reads as the default (0, false, empty, zero geometry), so a lookup chain such as
// `level["settings"]["Dark"].asBool()` never fails.
//
// Copies are cheap and SHARE the underlying tree (a handle to a node plus a reference to its
// document); clone() makes an independent deep copy. set()/append() change the shared tree in
// place; a handle to a value that set() replaced must not be used afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ptr.h"

namespace engine {

class PropertyList {
 public:
  // A null value (what a missing key gives).
  PropertyList() = default;
  // Scalars, for set()/append().
  PropertyList(const char* text);
  PropertyList(const std::string& text);
  PropertyList(std::string_view text);
  PropertyList(int value);
  PropertyList(int64_t value);
  PropertyList(double value);
  PropertyList(float value) : PropertyList(double(value)) {}
  PropertyList(bool value);

  // Reads an XML or binary plist through Files; an empty dictionary and one log line naming the
  // file when it is missing or malformed.
  static PropertyList fromFile(const std::string& name);
  // Both detect XML or binary by the content; `nameForLog` names the source on failure.
  static PropertyList fromXml(std::string_view xml, const std::string& nameForLog = "<xml>");
  static PropertyList fromBinary(const uint8_t* data, size_t size,
                                 const std::string& nameForLog = "<binary>");
  static PropertyList fromMemory(const uint8_t* data, size_t size, const std::string& nameForLog);
  static PropertyList makeDictionary();
  static PropertyList makeArray();

  bool isNull() const { return node_ == nullptr; }
  bool isDictionary() const;
  bool isArray() const;
  bool isString() const;
  bool isNumber() const;
  bool isBool() const;

  // Entries of a dictionary or array; 0 for scalars.
  size_t size() const;
  std::vector<std::string> keys() const;
  bool has(const std::string& key) const;
  // Null when absent or when this is not a dictionary / array.
  PropertyList operator[](const char* key) const;
  PropertyList operator[](const std::string& key) const { return (*this)[key.c_str()]; }
  PropertyList at(size_t index) const;
  // Calls f(key, value) for each entry of a dictionary (in file order).
  void forEach(const std::function<void(std::string_view key, const PropertyList& value)>& f) const;

  std::string asString(const std::string& fallback = {}) const;
  // The text of a string value without copying (valid while the list lives); empty otherwise.
  std::string_view asStringView() const;
  int asInt(int fallback = 0) const;
  int64_t asInt64(int64_t fallback = 0) const;
  float asFloat(float fallback = 0) const { return float(asDouble(fallback)); }
  double asDouble(double fallback = 0) const;
  bool asBool(bool fallback = false) const;
  Vec2 asPoint() const;
  Size asSize() const;
  Rect asRect() const;

  // Dictionary: stores a deep copy of `value` under `key`. Array: appends a deep copy.
  // Ignored (with a log line) on other kinds.
  void set(const std::string& key, const PropertyList& value);
  void append(const PropertyList& value);
  void remove(const std::string& key);

  PropertyList clone() const;
  std::string toXml() const;

  // Parsers behind asPoint/asSize/asRect, for texts held elsewhere.
  static Vec2 parsePoint(std::string_view text);
  static Size parseSize(std::string_view text);
  static Rect parseRect(std::string_view text);

 private:
  PropertyList(Ptr<Ref> doc, void* node) : doc_(std::move(doc)), node_(node) {}
  static PropertyList adopt(void* root);

  Ptr<Ref> doc_;          // owns the plist tree that node_ lives in
  void* node_ = nullptr;  // plist_t inside doc_
};

}  // namespace engine
