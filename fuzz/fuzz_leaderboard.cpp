// The desktop's leaderboard file: any contents give a board (or an empty one, the file set aside)
// that reads, takes a post and saves it.
#include <cstdio>
#include <fstream>

#include "FuzzSupport.h"
#include "desktop/Leaderboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  const std::string path = fuzz::scratch().file("leaderboard.json");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  desktop::Leaderboard board(path);
  (void)board.entries("tovik");
  board.postScore("tovik", "Fuzz", 1000);
  (void)board.entries("tovik");
  std::remove(path.c_str());
  std::remove((path + ".bad").c_str());
  return 0;
}
