// PNG pictures: any bytes decode to a picture of the size they say, or to nothing; the decoder's
// allocations stay bounded (run with -malloc_limit_mb to hold it to that).
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/resources/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  engine::Image image;
  if (image.initWithData(data, size, "fuzz.png")) {
    if (image.getWidth() <= 0 || image.getHeight() <= 0 ||
        image.getData().size() != size_t(image.getWidth()) * size_t(image.getHeight()) * 4) {
      std::abort();
    }
  }
  return 0;
}
