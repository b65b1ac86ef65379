// Hostile and broken files the engine's readers must survive: each row is one fault that once
// crashed, misread or cost a fortune, and what the reader does now — one clear log line and a
// safe result, never an abort.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ResourceTestSupport.h"
#include "StoreTestSupport.h"
#include "engine/resources/Font.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/Image.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/TextureCache.h"
#include "engine/testing/TempDirectory.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::ResourceTest;

// Feeds broken property lists, pictures, sprite sheets and fonts to the engine's readers, with
// sound ones beside them, to pin down both what is refused and what must still load. The helpers
// build inputs in memory: bytes from hex, a small binary list writer, sheet XML around given
// frames, and a font with chosen outlines emptied. Table rows each run under their own trace name
// and LogCapture, so a failure names its row and log counts do not add up across rows. The frame,
// texture and font caches and Files are shared by the whole process, so tests reset what they use.
std::vector<uint8_t> fromHex(std::string_view hex) {
  std::vector<uint8_t> out;
  // Stopping at i + 1 drops an odd last digit, so each dump must hold whole bytes. Adjacent
  // literals join without a separator, which lets a row break its hex wherever it likes.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// A binary list of the given objects (each its marker and payload; references are one byte),
// object 0 on top.
std::vector<uint8_t> binaryList(const std::vector<std::vector<uint8_t>>& objects) {
  std::vector<uint8_t> out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
  std::vector<uint8_t> offsets;
  for (const auto& object : objects) {
    // The offset is taken before the object's bytes are appended, so it is where the object
    // starts; the first is 8, just after the header. It is kept in one byte, so every object and
    // the table must start below 256.
    offsets.push_back(uint8_t(out.size()));
    out.insert(out.end(), object.begin(), object.end());
  }
  const size_t table = out.size();
  out.insert(out.end(), offsets.begin(), offsets.end());
  // The trailer's numbers are big-endian: the two 1s are the sizes of an offset and of a
  // reference, then come eight bytes each for the object count, the top object (0) and the table's
  // position. Only the last byte of the count and of the position is filled in.
  const uint8_t trailer[32] = {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, uint8_t(objects.size()),
                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(table)};
  out.insert(out.end(), trailer, trailer + 32);
  return out;
}

// The length comes from the view, so a NUL inside the text is copied like any other byte.
std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// The body goes in by its length and unchecked, so a row can carry NUL bytes or leave its tags
// open and still reach the reader that way.
std::vector<uint8_t> xmlList(std::string_view body) {
  std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  xml += body;
  return bytesOf(xml + "</plist>");
}

// Arrays of two references to the next one, 40 deep: small in the file, 2^40 nodes expanded.
std::vector<uint8_t> sharedExpansion() {
  std::vector<std::vector<uint8_t>> objects;
  // 0xA2 marks an array of two, and both references of object i name object i + 1. Object 39 names
  // object 40, the integer added below, so every level doubles the count. The whole list is 8 + 40
  // * 3 + 2 bytes, a table of 41 and a trailer of 32: 203 bytes.
  for (int i = 0; i < 40; ++i) objects.push_back({0xA2, uint8_t(i + 1), uint8_t(i + 1)});
  objects.push_back({0x10, 0x01});
  return binaryList(objects);
}

// Every row must end the same way whatever its fault. The XML rows with a NUL give std::string an
// explicit length, because a plain literal would end at the NUL and the fault would never reach
// the reader. In the array that contains itself, the only reference is 0, which is the array's own
// number.
TEST(BadInput, PropertyListsThatTheLibraryMustNeverSeeGiveAnEmptyDictionary) {
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } rows[] = {
      {"binary dictionary key holding U+0000 (aborted the process)",
       fromHex("62706c6973743030d10102630061000000621007080b1200000000000001010000000000000003"
               "00000000000000000000000000000014")},
      {"binary text value holding U+0000 (copied past its buffer)",
       binaryList({{0xD1, 1, 2}, {0x51, 'k'}, {0x53, 'a', 0, 'b'}})},
      {"XML key holding a NUL byte",
       xmlList(std::string("<dict><key>a\0b</key><true/></dict>", 35))},
      {"XML text holding a NUL byte",
       xmlList(std::string("<dict><key>k</key><string>a\0bcdef</string></dict>", 50))},
      {"binary array that contains itself", binaryList({{0xA1, 0}})},
      {"binary objects shared into 2^40 copies", sharedExpansion()},
      {"binary dictionary whose key is a number", binaryList({{0xD1, 1, 1}, {0x10, 0x07}})},
      {"binary reference past the object table", binaryList({{0xA1, 9}})},
      {"binary text longer than the file", binaryList({{0x5F, 0x13, 0x7F, 0xFF, 'a'}})},
      {"binary trailer with a table past the end",
       fromHex("62706c6973743030"
               "0800"
               "000000000000010100000000000000010000000000000000"
               "00000000ffffff00")},
      {"XML nested 10000 deep", xmlList([] {
         std::string s;
         // Only opening tags are written, seven bytes a level, so 70,000 bytes of text ask for
         // 10,000 levels. A reader that recursed once per level would spend its stack here.
         for (int i = 0; i < 10000; ++i) s += "<array>";
         return s;
       }())},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    LogCapture logs;
    // The name given here is what the log line must mention; the count below looks for it.
    const PropertyList list =
        PropertyList::fromMemory(row.bytes.data(), row.bytes.size(), "bad.plist");
    EXPECT_TRUE(list.isDictionary());
    // The result has to be a real dictionary without entries, not just any value that reports size
    // 0, hence the two checks.
    EXPECT_EQ(list.size(), 0u);
    // Exactly one line: none would hide the fault, and several would mean that more than one stage
    // reported it.
    EXPECT_EQ(logs.count("bad.plist"), 1u);
    EXPECT_TRUE(list.toXml().find("<dict/>") != std::string::npos);
  }
}

// The checks refuse only what is harmful: shared objects and trailing NULs are fine.
TEST(BadInput, SoundListsWithSharedObjectsOrTrailingNulsStillRead) {
  LogCapture logs;
  // A dictionary lists its key references first and its values after them: keys 1 and 2, then
  // value 3 twice. So "a" and "b" both lead to the one object holding 5, and a check that refused
  // any object met twice would fail here.
  const auto shared = binaryList({{0xD2, 1, 2, 3, 3}, {0x51, 'a'}, {0x51, 'b'}, {0x10, 0x05}});
  const PropertyList binary = PropertyList::fromMemory(shared.data(), shared.size(), "shared");
  EXPECT_EQ(binary["a"].asInt(), 5);
  EXPECT_EQ(binary["b"].asInt(), 5);
  auto xml = xmlList("<dict><key>k</key><string>v</string></dict>");
  // These NULs stand after the closing tag, outside any key or text, unlike those in the refused
  // rows.
  xml.insert(xml.end(), 3, 0);
  EXPECT_EQ(PropertyList::fromMemory(xml.data(), xml.size(), "nuls")["k"].asString(), "v");
  EXPECT_TRUE(logs.lines.empty());
}

// The most address space the process has held, in bytes (peaks only grow, so a child measures
// what one call cost).
size_t peakAddressSpace() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // "VmPeak:" is seven characters, so the number follows at 7; stoull skips the blanks before it
    // and stops at the unit. The kernel counts in kilobytes: 2048 becomes 2,097,152 bytes.
    if (line.rfind("VmPeak:", 0) == 0) return size_t(std::stoull(line.substr(7))) * 1024;
  }
  return 0;
}

// Each picture is read twice: once in a child process for what it costs, then in this process for
// the result and the log line.
TEST(BadInput, PicturesThatClaimMoreThanTheyHoldCostNothing) {
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    // Only whether this is above zero matters below: it decides the expected return value and the
    // number of log lines.
    int width;  // 0: refused
  } rows[] = {
      {"109 bytes whose text chunk claims 1.8 GB",
       fromHex("89504e470d0a1a0a0000000d494844520000000200000002080600000072b60d246d000011744558"
               "745072656d756c746970c879656400796573964810e10000001749444154789c05c101010000008220"
               "a6f7dc406406aa0e33e906fb2ade99910000000049454e44ae426082"),
       0},
      {"16384 x 16384 in 57 bytes (was allocated whole before failing)",
       fromHex("89504e470d0a1a0a0000000d4948445200004000000040000806000000a9c810840000000049454e"
               "44ae426082"),
       0},
      {"4000 x 4000 from 17 bytes of pixel data",
       fromHex("89504e470d0a1a0a0000000d4948445200000fa000000fa00806000000ee7fe30200000011494441"
               "54789c63601805a360140c77000003e80001b3a6d3460000000049454e44ae426082"),
       0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Measured in a child, whose peak starts where the parent's is.
    const int costlyMegabytes = testing::runInChild([&] {
      // Read before the image exists, so the difference covers the image and everything its reader
      // takes, even if it is given back before the second reading.
      const size_t before = peakAddressSpace();
      Image image;
      image.initWithData(row.bytes.data(), row.bytes.size(), "bad.png");
      // Whole megabytes, capped at 255 so that the result fits in one byte. A 16384 x 16384
      // picture at four bytes a pixel would come to 1024 and be reported as 255.
      return int(std::min<size_t>((peakAddressSpace() - before) >> 20, 255));
    });
    // The limit lies well under the smallest full picture in the rows: 4000 x 4000 at four bytes a
    // pixel is about 61 megabytes.
    EXPECT_LT(costlyMegabytes, 16) << "megabytes of address space taken for the picture";
    LogCapture logs;
    Image image;
    EXPECT_EQ(image.initWithData(row.bytes.data(), row.bytes.size(), "bad.png"), row.width > 0);
    EXPECT_EQ(logs.count("bad.png"), row.width > 0 ? 0u : 1u);
  }
}

// Both arguments are pasted in as raw XML, so a caller can give frames of the wrong type or none
// at all, and a format that is not even a number.
std::string sheetWithFrames(const std::string& frames,
                            const std::string& format = "<integer>2</integer>") {
  return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
         "</dict><key>metadata</key><dict><key>format</key>" + format + "</dict></dict></plist>";
}

// Only the name and rectangle vary; the zero offset and the 16 x 8 source size suit the good
// frame. The rectangle is not checked here, so it may be malformed.
std::string frame2(const std::string& name, const std::string& rect) {
  return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
         "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
         "<key>sourceSize</key><string>{16,8}</string></dict>";
}

TEST_F(ResourceTest, SheetFramesThatNoSpriteCanShowAreSkipped) {
  Texture* texture = TextureCache::getInstance()->addImage("sheet.png");  // 64 x 32
  ASSERT_NE(texture, nullptr);
  const struct {
    const char* name;
    std::string frame;
  } rows[] = {
      {"a frame that is a number", "<key>bad.png</key><integer>3</integer>"},
      {"a rectangle that is a number",
       "<key>bad.png</key><dict><key>frame</key><real>1</real></dict>"},
      {"a rectangle of three numbers", frame2("bad.png", "{{0,0},{16}}")},
      {"a negative size", frame2("bad.png", "{{0,0},{-16,8}}")},
      {"a zero size", frame2("bad.png", "{{0,0},{0,8}}")},
      {"an infinite size", frame2("bad.png", "{{0,0},{inf,8}}")},
      {"a NaN position", frame2("bad.png", "{{nan,0},{16,8}}")},
      {"a rectangle past the picture's right edge", frame2("bad.png", "{{60,0},{16,8}}")},
      {"a rectangle above the picture", frame2("bad.png", "{{0,-4},{16,8}}")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Without this, good.png from the row before would still be found and could hide a failure.
    FrameCache::getInstance()->removeAll();
    LogCapture logs;
    // The bad frame comes before the good one, in the text and by name, so the reader has to skip
    // it and carry on. For example, {{60,0},{16,8}} ends at 76 in a picture 64 wide, while
    // good.png still loads.
    const PropertyList sheet =
        PropertyList::fromXml(sheetWithFrames(row.frame + frame2("good.png", "{{0,0},{16,8}}")));
    // The return value is the number of frames added: good.png alone.
    EXPECT_EQ(FrameCache::getInstance()->addSpriteFramesWithDictionary(sheet, texture, "s"), 1u);
    EXPECT_EQ(FrameCache::getInstance()->findSpriteFrame("bad.png"), nullptr);
    EXPECT_NE(FrameCache::getInstance()->findSpriteFrame("good.png"), nullptr);
    EXPECT_EQ(logs.count("bad.png is skipped"), 1u);
  }
}

TEST_F(ResourceTest, SheetsWithNoUsableFrameOrABadFormatDoNotLoad) {
  Texture* texture = TextureCache::getInstance()->addImage("sheet.png");
  ASSERT_NE(texture, nullptr);
  // The format rows use this sound frame, so only the format can be the cause of their refusal.
  const std::string good = frame2("good.png", "{{0,0},{16,8}}");
  const struct {
    const char* name;
    std::string sheet;
  } rows[] = {
      {"only bad frames", sheetWithFrames(frame2("bad.png", "{{0,0},{-1,8}}"))},
      {"no frames at all", sheetWithFrames("")},
      {"format 7", sheetWithFrames(good, "<integer>7</integer>")},
      {"format -1", sheetWithFrames(good, "<integer>-1</integer>")},
      {"format 2.5", sheetWithFrames(good, "<real>2.5</real>")},
      {"format as a word", sheetWithFrames(good, "<string>two</string>")},
      {"format as a dictionary", sheetWithFrames(good, "<dict/>")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FrameCache::getInstance()->removeAll();
    LogCapture logs;
    const PropertyList sheet = PropertyList::fromXml(row.sheet);
    EXPECT_EQ(FrameCache::getInstance()->addSpriteFramesWithDictionary(sheet, texture, "s"), 0u);
    // A refused sheet must not count as loaded, nor leave frames behind.
    EXPECT_FALSE(FrameCache::getInstance()->isSheetLoaded("s"));
    EXPECT_EQ(FrameCache::getInstance()->getFrameCount(), 0u);
    // At least one line rather than exactly one, since a sheet may report a bad frame as well as
    // its own failure.
    EXPECT_GE(logs.count("s:"), 1u);
  }
}

// A broken copy of the font found first on the resource path must not hide the good one.
TEST(BadInput, AnUnusableFontFallsThroughToTheNextCandidate) {
  const std::string good = std::string(ZB_STAGED_DIR) + "/fonts/NanumGothic.ttf";
  if (!std::filesystem::exists(good)) GTEST_SKIP() << "the staged font is missing";
  std::ifstream in(good, std::ios::binary);
  const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const struct {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"garbage", std::string(4096, '\x5a')},
      {"an empty file", ""},
      {"the real font cut after 2 KB", font.substr(0, 2048)},
      {"the real font cut in half (opens, its glyphs empty)", font.substr(0, font.size() / 2)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TempDirectory root;
    std::filesystem::create_directories(root.file("fonts"));
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the font is looked up.
    std::ofstream(root.file("fonts/NanumGothic.ttf"), std::ios::binary) << row.bytes;
    Files::getInstance()->resetToDefaults();
    // The root is searched before the search paths, so the broken copy is the first candidate and
    // the staged font the second.
    Files::getInstance()->setResourceRoot(root.path());
    Files::getInstance()->setSearchPaths({ZB_STAGED_DIR});
    // A font kept from the row before could otherwise be handed out without looking at this row's
    // file.
    Font::clearCache();
    LogCapture logs;
    Font* chosen = Font::get("fonts/NanumGothic.ttf");
    ASSERT_NE(chosen, nullptr);
    EXPECT_NE(chosen->getPath().find(ZB_STAGED_DIR), std::string::npos) << chosen->getPath();
    // The second call must give the same font, and the single log line below shows that it does
    // not report the broken copy again.
    EXPECT_EQ(Font::get("fonts/NanumGothic.ttf"), chosen);
    EXPECT_EQ(logs.count("not a usable font"), 1u) << "said once";
  }
  Font::clearCache();
  Files::getInstance()->resetToDefaults();
}

// The font's bytes with the outlines of the glyphs `glyphs` taken out (their "loca" entries made
// empty): a copy that opens and draws its first glyph, but not these.
std::string withoutOutlines(std::string font, const std::vector<uint32_t>& glyphs) {
  // Numbers in the file are big-endian. The cast to uint8_t comes first because char may be
  // signed, and a byte above 0x7F would otherwise spread its sign over the upper bits.
  auto u16 = [&](size_t at) { return uint32_t(uint8_t(font[at])) << 8 | uint8_t(font[at + 1]); };
  auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
  size_t head = 0, loca = 0;
  for (uint32_t i = 0, tables = u16(4); i < tables; ++i) {
    // The table directory starts at byte 12 with 16 bytes an entry: the tag first, the table's
    // offset 8 bytes in. Entry 2 is therefore at 44 and its offset at 52.
    const size_t entry = 12 + 16 * size_t(i);
    const std::string tag = font.substr(entry, 4);
    if (tag == "head") head = u32(entry + 8);
    if (tag == "loca") loca = u32(entry + 8);
  }
  // This field of "head" tells whether "loca" entries are four bytes or two, and so how far apart
  // the entries copied below lie.
  const bool longOffsets = u16(head + 50) == 1;
  const size_t width = longOffsets ? 4 : 2;
  std::vector<uint32_t> sorted = glyphs;
  // With starts 100, 140 and 200 for glyphs 5, 6 and 7, emptying 6 and then 5 sets both to 200.
  // The other way round, 5 would get 140 and still span 140 to 200, the outline of glyph 6.
  // Repeated glyphs do no harm: the same value is written again.
  std::sort(sorted.rbegin(), sorted.rend());  // from the back, so runs of glyphs all empty
  for (const uint32_t g : sorted) {
    // The glyph starts where the next one does: no outline; the one before only grows.
    std::copy_n(font.begin() + long(loca + width * (g + 1)), width, font.begin() + long(loca + width * g));
  }
  return font;
}

// A copy that draws its first glyph but not later ones (blank results-panel texts once): one
// warning, and the glyphs it cannot draw come from the next copy, so the text lays out and draws
// as with the good font.
TEST(BadInput, AFontMissingLaterGlyphsTakesThemFromTheNextCandidate) {
  const std::string good = std::string(ZB_STAGED_DIR) + "/fonts/NanumGothic.ttf";
  if (!std::filesystem::exists(good)) GTEST_SKIP() << "the staged font is missing";
  std::ifstream in(good, std::ios::binary);
  const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string text = "My Score : 47040\nGo to Shop";
  Files::getInstance()->resetToDefaults();
  Files::getInstance()->setSearchPaths({ZB_STAGED_DIR});
  Font::clearCache();
  // Asked for by its full path, so this is the intact font whatever the root holds.
  Font* whole = Font::get(good);
  ASSERT_NE(whole, nullptr);
  const TextLayout expected = whole->layout(text, 20);
  Image reference;
  ASSERT_TRUE(whole->rasterise(expected, 20, Size(), TextHAlign::Left, TextVAlign::Top, reference));
  // The glyph numbers come from the good layout, so exactly the glyphs that the text needs lose
  // their outlines.
  std::vector<uint32_t> emptied;
  for (const auto& line : expected.lines)
    for (const auto& g : line.glyphs) emptied.push_back(g.glyphIndex);

  TempDirectory root;
  std::filesystem::create_directories(root.file("fonts"));
  std::ofstream(root.file("fonts/NanumGothic.ttf"), std::ios::binary)
      << withoutOutlines(font, emptied);
  Files::getInstance()->setResourceRoot(root.path());
  // Makes the next lookup start afresh with the damaged copy on the root; `whole` is not used past
  // this point.
  Font::clearCache();
  LogCapture logs;
  Font* half = Font::get("fonts/NanumGothic.ttf");
  ASSERT_NE(half, nullptr);
  // The damaged copy must be the one chosen, unlike in the test above; otherwise the glyph
  // fallback would not be exercised at all.
  ASSERT_EQ(half->getPath(), root.file("fonts/NanumGothic.ttf")) << "it passes the first check";
  const TextLayout layout = half->layout(text, 20);
  // A second layout needing some of the same emptied glyphs shows that the warning belongs to the
  // font, not to each text.
  half->layout("Go to Shop again", 20);
  EXPECT_EQ(logs.count("cannot draw"), 1u) << "once per font";
  EXPECT_FLOAT_EQ(layout.size.width, expected.size.width);
  Image drawn;
  ASSERT_TRUE(half->rasterise(layout, 20, Size(), TextHAlign::Left, TextVAlign::Top, drawn));
  // Compared inside EXPECT_TRUE, so a mismatch does not print both pixel buffers.
  EXPECT_TRUE(drawn.getData() == reference.getData()) << "drawn as with the good font";
  Font::clearCache();
  Files::getInstance()->resetToDefaults();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The checks refuse only what is broken: every sheet the game ships loads all of its frames.
TEST(BadInput, EveryShippedSheetStillLoadsAllItsFrames) {
  Files::getInstance()->resetToDefaults();
  Files::getInstance()->setResourceRoot(ZB_ASSETS_DIR);
  int sheets = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ZB_ASSETS_DIR)) {
    if (entry.path().extension() != ".plist") continue;
    // Sheets are loaded by their name relative to the root, the form in which Files looks them up.
    const std::string name = std::filesystem::relative(entry.path(), ZB_ASSETS_DIR).string();
    const PropertyList sheet = PropertyList::fromFile(name);
    // Lists without a "frames" dictionary are not sprite sheets and are left out of the count.
    if (!sheet["frames"].isDictionary()) continue;
    SCOPED_TRACE(name);
    ++sheets;
    LogCapture logs;
    FrameCache::getInstance()->removeAll();
    EXPECT_TRUE(FrameCache::getInstance()->addSpriteFramesWithFile(name));
    // At least as many, not equal: a sheet can give one frame further names, as plain_alias.png
    // does in the format 3 fixture.
    EXPECT_EQ(FrameCache::getInstance()->getFrameCount() >= sheet["frames"].size(), true);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
  }
  // Without this, a folder holding no sheets would let the test pass without checking anything.
  EXPECT_GT(sheets, 0);
  FrameCache::getInstance()->removeAll();
  TextureCache::getInstance()->removeAllTextures();
  Files::getInstance()->resetToDefaults();
}

}  // namespace
}  // namespace engine
