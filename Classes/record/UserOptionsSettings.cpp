// Settings (read through to the store at every query) and the record's Localization, to which
// the localized-text operations forward.
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "record/UserOptions.h"
#include "record/UserOptionsKeys.h"

// Settings reach the store through store(), which makes the record first: the first query of a
// fresh install runs the first-run initialisation and reads its values (music on, quality 1).
bool UserOptions::getMusic() { return store()->getBoolForKey(record_keys::kMusic); }

void UserOptions::setMusic(bool on) {
  engine::KeyValueStore* s = store();
  s->setBoolForKey(record_keys::kMusic, on);
  s->flush();
}

bool UserOptions::getSe() { return store()->getBoolForKey(record_keys::kSe); }

void UserOptions::setSe(bool on) {
  engine::KeyValueStore* s = store();
  s->setBoolForKey(record_keys::kSe, on);
  s->flush();
}

int UserOptions::getPicQ() { return store()->getIntegerForKey(record_keys::kPicQ); }

int UserOptions::getBackground() { return store()->getIntegerForKey(record_keys::kBackground); }

Localization& UserOptions::localization() {
  static Localization texts;
  return texts;
}

void UserOptions::setLocalizationData() { localization().load(); }

std::string UserOptions::getLocalizationByKey(const std::string& key) {
  return localization().text(key);
}
