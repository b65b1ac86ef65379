// The object catalogue: any property list as "gameobjects.plist" gives the objects a real level
// names whatever fields it holds, or no object, without fault.
#include "LevelFuzzSupport.h"
#include "engine/resources/PropertyList.h"
#include "gameplay/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool realLevel = [] {
    std::filesystem::remove(fuzz::scratch().file("levels/Level1_01.plist"));
    return true;
  }();
  (void)realLevel;
  const engine::PropertyList catalogue =
      engine::PropertyList::fromMemory(data, size, "fuzz-gameobjects.plist");
  fuzz::playLevel([&] { GameObject::setCatalogueForTests(catalogue["GameObjects"]); });
  GameObject::forgetCatalogueForTests();
  return 0;
}
