// How the GL renderer turns the queue's state into GL state: batches (draw calls), scissor
// clipping, the stencil and alpha test drawing hooks, and the rebuild after a lost context.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/render/RenderQueue.h"
#include "render/RenderTestSupport.h"

namespace {

using engine::BlendMode;
using engine::Color4B;
using engine::Rect;
using engine::RenderQueue;
using engine::StencilFunc;
using engine::StencilOp;
using zbtest::colorNear;

// Each test records state changes and quads in a RenderQueue, draws it with a headless renderer
// and checks the pixels read back or the frame's counters. Quads are placed so that a sampled
// pixel can only have its colour if the state under test took effect: red or green where drawing
// must pass, black where it must be stopped. Queue state applies to quads added after it, so the
// order of the calls is part of each case. Pictures are sampled with y counted from the bottom, as
// the rects are.
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// One step of a queue for the batching table: a quad with a texture (by letter, '-' = none)
// and blend, or a scissor bracket.
struct Step {
  // 'a' and 'b' pick the test's two textures; every other letter gives a null texture.
  char texture;
  BlendMode blend = BlendMode::Premultiplied;
  bool scissor = false;  // push + pop a scissor around nothing, before this quad
};

// The same queue is counted in three places that must agree: the GL renderer, the queue's own
// batches and the null renderer.
TEST(GlRendererState, DrawCallsAreTheTextureAndStateSwitchesInDrawOrder) {
  auto renderer = zbtest::makeHeadless(16, 16);
  ZB_REQUIRE_PIXELS(renderer);
  auto a = zbtest::makeSolidTexture(2, 2, kRed);
  auto b = zbtest::makeSolidTexture(2, 2, kGreen);
  const auto texture = [&](char letter) -> const engine::Texture* {
    return letter == 'a' ? a.get() : letter == 'b' ? b.get() : nullptr;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // Expected number of batches. Draw order is kept, so a, b, a costs 3: going back to a texture
    // starts a new batch instead of joining the earlier one.
    size_t drawCalls;
  };
  const Case cases[] = {
      {"one texture", {{'a'}, {'a'}, {'a'}}, 1},
      {"alternating", {{'a'}, {'b'}, {'a'}}, 3},
      {"two runs", {{'a'}, {'a'}, {'b'}, {'b'}}, 2},
      {"untextured then textured", {{'-'}, {'-'}, {'a'}}, 2},
      {"blend change", {{'a'}, {'a', BlendMode::Additive}}, 2},
      {"scissor splits a run", {{'a'}, {'a', BlendMode::Premultiplied, true}}, 2},
      {"nothing", {}, 0},
  };
  for (const Case& c : cases) {
    RenderQueue queue;
    for (const Step& step : c.steps) {
      if (step.scissor) {
        // The bracket is closed before the quad is added, so the quad has the same clip as the one
        // before it. The run must still split in two.
        queue.pushScissor(Rect(0, 0, 8, 8));
        queue.popScissor();
      }
      zbtest::addQuad(queue, texture(step.texture), Rect(0, 0, 4, 4), {255, 255, 255, 255},
                      step.blend);
    }
    zbtest::renderQueue(*renderer, queue);
    engine::NullRenderer counter;
    counter.render(queue, engine::Size(16, 16), {});
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, c.drawCalls) << c.name;
    EXPECT_EQ(queue.batchCount(), c.drawCalls) << c.name;
    EXPECT_EQ(counter.lastFrameStats().drawCalls, c.drawCalls) << c.name;
    // A quad is two triangles however the batches fall, so three steps give 6 and the empty queue
    // gives 0.
    EXPECT_EQ(renderer->lastFrameStats().triangles, c.steps.size() * 2) << c.name;
    EXPECT_EQ(counter.lastFrameStats().triangles, c.steps.size() * 2) << c.name;
  }
}

TEST(GlRendererState, NestedScissorsIntersectAndPopRestoresTheOuterClip) {
  auto renderer = zbtest::makeHeadless(40, 40);
  ZB_REQUIRE_PIXELS(renderer);
  RenderQueue queue;
  queue.pushScissor(Rect(0, 0, 20, 40));       // left half
  queue.pushScissor(Rect(10, 10, 30, 20));     // ∩ → x 10..20, y 10..30
  // Covers the whole target, so only the clip limits where red appears.
  zbtest::addQuad(queue, nullptr, Rect(0, 0, 40, 40), kRed);
  queue.popScissor();                          // back to the left half
  // Full width but only 5 high, so it lies wholly below the inner clip, which starts at y 10.
  // Green shows only if the pop really widened the clip, and stops at x 20 only if the outer clip
  // still holds.
  zbtest::addQuad(queue, nullptr, Rect(0, 0, 40, 5), kGreen);
  queue.popScissor();
  const zbtest::Picture picture = zbtest::renderQueue(*renderer, queue);

  // Clip edges include the minimum and exclude the maximum: (10,10) and (19,29) are the extreme
  // pixels inside, while x 9, x 20 and y 30 are the first ones outside.
  EXPECT_TRUE(colorNear(picture.at(10, 10), kRed));
  EXPECT_TRUE(colorNear(picture.at(19, 29), kRed));
  EXPECT_TRUE(colorNear(picture.at(20, 20), kBlack)) << "outside the outer clip";
  EXPECT_TRUE(colorNear(picture.at(9, 20), kBlack)) << "outside the inner clip";
  EXPECT_TRUE(colorNear(picture.at(15, 30), kBlack));
  EXPECT_TRUE(colorNear(picture.at(5, 2), kGreen)) << "the outer clip is back";
  EXPECT_TRUE(colorNear(picture.at(25, 2), kBlack));
}

TEST(GlRendererState, ScissorFollowsPointsOnALargerFramebufferAndEndsWithTheFrame) {
  auto renderer = zbtest::makeHeadless(40, 40);
  ZB_REQUIRE_PIXELS(renderer);
  RenderQueue clipped;
  clipped.pushScissor(Rect(5, 5, 5, 5));  // never popped
  zbtest::addQuad(clipped, nullptr, Rect(0, 0, 20, 20), kRed);
  // The view is 20 points wide on 40 pixels, so the clip from 5 to 10 points must become pixels 10
  // to 19. Used unscaled, it would leave (19,19) black and colour (9,9).
  renderer->render(clipped, engine::Size(20, 20), {0, 0, 0, 1});  // 2 pixels a point
  const zbtest::Picture picture = zbtest::capture(*renderer);
  EXPECT_TRUE(colorNear(picture.at(10, 10), kRed));
  EXPECT_TRUE(colorNear(picture.at(19, 19), kRed));
  EXPECT_TRUE(colorNear(picture.at(20, 20), kBlack));
  EXPECT_TRUE(colorNear(picture.at(9, 9), kBlack));

  RenderQueue next;
  zbtest::addQuad(next, nullptr, Rect(0, 0, 40, 40), kGreen);
  // (35,35) is outside the first frame's clip, so green there shows that the new frame began
  // without it.
  const zbtest::Picture after = zbtest::renderQueue(*renderer, next);
  EXPECT_TRUE(colorNear(after.at(35, 35), kGreen)) << "an unpopped clip must not outlive its frame";
}

// A disc texture: opaque inside radius 6 of a 16×16 picture, transparent outside.
engine::Ptr<engine::Texture> makeDisc() {
  return zbtest::makeTexture(16, 16, [](int x, int y) {
    // Distances are taken from pixel centres, hence the 0.5, to the middle of the picture at
    // (8,8).
    const float dx = float(x) + 0.5f - 8, dy = float(y) + 0.5f - 8;
    return std::sqrt(dx * dx + dy * dy) < 6 ? Color4B{0, 0, 255, 255} : Color4B{0, 0, 0, 0};
  });
}

// Two passes over the same area: the first marks the disc in the stencil only, the second draws a
// full red quad that the stencil test cuts to the disc or to its surroundings.
TEST(GlRendererState, AlphaTestedSilhouetteInTheStencilMasksWhatFollows) {
  auto renderer = zbtest::makeHeadless(32, 32);
  ZB_REQUIRE_PIXELS(renderer);
  auto disc = makeDisc();
  struct Case {
    const char* name;
    StencilFunc test;
    // The centre is inside the disc and the corners outside. Drawn at twice its size the disc has
    // a radius of about 12 pixels round (16,16), while (2,2) and (29,29) are about 19 away.
    Color4B centre, corner;
  };
  const Case cases[] = {
      {"inside the mask", StencilFunc::Equal, kRed, kBlack},
      {"outside the mask", StencilFunc::NotEqual, kBlack, kRed},
  };
  for (const Case& c : cases) {
    RenderQueue queue;
    queue.clearStencil();
    // Write the disc's silhouette (alpha > 0.5) as 1s, drawing no colour.
    queue.setStencil(true, StencilFunc::Always, 1, StencilOp::Replace);
    queue.setColorWrite(false);
    // Without the alpha test the transparent corners would write 1s too, and the mask would be the
    // whole quad.
    queue.setAlphaTest(0.5f);
    zbtest::addQuad(queue, disc, Rect(0, 0, 32, 32));
    // No alpha is at or below -1, so this lets every fragment through again.
    queue.setAlphaTest(-1);
    queue.setColorWrite(true);
    // Keep leaves the mask unchanged while it is being tested against.
    queue.setStencil(true, c.test, 1, StencilOp::Keep);
    zbtest::addQuad(queue, nullptr, Rect(0, 0, 32, 32), kRed);
    queue.setStencil(false, StencilFunc::Always, 0, StencilOp::Keep);
    const zbtest::Picture picture = zbtest::renderQueue(*renderer, queue);

    EXPECT_TRUE(colorNear(picture.at(16, 16), c.centre)) << c.name;
    EXPECT_TRUE(colorNear(picture.at(2, 2), c.corner)) << c.name;
    EXPECT_TRUE(colorNear(picture.at(29, 29), c.corner)) << c.name;
  }
}

// The first frame fills the stencil with 1s. The second queue never calls clearStencil, so its
// Equal 1 test fails everywhere only if the renderer itself clears the stencil when a frame starts
// or ends; a leftover 1 would let green through.
TEST(GlRendererState, StencilIsClearedBetweenFrames) {
  auto renderer = zbtest::makeHeadless(16, 16);
  ZB_REQUIRE_PIXELS(renderer);
  RenderQueue mark;
  mark.setStencil(true, StencilFunc::Always, 1, StencilOp::Replace);
  zbtest::addQuad(mark, nullptr, Rect(0, 0, 16, 16), kRed);
  zbtest::renderQueue(*renderer, mark);

  RenderQueue test;
  test.setStencil(true, StencilFunc::Equal, 1, StencilOp::Keep);
  zbtest::addQuad(test, nullptr, Rect(0, 0, 16, 16), kGreen);
  EXPECT_TRUE(colorNear(zbtest::renderQueue(*renderer, test).at(8, 8), kBlack));
}

TEST(GlRendererState, AlphaTestDiscardsFragmentsAtOrBelowTheThreshold) {
  auto renderer = zbtest::makeHeadless(20, 10);
  ZB_REQUIRE_PIXELS(renderer);
  // Left texel alpha 100/255, right texel 200/255 (white, straight alpha).
  auto texture = zbtest::makeTexture(2, 1, [](int x, int) {
    return Color4B{255, 255, 255, uint8_t(x == 0 ? 100 : 200)};
  });
  // The alphas are about 0.39 and 0.78: a threshold of -1 keeps both halves, 0.5 keeps only the
  // right one and 0.9 drops both.
  struct Case { float threshold; bool leftDrawn, rightDrawn; };
  for (const Case c : {Case{-1, true, true}, Case{0.5f, false, true}, Case{0.9f, false, false}}) {
    RenderQueue queue;
    queue.setAlphaTest(c.threshold);
    zbtest::addQuad(queue, texture, Rect(0, 0, 20, 10));
    const zbtest::Picture picture = zbtest::renderQueue(*renderer, queue);
    // White at alpha 100 over black comes out near 100, so 50 separates drawn from discarded.
    // Columns 1 and 18 stay away from the middle, where filtering could mix the two texels.
    EXPECT_EQ(picture.at(1, 5).r > 50, c.leftDrawn) << "threshold " << c.threshold;
    EXPECT_EQ(picture.at(18, 5).r > 50, c.rightDrawn) << "threshold " << c.threshold;
  }
}

// A frame that uses every kind of GPU object: two textures (one 16-bit), the alpha-test program,
// a scissor and the stencil.
RenderQueue busyFrame(const engine::Texture* sheet, const engine::Texture* sheet4444,
                      const engine::Texture* disc) {
  RenderQueue queue;
  zbtest::addQuad(queue, sheet, Rect(0, 0, 32, 16));
  zbtest::addQuad(queue, sheet4444, Rect(0, 16, 32, 16), {255, 255, 255, 160});
  // Limits everything up to the pop to the right half, so the two quads already added on the left
  // stay visible.
  queue.pushScissor(Rect(32, 0, 32, 32));
  queue.clearStencil();
  queue.setStencil(true, StencilFunc::Always, 1, StencilOp::Replace);
  queue.setColorWrite(false);
  queue.setAlphaTest(0.5f);
  zbtest::addQuad(queue, disc, Rect(32, 0, 32, 32));
  queue.setAlphaTest(-1);
  queue.setColorWrite(true);
  queue.setStencil(true, StencilFunc::Equal, 1, StencilOp::Keep);
  // Spans the whole frame, but clip and stencil together leave only the disc in the right half.
  zbtest::addQuad(queue, sheet, Rect(0, 0, 64, 32));
  queue.setStencil(false, StencilFunc::Always, 0, StencilOp::Keep);
  queue.popScissor();
  return queue;
}

TEST(GlRendererState, RecreatedContextDrawsTheSamePicture) {
  auto renderer = zbtest::makeHeadless(64, 32);
  ZB_REQUIRE_PIXELS(renderer);
  const auto gradient = [](int x, int y) {
    return Color4B{uint8_t(x * 30), uint8_t(255 - y * 30), uint8_t((x + y) * 15), 255};
  };
  auto sheet = zbtest::makeTexture(8, 8, gradient);
  auto sheet4444 = zbtest::makeTexture(8, 8, gradient, engine::PixelFormat::RGBA4444);
  auto disc = makeDisc();
  // One queue is drawn before and after the loss, so a difference can only come from the rebuilt
  // GL objects or state.
  const RenderQueue queue = busyFrame(sheet, sheet4444, disc);
  const zbtest::Picture before = zbtest::renderQueue(*renderer, queue, {0.2f, 0.1f, 0.3f, 1});
  const uint64_t uploadsBefore = renderer->gl().textures().uploadCount();

  ASSERT_TRUE(renderer->recreateContext()) << "the old context is gone with all its objects";
  // Called once the new context exists. The renderer then drops its handles, which belonged to the
  // old context, and the next render creates everything again.
  renderer->onContextLost();
  EXPECT_FALSE(renderer->gl().hasGpuObjects());
  EXPECT_EQ(sheet->gpuHandle, 0u) << "textures forget their GPU copy at once";

  const zbtest::Picture after = zbtest::renderQueue(*renderer, queue, {0.2f, 0.1f, 0.3f, 1});
  EXPECT_TRUE(renderer->gl().hasGpuObjects());
  // The counter runs on across the loss. The queue uses three textures, and the sheet is uploaded
  // once though two quads draw it.
  EXPECT_EQ(renderer->gl().textures().uploadCount(), uploadsBefore + 3) << "every texture again";
  ASSERT_EQ(after.rgba.size(), before.rgba.size());
  // Compared byte for byte, without a tolerance.
  EXPECT_TRUE(after.rgba == before.rgba) << "the rebuilt renderer draws a different picture";
}

}  // namespace
