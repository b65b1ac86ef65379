// UserOptions: the player record, the one keeper of everything the game persists.
//
// Values live in the engine's KeyValueStore under the keys of one table (RecordSchema.h: type,
// first-run value, place in the host copy), which the first-run initialisation and the host
// copy's writer and reader (HostCopy.h) walk. The wallet (hearts "coins", gold
// "golds", the six "items"), the 32 best scores "score%d", the heart refill countdown and the
// pass expiry are cached: loaded once when the record is made, changed in memory and written
// together by saveOptions(), which flushes the store and hands the host its one-line copy.
// Level records "level%d", trophies "thophy%d", statistics and settings are read from the store
// at every query and written and flushed key by key.
//
// The record is made on the first sharedUserOptions() call and lives for the process. Every
// operation is class-wide (static) and reaches the instance itself, so both
// `UserOptions::saveOptions()` and `UserOptions::sharedUserOptions()->saveOptions()` work.
//
// Clock times are whole seconds from ParseUtils::now(); −1 means "no time". Stored clock times
// are date texts (ParseUtils::dateText), "-1" for none.
//
// Two jobs sit behind this face: the values screens pass between runs (stage, continue point,
// challenge) are one RunFlow value, held in the game state (GameState::flow), and the localized
// texts are a Localization the record forwards to.
//
// Tests: resetForTests() drops the instance (and assigns a fresh RunFlow and forgets the loaded
// localization) so the next sharedUserOptions() makes a fresh record, optionally on a
// store the test owns instead of the process-wide KeyValueStore.
#pragma once

#include <ctime>
#include <string>

#include "record/Localization.h"
#include "record/tUserLevel.h"
#include "shell/RunFlow.h"

namespace engine {
class KeyValueStore;
}

class UserOptions {
 public:
  static constexpr int kLevelCount = 32;
  static constexpr int kTrophyCount = 20;
  static constexpr int kItemCount = 6;
  static constexpr int kRefillHeartCap = 5;
  static constexpr int kRefillSeconds = 480;

  // --- the record ---------------------------------------------------------------------------
  static UserOptions* sharedUserOptions();
  // Cached fields ← store.
  static void loadOptions();
  // Store ← cached fields; flush; the host copy to the host.
  static void saveOptions();
  // First-run initialisation (also restores from the host's copy when it has one).
  static void reset();
  // The host's copy overrules the store's wallet, items, best scores and level texts.
  static void loadFromSDCard();
  // Bracket an action to learn whether it awarded a trophy. (Only the award flag: grouping
  // saves is SaveTransaction's job, since some screens open a bracket they never close.)
  static void beginTrans();
  static bool commit();

  // Makes everything the record writes while it lives ONE save: one commit of the store and one
  // host copy when the outermost transaction ends, so a won level's record (its level text, the
  // next level opened, trophies, statistics) lands whole or not at all. Nests.
  //   { UserOptions::SaveTransaction save; UserOptions::saveLevel(...); UserOptions::addVC(...); }
  class SaveTransaction {
   public:
    SaveTransaction() { beginSave(); }
    ~SaveTransaction() { endSave(); }
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;
  };
  static void beginSave();
  static void endSave();

  // Run every kStoreRetrySeconds of play (scheduled when the record is made; tests call it
  // directly): saves what a locked or full store did not take, and once a store that could not
  // be read at start-up opens, goes on from the record it holds (what this run had set is kept
  // aside by the store, see KeyValueStore::retry). The host copy is sent only for a save the
  // store holds, since the copy overrules the store at the next start: a run that could not
  // read or write the record never sends one.
  static constexpr float kStoreRetrySeconds = 0.5f;
  static void retryStore();

  // Test hook: forgets the record so the next sharedUserOptions() makes a new one from `store`
  // (null: the process-wide KeyValueStore). The store must outlive its use by the record.
  static void resetForTests(engine::KeyValueStore* store = nullptr);
  // The store the record reads and writes (the record is made first if need be).
  static engine::KeyValueStore* store();
  // The flow between runs; a fresh RunFlow{} assigned to it forgets the chosen level, the
  // continue point and the challenge.
  static RunFlow& runFlow();

  // --- progress, scores, trophies, statistics -------------------------------------------------
  static void getLevel(int level, tUserLevel& record);
  // Records a won run; true when it is a new record (more suns, or the same suns now perfect).
  static bool saveLevel(int level, int suns, bool perfect, int hearts);
  static bool getThopy(int trophy);
  static void newThopy(int trophy);
  static void setThopy(int trophy, bool value);
  static void setScore(int score, int level);
  static int getScore(int level);

  static void addSun(int n);
  static void addVC(int n);
  static void addOnPlane(int n);
  static void addOnLeaf(int n);
  static void addOnUFO(int n);
  static void addDie(int n);
  static int getSun();
  static int getVC();
  static int getOnPlane();
  static int getOnLeaf();
  static int getOnUFO();
  static int getDie();

  // The level a screen chose to play next (−1 until set). Not persisted.
  static void setStage(int level);
  static int getStage();
  // "last": the last level played.
  static void setLast(int level);
  static int getLast();

  // The continue point a lost run leaves. Not persisted.
  static void setContinueValue(float time, int index, int score);
  static float getContinueTime();
  static int getContinueIndex();
  static int getContinueScore();
  // Clears the continue point and tells the player to stop flying (see setEndFlyingHook).
  static void clearContinueValue();
  // The player installs how it is told to end flying (event kind 16); the record does not know
  // the gameplay classes. Null: nothing is sent.
  using EndFlyingHook = void (*)();
  static void setEndFlyingHook(EndFlyingHook hook);

  static void setIsOnChallenge(bool on);
  static bool isOnChallenge();

  // --- hearts, gold, items, pass --------------------------------------------------------------
  static int getGameCoins();
  static void setGameCoins(int n);
  static void addGameCoin(int n);
  // With refill true, hearts already at 5 or more only stop the countdown.
  static void addGameCoin(int n, bool refill);
  static void removeGameCoin();
  static void startCountDown();
  static void stopCountDown();
  static std::time_t getCountDownTimer();
  // Credits the hearts the countdown has earned (one per 480 s, never above 5).
  static void getCountDownCoins();

  static int getGolds();
  static void updateGolds(int delta);

  // Item 0 reads the hearts.
  static int getItemCount(int item);
  // Adds `delta` to item 0–5 (not below 0) and saves; other numbers are ignored.
  static void setItemCount(int item, int delta);

  static bool bypassExpired();
  static void updateBypassDate(int days);
  static std::time_t getBypassExpireDate();
  // "1d 1:01:01 left" style; empty while no pass runs.
  static std::string getBypassRemainTime();

  // --- settings and localization --------------------------------------------------------------
  static bool getMusic();
  static void setMusic(bool on);
  static bool getSe();
  static void setSe(bool on);
  static int getPicQ();
  static int getBackground();
  // Loads "Locale_kr.plist" when the host reports Korean (1), else "Locale_en.plist".
  static void setLocalizationData();
  // The localized text of a key; empty when the key is missing.
  static std::string getLocalizationByKey(const std::string& key);

 private:
  UserOptions() = default;
  UserOptions(const UserOptions&) = delete;
  UserOptions& operator=(const UserOptions&) = delete;

  static void make();
  // Reset when the store has no record yet, the host copy, the cached fields: a start's steps.
  static void readRecord();
  // The host gets `copy` when the store holds the save it copies, else on the retry that
  // saves it.
  static void sendCopyOnceSaved(std::string copy);
  static void watchStore();
  // Hearts and countdown changed in memory; one save covers both.
  static void setCountdownAndSave(std::time_t start);

  // Cached fields.
  int gold_ = 1000;
  int items_[kItemCount] = {};
  int scores_[kLevelCount] = {};
  int hearts_ = 30;
  std::time_t countdown_ = -1;
  bool trophyAwarded_ = false;
  std::time_t bypassExpiry_ = -1;

  static UserOptions* _instance;

  // Open SaveTransactions, and the host copy their end sends (empty: no save happened).
  static int saveDepth_;
  static std::string pendingCopy_;
  // The newest copy of a save the store has not taken yet.
  static std::string unsentCopy_;

  // The game's one Localization (made on first use, so no start-up order can reach it early).
  static Localization& localization();
  static EndFlyingHook endFlyingHook_;
};
