// tUserLevel: one level's record as UserOptions::getLevel hands it out.
//
// Stored under "level%d" as "locked,perfect,suns,hearts" (four decimals).
#pragma once

struct tUserLevel {
  bool locked = false;   // every level reads as open
  int suns = 0;          // most suns taken in one winning run; 3 is all of them
  bool perfect = false;  // the run that last wrote the record was never hit
  int hearts = 0;        // most hearts (heal pick-ups) taken in one winning run
};
