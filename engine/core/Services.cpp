/*
 * Builds the single Services object on first use and resets it by destroying and reconstructing it
 * in the same storage.
 */
#include "engine/core/Services.h"

#include <new>

#include "engine/storage/KeyValueStore.h"

namespace engine {

Services& Services::current() {
  static Services* const services = new Services();
  return *services;
}

void Services::reset() {
  Services& services = current();
  services.director.reset();
  services.~Services();
  new (&services) Services();
  KeyValueStore::destroyInstance();
}

}  // namespace engine
