// The engine's cost of one frame for a busy level: 300 live sprites, each with a move action and a
// per-frame tick, stepped through the director (actions, schedules, visit into the render queue,
// the null renderer). Also counts heap allocations per steady-state frame by replacing the global
// operator new for this program: a frame that allocates would stutter on a phone's allocator.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "CountingAllocator.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

constexpr int kSprites = 300;
constexpr float kFrame = 1.0f / 60.0f;

// A level object: moved by its action, nudged by its own per-frame tick (actions run first).
class TickingSprite : public Sprite {
 public:
  static Ptr<TickingSprite> createWith(Texture* texture) {
    Ptr<TickingSprite> s = make<TickingSprite>();
    s->initWithTexture(texture, Rect(0, 0, 16, 16));
    return s;
  }
  void update(float dt) override { setRotation(getRotation() + 90.0f * dt); }
};

Ptr<Texture> makeTexture() {
  std::vector<uint8_t> pixels(64 * 64 * 4, 0xff);
  Image image;
  image.initWithRawData(pixels.data(), 64, 64, true);
  return Texture::createWithImage(image, PixelFormat::RGBA8888, "bench");
}

enum class Motion { LongMoves, RepeatedSequences };

// Builds the scene; `motion` picks plain long moves or moves that keep restarting.
Ptr<Scene> buildLevel(Texture* texture, Motion motion) {
  Ptr<Scene> scene = Scene::create();
  for (int i = 0; i < kSprites; ++i) {
    Ptr<TickingSprite> sprite = TickingSprite::createWith(texture);
    sprite->setPosition(float(i % 30) * 16.0f, float(i / 30) * 30.0f);
    if (motion == Motion::LongMoves) {
      if (i % 2) {
        sprite->runAction(MoveTo::create(1.0e6f, Vec2(-1.0e5f, 100)));
      } else {
        sprite->runAction(MoveBy::create(1.0e6f, Vec2(-1.0e5f, 0)));
      }
    } else {
      // Half a second each way: every 30 frames a sequence switches to its next move.
      sprite->runAction(RepeatForever::create(Sequence::create(
          {MoveBy::create(0.5f, Vec2(-40, 0)), MoveBy::create(0.5f, Vec2(40, 0))})));
    }
    sprite->scheduleUpdate();
    scene->addChild(sprite, i % 3);
  }
  return scene;
}

void runFrames(benchmark::State& state, Motion motion) {
  Director* director = Director::getInstance();
  director->reset();
  auto renderer = std::make_shared<NullRenderer>();
  director->setRenderer(renderer);
  Ptr<Texture> texture = makeTexture();
  const long setupStart = gAllocations;
  director->runWithScene(buildLevel(texture, motion));
  // Shows the counter is live: building the level allocates plenty.
  state.counters["allocs/setup"] = static_cast<double>(gAllocations - setupStart);
  // Warm up: queues and vectors reach their steady capacity.
  for (int i = 0; i < 120; ++i) director->stepFrame(kFrame);

  const long allocationsBefore = gAllocations;
  for (auto _ : state) director->stepFrame(kFrame);
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(gAllocations - allocationsBefore) / frames;
  state.counters["draw calls"] = static_cast<double>(renderer->lastFrameStats().drawCalls);
  state.counters["sprites"] = kSprites;
  director->reset();
}

void BM_Frame300SpritesMoveAndTick(benchmark::State& state) { runFrames(state, Motion::LongMoves); }
BENCHMARK(BM_Frame300SpritesMoveAndTick)->Unit(benchmark::kMicrosecond);

void BM_Frame300SpritesRepeatingSequences(benchmark::State& state) {
  runFrames(state, Motion::RepeatedSequences);
}
BENCHMARK(BM_Frame300SpritesRepeatingSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
