// RunResult: one finished run of a level as a plain value, and its recording.
//
// The level loop's end fills a RunResult (how it ended, the score, the time and continue point,
// the hits and what the player picked up and landed on); recordRun stores it in the record as
// one save, and the result panel is drawn from the run and what its recording said. Nothing here
// draws, so the record's transaction holds record calls only.
#pragma once

struct RunResult {
  int level = 0;
  bool died = false;   // lost (fell or ran out of hit points); otherwise a level end was reached
  int endResult = 0;   // which level end, when won (0, 1 or 2)
  int score = 0;
  float elapsed = 0;   // seconds into the level: with nextRecord, the continue point of a lost run
  int nextRecord = 0;
  int hits = 0;        // hits that cost a hit point
  bool counted = false;  // a player took part: the statistics below are the run's
  bool perfect = false;  // never hurt
  int suns = 0;
  int hearts = 0;      // hit points left
  int onPlane = 0, onLeaf = 0, onUfo = 0;
  bool darkWithoutTorch = false;  // a dark level played without picking up a torch
};

// What recording a run found: a better result for the level, a trophy earned on its totals.
struct RunRecorded {
  bool improved = false;
  bool newTrophy = false;
};

// Stores the run in the record as one save (the record and its host copy change whole or not at
// all): the score, then inside the trophy bracket the continue point and the fall (lost) or the
// level's result and the dark trophy (won), then the landing and pick-up totals.
RunRecorded recordRun(const RunResult& run);
