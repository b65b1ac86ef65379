// Renderer benchmarks on a 480×320 scene: 300 sprites from three sheets (100 a sheet, each sheet
// in its own batch node, as the game's layers hold them) and three labels, drawn headless on
// the machine's GL ES 2 (Mesa llvmpipe in CI).
//
//   SceneVisit/SpritesOnly  visit + queue of the sprites: CPU time per sprite to build and
//                           submit its draw command (target ≤ 50 ns)
//   GlSubmit                the GL renderer's CPU time for a prepared queue (no GPU wait)
//   HeadlessFrame           a whole frame, GPU included: scroll, visit, render, wait (fps)
//   RawGlFloorFrame         the floor on this machine: the same sprite geometry drawn by a
//                           minimal raw GL ES 2 loop from one atlas in ONE draw call (own context)
//   FrameRatioToFloor       ours and the floor alternately in one run: median ms of each, ours ÷
//                           floor
//   SdlRenderCopyFrame      the same scene through SDL's 2D renderer (its batching on), one
//                           SDL_RenderCopyF per sprite, into an offscreen target (opengles2 and
//                           software drivers)
//   FrameRatioToSdl         both frames alternately in one run: median ms of each, ours ÷ SDL's
//
// Units: times in ms per frame (medians where two are compared), rates in frames a second.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/EglHeadless.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/Files.h"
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
      placements.push_back(Placement{sheet,
                                     Rect(float(frame % 4 * kFrameSize),
                                          float(frame / 4 * kFrameSize), kFrameSize, kFrameSize),
                                     Vec2(float(next(kWidth)), float(next(kHeight))),
                                     0.4f + float(next(40)) / 100.0f});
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
    // The font the build staged (nothing is compiled into the engine).
    engine::Files::getInstance()->setSearchPaths({ZB_STAGED_DIR});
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
  state.counters["ns_per_sprite"] =
      benchmark::Counter(double(kSprites), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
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
  state.counters["ns_per_sprite"] =
      benchmark::Counter(double(kSprites), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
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
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = double(renderer->lastFrameStats().drawCalls);
  state.counters["triangles"] = double(renderer->lastFrameStats().triangles);
}
BENCHMARK(HeadlessFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

double medianMs(std::vector<double> samples) {
  if (samples.empty()) return 0;
  const auto middle = samples.begin() + std::ptrdiff_t(samples.size() / 2);
  std::nth_element(samples.begin(), middle, samples.end());
  return *middle;
}

template <typename Frame>
double timedMs(Frame&& frame) {
  const auto start = std::chrono::steady_clock::now();
  frame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The floor: what this machine's GL needs for the same sprites with nothing of an engine around
// them. Its own EGL context and framebuffer; the three sheets side by side in one atlas; every
// frame the quads are rebuilt on the CPU (the scroll), uploaded and drawn in one glDrawArrays.
struct RawGlFloor {
  engine::EglHeadless egl;
  GLuint framebuffer = 0, colour = 0, atlas = 0, program = 0, buffer = 0;
  GLint positionAt = -1, uvAt = -1;
  std::vector<Placement> sprites;
  std::vector<float> vertices;  // x, y, u, v per vertex; 6 vertices a sprite
  std::string error;

  RawGlFloor() {
    if (!egl.create() || !egl.makeCurrent()) {
      error = "no EGL context for the raw GL floor";
      return;
    }
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      error = "raw GL floor: framebuffer incomplete";
      return;
    }
    std::vector<uint8_t> pixels(size_t(kSheetSize) * kSheets * kSheetSize * 4);
    for (int sheet = 0; sheet < kSheets; ++sheet) {
      const std::vector<uint8_t> one = sheetPixels(sheet);
      for (int y = 0; y < kSheetSize; ++y)
        std::copy_n(&one[size_t(y) * kSheetSize * 4], kSheetSize * 4,
                    &pixels[(size_t(y) * kSheets * kSheetSize + size_t(sheet) * kSheetSize) * 4]);
    }
    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSheetSize * kSheets, kSheetSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    program = buildProgram();
    if (!program) {
      error = "raw GL floor: shaders do not build";
      return;
    }
    positionAt = glGetAttribLocation(program, "position");
    uvAt = glGetAttribLocation(program, "uv");
    glGenBuffers(1, &buffer);
    sprites = makePlacements();
    vertices.resize(sprites.size() * 6 * 4);
  }

  static GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
  }

  static GLuint buildProgram() {
    const GLuint vs = compile(GL_VERTEX_SHADER,
                              "attribute vec2 position; attribute vec2 uv; varying vec2 t;"
                              "void main() { t = uv; gl_Position = vec4(position, 0.0, 1.0); }");
    const GLuint fs = compile(GL_FRAGMENT_SHADER,
                              "precision mediump float; uniform sampler2D s; varying vec2 t;"
                              "void main() { gl_FragColor = texture2D(s, t); }");
    if (!vs || !fs) return 0;
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    return ok ? p : 0;
  }

  void frame() {
    egl.makeCurrent();
    float* v = vertices.data();
    const float atlasWidth = float(kSheetSize * kSheets);
    for (Placement& sprite : sprites) {
      sprite.position.x = scrolled(sprite.position.x);
      const float w = sprite.frame.size.width * sprite.scale / 2;
      const float h = sprite.frame.size.height * sprite.scale / 2;
      const float x0 = (sprite.position.x - w) / kWidth * 2 - 1,
                  x1 = (sprite.position.x + w) / kWidth * 2 - 1;
      const float y0 = (sprite.position.y - h) / kHeight * 2 - 1,
                  y1 = (sprite.position.y + h) / kHeight * 2 - 1;
      const float u0 = (float(sprite.sheet * kSheetSize) + sprite.frame.origin.x) / atlasWidth;
      const float u1 = u0 + sprite.frame.size.width / atlasWidth;
      const float v0 = (sprite.frame.origin.y + sprite.frame.size.height) / kSheetSize;
      const float v1 = sprite.frame.origin.y / kSheetSize;
      const float quad[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                                {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
      for (const auto& corner : quad) v = std::copy(corner, corner + 4, v);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.1f, 0.1f, 0.15f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(GLuint(positionAt));
    glEnableVertexAttribArray(GLuint(uvAt));
    glVertexAttribPointer(GLuint(positionAt), 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    // With a buffer bound, GL takes the byte offset in the pointer's place.
    glVertexAttribPointer(GLuint(uvAt), 2, GL_FLOAT, GL_FALSE, 16,
                          reinterpret_cast<const void*>(uintptr_t{8}));
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(sprites.size() * 6));
    glFinish();
  }
};

RawGlFloor& rawGlFloor() {
  static RawGlFloor floor;
  return floor;
}

void RawGlFloorFrame(benchmark::State& state) {
  RawGlFloor& floor = rawGlFloor();
  if (!floor.error.empty()) {
    state.SkipWithError(floor.error.c_str());
    return;
  }
  for (auto _ : state) floor.frame();
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = 1;
}
BENCHMARK(RawGlFloorFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void FrameRatioToFloor(benchmark::State& state) {
  auto renderer = headless();
  EngineScene& engine = engineScene();
  RawGlFloor& floor = rawGlFloor();
  if (!renderer || !floor.error.empty()) {
    state.SkipWithError(!renderer ? "no EGL: headless renderer unavailable" : floor.error.c_str());
    return;
  }
  engine::RenderQueue queue;
  std::vector<double> ours, floors;
  for (auto _ : state) {
    ours.push_back(timedMs([&] { engineFrame(engine, *renderer, queue); }));
    floors.push_back(timedMs([&] { floor.frame(); }));
  }
  const double oursMs = medianMs(ours), floorMs = medianMs(floors);
  state.counters["ours_ms"] = oursMs;
  state.counters["floor_ms"] = floorMs;
  state.counters["ours_over_floor"] = floorMs > 0 ? oursMs / floorMs : 0;
}
BENCHMARK(FrameRatioToFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    // SDL's own batching on, as an app that cares about speed would run it.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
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
    target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, kWidth,
                               kHeight);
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
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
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
  std::vector<double> ours, theirs;
  for (auto _ : state) {
    ours.push_back(timedMs([&] { engineFrame(engine, *renderer, queue); }));
    sdl->activate();
    theirs.push_back(timedMs([&] { sdl->frame(); }));
  }
  const double oursMs = medianMs(ours), theirsMs = medianMs(theirs);
  state.SetLabel(sdl->name);
  state.counters["ours_ms"] = oursMs;
  state.counters["sdl_ms"] = theirsMs;
  state.counters["ours_over_sdl"] = theirsMs > 0 ? oursMs / theirsMs : 0;
}
BENCHMARK(FrameRatioToSdl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif  // ZB_BENCH_WITH_SDL

}  // namespace
