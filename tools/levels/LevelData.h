// LevelData: a level file and the object catalogue read into plain structs for the level tools.
//
// The checker, the course model and the bot all start here. Files are read by path through the
// engine's PropertyList, so the tools parse exactly what the game parses. Records keep their
// texts as well as the values the game reads from them, so the checker can judge the texts.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/PropertyList.h"

namespace levels {

// One kind of object from "gameobjects.plist".
struct CatalogueEntry {
  int type = -1;
  float width = 0, height = 0;  // metres ("size")
  float scaleX = 1, scaleY = 1;
  int frameCount = 0;
};

struct Catalogue {
  std::map<std::string, CatalogueEntry> entries;
  bool loaded = false;
  const CatalogueEntry* find(const std::string& name) const;
};

// One level object record, as the game reads it.
struct Record {
  std::string key;
  engine::PropertyList raw;  // the record itself, for the checker
  std::string name, params;
  float time = 0, speed = 0, x = 0, y = 0, length = 0;
  bool flipX = false;
};

struct LevelScript {
  std::string key;              // "" for an ordinary level, the list key in the challenge file
  std::vector<Record> records;  // in key order "0", "1", ...
};

struct LevelFile {
  std::string path;
  bool loaded = false;
  bool challenge = false;
  bool dark = false;
  std::vector<LevelScript> scripts;  // one for an ordinary level
  // Length of the first script: the time of its last record.
  float length() const;
};

// Level file names by level index 0-31; -1 (or any index with `challenge`) is the challenge file.
std::string levelFileName(int levelIndex, bool challenge);

Catalogue loadCatalogue(const std::string& path);
// `challenge` chooses how "gameobjects" is read: one script, or a dictionary of scripts.
LevelFile loadLevel(const std::string& path, bool challenge);
// Reads a whole file into a property list (null when missing or malformed).
engine::PropertyList readPlist(const std::string& path);

}  // namespace levels
