// desktop_png_check FILE [WIDTH HEIGHT]: exits 0 when FILE is a PNG (of that size, when given)
// holding more than one colour, i.e. something was drawn.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/resources/Image.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: desktop_png_check FILE [WIDTH HEIGHT]\n");
    return 2;
  }
  engine::Image image;
  if (!image.initWithFile(argv[1])) {
    std::fprintf(stderr, "desktop_png_check: %s is missing or not a PNG\n", argv[1]);
    return 1;
  }
  if (argc == 4 && (image.getWidth() != std::atoi(argv[2]) || image.getHeight() != std::atoi(argv[3]))) {
    std::fprintf(stderr, "desktop_png_check: %s is %dx%d, expected %sx%s\n", argv[1], image.getWidth(),
                 image.getHeight(), argv[2], argv[3]);
    return 1;
  }
  const auto& px = image.getData();
  size_t differing = 0;
  for (size_t i = 4; i + 4 <= px.size(); i += 4) {
    if (std::memcmp(&px[i], &px[0], 4) != 0) ++differing;
  }
  if (differing == 0) {
    std::fprintf(stderr, "desktop_png_check: %s is blank (one colour)\n", argv[1]);
    return 1;
  }
  std::printf("desktop_png_check: %s %dx%d, %zu pixels differ from the first\n", argv[1],
              image.getWidth(), image.getHeight(), differing);
  return 0;
}
