/*
 * Turns sprite-sheet property lists into named SpriteFrame objects and hands them out by name. The
 * file-based loaders resolve the sheet to a key, find or load its texture, and pass the parsed
 * list on to addSpriteFramesWithDictionary, where frames are checked and stored. Three containers
 * work together: frames_ maps names to frames, sheetFrames_ records which names each sheet added,
 * and failedSheets_ holds the keys of sheets not to be tried again. Removing a sheet walks its
 * record and compares it with frames_, so both must be updated together when a sheet's frame is
 * stored.
 */
#include "engine/resources/FrameCache.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Services.h"
#include "engine/resources/Files.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

// Keeps the trailing slash so a file name can be appended directly: "ui/menu.plist" gives "ui/",
// and a bare "menu.plist" gives an empty string.
std::string directoryOf(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// A dot counts as an extension only after the last slash. "ui/menu.plist" becomes "ui/menu.png",
// while "v1.2/menu" becomes "v1.2/menu.png" rather than "v1.png".
std::string withPngExtension(const std::string& plist) {
  const size_t dot = plist.find_last_of('.');
  const size_t slash = plist.find_last_of('/');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? plist.substr(0, dot) : plist) + ".png";
}

// The texture a sheet names: its metadata's textureFileName (beside the plist first), else the
// plist's own name with ".png".
std::string textureNameFor(const std::string& plist, const PropertyList& sheet) {
  // The sheet's own words: they may not lead outside the game's resources.
  Files* files = Files::getInstance();
  std::string name = files->nameFromData(sheet["metadata"]["textureFileName"].asString(), plist.c_str());
  if (name.empty())
    name = files->nameFromData(sheet["metadata"]["realTextureFileName"].asString(), plist.c_str());
  if (name.empty()) return withPngExtension(plist);
  const std::string beside = directoryOf(plist) + name;
  // For a plist without a directory both names are equal, so the lookup is skipped and the name is
  // returned as it stands.
  if (beside != name && Files::getInstance()->isFileExist(beside)) return beside;
  return name;
}

struct ParsedFrame {
  Rect rect;  // as stored in the texture (w/h swapped when rotated)
  bool rotated = false;
  Vec2 offset;
  Size originalSize;
};

// A number field of a format-0 frame; NaN when it is absent or not a number.
float numberField(const PropertyList& entry, const char* key) {
  const PropertyList value = entry[key];
  // Numbers written as text are let through to the conversion. A NaN result travels inside the
  // rectangle until parseFrame's finite check refuses the frame.
  if (!value.isNumber() && !value.isString()) return NAN;
  return value.asFloat(NAN);
}

// A "{..}" text field holding exactly `count` numbers; false when it does not.
bool geometryField(const PropertyList& entry, const char* key, int count) {
  const PropertyList value = entry[key];
  if (!value.isString()) return false;
  int numbers = 0;
  bool inNumber = false;
  // Counts unbroken runs of number characters, so "{{2,3},{40,50}}" gives 4 and "{{2,3},{40}}"
  // gives 3. A value such as 1.5e-3 is one run. Braces and commas merely separate runs; their
  // layout is not checked.
  for (const char c : value.asStringView()) {
    const bool part =
        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    if (part && !inNumber) ++numbers;
    inNumber = part;
  }
  return numbers == count;
}

bool finite(float v) { return std::isfinite(v); }

// Reads a frame and checks it is one a sprite can show: every field of its kind, finite
// numbers, a positive size and a rectangle inside the picture. `why` says what is wrong.
bool parseFrame(const PropertyList& entry, int format, const Texture& texture, ParsedFrame& out,
                const char*& why) {
  // Set in advance for the early returns in the switch; the range checks further down replace it
  // with their own reason.
  why = "a field is missing or of the wrong type";
  switch (format) {
    case 0: {
      out.rect = Rect(numberField(entry, "x"), numberField(entry, "y"), numberField(entry, "width"),
                      numberField(entry, "height"));
      out.offset = Vec2(entry["offsetX"].asFloat(), entry["offsetY"].asFloat());
      // A negative original size in format 0 is taken as its magnitude, so -64 is read as 64 and
      // does not trip the sign check below.
      out.originalSize = Size(std::fabs(entry["originalWidth"].asFloat()),
                              std::fabs(entry["originalHeight"].asFloat()));
      break;
    }
    case 1:
    case 2: {
      if (!geometryField(entry, "frame", 4)) return false;
      out.rect = entry["frame"].asRect();
      // Format 1 has no rotation: a "rotated" key in such a sheet is ignored and the frame is read
      // upright.
      out.rotated = format == 2 && entry["rotated"].asBool();
      out.offset = entry["offset"].asPoint();
      out.originalSize = entry["sourceSize"].asSize();
      break;
    }
    case 3: {
      if (!geometryField(entry, "textureRect", 4)) return false;
      out.rect = entry["textureRect"].asRect();
      out.rotated = entry["textureRotated"].asBool();
      out.offset = entry["spriteOffset"].asPoint();
      out.originalSize = entry["spriteSourceSize"].asSize();
      break;
    }
    default:
      return false;
  }
  // These formats give the upright size of a rotated frame; the texture holds it turned.
  if (format != 0 && out.rotated) std::swap(out.rect.size.width, out.rect.size.height);

  // The size is already the turned one here, so the bounds test sees the area really covered. A
  // rotated 30 by 50 frame covers 50 by 30; at x = 470 in a 512-wide texture it ends at 520 and is
  // refused.
  const Rect& r = out.rect;
  // This has to come before the comparisons below: every ordered comparison with NaN is false, so
  // a NaN would pass them all unnoticed.
  if (!finite(r.origin.x) || !finite(r.origin.y) || !finite(r.size.width) ||
      !finite(r.size.height) || !finite(out.offset.x) || !finite(out.offset.y) ||
      !finite(out.originalSize.width) || !finite(out.originalSize.height)) {
    why = "a number is not finite";
    return false;
  }
  // The rectangle must have an area, but an original size of zero is accepted.
  if (r.size.width <= 0 || r.size.height <= 0 || out.originalSize.width < 0 ||
      out.originalSize.height < 0) {
    why = "its size is not positive";
    return false;
  }
  // Touching the edge is allowed: x = 480 with width 32 ends exactly at 512 and fits a 512-wide
  // texture.
  if (r.origin.x < 0 || r.origin.y < 0 ||
      r.origin.x + r.size.width > float(texture.getPixelsWide()) ||
      r.origin.y + r.size.height > float(texture.getPixelsHigh())) {
    why = "its rectangle lies outside the picture";
    return false;
  }
  return true;
}

// The sheet's format number: absent means 0; otherwise a whole number 0 to 3.
bool sheetFormat(const PropertyList& sheet, int& format) {
  const PropertyList value = sheet["metadata"]["format"];
  format = 0;
  if (value.isNull()) return true;
  if (!value.isNumber() && !value.isString()) return false;
  const double number = value.asDouble(NAN);
  // The range test is written as a negation so that NaN, the fallback for unreadable text, fails
  // it too. 2 passes; 2.5 and 4 are refused.
  if (!(number >= 0 && number <= 3) || number != std::floor(number)) return false;
  format = int(number);
  return true;
}

}  // namespace

FrameCache* FrameCache::getInstance() { return &Services::current().frames; }

// Different spellings that resolve to one file share one key. When nothing resolves, the given
// name serves as the key, so a missing sheet can still be recorded as failed.
std::string FrameCache::sheetKeyFor(const std::string& plist) {
  std::string path = Files::getInstance()->fullPathForFilename(plist);
  return path.empty() ? plist : path;
}

// Tells whether the sheet has a record, not whether its frames are still there:
// removeSpriteFrameByName() leaves the record in place.
bool FrameCache::isSheetLoaded(const std::string& plist) const {
  return sheetFrames_.count(sheetKeyFor(plist)) != 0;
}

bool FrameCache::addSpriteFramesWithFile(const std::string& plist) {
  const std::string key = sheetKeyFor(plist);
  if (failedSheets_.count(key)) return false;  // reported when it first failed
  if (!Files::getInstance()->isFileExist(plist)) {
    logWarning("FrameCache", "sheet not found: %s", plist.c_str());
    failedSheets_.insert(key);
    return false;
  }
  const PropertyList sheet = PropertyList::fromFile(plist);
  if (sheet.size() == 0) {  // unreadable: the property list said why
    failedSheets_.insert(key);
    return false;
  }
  const std::string textureName = textureNameFor(plist, sheet);
  auto* textures = TextureCache::getInstance();
  // Checked here so a missing picture is one line that names both files.
  Texture* texture = textures->getTextureForKey(textureName);
  // The cache is asked first, so a texture registered under this name is used even when no such
  // file exists.
  if (!texture && Files::getInstance()->isFileExist(textureName)) {
    texture = textures->addImage(textureName);
  }
  if (!texture) {
    logWarning("FrameCache", "sheet %s names a missing texture %s; no frames added", plist.c_str(),
               textureName.c_str());
    failedSheets_.insert(key);
    return false;
  }
  return addSpriteFramesWithDictionary(sheet, texture, key) > 0;
}

bool FrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureName) {
  auto* textures = TextureCache::getInstance();
  Texture* texture = textures->getTextureForKey(textureName);
  if (!texture && Files::getInstance()->isFileExist(textureName)) {
    texture = textures->addImage(textureName);
  }
  // Unlike the overload that finds the texture itself, this does not mark the sheet as failed, so
  // a later call with another texture can still succeed.
  if (!texture) {
    logWarning("FrameCache", "texture %s for sheet %s is missing; no frames added",
               textureName.c_str(), plist.c_str());
    return false;
  }
  return addSpriteFramesWithFile(plist, texture);
}

bool FrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
  if (!texture) {
    logWarning("FrameCache", "no texture for sheet %s; no frames added", plist.c_str());
    return false;
  }
  const std::string key = sheetKeyFor(plist);
  if (failedSheets_.count(key)) return false;
  if (!Files::getInstance()->isFileExist(plist)) {
    logWarning("FrameCache", "sheet not found: %s", plist.c_str());
    failedSheets_.insert(key);
    return false;
  }
  const PropertyList sheet = PropertyList::fromFile(plist);
  if (sheet.size() == 0) {
    failedSheets_.insert(key);
    return false;
  }
  return addSpriteFramesWithDictionary(sheet, texture, key) > 0;
}

size_t FrameCache::addSpriteFramesWithDictionary(const PropertyList& sheet, Texture* texture,
                                                 const std::string& sheetKey) {
  const PropertyList frames = sheet["frames"];
  if (!frames.isDictionary()) {
    // An empty sheet is what a malformed file reads as; that was logged already.
    if (sheet.size() == 0) return 0;
    logWarning("FrameCache", "%s has no frames dictionary", sheetKey.c_str());
    return 0;
  }
  int format = 0;
  if (!sheetFormat(sheet, format)) {
    // The text comes from the sheet, so only its first 24 characters are logged.
    logWarning("FrameCache", "%s: unsupported sheet format \"%s\"", sheetKey.c_str(),
               sheet["metadata"]["format"].asString().substr(0, 24).c_str());
    return 0;
  }
  // Every early return sits above the removal below, so a sheet refused up to this point leaves
  // its earlier frames untouched. The loop also dereferences the texture.
  if (!texture) return 0;

  // A sheet read again replaces what it added before.
  if (sheetFrames_.count(sheetKey)) removeSpriteFramesFromFile(sheetKey);
  // The reference stays valid through the loop because nothing there touches sheetFrames_. The
  // erase at the end of this method invalidates it.
  std::vector<SheetEntry>& added = sheetFrames_[sheetKey];
  size_t count = 0;
  // The name is taken by value because it is used twice: first as the map key, then moved into the
  // record, in that order. Each call counts, so a frame with two aliases adds 3 to the result.
  auto remember = [&](std::string name, const Ptr<SpriteFrame>& frame) {
    frames_[name] = frame;
    // The record is weak so that it can identify the frame later without keeping it alive.
    added.push_back(SheetEntry{std::move(name), WeakPtr<SpriteFrame>(frame)});
    ++count;
  };
  frames.forEach([&](std::string_view name, const PropertyList& entry) {
    ParsedFrame parsed;
    const char* why = "it is not a dictionary";
    if (!entry.isDictionary() || !parseFrame(entry, format, *texture, parsed, why)) {
      // A string_view need not end in a null character, so the length is passed explicitly, capped
      // at 64.
      logWarning("FrameCache", "%s: frame %.*s is skipped: %s", sheetKey.c_str(),
                 int(std::min<size_t>(name.size(), 64)), name.data(), why);
      return;
    }
    Ptr<SpriteFrame> frame = SpriteFrame::create(texture, parsed.rect, parsed.rotated,
                                                 parsed.offset, parsed.originalSize);
    remember(std::string(name), frame);
    // Aliases share the one frame object, so a change made through one name shows under the
    // others.
    if (format == 3) {
      const PropertyList aliases = entry["aliases"];
      for (size_t i = 0; i < aliases.size(); ++i) {
        std::string alias = aliases.at(i).asString();
        if (!alias.empty()) remember(std::move(alias), frame);
      }
    }
  });
  // An empty record would make isSheetLoaded() report true, so it is dropped.
  if (count == 0) {
    logWarning("FrameCache", "%s: no usable frame; the sheet is not loaded", sheetKey.c_str());
    sheetFrames_.erase(sheetKey);
  }
  return count;
}

void FrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  auto sheet = sheetFrames_.find(sheetKeyFor(plist));
  // A sheet added through addSpriteFramesWithDictionary may be recorded under a key that is not a
  // resolved path, so the name is also tried exactly as given.
  if (sheet == sheetFrames_.end()) sheet = sheetFrames_.find(plist);
  if (sheet == sheetFrames_.end()) return;
  // Only names that still hold this sheet's frame go: a later sheet may have replaced some.
  for (const SheetEntry& entry : sheet->second) {
    // A name may be gone already, removed singly or listed twice by the sheet. If sheet B replaced
    // A's "coin", removing B erases the name; A's frame does not come back.
    auto it = frames_.find(entry.name);
    if (it != frames_.end() && it->second.get() == entry.frame.get()) frames_.erase(it);
  }
  sheetFrames_.erase(sheet);
}

// The returned pointer is not an owning one; a caller that keeps it past a removal or replacement
// needs its own reference.
SpriteFrame* FrameCache::findSpriteFrame(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.get();
}

SpriteFrame* FrameCache::getSpriteFrameByName(const std::string& name) const {
  SpriteFrame* frame = findSpriteFrame(name);
  if (!frame) logWarning("FrameCache", "no frame named %s", name.c_str());
  return frame;
}

// Replaces whatever holds the name and writes no sheet record, so removing a sheet leaves this
// frame in place unless it is the very object that sheet added.
void FrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) return;
  frames_[name] = frame;
}

void FrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

// All three go together: sheet records left behind would report sheets as loaded after their
// frames are gone.
void FrameCache::removeAll() {
  frames_.clear();
  sheetFrames_.clear();
  failedSheets_.clear();  // the files may be there now
}

}  // namespace engine
