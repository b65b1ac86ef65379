// GameObject: the base of every level object (platforms, hazards, pick-ups, level ends, scenery).
//
// An object is made only by GameObject::gameobjectWithData from a name of the object catalogue
// "gameobjects.plist", which says its type (and so its class), scales, size in metres and
// frames. Once made it scrolls across the play band at its level speed with one move action,
// checks the player's box against its own trigger box (every 0.024 s here; platforms every
// frame), tells its subclass when the player enters or leaves, and removes itself once it has
// left the band on the side it travels toward.
//
// The catalogue is read once per process and kept. A name the catalogue lacks, an entry without
// a type or frames, a block entry without its frame indices, or an index outside the frames
// makes no object: one log line, and the caller skips the record.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ptr.h"
#include "engine/resources/PropertyList.h"
#include "engine/scene/Sprite.h"
#include "gameplay/ObjectKinds.h"


class GameObject : public engine::Sprite {
 public:
  static constexpr const char* kCatalogueFile = "gameobjects.plist";
  static constexpr const char* kRainbowName = "GroundRainbow";
  static constexpr const char* kRainbowPicture = "Ground_Rainbow.png";

  // The object of the named catalogue entry with its class's init run, or null (a type the object
  // table lacks, or an entry the catalogue lacks or that misses what its class needs; logged).
  static engine::Ptr<GameObject> gameobjectWithData(const std::string& name,
                                                    const engine::Vec2& position, float speed,
                                                    float minRand, float maxRand, float length,
                                                    const std::string& script,
                                                    const std::string& params, bool flipX);

  // The text under `key`, or an empty text when the dictionary is null or lacks the key.
  static std::string valueForKey(const std::string& key, const engine::PropertyList& dict);
  // The catalogue type of the record's "name"; −1 (no object) when the catalogue lacks it.
  static int getTypeByLevelInfo(const engine::PropertyList& record);

  // The catalogue's "GameObjects" dictionary, read on first use and kept.
  static const engine::PropertyList& catalogue();
  // Tests: replace the catalogue with a fixture's "GameObjects", or forget it so the next use
  // reads the file again.
  static void setCatalogueForTests(const engine::PropertyList& gameObjects);
  static void forgetCatalogueForTests();

  GameObject();
  ~GameObject() override;

  virtual bool init(const std::string& name, const engine::Vec2& position, float speed,
                    float minRand, float maxRand, float length, const std::string& script,
                    const std::string& params, bool flipX);
  virtual void tick(float dt);
  // Stops the tick and leaves the parent with clean-up.
  virtual void destory();
  virtual void onTriggerEnter() {}
  virtual void onTriggerExit() {}
  // Removes the object once `box` (points) has left the play band on its side of travel.
  virtual void checkDeath(const engine::Rect& box);

  int getType() const { return type_; }
  const std::string& getObjectName() const { return name_; }
  const engine::Size& getSize() const { return size_; }
  float getSpeed() const { return speed_; }
  float getLength() const { return length_; }
  bool isInside() const { return inside_; }
  const engine::Vec2& getLevelPosition() const { return levelPosition_; }
  const std::string& getScript() const { return script_; }
  const std::string& getParams() const { return params_; }
  float getMinRand() const { return minRand_; }
  float getMaxRand() const { return maxRand_; }

  // The player's box and this object's trigger box, in points.
  static engine::Rect playerBox(const engine::Vec2& playerPosition);
  engine::Rect triggerBox() const;

 protected:
  // Places the object at its level position and starts its scroll across the band.
  void startScroll(const engine::Size& placementSize, int repeat);
  // The sprite frame of frames[index] in the frame cache (null and a log line when missing).
  engine::SpriteFrame* frameAt(int index) const;
  // True when the player stands anywhere but (0, 0), with its position in `out`.
  static bool playerPlaced(engine::Vec2& out);
  // The size of the picture's rectangle as drawn (upright).
  engine::Size uprightTextureSize() const;
  // A whole text that is a decimal number (surrounding blanks allowed).
  static bool parseNumber(const std::string& text, float& out);
  // "params" as one number: empty reads as 0, a text that is no number as 0 with a log line.
  float paramsNumber() const;

  std::string name_;
  engine::PropertyList entry_;
  engine::Size size_;
  float speed_ = 0;
  float minRand_ = 0, maxRand_ = 0;
  bool inside_ = false;
  float length_ = 0;
  int type_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
  float checkClock_ = 0;
  engine::PropertyList frames_;
  engine::Vec2 levelPosition_;
  std::string script_, params_;
};
