// Level files: any bytes in place of a level file open a level that plays (or does not open),
// its records making whatever objects they name, without fault.
#include "LevelFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::putLevelFile(fuzz::text(data, size));
  fuzz::playLevel();
  return 0;
}
