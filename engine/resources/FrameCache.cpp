#include "engine/resources/FrameCache.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/resources/Files.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

std::string directoryOf(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& plist) {
  const size_t dot = plist.find_last_of('.');
  const size_t slash = plist.find_last_of('/');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? plist.substr(0, dot) : plist) + ".png";
}

// The texture a sheet names: its metadata's textureFileName (beside the plist first), else the
// plist's own name with ".png".
std::string textureNameFor(const std::string& plist, const PropertyList& sheet) {
  std::string name = sheet["metadata"]["textureFileName"].asString();
  if (name.empty()) name = sheet["metadata"]["realTextureFileName"].asString();
  if (name.empty()) return withPngExtension(plist);
  const std::string beside = directoryOf(plist) + name;
  if (beside != name && Files::getInstance()->isFileExist(beside)) return beside;
  return name;
}

struct ParsedFrame {
  Rect rect;  // as stored in the texture (w/h swapped when rotated)
  bool rotated = false;
  Vec2 offset;
  Size originalSize;
};

bool parseFrame(const PropertyList& entry, int format, ParsedFrame& out) {
  switch (format) {
    case 0: {
      out.rect = Rect(entry["x"].asFloat(), entry["y"].asFloat(), entry["width"].asFloat(),
                      entry["height"].asFloat());
      out.offset = Vec2(entry["offsetX"].asFloat(), entry["offsetY"].asFloat());
      out.originalSize = Size(std::fabs(entry["originalWidth"].asFloat()),
                              std::fabs(entry["originalHeight"].asFloat()));
      return true;
    }
    case 1:
    case 2: {
      out.rect = entry["frame"].asRect();
      out.rotated = format == 2 && entry["rotated"].asBool();
      out.offset = entry["offset"].asPoint();
      out.originalSize = entry["sourceSize"].asSize();
      break;
    }
    case 3: {
      out.rect = entry["textureRect"].asRect();
      out.rotated = entry["textureRotated"].asBool();
      out.offset = entry["spriteOffset"].asPoint();
      out.originalSize = entry["spriteSourceSize"].asSize();
      break;
    }
    default: return false;
  }
  // These formats give the upright size of a rotated frame; the texture holds it turned.
  if (out.rotated) std::swap(out.rect.size.width, out.rect.size.height);
  return true;
}

}  // namespace

FrameCache* FrameCache::getInstance() {
  static FrameCache instance;
  return &instance;
}

std::string FrameCache::sheetKeyFor(const std::string& plist) {
  std::string path = Files::getInstance()->fullPathForFilename(plist);
  return path.empty() ? plist : path;
}

bool FrameCache::isSheetLoaded(const std::string& plist) const {
  return sheetFrames_.count(sheetKeyFor(plist)) != 0;
}

bool FrameCache::addSpriteFramesWithFile(const std::string& plist) {
  if (!Files::getInstance()->isFileExist(plist)) {
    logWarning("FrameCache", "sheet not found: %s", plist.c_str());
    return false;
  }
  const PropertyList sheet = PropertyList::fromFile(plist);
  const std::string textureName = textureNameFor(plist, sheet);
  auto* textures = TextureCache::getInstance();
  // Checked here so a missing picture is one line that names both files.
  Texture* texture = textures->getTextureForKey(textureName);
  if (!texture && Files::getInstance()->isFileExist(textureName)) {
    texture = textures->addImage(textureName);
  }
  if (!texture) {
    logWarning("FrameCache", "sheet %s names a missing texture %s; no frames added", plist.c_str(),
               textureName.c_str());
    return false;
  }
  return addSpriteFramesWithDictionary(sheet, texture, sheetKeyFor(plist)) > 0 ||
         sheet["frames"].size() == 0;
}

bool FrameCache::addSpriteFramesWithFile(const std::string& plist,
                                         const std::string& textureName) {
  auto* textures = TextureCache::getInstance();
  Texture* texture = textures->getTextureForKey(textureName);
  if (!texture && Files::getInstance()->isFileExist(textureName)) {
    texture = textures->addImage(textureName);
  }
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
  if (!Files::getInstance()->isFileExist(plist)) {
    logWarning("FrameCache", "sheet not found: %s", plist.c_str());
    return false;
  }
  const PropertyList sheet = PropertyList::fromFile(plist);
  return addSpriteFramesWithDictionary(sheet, texture, sheetKeyFor(plist)) > 0 ||
         sheet["frames"].size() == 0;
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
  const int format = sheet["metadata"]["format"].asInt(0);
  if (format < 0 || format > 3) {
    logWarning("FrameCache", "%s: unsupported sheet format %d", sheetKey.c_str(), format);
    return 0;
  }

  // A sheet read again replaces what it added before.
  if (sheetFrames_.count(sheetKey)) removeSpriteFramesFromFile(sheetKey);
  std::vector<SheetEntry>& added = sheetFrames_[sheetKey];
  size_t count = 0;
  auto remember = [&](std::string name, const Ptr<SpriteFrame>& frame) {
    frames_[name] = frame;
    added.push_back(SheetEntry{std::move(name), WeakPtr<SpriteFrame>(frame)});
    ++count;
  };
  frames.forEach([&](std::string_view name, const PropertyList& entry) {
    ParsedFrame parsed;
    if (!entry.isDictionary() || !parseFrame(entry, format, parsed)) {
      logWarning("FrameCache", "%s: frame %.*s is malformed, skipped", sheetKey.c_str(),
                 int(name.size()), name.data());
      return;
    }
    Ptr<SpriteFrame> frame = SpriteFrame::create(texture, parsed.rect, parsed.rotated,
                                                 parsed.offset, parsed.originalSize);
    remember(std::string(name), frame);
    if (format == 3) {
      const PropertyList aliases = entry["aliases"];
      for (size_t i = 0; i < aliases.size(); ++i) {
        std::string alias = aliases.at(i).asString();
        if (!alias.empty()) remember(std::move(alias), frame);
      }
    }
  });
  return count;
}

void FrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  auto sheet = sheetFrames_.find(sheetKeyFor(plist));
  if (sheet == sheetFrames_.end()) sheet = sheetFrames_.find(plist);
  if (sheet == sheetFrames_.end()) return;
  // Only names that still hold this sheet's frame go: a later sheet may have replaced some.
  for (const SheetEntry& entry : sheet->second) {
    auto it = frames_.find(entry.name);
    if (it != frames_.end() && it->second.get() == entry.frame.get()) frames_.erase(it);
  }
  sheetFrames_.erase(sheet);
}

SpriteFrame* FrameCache::findSpriteFrame(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.get();
}

SpriteFrame* FrameCache::getSpriteFrameByName(const std::string& name) const {
  SpriteFrame* frame = findSpriteFrame(name);
  if (!frame) logWarning("FrameCache", "no frame named %s", name.c_str());
  return frame;
}

void FrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) return;
  frames_[name] = frame;
}

void FrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void FrameCache::removeAll() {
  frames_.clear();
  sheetFrames_.clear();
}

}  // namespace engine
