// FrameCache: named sprite frames read from sprite-sheet plists.
//
// Sheets use the common packer format, "format" 0 to 3 in their "metadata":
//   0: x, y, width, height, offsetX, offsetY, originalWidth, originalHeight
//   1: frame, offset, sourceSize                (rects, points and sizes as "{..}" texts)
//   2: as 1 plus rotated
//   3: textureRect, spriteOffset, spriteSourceSize, textureRotated, aliases
// The texture is the one passed in, else metadata "textureFileName" (beside the plist), else the
// plist's name with ".png". Each sheet remembers the frames it added, so removing a sheet takes
// exactly those away (a frame that a later sheet replaced stays). A sheet naming a missing
// texture adds no frames and logs one line; looking up a missing frame gives null and one line.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ptr.h"
#include "engine/resources/SpriteFrame.h"

namespace engine {

class PropertyList;

class FrameCache {
 public:
  // Made and replaced by the engine's services object only.
  friend class Services;

  static FrameCache* getInstance();

  // Each returns false (and logs) when the sheet or its texture cannot be read.
  bool addSpriteFramesWithFile(const std::string& plist);
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureName);
  bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
  // Adds the frames of an already parsed sheet, remembered under `sheetKey`; returns the count.
  size_t addSpriteFramesWithDictionary(const PropertyList& sheet, Texture* texture,
                                       const std::string& sheetKey);

  void removeSpriteFramesFromFile(const std::string& plist);
  bool isSheetLoaded(const std::string& plist) const;

  // Null and one log line when missing; findSpriteFrame() is the quiet form.
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  SpriteFrame* findSpriteFrame(const std::string& name) const;
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  void removeSpriteFrameByName(const std::string& name);
  void removeAll();

  size_t getFrameCount() const { return frames_.size(); }

 private:
  FrameCache() = default;
  static std::string sheetKeyFor(const std::string& plist);

  std::unordered_map<std::string, Ptr<SpriteFrame>> frames_;
  struct SheetEntry {
    std::string name;
    WeakPtr<SpriteFrame> frame;  // what the sheet added under the name
  };
  std::unordered_map<std::string, std::vector<SheetEntry>> sheetFrames_;
  // Sheets that failed to load: asked again, they fail quietly (one log line per sheet) until
  // removeAll().
  std::unordered_set<std::string> failedSheets_;
};

}  // namespace engine
