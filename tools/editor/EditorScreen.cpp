/*
 * Draws the editor's window and turns taps and keys into edits of an EditorModel. Most handlers
 * change the model and then call afterChange(), which drops selections that no longer fit and
 * redraws the course, panel and ruler. tick() submits a changed revision to the verdict and
 * redraws the overlay when the verdict's state moves on. Course metres become window points
 * through scroll_, zoom_ and midY_; the course's nodes are built at kPointsPerMetre and scaled by
 * their parent. The selection, the chosen text line and the open entry are source line indices, so
 * they need checking after an edit.
 */
#include "tools/editor/EditorScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>

#include "engine/core/TouchPriority.h"
#include "engine/resources/FrameCache.h"
#include "engine/resources/PropertyList.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "gameplay/ObjectKinds.h"

namespace editor {

using engine::Color4B;
using engine::Ptr;
using engine::Vec2;

namespace {

constexpr const char* kFont = "fonts/NanumGothic.ttf";
constexpr int kMaxTiles = 400;  // tiles drawn for one platform
constexpr double kPlayerWidth = 0.6;
constexpr double kWindowMiddle = 160;  // the middle of the 480x320 window the verdict plays in

// The anchor follows the alignment: `at` is the text's left end, right end or middle, and its
// vertical centre in each case.
Ptr<engine::TextLabel> label(const std::string& text, float size, Vec2 at,
                             engine::TextHAlign align = engine::TextHAlign::Left) {
  auto l = engine::TextLabel::create(text, kFont, size);
  l->setAnchorPoint(align == engine::TextHAlign::Left ? Vec2(0, 0.5f)
                    : align == engine::TextHAlign::Right ? Vec2(1, 0.5f)
                                                         : Vec2(0.5f, 0.5f));
  l->setPosition(at);
  return l;
}

Ptr<engine::ColorLayer> box(Color4B color, float x, float y, float w, float h) {
  auto b = engine::ColorLayer::create(color, w, h);
  b->setPosition(x, y);
  return b;
}

bool isPlatformType(int type) { return ObjectKinds::isStandable(type); }

}  // namespace

Ptr<engine::Scene> EditorScreen::scene(const EditorOptions& options) {
  auto scene = engine::Scene::create();
  scene->addChild(engine::make<EditorScreen>(options), 0, kLayerTag);
  return scene;
}

EditorScreen::EditorScreen(const EditorOptions& options) : options_(options) {
  model_ = std::make_unique<EditorModel>(
      levels::loadCatalogue(options_.assets + "/gameobjects.plist"), options_.files);
  model_->open();
  // Without a verdict the pointer stays null: headline() then says "no verdict" and tick() stops
  // after its redraw check.
  if (options_.verdict) {
    VerdictSetup setup;
    setup.challenge = options_.challenge;
    setup.assets = options_.assets;
    setup.prover = options_.prover;
    setup.compiler = options_.files.compiler;
    setup.python = options_.files.python;
    setup.level = options_.level;
    verdict_ = std::make_unique<Verdict>(setup);
  }
  if (model_->journalOffered())
    status_ = "Unsaved changes from the last session: R restores them, N drops them";
  else if (!model_->layout().faults.empty())
    status_ = "The compiler stops at " + std::to_string(model_->layout().faults.size()) +
              " line(s): see the marks";
  // The order matters. buildPaletteNames asks the frame cache for what loadSheets put there,
  // buildPalette draws the names it kept, and the rebuild calls fill nodes that buildChrome
  // creates. status_ is set above because buildChrome puts it in its label.
  loadSheets();
  buildPaletteNames();
  buildChrome();
  buildPalette();
  rebuildCourse();
  rebuildRuler();
  rebuildPanel();
  rebuildOverlay();
  setTouchPriority(engine::TouchPriority::kPlayLayer);
  setTouchEnabled(true);
}

EditorScreen::~EditorScreen() = default;

void EditorScreen::onEnter() {
  Layer::onEnter();
  schedule([this](float dt) { tick(dt); }, "EditorScreen::tick");
}

void EditorScreen::loadSheets() {
  auto* frames = engine::FrameCache::getInstance();
  // Eight levels to a stage: level 12 gives 12 / 8 + 1 = 2. A challenge file loads the sheets of
  // all four stages.
  int stage = options_.level / 8 + 1;
  for (int s = 1; s <= 4; ++s) {
    if (options_.challenge || s == stage) {
      char name[32];
      std::snprintf(name, sizeof name, "Stage%dSheet.plist", s);
      frames->addSpriteFramesWithFile(name);
    }
  }
  frames->addSpriteFramesWithFile("CommonSheet.plist");
}

void EditorScreen::buildPaletteNames() {
  auto* frames = engine::FrameCache::getInstance();
  auto catalogue = engine::PropertyList::fromFile("gameobjects.plist")["GameObjects"];
  for (const auto& name : catalogue.keys()) {
    auto list = catalogue[name]["frames"];
    for (size_t j = 0; j < list.size(); ++j) frames_[name].push_back(list.at(j).asString());
  }
  // The palette: what this stage can show, platforms first.
  std::vector<std::pair<int, std::string>> kinds;
  for (const auto& [name, entry] : model_->catalogue().entries) {
    if (name == "GroundRainbow" || !frames->findSpriteFrame(frameOf(name))) continue;
    // The leading 0 or 1 makes the sort put standable kinds first, and names in order within each
    // group. Kinds whose first frame is not loaded were skipped above, since buildPalette makes a
    // sprite from that frame.
    kinds.push_back({isPlatformType(entry.type) ? 0 : 1, name});
  }
  std::sort(kinds.begin(), kinds.end());
  for (const auto& k : kinds) palette_.push_back(k.second);
}

std::string EditorScreen::frameOf(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() || it->second.empty() ? "" : it->second[0];
}

void EditorScreen::buildChrome() {
  addChild(box({120, 170, 220, 255}, 0, 0, kWindow.width, kWindow.height), -10);
  auto course = engine::Node::create();
  // The members keep plain pointers for the later rebuilds; the parent holds the node once the
  // local Ptr is gone.
  course_ = course.get();
  addChild(course, 0);
  auto objects = engine::Node::create();
  objects_ = objects.get();
  course_->addChild(objects, 0);
  auto overlay = engine::Node::create();
  overlay_ = overlay.get();
  course_->addChild(overlay, 5);
  auto ruler = engine::Node::create();
  ruler_ = ruler.get();
  addChild(ruler, 6);
  // The frames over the course: the top bar, the panel, the palette.
  addChild(box({30, 34, 48, 255}, 0, 500, kWindow.width, 40), 10);
  // The frames are opaque and lie above the course and the ruler, so they cover whatever is drawn
  // outside the course view.
  addChild(box({44, 48, 64, 255}, 760, 90, 200, 410), 10);
  addChild(box({36, 40, 54, 255}, 0, 0, kWindow.width, 90), 10);
  auto headline = label("", 17, {12, 520});
  headlineLabel_ = headline.get();
  addChild(headline, 11);
  auto status = label(status_, 12, {948, 520}, engine::TextHAlign::Right);
  statusLabel_ = status.get();
  addChild(status, 11);
  auto panel = engine::Node::create();
  panel_ = panel.get();
  addChild(panel, 11);
  auto markers = engine::Node::create();
  markers_ = markers.get();
  course_->addChild(markers, 6);

  // The tool bar above the palette.
  auto menu = engine::Menu::create();
  menu->setPosition(0, 0);
  struct Tool {
    const char* caption;
    EditorKey key;
  } tools[] = {{"undo", EditorKey::Undo},     {"redo", EditorKey::Redo},
               {"save", EditorKey::Save},     {"grid", EditorKey::Grid},
               {"zoom +", EditorKey::ZoomIn}, {"zoom -", EditorKey::ZoomOut}};
  float x = 800;
  float y = 470;
  int i = 0;
  for (const auto& t : tools) {
    // Two columns, filled row by row: the fourth button, "grid", has i = 3 and lands at (880,
    // 440).
    Vec2 at(x + float(i % 2) * 80, y - float(i / 2) * 30);
    // The key is captured by value because the tools array is gone when the button is pressed. The
    // item only takes the touch; the box and label added below at the same centre are what is
    // seen.
    auto item = engine::MenuItem::create([this, key = t.key](engine::Ref*) { keyPressed(key); });
    item->setContentSize({74, 24});
    item->setPosition(at);
    menu->addChild(item);
    addChild(box({70, 80, 110, 255}, at.x - 37, at.y - 12, 74, 24), 11);
    addChild(label(t.caption, 12, at, engine::TextHAlign::Center), 12);
    // Kept by caption so that panelButton() can give a button's centre.
    buttons_[t.caption] = at;
    ++i;
  }
  if (options_.challenge) {
    // A challenge file grows by whole lists: a new one at the end, on its own speed.
    struct ListButton {
      const char* caption;
      float x;
      std::function<void()> run;
    } listButtons[] = {{"new list", 800, [this] { addList(); }},
                       {"next list", 880, [this] { nextList(); }}};
    for (auto& b : listButtons) {
      Vec2 at(b.x, 380);
      // Copies the function out of listButtons, a local array that does not outlive this call.
      auto item = engine::MenuItem::create([run = b.run](engine::Ref*) { run(); });
      item->setContentSize({74, 24});
      item->setPosition(at);
      menu->addChild(item);
      addChild(box({70, 80, 110, 255}, at.x - 37, at.y - 12, 74, 24), 11);
      addChild(label(b.caption, 12, at, engine::TextHAlign::Center), 12);
      buttons_[b.caption] = at;
    }
  }
  addChild(menu, 20);
}

void EditorScreen::addList() {
  // Counts the headers, and as the numbers run from 0 the count is the next free one: with lists 0
  // and 1 the new list is 2.
  int next = 0;
  for (const auto& line : model_->source().lines)
    if (!line.isObject && firstWord(line.text) == "list") ++next;
  std::string speed = formatNumber(model_->layout().speed > 0 ? model_->layout().speed : 3);
  // The leading line break leaves an empty line before the header. All the lines go in with one
  // call, so one undo takes the whole list back.
  model_->insertText(model_->source().lines.size(),
                     "\nlist " + std::to_string(next) + "\nspeed " + speed);
  // Set before afterChange(), because rebuildCourse draws just the current list of a challenge
  // file.
  currentList_ = next;
  selection_.reset();
  textLine_.reset();
  entry_.reset();
  status_ = "list " + std::to_string(next) + " added: what you place now goes into it";
  if (statusLabel_) statusLabel_->setString(status_);
  afterChange();
  rebuildOverlay();
}

void EditorScreen::nextList() {
  int lists = 0;
  for (const auto& line : model_->source().lines)
    if (!line.isObject && firstWord(line.text) == "list") ++lists;
  // Wraps from the last list to 0; the test keeps the remainder from dividing by zero when the
  // file has no list yet.
  currentList_ = lists > 0 ? (currentList_ + 1) % lists : 0;
  selection_.reset();
  textLine_.reset();
  entry_.reset();
  showMessage("list " + std::to_string(currentList_));
  afterChange();
  rebuildOverlay();
}

void EditorScreen::buildPalette() {
  for (size_t i = 0; i < palette_.size(); ++i) {
    Vec2 at = paletteCell(i);
    auto sprite = engine::Sprite::createWithSpriteFrameName(frameOf(palette_[i]));
    const auto& size = sprite->getContentSize();
    // Capped at 1, so a picture is shrunk to its cell but not enlarged. The inner max keeps an
    // empty picture from dividing by zero.
    float fit = std::min({1.0f, (kPaletteCell - 8) / std::max(1.0f, size.width),
                          (kPaletteCell - 8) / std::max(1.0f, size.height)});
    sprite->setScale(fit);
    sprite->setPosition(at);
    addChild(sprite, 12);
  }
  // Waits outside the window until a kind is chosen; onTouchEnded finds it again by its tag, 77.
  auto cursor = box({255, 220, 90, 120}, -100, -100, kPaletteCell, kPaletteCell);
  cursor->setTag(77);
  addChild(cursor, 11);
}

// Gives a cell's centre. Cells run left to right, with row 0 at the top of the palette, so a
// larger index lies lower. onTouchEnded tests taps against the same centres.
Vec2 EditorScreen::paletteCell(size_t index) const {
  size_t perRow = size_t(kWindow.width / kPaletteCell);
  return {kPaletteCell * (float(index % perRow) + 0.5f),
          kPaletteArea.size.height - kPaletteCell * (float(index / perRow) + 0.5f) + 2};
}

Vec2 EditorScreen::toWindow(double d, double top) const {
  // With scroll_ 2 and zoom_ 40, the course point 5 stands (5 - 2) * 40 = 120 points right of the
  // view's left edge. toCourse is the exact inverse, so a change to one needs the same change in
  // the other.
  return {float(kCourseView.origin.x + (d - scroll_) * zoom_), float(midY_ + top * zoom_)};
}

void EditorScreen::toCourse(const Vec2& p, double& d, double& top) const {
  d = scroll_ + (p.x - kCourseView.origin.x) / zoom_;
  top = (p.y - midY_) / zoom_;
}

void EditorScreen::placeCourseNode() {
  // rebuildCourse draws one span to the left of the view and one to the right, and a redraw is due
  // when less than a quarter span is left. Drawn at scroll 10 with a span of 20, the course covers
  // -10 to 50, so moving between -5 and 25 only shifts the node.
  double span = kCourseView.size.width / zoom_;
  if (scroll_ < builtFrom_ + span * 0.25 || scroll_ + span > builtTo_ - span * 0.25) {
    builtFrom_ = builtTo_ = scroll_;  // redraw once, from here
    // This sets the built range from scroll_ and places the node itself, hence the return.
    rebuildCourse();
    return;
  }
  float scale = float(zoom_ / kPointsPerMetre);
  course_->setScale(scale);
  course_->setPosition(float(kCourseView.origin.x - scroll_ * zoom_), float(midY_));
}

void EditorScreen::scrollTo(double d) {
  scroll_ = d;
  placeCourseNode();
  rebuildRuler();
}

Ptr<engine::Node> EditorScreen::pictureOf(const PlacedObject& o) const {
  auto node = engine::Node::create();
  // Positions ignore the zoom, since the course node's scale applies it. That is why a scroll can
  // move the node without redrawing the objects.
  node->setPosition(float(o.d * kPointsPerMetre), float(o.top * kPointsPerMetre));
  const auto* entry = model_->catalogue().find(o.name);
  std::string first = frameOf(o.name);
  if (o.name == "Dark" || !entry || first.empty()) {
    // A darkness record or a name without a picture: a small mark in its place.
    node->addChild(box({20, 20, 30, 200}, 0, -20, 20, 20));
    return node;
  }
  const bool flip = model_->source().lines[o.line].object.flip;
  if (ObjectKinds::isTiled(o.type)) {
    // The platform's row of tiles, repeated along its whole length as the game draws it.
    auto* frames = engine::FrameCache::getInstance();
    const std::vector<std::string>& row = frames_.at(o.name);
    float x = 0;
    // A platform 6 m long whose catalogue width is 2 m repeats its row 3 times; a shorter one
    // still gets one row.
    int repeats = std::max(1, int(std::lround(o.width / entry->width)));
    // The cap is tested between rows, so a row that is begun is finished and the count may pass
    // kMaxTiles by part of a row.
    for (int i = 0, tiles = 0; i < repeats && tiles < kMaxTiles; ++i) {
      for (const auto& name : row) {
        if (!frames->findSpriteFrame(name)) continue;
        auto tile = engine::Sprite::createWithSpriteFrameName(name);
        tile->setAnchorPoint({0, 1});
        tile->setPosition(x, 0);
        tile->setFlipX(flip);
        x += tile->getContentSize().width;
        node->addChild(tile);
        ++tiles;
      }
    }
    return node;
  }
  auto sprite = engine::Sprite::createWithSpriteFrameName(first);
  // The anchor is the top left corner, because an object's place is its left edge and its upper
  // side; the picture hangs down from there.
  sprite->setAnchorPoint({0, 1});
  sprite->setFlipX(flip);
  node->addChild(sprite);
  return node;
}

void EditorScreen::rebuildCourse() {
  objects_->removeAllChildren();
  markers_->removeAllChildren();
  // drawn_ and selectionBox_ point at nodes just removed, so both are cleared before anything can
  // use them.
  drawn_.clear();
  selectionBox_ = nullptr;
  const auto& layout = model_->layout();
  // Only what is in view or near it: a long course redraws in the same time as a short one.
  double span = kCourseView.size.width / zoom_;
  builtFrom_ = scroll_ - span;
  builtTo_ = scroll_ + 2 * span;
  for (const auto& o : layout.objects) {
    // Objects that reach into the range from either side are kept; the range is wider than the
    // view so that short scrolls need no redraw.
    if (o.d + o.width < builtFrom_ || o.d > builtTo_) continue;
    if (layout.challenge && o.list != currentList_) continue;  // one list at a time
    auto node = pictureOf(o);
    drawn_.push_back({o.line, node.get()});
    objects_->addChild(node, o.platform ? 0 : 1);
  }
  // The forks: a flag for each mark and back line on the platform it names, stacked upwards.
  flags_.clear();
  std::map<std::pair<long, long>, int> stacked;
  for (const auto& f : layout.forks) {
    if (f.list != (layout.challenge ? currentList_ : -1) || f.d < builtFrom_ - 20 ||
        f.d > builtTo_) continue;
    // Rounding to centimetres lets flags on the same spot share one counter. The first flag sits
    // 14 points above the platform, the second 34.
    int& above = stacked[{std::lround(f.d * 100), std::lround(f.top * 100)}];
    std::string text = (f.back ? "back " : "mark ") + f.name;
    float x = float(f.d * kPointsPerMetre), y = float(f.top * kPointsPerMetre) + 14 + 20 * above++;
    float w = 8 + 7 * float(text.size());
    bool chosen = textLine_ == f.line;
    objects_->addChild(box(chosen ? Color4B{255, 230, 80, 230} : Color4B{250, 250, 250, 200}, x,
                           y - 8, w, 16), 2);
    auto l = label(text, 12, {x + 4, y});
    l->setColor(f.back ? engine::Color3B{30, 90, 200} : engine::Color3B{160, 40, 120});
    objects_->addChild(l, 3);
    // The area is in the course node's own points, not the window's, so it stays right while the
    // node is scrolled or scaled. forkAt converts a tap to the same points.
    flags_.push_back({f.line, text, engine::Rect(x, y - 8, w, 16)});
  }
  if (layout.challenge) {
    // The rainbow ground under every list.
    objects_->addChild(box({250, 120, 160, 160}, -2000, float(kGroundTop * kPointsPerMetre) - 80,
                           200000, 80), -1);
  }
  // The compiler's faults, at the object before the line it stopped at.
  for (const auto& f : layout.faults) {
    const PlacedObject* near = nullptr;
    for (const auto& o : layout.objects)
      if (int(o.line) + 1 < f.line) near = &o;
    std::string text = (f.line ? "line " + std::to_string(f.line) + ": " : "") + f.reason;
    auto mark = label(text, 14, {near ? float(near->d * kPointsPerMetre) : 0.f,
                                 near ? float((near->top + 0.6) * kPointsPerMetre) : 120.f});
    mark->setColor({255, 60, 60});
    markers_->addChild(mark);
  }
  if (selection_ && !layout.onLine(*selection_)) selection_.reset();
  if (selection_) {
    const PlacedObject* o = layout.onLine(*selection_);
    // At least 0.3 m each way, the same floor objectAt uses, so an object with little or no size
    // of its own can still be seen as selected.
    double w = std::max(o->width, 0.3), h = std::max(o->height, 0.3);
    auto sel = box({255, 230, 80, 110}, float(o->d * kPointsPerMetre) - 3,
                   float((o->top - h) * kPointsPerMetre) - 3, float(w * kPointsPerMetre) + 6,
                   float(h * kPointsPerMetre) + 6);
    selectionBox_ = sel.get();
    objects_->addChild(sel, -1);
  }
  // Tells tick() that this revision is drawn; otherwise it would call afterChange() on every tick.
  drawnRevision_ = model_->revision();
  course_->setScale(float(zoom_ / kPointsPerMetre));
  course_->setPosition(float(kCourseView.origin.x - scroll_ * zoom_), float(midY_));
}

void EditorScreen::rebuildRuler() {
  ruler_->removeAllChildren();
  ruler_->addChild(box({50, 56, 70, 230}, 0, 90, 760, 22));
  // A speed of zero or less is replaced by 3, so the division that gives the seconds is sound.
  double speed = model_->layout().speed > 0 ? model_->layout().speed : 3;
  double first = std::ceil(scroll_);
  double last = scroll_ + kCourseView.size.width / zoom_;
  for (double d = first; d <= last; d += 1) {
    Vec2 at = toWindow(d, 0);
    // fabs makes -5 a major mark just like 5. At speed 3 the mark at 15 reads "15 m  5.0 s".
    bool major = std::fmod(std::fabs(d), 5.0) < 1e-6;
    ruler_->addChild(box({220, 220, 230, 255}, at.x, 104, 1, major ? 8 : 4));
    if (major) {
      char text[32];
      std::snprintf(text, sizeof text, "%.0f m  %.1f s", d, d / speed);
      ruler_->addChild(label(text, 10, {at.x + 2, 97}));
    }
  }
  // The level's start: where the player's column is when the clock starts.
  Vec2 zero = toWindow(0, 0);
  if (zero.x >= 0 && zero.x <= 760) ruler_->addChild(box({255, 255, 255, 90}, zero.x, 112, 1, 388));
}

// Lays the buttons out two to a row, 26 points apart, starting at `top`. The caption is also what
// `run` receives, so renaming a button means changing the comparison in its handler as well.
void EditorScreen::panelButtons(const std::vector<std::string>& captions, float top,
                                const std::function<void(const std::string&)>& run) {
  auto menu = engine::Menu::create();
  menu->setPosition(0, 0);
  for (size_t i = 0; i < captions.size(); ++i) {
    Vec2 at(kPanelX + 45 + float(i % 2) * 90, top - float(i / 2) * 26);
    std::string caption = captions[i];
    auto item = engine::MenuItem::create([run, caption](engine::Ref*) { run(caption); });
    item->setContentSize({84, 22});
    item->setPosition(at);
    menu->addChild(item);
    panel_->addChild(box({70, 80, 110, 255}, at.x - 42, at.y - 11, 84, 22));
    panel_->addChild(label(caption, 12, at, engine::TextHAlign::Center));
    buttons_[caption] = at;
    // Remembered so that the next rebuildPanel can take these captions out of buttons_ without
    // touching the tool bar's.
    panelCaptions_.push_back(caption);
  }
  panel_->addChild(menu, 5);
}

void EditorScreen::rebuildPanel() {
  panel_->removeAllChildren();
  // Tool bar buttons stay; the panel's own go with it.
  for (const auto& caption : panelCaptions_) buttons_.erase(caption);
  panelCaptions_.clear();
  float y = options_.challenge ? 352 : 370;  // below the list buttons
  // Writes one line and moves y down, so the order of the calls is the order on the panel, and
  // buttons placed from y follow the text.
  auto line = [&](const std::string& text) {
    panel_->addChild(label(text, 12, {kPanelX + 6, y}));
    y -= 18;
  };
  line(std::string("grid ") + (model_->grid() > 0 ? formatNumber(model_->grid()) + " m" : "off") +
       (tool_.empty() ? "" : "   placing " + tool_));
  if (entry_) {
    // The entry: what is typed, with a caret; Enter applies it, Escape closes it.
    static const char* kWhat[] = {"line", "p=", "v="};
    // kWhat is indexed by the field's number, so its order has to follow the order of EntryField.
    line(std::string("editing ") + kWhat[int(entry_->field)] + " of line " +
         std::to_string(entry_->line + 1));
    panel_->addChild(box({250, 250, 250, 255}, kPanelX + 4, y - 10, 182, 20));
    auto text = label(entry_->text + "_", 12, {kPanelX + 8, y});
    text->setColor({20, 20, 30});
    panel_->addChild(text);
    y -= 30;
  }
  if (textLine_) {
    line("line " + std::to_string(*textLine_ + 1) + ": " + model_->source().lines[*textLine_].text);
    std::vector<std::string> captions{"apply", "cancel", "delete line"};
    // The buttons go through keyPressed, so "apply" and Enter cannot come to differ.
    panelButtons(captions, y - 6, [this](const std::string& c) {
      if (c == "apply") return keyPressed(EditorKey::Enter);
      if (c == "cancel") return keyPressed(EditorKey::Cancel);
      keyPressed(EditorKey::Delete);
    });
    return;
  }
  if (!selection_) {
    if (!model_->layout().challenge) {
      line("tap an object to select it");
      line("or a fork's flag to edit it");
      return;
    }
    // The challenge file: the list on the course, and the verdict list by list.
    auto speedLine = model_->listSpeedLine(currentList_);
    line("list " + std::to_string(currentList_) + " of " + std::to_string(model_->listCount()) +
         "   speed " + formatNumber(model_->layout().speedOf(currentList_)));
    for (const auto& row : listVerdictTexts()) line(row);
    std::vector<std::string> captions{"list speed", "delete list"};
    // speedLine is the index found when the panel was built. It stays right because afterChange()
    // rebuilds the panel after an edit. A list without a speed line gives none, and the button
    // does nothing.
    panelButtons(captions, y - 6, [this, speedLine](const std::string& c) {
      if (c == "delete list") {
        if (model_->removeList(currentList_)) {
          // Removing the last of three lists leaves a count of 2, so the current list goes from 2
          // to 1. With no list left it is 0.
          currentList_ = std::clamp(currentList_, 0, std::max(0, model_->listCount() - 1));
          showMessage("list removed: the lists after it moved down one");
        }
        afterChange();
        rebuildOverlay();
      } else if (speedLine) {
        selectText(speedLine);
      }
    });
    return;
  }
  const ObjectLine& o = model_->source().lines[*selection_].object;
  line("line " + std::to_string(*selection_ + 1) + ": " + o.name);
  line("where " + o.where + "   height " + o.height);
  line("length " + (o.length.empty() ? "-" : o.length) + "   p=" +
       (o.params.empty() ? "-" : o.params));
  line("v=" + (o.speed.empty() ? "level" : o.speed) + "   flip " + (o.flip ? "yes" : "no"));
  std::vector<std::string> captions{"height +", "height -", "length +",  "length -",
                                    "p +",      "p -",      "speed +",   "speed -",
                                    "flip",     "delete",   "mark here", "back here",
                                    "edit p=",  "edit v="};
  panelButtons(captions, y - 10, [this](const std::string& caption) {
    if (caption == "delete") return keyPressed(EditorKey::Delete);
    if (caption == "flip") return panelStep("flip", 0);
    if (caption == "mark here" || caption == "back here") return addFork(caption[0] == 'b');
    if (caption == "edit p=" || caption == "edit v=") {
      openEntry(*selection_, caption == "edit p=" ? EntryField::Params : EntryField::Speed);
      return;
    }
    // The last character gives the direction and the word before the space gives the field:
    // "length +" becomes panelStep("length", 1).
    bool up = caption.back() == '+';
    panelStep(caption.substr(0, caption.find(' ')), up ? 1 : -1);
  });
}

namespace {

ParamsRule paramsRule(int type) {
  const ObjectKind* kind = ObjectKinds::find(type);
  return kind ? kind->params : ParamsRule::kNone;
}

// A breaking or gliding platform wants its number as soon as it is placed: a first guess the
// panel can change.
std::string firstGuessParams(int type) {
  switch (paramsRule(type)) {
    case ParamsRule::kBreakDelay: return "1";
    case ParamsRule::kRiseSpeed: return "0.5";
    default: return "";
  }
}

}  // namespace

void EditorScreen::panelStep(const std::string& what, double by) {
  if (!selection_) return;
  const PlacedObject* placed = model_->layout().onLine(*selection_);
  ObjectLine o = model_->source().lines[*selection_].object;
  if (what == "height") {
    // With the grid off, or finer than 0.1 m, a step is 0.1 m. move() snaps the result.
    model_->move(*selection_, 0, by * std::max(model_->grid(), 0.1));
  } else if (what == "length" && placed) {
    const auto* entry = model_->catalogue().find(o.name);
    double tile = entry ? entry->width : 1;
    // Starts from the laid-out width, as the length field may be empty. With a 2 m tile, a 6 m
    // platform steps to 8 or 4, and does not go below one tile.
    o.length = formatNumber(std::max(tile, placed->width + by * tile));
    model_->setValues(*selection_, o);
  } else if (what == "p") {
    // The first number of the parameter: a delay, a rise speed, a moving hazard's speed.
    std::string rest;
    // The first number is stepped and the rest is kept as text: "1,0.5,2" stepped up becomes
    // "1.1,0.5,2". An empty field of the speed, delay and duration kind gets the missing two
    // numbers, giving "0.1,0.5,1".
    double first = 0;
    size_t comma = o.params.find(',');
    if (!o.params.empty()) first = std::strtod(o.params.c_str(), nullptr);
    if (comma != std::string::npos) rest = o.params.substr(comma);
    else if (o.params.empty() && placed && paramsRule(placed->type) == ParamsRule::kSpeedDelayDuration)
      rest = ",0.5,1";
    o.params = formatNumber(first + by * 0.1) + rest;
    model_->setValues(*selection_, o);
  } else if (what == "speed" && placed) {
    // Its own speed (v=), half a metre a second a step; back at the level's it is dropped.
    double v = std::max(0.5, placed->speed + by * 0.5);
    // Compared with a small tolerance, because stepped values seldom match exactly as
    // floating-point numbers. An empty field lets the object follow the level's speed again.
    o.speed = std::fabs(v - model_->layout().speed) < 1e-9 ? "" : formatNumber(v);
    model_->setValues(*selection_, o);
  } else if (what == "flip") {
    o.flip = !o.flip;
    model_->setValues(*selection_, o);
  }
  afterChange();
}

void EditorScreen::reloadSheets() { loadSheets(); }

void EditorScreen::showMessage(const std::string& text) {
  status_ = text;
  if (statusLabel_) statusLabel_->setString(status_);
}

void EditorScreen::showRun(const std::vector<float>& path, double fromD,
                           const LevelRunResult& result) {
  // Kept rather than drawn once, since rebuildOverlay clears its node and has to draw the run
  // again each time.
  runPath_ = path;
  runFrom_ = fromD;
  char text[96];
  if (result.won)
    std::snprintf(text, sizeof text, "your run: won with %d suns", result.suns);
  else
    std::snprintf(text, sizeof text, "your run: %s at %.1f s",
                  result.result == LevelRunResult::kUnfinished ? "stopped" : "lost",
                  double(result.elapsed));
  showMessage(text);
  rebuildOverlay();
}

void EditorScreen::rebuildOverlay() {
  overlay_->removeAllChildren();
  pathDots_ = 0;
  runDots_ = 0;
  {
    // The designer's own last run, in its own colour.
    double speed = model_->layout().speed > 0 ? model_->layout().speed : 3;
    for (size_t i = 0; i < runPath_.size(); i += 3) {
      // Every third frame gets a dot, at 60 frames to the second. Index 9 at speed 3 lies 3 * 10 /
      // 60 = 0.5 m on from runFrom_, plus 0.3 m to reach the player's middle. The heights are in
      // metres already, unlike those drawBotRun gets.
      double d = runFrom_ + speed * double(i + 1) / 60.0 + kPlayerWidth / 2;
      double y = runPath_[i];
      overlay_->addChild(box({80, 240, 255, 220}, float(d * kPointsPerMetre) - 2,
                             float(y * kPointsPerMetre) - 2, 4, 4));
      ++runDots_;
    }
  }
  failMarked_ = false;
  if (headlineLabel_) headlineLabel_->setString(headline());
  // A verdict for an earlier revision is still drawn, but with its path fainter.
  bool current = shown_.revision == model_->revision();
  // The designer's run and the headline come before this return, so they appear even while no
  // verdict has finished.
  if (shown_.phase != VerdictState::kDone) return;
  Color4B pathColour = current ? Color4B{255, 255, 255, 230} : Color4B{255, 255, 255, 90};
  if (shown_.challenge) return drawListVerdict(pathColour);
  double speed = model_->layout().speed > 0 ? model_->layout().speed : 3;
  // A time counts as a failure only if the level compiled, was not won and the time is not
  // negative. Otherwise -1 is passed on, which drawBotRun takes as no failure to mark.
  bool failed = !shown_.won && shown_.compiled && shown_.failTime >= 0;
  drawBotRun(shown_.path, shown_.touches, speed, pathColour, failed ? shown_.failTime : -1,
             "first failure");
  for (float t : shown_.missedSuns) {
    double d = speed * t;
    auto mark = label("sun missed", 12, {float(d * kPointsPerMetre), 150});
    mark->setColor({255, 220, 60});
    overlay_->addChild(mark);
  }
  // The checker's findings at the record they name.
  static const std::regex record("record ([0-9]+)");
  // The record number picks an entry of this list, and the entry is an index into the layout's
  // objects. A finding without a number, or with one past the end, keeps the default place: course
  // 0, 2 m up.
  auto order = model_->layout().recordOrder(-1);
  for (const auto& finding : shown_.findings) {
    std::smatch m;
    double d = 0, top = 2;
    if (std::regex_search(finding, m, record)) {
      size_t k = std::stoul(m[1]);
      if (k < order.size()) {
        d = model_->layout().objects[order[k]].d;
        top = model_->layout().objects[order[k]].top + 0.4;
      }
    }
    // Shows what follows the first ": ", or the whole finding if it has none.
    auto mark = label(finding.substr(finding.find(": ") == std::string::npos ? 0 : finding.find(": ") + 2),
                      12, {float(d * kPointsPerMetre), float(top * kPointsPerMetre)});
    mark->setColor({255, 120, 40});
    overlay_->addChild(mark);
  }
}

void EditorScreen::drawBotRun(const std::vector<float>& path, const std::vector<float>& touches,
                              double speed, Color4B colour, float failAt, const char* failText) {
  // The player's feet every few frames, at the player's middle; the touches as ticks below.
  for (size_t i = 0; i < path.size(); i += 3) {
    double d = speed * double(i + 1) / 60.0 + kPlayerWidth / 2;
    // This path is in window points from the bottom: a value of kWindowMiddle gives 0, the height
    // the course's metres are counted from.
    double y = (path[i] - kWindowMiddle) / kPointsPerMetre;
    overlay_->addChild(box(colour, float(d * kPointsPerMetre) - 2, float(y * kPointsPerMetre) - 2,
                           4, 4));
    ++pathDots_;
  }
  for (float t : touches) {
    double d = speed * t + kPlayerWidth / 2;
    overlay_->addChild(box({255, 200, 40, 200}, float(d * kPointsPerMetre) - 1, -200, 2, 14));
  }
  if (failAt < 0) return;
  double d = speed * failAt;
  overlay_->addChild(box({230, 40, 40, 200}, float(d * kPointsPerMetre) - 2, -180, 4, 360));
  auto mark = label(failText, 14, {float(d * kPointsPerMetre) + 6, 170});
  mark->setColor({255, 80, 80});
  overlay_->addChild(mark);
  failMarked_ = true;
}

void EditorScreen::drawListVerdict(Color4B pathColour) {
  // The list on the course: the model's best run through it, and where it dies or is first hit.
  for (const auto& l : shown_.lists) {
    if (l.list != currentList_) continue;
    // A passed list marks nothing, one that was survived with hits marks the first hit, and one
    // that was lost marks the time it ended.
    float failAt = l.passed() ? -1 : l.survived ? l.firstHit : l.seconds;
    drawBotRun(l.path, l.touches, model_->layout().speedOf(currentList_), pathColour, failAt,
               l.survived ? "first hit" : "first failure");
  }
}

std::vector<std::string> EditorScreen::listVerdictTexts() const {
  // Three lists a line: "0 ok   1 1 hit   2 fails 4.2 s".
  std::vector<std::string> out;
  if (shown_.phase != VerdictState::kDone || !shown_.challenge) return out;
  std::string row;
  for (size_t i = 0; i < shown_.lists.size(); ++i) {
    const ListVerdict& l = shown_.lists[i];
    char word[40];
    if (l.passed())
      std::snprintf(word, sizeof word, "%d ok", l.list);
    else if (l.survived)
      std::snprintf(word, sizeof word, "%d %d hit%s", l.list, l.hits, l.hits == 1 ? "" : "s");
    else
      std::snprintf(word, sizeof word, "%d fails %.1f s", l.list, double(l.seconds));
    row += (row.empty() ? "" : "   ") + std::string(word);
    // Closes a row after each third list and after the last one, so five lists make rows of three
    // and two.
    if (i % 3 == 2 || i + 1 == shown_.lists.size()) {
      out.push_back(row);
      row.clear();
    }
  }
  return out;
}

std::string EditorScreen::headline() const {
  if (!verdict_) return "no verdict";
  double speed = model_->layout().speed > 0 ? model_->layout().speed : 3;
  // Asks last_, not shown_, because shown_ may still hold the verdict of an earlier revision. Once
  // last_ is done for this revision, tick() has copied it to shown_ as well.
  if (last_.revision != model_->revision() || last_.phase != VerdictState::kDone) return "working";
  return shown_.headline(speed);
}

std::vector<std::string> EditorScreen::panelTexts() const {
  std::vector<std::string> out;
  for (const auto& child : panel_->getChildren()) {
    // The panel also holds boxes and a menu; the cast picks the labels out of them.
    if (auto* l = dynamic_cast<engine::TextLabel*>(child.get())) out.push_back(l->getString());
  }
  return out;
}

std::vector<std::string> EditorScreen::markerTexts() const {
  std::vector<std::string> out;
  for (auto* node : {markers_, overlay_})
    for (const auto& child : node->getChildren())
      if (auto* l = dynamic_cast<engine::TextLabel*>(child.get())) out.push_back(l->getString());
  return out;
}

std::optional<Vec2> EditorScreen::panelButton(const std::string& caption) const {
  auto it = buttons_.find(caption);
  if (it == buttons_.end()) return std::nullopt;
  return it->second;
}

void EditorScreen::selectText(std::optional<size_t> line) {
  // An object and a text line are not selected together, so the object goes first. Passing no line
  // just clears the selection and the entry.
  selection_.reset();
  entry_.reset();
  textLine_ = line;
  if (line) openEntry(*line, EntryField::Line);
  rebuildCourse();
  rebuildPanel();
}

bool EditorScreen::openEntry(size_t line, EntryField field) {
  const auto& lines = model_->source().lines;
  // An object line goes with Params or Speed and a text line with Line; any other pairing is
  // refused, so later reads of the entry find the field they expect.
  if (line >= lines.size() || lines[line].isObject != (field != EntryField::Line)) return false;
  std::string text = field == EntryField::Line     ? lines[line].text
                     : field == EntryField::Params ? lines[line].object.params
                                                   : lines[line].object.speed;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  if (field == EntryField::Line) {
    selection_.reset();
    textLine_ = line;
  }
  // The entry holds a copy of the text. The model stays as it is until commitEntry, so closing the
  // entry needs no undo.
  entry_ = Entry{line, field, text};
  rebuildPanel();
  return true;
}

void EditorScreen::typeText(const std::string& text) {
  if (!entry_) return;
  for (char c : text) {
    // A line break applies what was typed so far, and the rest of `text` is dropped. The cast
    // below keeps UTF-8 bytes above 0x7F from counting as negative and being skipped as control
    // characters.
    if (c == '\n' || c == '\r') return commitEntry();
    // An object's field is one word of its line: no spaces there.
    if (static_cast<unsigned char>(c) < 0x20 || (c == ' ' && entry_->field != EntryField::Line))
      continue;
    entry_->text += c;
  }
  rebuildPanel();
}

void EditorScreen::commitEntry() {
  if (!entry_) return;
  // Taken out and closed first, so that the panel rebuilt below no longer shows it as open.
  Entry e = std::move(*entry_);
  entry_.reset();
  const auto& lines = model_->source().lines;
  // The line may have gone since the entry was opened, so its index is checked before use.
  if (e.line >= lines.size()) return rebuildPanel();
  bool changed = false;
  if (e.field == EntryField::Line) {
    // Applied (or emptied: the line goes), the line is let go: the panel shows what it did.
    textLine_.reset();
    if (e.text.find_first_not_of(" \t") == std::string::npos)
      changed = model_->remove(e.line);
    else if (e.text != lines[e.line].text)
      changed = model_->setText(e.line, e.text);
  } else if (lines[e.line].isObject) {
    ObjectLine o = lines[e.line].object;
    (e.field == EntryField::Params ? o.params : o.speed) = e.text;
    // Equal fields skip setValues, so confirming an untouched entry reports "unchanged".
    changed = !(o == lines[e.line].object) && model_->setValues(e.line, o);
  }
  showMessage(changed ? "line " + std::to_string(e.line + 1) + " changed" : "unchanged");
  afterChange();
}

void EditorScreen::addFork(bool back) {
  if (!selection_) return;
  const auto& layout = model_->layout();
  const PlacedObject* at = layout.onLine(*selection_);
  int list = at ? at->list : -1;
  std::string name;
  if (back) {
    // Back to the last mark before it in its course.
    for (const auto& f : layout.forks)
      if (!f.back && f.list == list && f.line < *selection_) name = f.name;
    if (name.empty()) return showMessage("no mark before this object to go back to");
  } else {
    // Takes the first letter no fork uses, counting back lines too: with A and B in use it is C.
    // With all 26 used the name is "M" and the number of forks.
    for (char c = 'A'; c <= 'Z' && name.empty(); ++c) {
      bool used = std::any_of(layout.forks.begin(), layout.forks.end(), [&](const ForkMark& f) {
        return f.name == std::string(1, c);
      });
      if (!used) name = std::string(1, c);
    }
    if (name.empty()) name = "M" + std::to_string(layout.forks.size());
  }
  size_t line = *selection_ + 1;
  model_->insertText(line, (back ? "back " : "mark ") + name);
  showMessage(std::string(back ? "back " : "mark ") + name + " added: type to rename it");
  // Sets both textLine_ and entry_ to the new line, so the checks in afterChange() let the entry
  // stay open for renaming.
  selectText(line);
  afterChange();
}

std::optional<size_t> EditorScreen::forkAt(const Vec2& p) const {
  double d, top;
  toCourse(p, d, top);
  Vec2 at(float(d * kPointsPerMetre), float(top * kPointsPerMetre));
  for (const auto& f : flags_)
    if (f.area.containsPoint(at)) return f.line;
  return std::nullopt;
}

std::optional<Vec2> EditorScreen::forkFlag(const std::string& text) const {
  for (const auto& f : flags_) {
    if (f.text != text) continue;
    Vec2 middle(f.area.origin.x + f.area.size.width / 2, f.area.origin.y + f.area.size.height / 2);
    return toWindow(middle.x / kPointsPerMetre, middle.y / kPointsPerMetre);
  }
  return std::nullopt;
}

void EditorScreen::select(std::optional<size_t> line) {
  // Selecting the same object again keeps an open entry; another object or none closes it.
  if (selection_ != line || !line) entry_.reset();
  textLine_.reset();
  selection_ = line;
  if (line)
    if (const auto* o = model_->layout().onLine(*line); o && o->list >= 0) currentList_ = o->list;
  // Comes after currentList_ is set, so the list of the chosen object is the one drawn.
  rebuildCourse();
  rebuildPanel();
}

std::optional<size_t> EditorScreen::objectAt(const Vec2& p) const {
  double d, top;
  toCourse(p, d, top);
  std::optional<size_t> best;
  // The smallest object under the point wins, so a small one in front of a large platform can
  // still be picked.
  double bestArea = 1e18;
  // Four window points turned into metres, so the margin feels the same at any zoom.
  const double slack = 4 / zoom_;
  for (const auto& o : model_->layout().objects) {
    if (model_->layout().challenge && o.list != currentList_) continue;
    double w = std::max(o.width, 0.3), h = std::max(o.height, 0.3);
    if (d >= o.d - slack && d <= o.d + w + slack && top <= o.top + slack &&
        top >= o.top - h - slack && w * h < bestArea) {
      bestArea = w * h;
      best = o.line;
    }
  }
  return best;
}

int EditorScreen::listUnder(double) const {
  // New objects go to the list of the selected object, else the list last added or chosen.
  if (!model_->layout().challenge) return -1;
  if (selection_)
    if (const auto* o = model_->layout().onLine(*selection_)) return o->list;
  return currentList_;
}

bool EditorScreen::onTouchBegan(engine::Touch* touch) {
  Vec2 p = touch->getLocation();
  pointer_ = p;
  dragStart_ = p;
  dragMoved_ = false;
  if (p.y < kPaletteArea.size.height) {
    drag_ = Drag::Palette;
    return true;
  }
  // A touch outside both the palette and the course view is not claimed.
  if (!kCourseView.containsPoint(p)) return false;
  if (auto fork = forkAt(p)) {
    // Flags are tried before objects because they are drawn above them. With None as the drag,
    // moving or lifting the pointer does nothing more.
    drag_ = Drag::None;
    selectText(fork);
    return true;
  }
  auto hit = objectAt(p);
  if (hit) {
    drag_ = Drag::Object;
    if (selection_ != hit) select(hit);
  } else {
    // An empty spot starts a pan. If the pointer hardly moves, onTouchEnded treats it as a tap
    // that places the chosen kind or clears the selection.
    drag_ = Drag::Pan;
  }
  return true;
}

void EditorScreen::onTouchMoved(engine::Touch* touch) {
  Vec2 p = touch->getLocation();
  // Movement up to 4 points still counts as a tap. Once set the flag stays, so a drag that returns
  // to its start does not turn into a tap.
  if ((p - dragStart_).length() > 4) dragMoved_ = true;
  if (drag_ == Drag::Pan && dragMoved_) {
    // The course follows the pointer: 30 points to the right at zoom_ 60 lowers scroll_ by 0.5 m.
    scroll_ -= touch->getDelta().x / zoom_;
    placeCourseNode();
    rebuildRuler();
  } else if (drag_ == Drag::Object && dragMoved_ && selection_) {
    // The picture follows the pointer; the model changes once, on release.
    float scale = float(zoom_ / kPointsPerMetre);
    for (auto& d : drawn_) {
      if (d.line != *selection_) continue;
      const PlacedObject* o = model_->layout().onLine(d.line);
      // The nodes live inside the scaled course node, so window points are divided by its scale:
      // at scale 2, a drag of 10 points moves the picture by 5.
      Vec2 delta = (p - dragStart_) * (1 / scale);
      d.node->setPosition(float(o->d * kPointsPerMetre) + delta.x,
                          float(o->top * kPointsPerMetre) + delta.y);
    }
    // The box would stay at the old place, so it is hidden until the rebuild on release draws it
    // again.
    if (selectionBox_) selectionBox_->setVisible(false);
  }
}

void EditorScreen::onTouchEnded(engine::Touch* touch) {
  Vec2 p = touch->getLocation();
  if (drag_ == Drag::Palette && !dragMoved_) {
    for (size_t i = 0; i < palette_.size(); ++i) {
      Vec2 c = paletteCell(i);
      if (std::fabs(p.x - c.x) <= kPaletteCell / 2 && std::fabs(p.y - c.y) <= kPaletteCell / 2) {
        // Tapping the chosen kind a second time puts it away, and the cursor goes back outside the
        // window.
        tool_ = tool_ == palette_[i] ? "" : palette_[i];
        if (auto* cursor = getChildByTag(77))
          cursor->setPosition(tool_.empty() ? Vec2(-100, -100)
                                            : c - Vec2(kPaletteCell / 2, kPaletteCell / 2));
        rebuildPanel();
      }
    }
  } else if (drag_ == Drag::Object && selection_ && dragMoved_) {
    Vec2 delta = p - dragStart_;
    model_->move(*selection_, delta.x / zoom_, delta.y / zoom_);
    // Redraws even if snapping left the object where it was, which puts the dragged picture back
    // on its true place.
    afterChange();
  } else if (drag_ == Drag::Pan && !dragMoved_) {
    if (!tool_.empty()) {
      double d, top;
      toCourse(p, d, top);
      const auto* entry = model_->catalogue().find(tool_);
      double w = entry ? entry->width : 0, h = entry ? entry->height : 0;
      // The object's middle where it was tapped.
      std::string params = firstGuessParams(entry ? entry->type : -1);
      // place() wants the left edge and the top. For an object 2 m wide and 1 m high, a tap at (5,
      // 1) gives 4 and 1.5. The new line becomes the selection.
      selection_ = model_->place(tool_, d - w / 2, top + h / 2, listUnder(d), params);
      afterChange();
    } else if (selection_ || textLine_) {
      select(std::nullopt);
    }
  }
  drag_ = Drag::None;
}

void EditorScreen::afterChange() {
  // The stale indices go first, because the rebuilds below use them to read the source's lines. An
  // undo or a deletion can leave them past the end or on a line of the other kind.
  if (selection_ && !model_->layout().onLine(*selection_)) selection_.reset();
  const auto& lines = model_->source().lines;
  if (textLine_ && (*textLine_ >= lines.size() || lines[*textLine_].isObject)) textLine_.reset();
  // An entry stays only while its line is of the right kind and is still the one selected, as text
  // line or as object.
  if (entry_ && (entry_->line >= lines.size() ||
                 lines[entry_->line].isObject != (entry_->field != EntryField::Line) ||
                 (entry_->field == EntryField::Line ? textLine_ != entry_->line
                                                    : selection_ != entry_->line)))
    entry_.reset();
  rebuildCourse();
  rebuildPanel();
  rebuildRuler();
  if (headlineLabel_) headlineLabel_->setString(headline());
}

void EditorScreen::keyPressed(EditorKey key) {
  switch (key) {
    // Sideways scrolling redraws what it needs and returns; the cases that break share the status
    // update and afterChange() at the end.
    case EditorKey::Left: return scrollTo(scroll_ - 2);
    case EditorKey::Right: return scrollTo(scroll_ + 2);
    case EditorKey::Up: midY_ -= 20; break;
    case EditorKey::Down: midY_ += 20; break;
    // scroll_ and midY_ stay as they are, so the view's left edge and the course's zero height
    // hold still while zooming. The scale is kept between an eighth of kPointsPerMetre and three
    // times it.
    case EditorKey::ZoomIn: zoom_ = std::min(zoom_ * 1.25, kPointsPerMetre * 3); break;
    case EditorKey::ZoomOut: zoom_ = std::max(zoom_ / 1.25, kPointsPerMetre / 8); break;
    case EditorKey::Backspace:
      if (entry_ && !entry_->text.empty()) {
        // One character, not one byte of it.
        size_t at = entry_->text.size() - 1;
        while (at > 0 && (static_cast<unsigned char>(entry_->text[at]) & 0xC0) == 0x80) --at;
        // The loop above steps back over UTF-8 continuation bytes, which look like 10xxxxxx, so
        // `at` is the character's first byte. A two-byte "é" goes in one press.
        entry_->text.erase(at);
        rebuildPanel();
      }
      return;
    case EditorKey::Enter: return commitEntry();
    case EditorKey::Cancel:
      entry_.reset();
      textLine_.reset();
      rebuildCourse();
      rebuildPanel();
      return;
    case EditorKey::Delete:
      // A chosen text line comes before a selected object. The index is cleared together with the
      // line, since it would otherwise name the line that moves up.
      if (textLine_) {
        model_->remove(*textLine_);
        textLine_.reset();
        entry_.reset();
        status_ = "line deleted";
      } else if (selection_) {
        model_->remove(*selection_);
        selection_.reset();
        status_ = "deleted";
      }
      break;
    case EditorKey::Undo: status_ = model_->undo() ? "undone" : "nothing to undo"; break;
    case EditorKey::Redo: status_ = model_->redo() ? "redone" : "nothing to redo"; break;
    case EditorKey::Grid:
      model_->setGrid(model_->grid() > 0 ? 0 : EditorModel::kDefaultGrid);
      status_ = model_->grid() > 0 ? "grid on" : "grid off";
      break;
    case EditorKey::Save: {
      // The replay goes along only if the verdict was won on exactly this revision. Otherwise an
      // empty path is passed and save() leaves the kept replay alone.
      bool proven = shown_.revision == model_->revision() && shown_.won;
      status_ = model_->save(proven ? shown_.replay : "").message;
      break;
    }
    case EditorKey::Restore:
      if (model_->journalOffered()) {
        model_->takeJournal();
        status_ = "restored the unsaved changes";
      }
      break;
    case EditorKey::PlayStart:
    case EditorKey::PlayHere: {
      double d = 0, top = 0;
      if (key == EditorKey::PlayHere) toCourse(pointer_, d, top);
      if (onPlay_) {
        // Works on a copy, as the call may destroy this screen and onPlay_ with it while the
        // function is still running.
        auto play = onPlay_;
        play(std::max(0.0, d));  // may take the editor off the screen: nothing after it
        return;
      }
      status_ = "nothing to play with here";
      break;
    }
    case EditorKey::Drop:
      if (model_->journalOffered()) {
        model_->dropJournal();
        status_ = "dropped the unsaved changes";
      }
      break;
  }
  if (statusLabel_) statusLabel_->setString(status_);
  afterChange();
}

void EditorScreen::wheel(float steps) { scrollTo(scroll_ + steps * 1.0); }

void EditorScreen::tick(float) {
  // Catches a model change that no handler has drawn yet.
  if (model_->revision() != drawnRevision_) afterChange();
  if (!verdict_) return;
  // Each revision is submitted once; submitted_ remembers which, so later ticks just ask for the
  // state.
  if (submitted_ != model_->revision()) {
    submitted_ = model_->revision();
    verdict_->submit(submitted_, model_->text());
  }
  VerdictState now = verdict_->state();
  // Nothing is redrawn while revision and phase stand still. last_ follows the newest state, while
  // shown_ takes finished ones alone; the copy has to come before `now` is moved away.
  if (now.revision != last_.revision || now.phase != last_.phase) {
    // A verdict in hand stays drawn (faded) while the next one is worked out.
    if (now.phase == VerdictState::kDone) shown_ = now;
    last_ = std::move(now);
    rebuildOverlay();
    if (shown_.challenge) rebuildPanel();  // the lists' results stand there
  }
}

}  // namespace editor
