/*
 * Writes a finished run through UserOptions: the score first, then the lost or won branch, then
 * the totals of a counted run, and last the commit.
 */
#include "gameplay/RunResult.h"

#include "record/UserOptions.h"

namespace {
constexpr int kDarkWithoutTorchTrophy = 19;
}  // namespace

RunRecorded recordRun(const RunResult& run) {
  RunRecorded recorded;
  {
    UserOptions::SaveTransaction save;
    UserOptions::setScore(run.score, run.level);
    UserOptions::beginTrans();
    if (run.died) {
      UserOptions::setContinueValue(run.elapsed, run.nextRecord, run.score);
      UserOptions::addDie(1);
    } else {
      recorded.improved = UserOptions::saveLevel(run.level, run.suns, run.perfect, run.hearts);
      if (run.darkWithoutTorch) UserOptions::newThopy(kDarkWithoutTorchTrophy);
    }
    if (run.counted) {
      UserOptions::addOnPlane(run.onPlane);
      UserOptions::addOnLeaf(run.onLeaf);
      UserOptions::addOnUFO(run.onUfo);
      UserOptions::addVC(run.hearts);
      UserOptions::addSun(run.suns);
    }
  }
  // The inner block has closed, so save is destroyed before this call; improved stays false for a
  // lost run.
  recorded.newTrophy = UserOptions::commit();
  return recorded;
}
