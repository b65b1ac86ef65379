// Renderer benchmarks on a 480×320 scene: 300 sprites from three sheets (100 a sheet, each sheet
// in its own batch node, as the game's layers hold them) and three labels, drawn headless on
// the machine's GL ES 2 (Mesa llvmpipe in CI).
//
//   SceneVisit/SpritesOnly  visit + queue of the sprites: CPU time per sprite to build and
//                           submit its draw command (target ≤ 50 ns)
//   GlSubmit                the GL renderer's CPU time for a prepared queue (no GPU wait)
//   HeadlessFrame           a whole frame, GPU included: scroll, visit, render, wait (fps)
//   SdlRenderCopyFrame      the same scene through SDL's 2D renderer, one SDL_RenderCopyF per
//                           sprite, into an offscreen target (opengles2 and software drivers)
//   FrameRatioToSdl         both frames alternately in one run: our time per frame ÷ SDL's
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/Font.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "engine/scene/TextLabel.h"

#if ZB_BENCH_WITH_SDL
#include <SDL.h>
#endif

namespace {

using engine::Ptr;
using engine::Rect;
using engine::Size;
using engine::Vec2;

constexpr int kWidth = 480, kHeight = 320;
constexpr int kSheets = 3, kSpritesPerSheet = 100, kSprites = kSheets * kSpritesPerSheet;
constexpr int kSheetSize = 256, kFrameSize = 64;  // 4 × 4 frames a sheet
constexpr const char* kFont = "fonts/NanumGothic.ttf";
constexpr float kScrollPerFrame = 2.0f;

// A sheet of 16 soft-edged blobs in the sheet's hue, straight alpha, rows from the top.
std::vector<uint8_t> sheetPixels(int sheet) {
  std::vector<uint8_t> rgba(size_t(kSheetSize) * kSheetSize * 4);
  const uint8_t hue[3][3] = {{230, 70, 60}, {70, 200, 90}, {80, 110, 240}};
  for (int y = 0; y < kSheetSize; ++y) {
    for (int x = 0; x < kSheetSize; ++x) {
      const int frame = (y / kFrameSize) * 4 + x / kFrameSize;
      const float fx = float(x % kFrameSize) + 0.5f - 32, fy = float(y % kFrameSize) + 0.5f - 32;
      const float radius = 18.0f + float(frame % 5) * 2.5f;
      const float edge = std::clamp(radius - std::sqrt(fx * fx + fy * fy), 0.0f, 1.0f);
      uint8_t* p = &rgba[(size_t(y) * kSheetSize + size_t(x)) * 4];
      const float light = 0.6f + 0.4f * float((x / 8 + y / 8) % 2);
      p[0] = uint8_t(hue[sheet][0] * light);
      p[1] = uint8_t(hue[sheet][1] * light);
      p[2] = uint8_t(hue[sheet][2] * light);
      p[3] = uint8_t(255 * edge);
    }
  }
  return rgba;
}

struct Placement {
  int sheet;
  Rect frame;  // in sheet pixels, origin top-left
  Vec2 position;
  float scale;
};

// Deterministic placements over the window, grouped by sheet in draw order.
std::vector<Placement> makePlacements() {
  std::vector<Placement> placements;
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  for (int sheet = 0; sheet < kSheets; ++sheet) {
    for (int i = 0; i < kSpritesPerSheet; ++i) {
      const int frame = int(next(16));
      placements.push_back(Placement{
          sheet,
          Rect(float(frame % 4 * kFrameSize), float(frame / 4 * kFrameSize), kFrameSize,
               kFrameSize),
          Vec2(float(next(kWidth)), float(next(kHeight))), 0.4f + float(next(40)) / 100.0f});
    }
  }
  return placements;
}

float scrolled(float x) {
  x -= kScrollPerFrame;
  return x < -32 ? x + kWidth + 64 : x;
}

// Our engine's version of the scene.
struct EngineScene {
  Ptr<engine::Node> root;
  std::vector<engine::SpriteBatch*> batches;
  std::vector<engine::Sprite*> sprites;
  std::vector<engine::TextLabel*> labels;
  Ptr<engine::Texture> sheets[kSheets];

  EngineScene() {
    engine::Director::getInstance()->setWinSize(Size(kWidth, kHeight));
    root = engine::Node::create();
    for (int sheet = 0; sheet < kSheets; ++sheet) {
      const std::vector<uint8_t> pixels = sheetPixels(sheet);
      engine::Image image;
      image.initWithRawData(pixels.data(), kSheetSize, kSheetSize, /*premultiplied=*/false);
      sheets[sheet] = engine::Texture::createWithImage(image, engine::PixelFormat::RGBA8888,
                                                       "sheet" + std::to_string(sheet));
      auto batch = engine::SpriteBatch::createWithTexture(sheets[sheet]);
      root->addChild(batch);
      batches.push_back(batch);
    }
    for (const Placement& p : makePlacements()) {
      auto sprite = engine::Sprite::createWithTexture(sheets[p.sheet], p.frame);
      sprite->setPosition(p.position);
      sprite->setScale(p.scale);
      batches[size_t(p.sheet)]->addChild(sprite);
      sprites.push_back(sprite);
    }
    if (engine::Font::get(kFont)) {
      const char* texts[] = {"Score 1234560", "준바로 Stage 2-5", "x 3"};
      const Vec2 at[] = {{80, 300}, {240, 300}, {440, 300}};
      for (int i = 0; i < 3; ++i) {
        auto label = engine::TextLabel::create(texts[i], kFont, 20);
        label->setPosition(at[i]);
        root->addChild(label, 10);
        labels.push_back(label);
      }
    } else {
      std::fprintf(stderr, "bench_render: %s not staged; the scene has no labels\n", kFont);
    }
  }

  void scroll() {
    for (engine::Sprite* sprite : sprites)
      sprite->setPosition(scrolled(sprite->getPositionX()), sprite->getPositionY());
  }

  void visitSprites(engine::RenderQueue& queue) const {
    queue.clear();
    for (engine::SpriteBatch* batch : batches)
      batch->visit(queue, engine::AffineTransform::identity(), 255);
  }

  void visit(engine::RenderQueue& queue) const {
    queue.clear();
    root->visit(queue, engine::AffineTransform::identity(), 255);
  }
};

EngineScene& engineScene() {
  static EngineScene scene;
  return scene;
}

std::shared_ptr<engine::HeadlessRenderer> headless() {
  static std::shared_ptr<engine::HeadlessRenderer> renderer =
      std::dynamic_pointer_cast<engine::HeadlessRenderer>(
          engine::createHeadlessRenderer(kWidth, kHeight));
  return renderer;
}

constexpr engine::Color4F kClear{0.1f, 0.1f, 0.15f, 1};

void engineFrame(EngineScene& scene, engine::HeadlessRenderer& renderer,
                 engine::RenderQueue& queue) {
  scene.scroll();
  scene.visit(queue);
  renderer.render(queue, Size(kWidth, kHeight), kClear);
  renderer.finish();
}

void SceneVisit_SpritesOnly(benchmark::State& state) {
  EngineScene& scene = engineScene();
  engine::RenderQueue queue;
  for (auto _ : state) {
    scene.visitSprites(queue);
    benchmark::DoNotOptimize(queue.vertices().data());
  }
  state.counters["ns_per_sprite"] = benchmark::Counter(
      double(kSprites), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["sprites"] = double(scene.sprites.size());
}
BENCHMARK(SceneVisit_SpritesOnly);

void SceneVisit_WithLabels(benchmark::State& state) {
  EngineScene& scene = engineScene();
  engine::RenderQueue queue;
  for (auto _ : state) {
    scene.visit(queue);
    benchmark::DoNotOptimize(queue.vertices().data());
  }
  state.counters["batches"] = double(queue.batchCount());
}
BENCHMARK(SceneVisit_WithLabels);

void GlSubmit(benchmark::State& state) {
  auto renderer = headless();
  if (!renderer) {
    state.SkipWithError("no EGL: headless renderer unavailable");
    return;
  }
  EngineScene& scene = engineScene();
  engine::RenderQueue queue;
  scene.visit(queue);
  for (auto _ : state) {
    renderer->render(queue, Size(kWidth, kHeight), kClear);
    // Keep the GPU's backlog bounded without timing it.
    state.PauseTiming();
    renderer->finish();
    state.ResumeTiming();
  }
  state.counters["ns_per_sprite"] = benchmark::Counter(
      double(kSprites), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["draw_calls"] = double(renderer->lastFrameStats().drawCalls);
}
BENCHMARK(GlSubmit)->UseRealTime();

void HeadlessFrame(benchmark::State& state) {
  auto renderer = headless();
  if (!renderer) {
    state.SkipWithError("no EGL: headless renderer unavailable");
    return;
  }
  EngineScene& scene = engineScene();
  engine::RenderQueue queue;
  for (auto _ : state) engineFrame(scene, *renderer, queue);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = double(renderer->lastFrameStats().drawCalls);
  state.counters["triangles"] = double(renderer->lastFrameStats().triangles);
}
BENCHMARK(HeadlessFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

#if ZB_BENCH_WITH_SDL

// The same scene for SDL's renderer: a developer's plain sprite structs, one texture a sheet,
// straight alpha with SDL's usual blend mode.
struct SdlScene {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* target = nullptr;
  SDL_GLContext context = nullptr;  // the GL context SDL's renderer draws with, if any
  SDL_Texture* sheets[kSheets] = {};
  std::vector<Placement> sprites;
  std::vector<SDL_Texture*> labels;
  std::vector<SDL_FRect> labelRects;
  std::string name;
  std::string error;

  explicit SdlScene(const char* driver) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("SDL video: ") + SDL_GetError();
      return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    // Linear filtering, as our renderer samples: the sprites are drawn scaled.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (!window) {
      error = std::string("SDL window: ") + SDL_GetError();
      return;
    }
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
      error = std::string("SDL renderer '") + driver + "': " + SDL_GetError();
      return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    name = info.name;
    if (name != driver) {
      error = std::string("SDL gave renderer '") + info.name + "' for '" + driver + "'";
      return;
    }
    context = SDL_GL_GetCurrentContext();
    target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET,
                               kWidth, kHeight);
    if (!target) {
      error = std::string("SDL target texture: ") + SDL_GetError();
      return;
    }
    for (int sheet = 0; sheet < kSheets; ++sheet) {
      const std::vector<uint8_t> pixels = sheetPixels(sheet);
      sheets[sheet] = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888,
                                        SDL_TEXTUREACCESS_STATIC, kSheetSize, kSheetSize);
      SDL_UpdateTexture(sheets[sheet], nullptr, pixels.data(), kSheetSize * 4);
      SDL_SetTextureBlendMode(sheets[sheet], SDL_BLENDMODE_BLEND);
    }
    sprites = makePlacements();
    // The labels as the engine rasterised them (white coverage), in straight alpha.
    for (engine::TextLabel* label : engineScene().labels) {
      engine::Texture* texture = label->getTexture();
      if (!texture) continue;
      std::vector<uint8_t> pixels = texture->getData();
      for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
      SDL_Texture* sdlTexture =
          SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                            texture->getPixelsWide(), texture->getPixelsHigh());
      SDL_UpdateTexture(sdlTexture, nullptr, pixels.data(), texture->getPixelsWide() * 4);
      SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
      labels.push_back(sdlTexture);
      const float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
      labelRects.push_back(SDL_FRect{label->getPositionX() - w / 2,
                                     float(kHeight) - label->getPositionY() - h / 2, w, h});
    }
  }

  ~SdlScene() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }

  // Another GL context (ours) may have been made current; SDL only tracks its own idea of it.
  void activate() {
    if (!context) return;
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_MakeCurrent(window, context);
  }

  void frame() {
    for (Placement& sprite : sprites) sprite.position.x = scrolled(sprite.position.x);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 26, 26, 38, 255);
    SDL_RenderClear(renderer);
    for (const Placement& sprite : sprites) {
      const SDL_Rect source{int(sprite.frame.origin.x), int(sprite.frame.origin.y),
                            int(sprite.frame.size.width), int(sprite.frame.size.height)};
      const float w = sprite.frame.size.width * sprite.scale;
      const float h = sprite.frame.size.height * sprite.scale;
      // SDL's y runs down from the top; the engine's up from the bottom.
      const SDL_FRect destination{sprite.position.x - w / 2,
                                  float(kHeight) - sprite.position.y - h / 2, w, h};
      SDL_RenderCopyF(renderer, sheets[sprite.sheet], &source, &destination);
    }
    for (size_t i = 0; i < labels.size(); ++i)
      SDL_RenderCopyF(renderer, labels[i], nullptr, &labelRects[i]);
    // Reading a pixel waits for the frame, as our renderer's finish() does.
    uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
  }
};

SdlScene* sdlScene(const std::string& driver) {
  static std::unique_ptr<SdlScene> gles, software;
  std::unique_ptr<SdlScene>& slot = driver == "software" ? software : gles;
  if (!slot) slot = std::make_unique<SdlScene>(driver.c_str());
  return slot.get();
}

const char* driverName(int index) { return index == 0 ? "opengles2" : "software"; }

void SdlRenderCopyFrame(benchmark::State& state) {
  engineScene();  // the labels come from the engine's rasteriser
  SdlScene* scene = sdlScene(driverName(int(state.range(0))));
  if (!scene->error.empty()) {
    state.SkipWithError(scene->error.c_str());
    return;
  }
  scene->activate();
  for (auto _ : state) scene->frame();
  state.SetLabel(scene->name);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["copies"] = double(scene->sprites.size() + scene->labels.size());
}
BENCHMARK(SdlRenderCopyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void FrameRatioToSdl(benchmark::State& state) {
  auto renderer = headless();
  EngineScene& engine = engineScene();
  SdlScene* sdl = sdlScene(driverName(int(state.range(0))));
  if (!renderer || !sdl->error.empty()) {
    state.SkipWithError(!renderer ? "no EGL: headless renderer unavailable" : sdl->error.c_str());
    return;
  }
  engine::RenderQueue queue;
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{}, theirs{};
  for (auto _ : state) {
    const auto start = Clock::now();
    engineFrame(engine, *renderer, queue);
    const auto middle = Clock::now();
    sdl->activate();
    const auto sdlStart = Clock::now();
    sdl->frame();
    const auto end = Clock::now();
    ours += middle - start;
    theirs += end - sdlStart;
  }
  const double n = double(state.iterations());
  const double oursMs = std::chrono::duration<double, std::milli>(ours).count() / n;
  const double theirsMs = std::chrono::duration<double, std::milli>(theirs).count() / n;
  state.SetLabel(sdl->name);
  state.counters["ours_ms"] = oursMs;
  state.counters["sdl_ms"] = theirsMs;
  state.counters["ratio"] = theirsMs > 0 ? oursMs / theirsMs : 0;
}
BENCHMARK(FrameRatioToSdl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif  // ZB_BENCH_WITH_SDL

}  // namespace
