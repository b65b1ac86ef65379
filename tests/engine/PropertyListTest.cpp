// Property lists: every scalar readable as each type, geometry texts, XML and binary alike, and
// bad input giving an empty dictionary with one log line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ResourceTestSupport.h"
#include "engine/resources/PropertyList.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ResourceTest;

// Reads the same keys from an XML and a binary fixture and checks them against one table of
// expected values, so both readers must agree. Further tests build records in memory, pass them
// through XML, and feed the reader missing, damaged and cut-off input. The rule behind most checks
// is that reading does not fail outright: an absent or unsuitable value gives null or the
// accessor's fallback, and a bad file gives an empty dictionary. LogCapture is used where the
// number of logged lines matters.
struct ScalarCase {
  const char* key;
  const char* asString;
  int asInt;
  float asFloat;
  bool asBool;
};

// What each stored value reads as, through every accessor.
const ScalarCase kScalars[] = {
    {"intText", "42", 42, 42.0f, true},
    {"floatText", " 3.5 ", 3, 3.5f, true},
    {"negText", "-7", -7, -7.0f, true},
    {"yesText", "YES", 1, 1.0f, true},
    {"noText", "NO", 0, 0.0f, false},
    {"trueText", "true", 1, 1.0f, true},
    {"falseText", "false", 0, 0.0f, false},
    {"oneText", "1", 1, 1.0f, true},
    {"zeroText", "0", 0, 0.0f, false},
    {"word", "hello", 0, 0.0f, false},  // not a number: the defaults
    {"int", "12", 12, 12.0f, true},
    {"negInt", "-3", -3, -3.0f, true},
    {"real", "2.25", 2, 2.25f, true},
    {"boolTrue", "true", 1, 1.0f, true},
    {"boolFalse", "false", 0, 0.0f, false},
    {"missing", "", 0, 0.0f, false},
    {"nested", "", 0, 0.0f, false},  // a dictionary is no scalar
};

// Joins the fixture base with gtest's parameter interface, so each TEST_P below runs once per file
// name and gets it from GetParam().
class PropertyListFiles : public ResourceTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PropertyListFiles, ScalarsReadAsEveryType) {
  const PropertyList values = PropertyList::fromFile(GetParam());
  ASSERT_TRUE(values.isDictionary());
  for (const ScalarCase& c : kScalars) {
    SCOPED_TRACE(c.key);
    const PropertyList v = values[c.key];
    // The text comes back as stored: " 3.5 " keeps its spaces here, while the number accessors
    // skip them and give 3 and 3.5.
    EXPECT_EQ(v.asString(), c.asString);
    EXPECT_EQ(v.asInt(), c.asInt);
    EXPECT_FLOAT_EQ(v.asFloat(), c.asFloat);
    EXPECT_EQ(v.asBool(), c.asBool);
  }
}

TEST_P(PropertyListFiles, GeometryTextsAndNesting) {
  const PropertyList values = PropertyList::fromFile(GetParam());
  EXPECT_EQ(values["point"].asPoint(), Vec2(1, 2));
  EXPECT_EQ(values["pointSpaces"].asPoint(), Vec2(3.5f, -4));
  EXPECT_EQ(values["size"].asSize(), Size(10, 20));
  EXPECT_EQ(values["rect"].asRect(), Rect(0, 0, 10, 20));
  EXPECT_EQ(values["rectSpaces"].asRect(), Rect(1, 2, 3, 4));
  EXPECT_EQ(values["badPoint"].asPoint(), Vec2());   // too few numbers
  EXPECT_EQ(values["int"].asRect(), Rect());         // not a text
  EXPECT_EQ(values["missing"].asSize(), Size());

  const PropertyList list = values["nested"]["list"];
  ASSERT_TRUE(list.isArray());
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.at(0).asString(), "a");
  EXPECT_EQ(list.at(1).asInt(), 1);
  EXPECT_FLOAT_EQ(list.at(2).asFloat(), 2.5f);
  // The list has indexes 0 to 2, so 3 is one past the end and gives null instead of failing.
  EXPECT_TRUE(list.at(3).isNull());
  EXPECT_TRUE(values["nested"]["empty"].isDictionary());
  EXPECT_EQ(values["nested"]["empty"].size(), 0u);
  // Chains through missing or wrong-typed values stay null.
  EXPECT_TRUE(values["missing"]["deeper"].at(2)["key"].isNull());
  EXPECT_TRUE(values["int"]["key"].isNull());
  // A binary plist stores non-ASCII strings as UTF-16, so that reader has to convert them to match
  // this literal.
  EXPECT_EQ(values["korean"].asString(), "안녕하세요");
  EXPECT_TRUE(values.has("word"));
  EXPECT_FALSE(values.has("missing"));
  EXPECT_EQ(values.keys().size(), values.size());
}

// Both files are held to the same expected values, so a key added to one fixture has to be added
// to the other as well.
INSTANTIATE_TEST_SUITE_P(XmlAndBinary, PropertyListFiles,
                         ::testing::Values("values.plist", "values.bplist"));

TEST(PropertyListScalars, FallbacksApplyOnlyWhenUnreadable) {
  const PropertyList missing;
  EXPECT_EQ(missing.asInt(5), 5);
  EXPECT_FLOAT_EQ(missing.asFloat(1.5f), 1.5f);
  EXPECT_TRUE(missing.asBool(true));
  EXPECT_EQ(missing.asString("none"), "none");
  // "7" can be read as a number, so the fallback 5 is ignored; "seven" is a text but no number, so
  // there the fallback is returned.
  EXPECT_EQ(PropertyList("7").asInt(5), 7);
  EXPECT_EQ(PropertyList("seven").asInt(5), 5);
}

TEST(PropertyListScalars, NumbersPrintAndReadBack) {
  // 0.1 has no exact binary form. The printed text must be short, without trailing digits, and
  // still read back as the same double within gtest's small tolerance.
  EXPECT_EQ(PropertyList(0.1).asString(), "0.1");
  EXPECT_EQ(PropertyList(-12).asString(), "-12");
  EXPECT_EQ(PropertyList(true).asString(), "true");
  EXPECT_DOUBLE_EQ(PropertyList(PropertyList(0.1).asString()).asDouble(), 0.1);
}

struct BadFileCase {
  const char* name;
  // gtest finds this function by argument-dependent lookup and shows the file name in its output.
  // Without it the struct would be printed as raw bytes.
  friend void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }
};

class PropertyListBadInput : public ResourceTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PropertyListBadInput, GivesEmptyDictionaryAndOneLogLine) {
  // Created before the read so that what is logged while loading is captured.
  LogCapture logs;
  const PropertyList list = PropertyList::fromFile(GetParam().name);
  EXPECT_TRUE(list.isDictionary());
  EXPECT_EQ(list.size(), 0u);
  EXPECT_EQ(list["anything"].asInt(), 0);
  EXPECT_EQ(logs.lines.size(), 1u);
  // Together with the total of one, this means that the single line names the file that failed.
  EXPECT_EQ(logs.count(GetParam().name), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, PropertyListBadInput,
                         ::testing::Values(BadFileCase{"no_such_file.plist"},
                                           BadFileCase{"malformed.plist"},
                                           BadFileCase{"truncated.plist"},
                                           BadFileCase{"truncated.bplist"},
                                           BadFileCase{"garbage.plist"}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // gtest allows only letters, digits and underscores in these names, so
                           // "truncated.plist" becomes "truncated_plist". The cast matters because
                           // isalnum is undefined for negative char values.
                           for (char& ch : n) ch = std::isalnum(uint8_t(ch)) ? ch : '_';
                           return n;
                         });

// Cut anywhere, a list still reads as a dictionary (empty or partial) and never crashes.
TEST(PropertyListMemory, EveryPrefixOfAListReadsSafely) {
  for (const char* name : {"values.plist", "values.bplist"}) {
    SCOPED_TRACE(name);
    std::ifstream in(testing::fixturePath(name), std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // A fixture that could not be opened would give no bytes, and the loop below would pass
    // without checking anything.
    ASSERT_FALSE(bytes.empty());
    for (size_t n = 0; n < bytes.size(); ++n) {
      const PropertyList list = PropertyList::fromMemory(bytes.data(), n, name);
      EXPECT_TRUE(list.isDictionary()) << n;
      // A cut may fall before, inside or after this entry. It must be absent and read as 0, or be
      // present with its whole value; a half-read "4" would fail.
      EXPECT_EQ(list["intText"].asInt(), list.has("intText") ? 42 : 0);
    }
  }
}

TEST(PropertyListMemory, EmptyInputIsAnEmptyDictionary) {
  LogCapture logs;
  EXPECT_TRUE(PropertyList::fromXml("").isDictionary());
  EXPECT_TRUE(PropertyList::fromBinary(nullptr, 0).isDictionary());
  // Empty input is logged as bad input: two reads, two lines.
  EXPECT_EQ(logs.lines.size(), 2u);
}

TEST(PropertyListRecords, BuiltInMemoryAndWrittenOut) {
  PropertyList record = PropertyList::makeDictionary();
  record.set("name", "Tovik");
  record.set("score", 1200);
  record.set("ratio", 0.5);
  record.set("done", true);
  PropertyList list = PropertyList::makeArray();
  list.append("a");
  list.append(2);
  record.set("list", list);

  EXPECT_EQ(record["score"].asInt(), 1200);
  EXPECT_EQ(record["list"].size(), 2u);
  EXPECT_EQ(record["list"].at(1).asString(), "2");

  // set() stores a copy: changing the source afterwards does not reach the record.
  list.append(3);
  EXPECT_EQ(record["list"].size(), 2u);

  // Copies share the tree; clone() does not.
  PropertyList shared = record;
  // The clone is taken before the score changes, so it keeps 1200. Taken after the next line, it
  // would hold 5.
  PropertyList deep = record.clone();
  shared.set("score", 5);
  EXPECT_EQ(record["score"].asInt(), 5);
  EXPECT_EQ(deep["score"].asInt(), 1200);

  // Through XML and back.
  const std::string xml = record.toXml();
  const PropertyList again = PropertyList::fromXml(xml);
  EXPECT_EQ(again["name"].asString(), "Tovik");
  EXPECT_TRUE(again["done"].asBool());
  EXPECT_FLOAT_EQ(again["ratio"].asFloat(), 0.5f);

  record.remove("name");
  EXPECT_FALSE(record.has("name"));
}

TEST(PropertyListRecords, SetOnAScalarIsIgnored) {
  LogCapture logs;
  PropertyList scalar(3);
  scalar.set("key", 1);
  scalar.append(1);
  EXPECT_EQ(scalar.asInt(), 3);
  // A number has no room for a key or an element, so both calls leave it at 3 and are reported in
  // the log.
  EXPECT_EQ(logs.lines.size(), 2u);
}

TEST(PropertyListRecords, ValuesOutliveTheirDictionaryHandle) {
  PropertyList name;
  {
    const PropertyList values = PropertyList::fromXml(
        "<plist><dict><key>name</key><string>kept</string></dict></plist>");
    // values is the only handle to the dictionary and dies at the end of this block, so name must
    // keep its own hold on the data.
    name = values["name"];
  }
  EXPECT_EQ(name.asString(), "kept");
}

}  // namespace
}  // namespace engine
