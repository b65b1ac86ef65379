// Level sources in the editor: any text opens as lines and a layout (with faults where the
// compiler would stop), is written back, and reads the same again, without fault.
#include <cstdlib>

#include "FuzzSupport.h"
#include "tools/editor/CourseLayout.h"
#include "tools/editor/LevelSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const levels::Catalogue catalogue = [] {
    fuzz::quietLogs();
    return levels::loadCatalogue(std::string(ZB_ASSETS_DIR) + "/gameobjects.plist");
  }();
  auto source = editor::LevelSource::parse(std::string(fuzz::text(data, size)));
  auto layout = editor::layOut(source, catalogue);
  for (size_t i = 0; i < source.lines.size(); ++i) (void)layout.onLine(i);
  (void)layout.recordOrder(-1);
  // What is written reads back as the same source.
  auto again = editor::LevelSource::parse(source.write());
  if (again.write() != source.write()) std::abort();
  return 0;
}
