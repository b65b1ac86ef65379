// The object catalogue and the base object: which class a name makes, what a broken entry does,
// the set-up from the entry, the scroll motion, the throttled overlap check and the removal
// outside the play band.
#include <cmath>
#include <string>
#include <typeinfo>

#include "game/gameplay/ObjectTestFixture.h"
#include "gameplay/Block.h"
#include "gameplay/GlidePedal.h"
#include "gameplay/MoveBlock.h"
#include "gameplay/Pedal.h"
#include "gameplay/SpringPedal.h"
#include "gameplay/WeakPedal.h"

using engine::Vec2;
using gameplay_test::kDt;

namespace {

// The order of the casts matters: a dynamic_cast to a base class succeeds for a derived object
// too, so MoveBlock is asked before Block, and the three special pedals before Pedal. A null
// object reads as "none", which lets a failed creation show up as a plain text mismatch.
std::string classOf(GameObject* object) {
  if (!object) return "none";
  if (dynamic_cast<MoveBlock*>(object)) return "MoveBlock";
  if (dynamic_cast<Block*>(object)) return "Block";
  if (dynamic_cast<WeakPedal*>(object)) return "WeakPedal";
  if (dynamic_cast<GlidePedal*>(object)) return "GlidePedal";
  if (dynamic_cast<SpringPedal*>(object)) return "SpringPedal";
  if (dynamic_cast<Pedal*>(object)) return "Pedal";
  return "GameObject";
}

}  // namespace

class ObjectCatalogue : public gameplay_test::ObjectTest {};

// Checks two routes from a name to a type against one table: the object made from the fixture
// catalogue, and the bare lookup on a record that holds nothing but the name.
TEST_F(ObjectCatalogue, EachTypeMakesItsClass) {
  const struct {
    const char* name;
    int type;
    const char* cls;
  } cases[] = {
      {"Plain", 0, "Pedal"},      {"Thorn", 1, "Block"},    {"Sun", 2, "Block"},
      {"Heart", 3, "Block"},      {"Goal", 4, "Block"},     {"Spring", 5, "SpringPedal"},
      {"Torch", 6, "Block"},      {"Tree", 7, "Block"},     {"Weak", 8, "WeakPedal"},
      {"Glide", 9, "GlidePedal"}, {"Bat", 10, "MoveBlock"}, {"Plane", 11, "Pedal"},
      {"Ufo", 12, "WeakPedal"},   {"Goal1", 13, "Block"},   {"Goal2", 14, "Block"},
  };
  for (const auto& c : cases) {
    auto object = makeObject(c.name, {-8, 0});
    // This check tolerates null and comes before the assertion, so a failed creation is reported
    // as "none" before the test stops short of getType().
    EXPECT_EQ(classOf(object.get()), c.cls) << c.name;
    ASSERT_TRUE(object) << c.name;
    EXPECT_EQ(object->getType(), c.type) << c.name;
    auto record = engine::PropertyList::makeDictionary();
    record.set("name", c.name);
    EXPECT_EQ(GameObject::getTypeByLevelInfo(record), c.type) << c.name;
  }
}

TEST_F(ObjectCatalogue, BrokenEntriesMakeNoObjectAndSayWhy) {
  // Each is one record the level skips, with one line naming the object.
  for (const char* name : {"NoSuchObject", "NoType", "NoFrames", "EmptyFrames", "NoNomal", "NoHurt",
                           "BadIndex", "WordIndex", "Type99", "TypeNeg", "TypeWord"}) {
    // The quotes are part of the text searched for, so a name counts only when the line gives it
    // whole. Every round installs a new sink with its own list, so a line from an earlier entry
    // cannot count towards this one.
    auto lines = captureLog(std::string("\"") + name + "\"");
    EXPECT_FALSE(makeObject(name)) << name;
    EXPECT_EQ(lines->size(), 1u) << name;
  }
  auto record = engine::PropertyList::makeDictionary();
  record.set("name", "NoSuchObject");
  EXPECT_EQ(GameObject::getTypeByLevelInfo(record), -1) << "an unknown name is no type at all";
  // A null list gives -1 as well; 0 would be ambiguous, since it is the type of a plain tile.
  EXPECT_EQ(GameObject::getTypeByLevelInfo(engine::PropertyList()), -1);
}

TEST_F(ObjectCatalogue, TheShippedCatalogueMakesEveryObjectItNames) {
  GameObject::forgetCatalogueForTests();  // the real "gameobjects.plist" from the assets
  const engine::PropertyList& catalogue = GameObject::catalogue();
  // Without a lower bound, a catalogue that failed to load would be empty and the loop below would
  // pass without checking anything.
  ASSERT_GT(catalogue.size(), 30u);
  for (const std::string& name : catalogue.keys()) {
    auto object = makeObject(name, {-8, 0});
    ASSERT_TRUE(object) << name;
    EXPECT_EQ(object->getType(), catalogue[name]["type"].asInt()) << name;
  }
  auto record = engine::PropertyList::makeDictionary();
  record.set("name", "Bee");
  EXPECT_EQ(GameObject::getTypeByLevelInfo(record), OBJECT_MOVE_HAZARD);
}

// Needs no harness or catalogue: the lookup works on the dictionary passed in. A number comes back
// as its text, while a missing key and a null list both give the empty string.
TEST(ObjectValueForKey, TextOrEmpty) {
  auto dict = engine::PropertyList::makeDictionary();
  dict.set("size", "{2,0.5}");
  dict.set("type", 3);
  EXPECT_EQ(GameObject::valueForKey("size", dict), "{2,0.5}");
  EXPECT_EQ(GameObject::valueForKey("type", dict), "3");
  EXPECT_EQ(GameObject::valueForKey("frames", dict), "");
  EXPECT_EQ(GameObject::valueForKey("size", engine::PropertyList()), "");
}

TEST_F(ObjectCatalogue, SetUpTakesTheEntryAndTheRecord) {
  // Arguments after the name: position in metres, speed, length (0 leaves it to the catalogue),
  // params and the horizontal flip.
  auto tree = makeObject("Tree", {1, 2}, -3, 0, "s", true);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->getAnchorPoint(), Vec2(0, 0)) << "a position names the bottom-left corner";
  EXPECT_FLOAT_EQ(tree->getScaleX(), 1);
  EXPECT_FLOAT_EQ(tree->getScaleY(), 1);
  EXPECT_TRUE(tree->isFlipX());
  EXPECT_EQ(tree->getSize(), engine::Size(1, 1));
  EXPECT_FLOAT_EQ(tree->getLength(), 1) << "no length: the catalogue width";
  EXPECT_FLOAT_EQ(tree->getSpeed(), -3);
  EXPECT_EQ(tree->getLevelPosition(), Vec2(1, 2));
  EXPECT_EQ(tree->getParams(), "s");

  auto longTree = makeObject("Tree", {0, 0}, 0, 3.5f);
  EXPECT_FLOAT_EQ(longTree->getLength(), 3.5f) << "a level length sets the trigger box";
  // 3.5 m at 53 points per metre makes a trigger box 185.5 points wide, while the picture stays
  // 53.
  EXPECT_FLOAT_EQ(longTree->triggerBox().size.width, 3.5f * 53);
  EXPECT_FLOAT_EQ(longTree->getContentSize().width, gameplay_test::kBlockSide)
      << "but not the picture";

  auto noSize = makeObject("NoSize");
  EXPECT_EQ(noSize->getSize(), engine::Size(0, 0));
  EXPECT_FLOAT_EQ(noSize->getLength(), 0);

  auto scaled = makeObject("Scaled");
  EXPECT_FLOAT_EQ(scaled->getScaleX(), 2.003f) << "tiles get a seam scale on top";
  EXPECT_FLOAT_EQ(scaled->getScaleY(), 0.5f);
}

TEST_F(ObjectCatalogue, TheRainbowShowsItsWholePicture) {
  auto ground = makeObject(GameObject::kRainbowName, {-4.6f, -1.5f}, 0, 2000);
  ASSERT_TRUE(ground);
  EXPECT_EQ(ground->getTextureRect().size, engine::Size(480, 80));
  EXPECT_TRUE(engine::FrameCache::getInstance()->findSpriteFrame(GameObject::kRainbowPicture));
}

// Speed sets only the duration, and its sign picks the distance. At speed 2 the duration is 450 /
// 1.91 = 235.6 s, so three frames (0.05 s) move the block 23040 × 0.05 / 235.6 = 4.89 points, to x
// = 244.89.
TEST_F(ObjectCatalogue, ScrollMotionCrossesTheBandInOneDuration) {
  // A block of 53 × 53 points at level (0, 0) starts at (240, 107) on 480 × 320.
  const struct {
    float speed;
    float travel;  // points over the whole duration
  } cases[] = {{2, 23040}, {-2, -24960}, {0.5f, 23040}, {0, 0}};
  for (const auto& c : cases) {
    auto block = makeObject("Tree", {0, 0}, c.speed);
    EXPECT_EQ(block->getPosition(), Vec2(240, 107)) << c.speed;
    step(3);
    const double duration = 450.0 / (std::fabs(double(c.speed)) * 0.955);
    const float expected = c.speed == 0 ? 240 : float(240 + c.travel * (3 * kDt) / duration);
    EXPECT_NEAR(block->getPositionX(), expected, 1e-3) << c.speed;
    EXPECT_FLOAT_EQ(block->getPositionY(), 107) << c.speed;
    block->destory();
  }
}

TEST_F(ObjectCatalogue, RemovedOnlyOnceItHasLeftTheBandOnItsSide) {
  // The band check does not run until the player is placed, so without this line no block would be
  // removed.
  placePlayer();
  // The band runs from x = −78 to 558 on 480 × 320; a block at level x starts at 240 + 53x.
  const struct {
    float speed, x;
    bool removed;
  } cases[] = {
      {-1, -8, true},   // right edge at −131: gone
      {-1, -6, false},  // right edge at −25: still inside
      {-1, 7, false},   // far right but moving left: on its way in
      {1, 7, true},     // left edge at 611: gone
      {1, -8, false},   // far left but moving right
      {0, 7, true},     // standing still counts as moving right
      {0, -8, false},
  };
  for (const auto& c : cases) {
    auto block = makeObject("Tree", {c.x, 0}, c.speed);
    // One frame is 0.0167 s, short of the interval, and two are 0.0333 s, past it. At speed 1 a
    // block moves less than 2 points in that time, too little to change the outcome of any row.
    step(1);
    EXPECT_TRUE(block->getParent()) << "no check before 0.024 s; x " << c.x;
    step(1);
    EXPECT_EQ(block->getParent() == nullptr, c.removed) << "speed " << c.speed << " x " << c.x;
    if (block->getParent()) block->destory();
  }
}

// The check falls in the first frame whose summed time reaches 0.024 s: 2 × 0.0167, 1 × 0.0333 or
// 3 × 0.01.
TEST_F(ObjectCatalogue, OverlapIsCheckedEvery24Milliseconds) {
  const struct {
    float dt;
    int framesToCollect;
  } cases[] = {{1.0f / 60, 2}, {1.0f / 30, 1}, {0.01f, 3}};
  for (const auto& c : cases) {
    // Placing the player again also starts its sun count from 0; otherwise the second round would
    // end at 2 instead of 1.
    Player* player = placePlayer();
    auto sun = makeObjectAt("Sun", player->getPosition());
    for (int frame = 1; frame < c.framesToCollect; ++frame) {
      harness_->step(c.dt);
      EXPECT_EQ(player->getLevelSun(), 0) << "dt " << c.dt << " frame " << frame;
    }
    harness_->step(c.dt);
    EXPECT_EQ(player->getLevelSun(), 1) << "dt " << c.dt;
    EXPECT_FALSE(sun->getParent()) << "a pick-up is gone on its first touch";
    // Even at 0.01 s a frame this adds 0.05 s, enough for two more checks, so a second collection
    // would show.
    harness_->step(c.dt, 5);
    EXPECT_EQ(player->getLevelSun(), 1) << "collected once";
  }
}

TEST_F(ObjectCatalogue, AnUnplacedPlayerTriggersNothing) {
  // The sun lies exactly on the player and the tree is past the band on its outgoing side, so both
  // would be gone within two frames if the player were placed. Ten frames leave room for several
  // checks.
  Player* player = Player::getInstance();  // never placed: it stands at (0, 0)
  ASSERT_EQ(player->getPosition(), Vec2(0, 0));
  auto sun = makeObjectAt("Sun", {0, 0});
  auto far = makeObject("Tree", {7, 0}, 1);
  step(10);
  EXPECT_EQ(player->getLevelSun(), 0);
  EXPECT_TRUE(sun->getParent());
  EXPECT_TRUE(far->getParent()) << "not even the band check runs";
}
