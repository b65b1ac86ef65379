// Node: the element of the scene graph.
//
// A node has a position in its parent's space, an anchor point (fractions of its content size
// that the position refers to), x/y scale, rotation in degrees (clockwise, as on screen), a z-order
// (lower draws first; equal z keeps the order of arrival), a tag, visibility, opacity and colour.
// It owns its children. Entering and leaving the running scene runs onEnter/onExit on the whole
// subtree; removing a child with clean-up stops its actions and schedules.
//
// Schedules (per frame or at an interval) and actions live in the director's scheduler and
// action manager, keyed by this node; pausing the node pauses both together.
//
// Drawing: visit() walks the subtree in z order and asks each visible node to draw() itself into
// a RenderQueue of draw commands with its world transform and displayed opacity.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ptr.h"

namespace engine {

class Action;
class RenderQueue;
class Scene;

using ScheduleCallback = std::function<void(float dt)>;

class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  static Ptr<Node> create() { return make<Node>(); }
  Node();
  ~Node() override;

  // --- placement -------------------------------------------------------------------------
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }

  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const;
  // When set, the position names the bottom-left corner whatever the anchor; scale and rotation
  // still pivot about the anchor. Scenes and layers work this way.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }

  void setScale(float scale);
  void setScale(float sx, float sy);
  void setScaleX(float sx);
  void setScaleY(float sy);
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  float getScale() const { return scaleX_; }  // meaningful when x and y agree

  void setRotation(float degrees);
  float getRotation() const { return rotation_; }

  // --- appearance ------------------------------------------------------------------------
  virtual void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
  uint8_t getOpacity() const { return opacity_; }
  virtual void setColor(const Color3B& color) { color_ = color; }
  const Color3B& getColor() const { return color_; }
  // When on, children draw with their opacity multiplied by this node's displayed opacity.
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

  // --- identity and tree -----------------------------------------------------------------
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setZOrder(int z);
  int getZOrder() const { return zOrder_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& getName() const { return name_; }

  virtual void addChild(Ptr<Node> child);
  virtual void addChild(Ptr<Node> child, int zOrder);
  virtual void addChild(Ptr<Node> child, int zOrder, int tag);
  // The first child with the tag, or null.
  Node* getChildByTag(int tag) const;
  const std::vector<Ptr<Node>>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  // cleanup = stop the removed node's actions and schedules (the usual case).
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void reorderChild(Node* child, int zOrder);
  // The children in draw order (z, then arrival); sorted lazily before a visit.
  void sortAllChildren();
  // Whether visit() draws `a` before `b` (so `b` is on top of it); false for the same node or
  // for nodes of different trees.
  static bool isDrawnBefore(const Node* a, const Node* b);

  // --- lifecycle -------------------------------------------------------------------------
  // Called on the whole subtree when it joins / leaves the running scene.
  virtual void onEnter();
  virtual void onExit();
  bool isRunning() const { return running_; }
  // Stops actions and schedules of this node and its subtree.
  virtual void cleanup();
  // The scene this node belongs to, or null.
  Scene* getScene() const;

  // --- schedules -------------------------------------------------------------------------
  // Calls update(dt) every frame.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt);
  // Interval 0 means every frame. A key identifies the schedule for unschedule().
  void schedule(ScheduleCallback callback, const std::string& key);
  void schedule(ScheduleCallback callback, float interval, const std::string& key);
  // repeat = number of extra calls after the first (kRepeatForever for unlimited), after delay.
  void schedule(ScheduleCallback callback, float interval, unsigned repeat, float delay,
                const std::string& key);
  void scheduleOnce(ScheduleCallback callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();

  // --- actions ---------------------------------------------------------------------------
  Action* runAction(Ptr<Action> action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // Pauses / resumes this node's schedules and actions together.
  void pause();
  void resume();

  // --- transforms ------------------------------------------------------------------------
  AffineTransform getNodeToParentTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // The node's rectangle (0, 0, content size) in its parent's space.
  Rect getBoundingBox() const;

  // --- drawing ---------------------------------------------------------------------------
  // Visits the subtree: children below z 0, this node's draw(), children at z ≥ 0.
  virtual void visit(RenderQueue& queue, const AffineTransform& parentToWorld,
                     uint8_t parentOpacity);
  // Emits this node's own draw commands. The plain node draws nothing.
  virtual void draw(RenderQueue& queue, const AffineTransform& nodeToWorld, uint8_t opacity);

 protected:
  // Lets subclasses react to geometry changes (e.g. sprites rebuilding their quad).
  virtual void onTransformChanged() {}
  // The rectangle of this node's own space that its draw() stays within; false when it has none
  // known. A parent with many children skips the visit of a childless child whose rectangle lies
  // outside the window (a long ground of tiles costs only the ones on screen).
  virtual bool getDrawBounds(Rect& bounds) const {
    (void)bounds;
    return false;
  }
  // What getDrawBounds() gives has changed (transform setters call it themselves).
  void drawBoundsChanged() { boundsState_ = BoundsState::Unknown; }

  std::vector<Ptr<Node>> children_;

 private:
  void insertChild(Node* child, int zOrder, int tag);
  void transformChanged();
  // The window in this node's space, when its children are culled (many of them).
  bool windowInOwnSpace(const AffineTransform& toWorld, Rect& window) const;
  bool isDrawnOutside(const Rect& parentWindow) const;

  static constexpr size_t kCullingChildren = 16;
  enum class BoundsState : uint8_t { Unknown, Known, Unbounded };
  mutable BoundsState boundsState_ = BoundsState::Unknown;
  mutable Rect boundsInParent_;  // the draw bounds in the parent's space, while Known

  Node* parent_ = nullptr;
  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool ignoreAnchor_ = false;
  bool visible_ = true;
  bool running_ = false;
  bool cascadeOpacity_ = false;
  bool childrenDirty_ = false;
  uint8_t opacity_ = 255;
  Color3B color_;
  int tag_ = kInvalidTag;
  int zOrder_ = 0;
  unsigned arrival_ = 0;  // keeps equal z-orders in the order children were added
  unsigned nextArrival_ = 0;
  std::string name_;
};

}  // namespace engine
