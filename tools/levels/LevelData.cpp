/*
 * Reads property lists into plain structs for the level tools. Both loaders go through readPlist
 * and signal failure only by leaving `loaded` false, so a caller must test that flag before using
 * the rest. Malformed records raise no error here; they get whatever the property list converts
 * them to. Record order comes from the numeric keys, not from the order in the file.
 */
#include "tools/levels/LevelData.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace levels {

// The pointer leads into the map, so it holds only as long as this catalogue and that entry exist;
// null means an unknown name.
const CatalogueEntry* Catalogue::find(const std::string& name) const {
  auto it = entries.find(name);
  return it == entries.end() ? nullptr : &it->second;
}

// Takes the last record's time as the length, which is the latest time only if the records are in
// time order.
float LevelFile::length() const {
  if (scripts.empty() || scripts[0].records.empty()) return 0;
  return scripts[0].records.back().time;
}

std::string levelFileName(int levelIndex, bool challenge) {
  char name[64];
  // Ordinary names end in _01 to _08, so _09 cannot clash with one of them.
  if (challenge || levelIndex < 0) {
    std::snprintf(name, sizeof name, "levels/Level%d_%02d.plist", 1, 9);
  } else {
    // Eight levels per group: index 9 gives 9 / 8 + 1 = 2 and 9 % 8 + 1 = 2, so Level2_02, and
    // index 31 gives Level4_08.
    std::snprintf(name, sizeof name, "levels/Level%d_%02d.plist", levelIndex / 8 + 1,
                  levelIndex % 8 + 1);
  }
  return name;
}

engine::PropertyList readPlist(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto list = engine::PropertyList::fromMemory(reinterpret_cast<const uint8_t*>(bytes.data()),
                                               bytes.size(), path);
  // A root that is not a dictionary counts as unreadable, so callers have one null case to test.
  return list.isDictionary() ? list : engine::PropertyList{};
}

Catalogue loadCatalogue(const std::string& path) {
  Catalogue catalogue;
  auto root = readPlist(path);
  auto objects = root["GameObjects"];
  if (!objects.isDictionary()) return catalogue;
  catalogue.loaded = true;
  objects.forEach([&](std::string_view name, const engine::PropertyList& e) {
    CatalogueEntry entry;
    // An entry without a type gets -1 and stays in the catalogue, so its name is still found.
    entry.type = e["type"].isNull() ? -1 : e["type"].asInt(-1);
    auto size = e["size"].asSize();
    entry.width = size.width;
    entry.height = size.height;
    entry.scaleX = e["scaleX"].isNull() ? 1.0f : e["scaleX"].asFloat(1);
    entry.scaleY = e["scaleY"].isNull() ? 1.0f : e["scaleY"].asFloat(1);
    entry.frameCount = int(e["frames"].size());
    catalogue.entries.emplace(std::string(name), entry);
  });
  return catalogue;
}

static LevelScript readScript(const std::string& key, const engine::PropertyList& dict) {
  LevelScript script;
  script.key = key;
  // Looks up "0", "1", ... by number, since sorted text keys would put "10" before "2". A missing
  // key still adds a record, so a record's position always equals its key.
  for (size_t i = 0; i < dict.size(); ++i) {
    auto rec = dict[std::to_string(i)];
    Record r;
    r.key = std::to_string(i);
    r.raw = rec;
    r.name = rec["name"].asString();
    r.params = rec["params"].asString();
    r.time = rec["time"].asFloat();
    r.speed = rec["speed"].asFloat();
    r.x = rec["x"].asFloat();
    r.y = rec["y"].asFloat();
    r.length = rec["length"].asFloat();
    r.flipX = rec["flipX"].asInt() != 0;
    script.records.push_back(std::move(r));
  }
  return script;
}

LevelFile loadLevel(const std::string& path, bool challenge) {
  LevelFile level;
  level.path = path;
  level.challenge = challenge;
  auto root = readPlist(path);
  auto objects = root["gameobjects"];
  if (!objects.isDictionary()) return level;
  // Set as soon as "gameobjects" is a dictionary. A challenge file may then still have no scripts,
  // which length() allows for.
  level.loaded = true;
  if (challenge) {
    for (size_t i = 0; i < objects.size(); ++i) {
      auto key = std::to_string(i);
      level.scripts.push_back(readScript(key, objects[key]));
    }
  } else {
    level.scripts.push_back(readScript("", objects));
  }
  auto dark = root["settings"]["Dark"];
  for (size_t i = 0; i < dark.size(); ++i) {
    // One matching entry anywhere in the array is enough to make the whole level dark.
    if (dark.at(i).asString() == "B,E") level.dark = true;
  }
  return level;
}

}  // namespace levels
