// What the GL renderer draws for a queue: placement in window points, texture orientation and
// formats, premultiplied blending, re-uploads, and the lifetime of GPU copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/Image.h"
#include "render/RenderTestSupport.h"

namespace {

using engine::BlendMode;
using engine::Color4B;
using engine::PixelFormat;
using engine::Rect;
using engine::RenderQueue;
using zbtest::colorNear;

// Renders small queues of quads through a headless GL renderer and probes single pixels of the
// frame read back. Each test makes its own renderer, so texture counts and GPU copies never carry
// over from one test to another, while tests about uploads and lifetime draw several frames on the
// same one. Picture::at counts y from the bottom, as window points do, but the raw rgba bytes
// start with the top row. Colours are compared with a tolerance wherever blending, filtering or a
// 16-bit format may round them.
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

TEST(GlRendererDrawing, ReadBackIsTopRowFirstWithTheClearColourAround) {
  auto renderer = zbtest::makeHeadless(64, 48);
  ZB_REQUIRE_PIXELS(renderer);
  RenderQueue queue;
  zbtest::addQuad(queue, nullptr, Rect(0, 0, 64, 4), kRed);  // the bottom four rows
  // The clear is blue, so the red strip at y 0 to 3 must land in rows 44 to 47 of the bytes.
  const zbtest::Picture picture = zbtest::renderQueue(*renderer, queue, {0, 0, 1, 1});

  ASSERT_EQ(picture.width, 64);
  ASSERT_EQ(picture.height, 48);
  // A row is 64 pixels of 4 bytes, so row 47 starts at byte 12032; index 0 is then red and index 2
  // blue.
  const auto rowStart = [&](int row) { return &picture.rgba[size_t(row) * 64 * 4]; };
  EXPECT_EQ(rowStart(0)[2], 255) << "the first row read back is the top of the window (blue)";
  EXPECT_EQ(rowStart(0)[0], 0);
  EXPECT_EQ(rowStart(47)[0], 255) << "the last row is the bottom (red)";
  EXPECT_EQ(rowStart(47)[2], 0);
}

TEST(GlRendererDrawing, QuadCoversExactlyItsRectInWindowPoints) {
  auto renderer = zbtest::makeHeadless(64, 48);
  ZB_REQUIRE_PIXELS(renderer);
  RenderQueue queue;
  zbtest::addQuad(queue, nullptr, Rect(10, 20, 30, 10), kRed);
  const zbtest::Picture picture = zbtest::renderQueue(*renderer, queue);

  struct Probe { int x, y; Color4B expected; };
  // The rect covers x 10 to 39 and y 20 to 29. Probes sit on both sides of its edges, so a shift
  // or a wrong size of one pixel fails at least one of them.
  const Probe probes[] = {
      {10, 20, kRed},   {39, 29, kRed},   // first and last pixel inside
      {9, 20, kBlack},  {40, 20, kBlack},  // left and right of it
      {10, 19, kBlack}, {10, 30, kBlack},  // below and above (y grows upwards)
  };
  for (const Probe& probe : probes)
    EXPECT_TRUE(colorNear(picture.at(probe.x, probe.y), probe.expected))
        << "at (" << probe.x << "," << probe.y << ")";
}

TEST(GlRendererDrawing, ViewInPointsScalesToALargerFramebuffer) {
  auto renderer = zbtest::makeHeadless(64, 48);
  ZB_REQUIRE_PIXELS(renderer);
  RenderQueue queue;
  zbtest::addQuad(queue, nullptr, Rect(5, 5, 10, 10), kGreen);
  // The view is half the framebuffer each way, so points 5 to 15 become pixels 10 to 29, and pixel
  // 30 is the first one outside.
  renderer->render(queue, engine::Size(32, 24), {0, 0, 0, 1});  // 2 pixels a point
  const zbtest::Picture picture = zbtest::capture(*renderer);

  EXPECT_TRUE(colorNear(picture.at(10, 10), kGreen));
  EXPECT_TRUE(colorNear(picture.at(29, 29), kGreen));
  EXPECT_TRUE(colorNear(picture.at(30, 30), kBlack));
  EXPECT_TRUE(colorNear(picture.at(9, 9), kBlack));
}

TEST(GlRendererDrawing, TextureTopRowDrawsAtTheTopOfTheQuad) {
  auto renderer = zbtest::makeHeadless(32, 32);
  ZB_REQUIRE_PIXELS(renderer);
  // Image rows run from the top: (0,0) red, (1,0) green on the top row; blue, white below.
  auto texture = zbtest::makeTexture(2, 2, [](int x, int y) {
    // Indexed row first, so each inner pair is one image row from left to right.
    const Color4B cells[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
    return cells[y][x];
  });
  RenderQueue queue;
  zbtest::addQuad(queue, texture, Rect(0, 0, 32, 32));
  const zbtest::Picture picture = zbtest::renderQueue(*renderer, queue);

  // A texel spans 16 pixels here. The probes keep to the corners, away from the middle where
  // linear filtering mixes neighbouring texels.
  EXPECT_TRUE(colorNear(picture.at(1, 30), kRed)) << "top left";
  EXPECT_TRUE(colorNear(picture.at(30, 30), kGreen)) << "top right";
  EXPECT_TRUE(colorNear(picture.at(1, 1), kBlue)) << "bottom left";
  EXPECT_TRUE(colorNear(picture.at(30, 1), kWhite)) << "bottom right";
}

// Each format and an odd width (rows of a 4444 texture are not 4-byte aligned) must give the
// same picture within the format's precision.
TEST(GlRendererDrawing, BothPixelFormatsUploadTheSamePicture) {
  auto renderer = zbtest::makeHeadless(33, 22);
  ZB_REQUIRE_PIXELS(renderer);
  // All six texels differ, so a skewed or swapped row shows up; texel (2,1), for example, is 160,
  // 120, 135.
  const auto pattern = [](int x, int y) {
    return Color4B{uint8_t(x * 80), uint8_t(y * 120), uint8_t(255 - x * 60), 255};
  };
  struct Case { PixelFormat format; int tolerance; };
  // RGBA4444 levels are 17 apart, so the nearest is at most 8 away and a tolerance of 9 leaves one
  // for rounding. Its rows are 3 texels of 2 bytes, 6 bytes in all.
  for (const Case c : {Case{PixelFormat::RGBA8888, 2}, Case{PixelFormat::RGBA4444, 9}}) {
    auto texture = zbtest::makeTexture(3, 2, pattern, c.format);
    RenderQueue queue;
    zbtest::addQuad(queue, texture, Rect(0, 0, 33, 22));
    const zbtest::Picture picture = zbtest::renderQueue(*renderer, queue);
    // Each texel covers 11×11 pixels, so the middle pixel samples the texel centre exactly.
    for (int ty = 0; ty < 2; ++ty) {
      for (int tx = 0; tx < 3; ++tx) {
        // ty counts from the top of the image and y from the bottom of the window, hence the flip:
        // ty 0 is probed at y 16, ty 1 at y 5.
        const int x = tx * 11 + 5, y = (1 - ty) * 11 + 5;
        EXPECT_TRUE(colorNear(picture.at(x, y), pattern(tx, ty), c.tolerance))
            << (c.format == PixelFormat::RGBA4444 ? "RGBA4444" : "RGBA8888") << " texel (" << tx
            << "," << ty << ")";
      }
    }
  }
}

TEST(GlRendererDrawing, FilteredSpriteEdgeOverItsOwnColourHasNoDarkFringe) {
  auto renderer = zbtest::makeHeadless(64, 8);
  ZB_REQUIRE_PIXELS(renderer);
  // An opaque white texel beside a transparent one (stored as transparent black), stretched so
  // linear filtering blends them across the whole quad. Premultiplied, the blend over white stays
  // white; straight alpha would darken the middle towards grey.
  auto texture = zbtest::makeTexture(2, 1, [](int x, int) {
    return x == 0 ? kWhite : Color4B{0, 0, 0, 0};
  });
  RenderQueue queue;
  zbtest::addQuad(queue, texture, Rect(0, 0, 64, 8));
  const zbtest::Picture picture = zbtest::renderQueue(*renderer, queue, {1, 1, 1, 1});
  // Halfway across, the sample is about 128 with alpha 128, and 127 of the white clear brings it
  // back to 255. Multiplying by alpha a second time would leave about 64 + 127 = 191, far outside
  // the tolerance.
  for (int x = 0; x < 64; ++x)
    EXPECT_TRUE(colorNear(picture.at(x, 4), kWhite, 3)) << "at x " << x;
}

TEST(GlRendererDrawing, OpacityAndBlendModesMixWithWhatIsBelow) {
  auto renderer = zbtest::makeHeadless(16, 16);
  ZB_REQUIRE_PIXELS(renderer);
  struct Case {
    const char* name;
    Color4B clear, quad;
    BlendMode blend;
    Color4B expected;
  };
  // Quad colours are given with straight alpha. Half red over blue is 255 × 128/255 = 128 red plus
  // 255 × 127/255 = 127 blue. Additive keeps all of what lies below, so red on green gives yellow.
  const Case cases[] = {
      {"half white over black", kBlack, {255, 255, 255, 128}, BlendMode::Premultiplied,
       {128, 128, 128, 255}},
      {"half red over blue", kBlue, {255, 0, 0, 128}, BlendMode::Premultiplied, {128, 0, 127, 255}},
      {"transparent leaves the clear", kGreen, {255, 0, 0, 0}, BlendMode::Premultiplied, kGreen},
      {"additive red on green", kGreen, kRed, BlendMode::Additive, {255, 255, 0, 255}},
  };
  for (const Case& c : cases) {
    RenderQueue queue;
    zbtest::addQuad(queue, nullptr, Rect(0, 0, 16, 16), c.quad, c.blend);
    // The clear colour is in floats from 0 to 1, so the bytes are divided by 255; alpha is fixed
    // at 1 because every clear in the table is opaque.
    const engine::Color4F clear{c.clear.r / 255.f, c.clear.g / 255.f, c.clear.b / 255.f, 1};
    const zbtest::Picture picture = zbtest::renderQueue(*renderer, queue, clear);
    EXPECT_TRUE(colorNear(picture.at(8, 8), c.expected)) << c.name;
  }
}

TEST(GlRendererDrawing, TextureUploadsOnceAndAgainOnlyWhenItsPixelsChange) {
  auto renderer = zbtest::makeHeadless(8, 8);
  ZB_REQUIRE_PIXELS(renderer);
  auto texture = zbtest::makeSolidTexture(4, 4, kRed);
  RenderQueue queue;
  zbtest::addQuad(queue, texture, Rect(0, 0, 8, 8));
  // Uploads are counted from this baseline, so only those made by the draws below matter.
  const uint64_t before = renderer->gl().textures().uploadCount();

  EXPECT_TRUE(colorNear(zbtest::renderQueue(*renderer, queue).at(4, 4), kRed));
  zbtest::renderQueue(*renderer, queue);
  EXPECT_EQ(renderer->gl().textures().uploadCount(), before + 1) << "unchanged: no re-upload";
  // Equal versions mark the GPU copy as current; this is the state in which a further draw must
  // not upload.
  EXPECT_EQ(texture->gpuVersion, texture->version());
  // GL reserves texture name 0 for "no texture", so a real copy has a nonzero handle.
  EXPECT_NE(texture->gpuHandle, 0u);

  engine::Image blue;
  std::vector<uint8_t> pixels;
  for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {0, 0, 255, 255});
  ASSERT_TRUE(blue.initWithRawData(pixels.data(), 4, 4, true));
  // The same texture object gets new pixels, and the queue filled earlier still refers to it, so
  // drawing that queue again must show blue without adding a new quad.
  texture->setImage(blue, PixelFormat::RGBA8888);
  EXPECT_TRUE(colorNear(zbtest::renderQueue(*renderer, queue).at(4, 4), kBlue));
  // Three draws but two uploads: the first use and the one after setImage.
  EXPECT_EQ(renderer->gl().textures().uploadCount(), before + 2);
}

TEST(GlRendererDrawing, EmptyTextureDrawsNothingAndLogsOnce) {
  auto renderer = zbtest::makeHeadless(8, 8);
  ZB_REQUIRE_PIXELS(renderer);
  // Never given any pixels, so the texture made from it has nothing to upload.
  engine::Image empty;
  auto texture = engine::Texture::createWithImage(empty, PixelFormat::RGBA8888, "broken.png");
  std::vector<std::string> lines;
  engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
  RenderQueue queue;
  zbtest::addQuad(queue, texture, Rect(0, 0, 8, 8));
  const zbtest::Picture first = zbtest::renderQueue(*renderer, queue, {0, 1, 0, 1});
  // The second frame meets the same empty texture again; it must not add another log line.
  zbtest::renderQueue(*renderer, queue, {0, 1, 0, 1});
  // The sink captures the local lines by reference, so it is removed before the assertions, one of
  // which can leave the test early.
  engine::setLogSink(nullptr);

  EXPECT_TRUE(colorNear(first.at(4, 4), kGreen)) << "the clear colour shows through";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("broken.png"), std::string::npos) << lines[0];
}

TEST(GlRendererDrawing, GpuCopyOfADestroyedTextureIsDeleted) {
  auto renderer = zbtest::makeHeadless(8, 8);
  ZB_REQUIRE_PIXELS(renderer);
  {
    // The texture pointer and the queue that refers to it both end with this block, so the test
    // holds nothing that keeps the texture alive.
    auto texture = zbtest::makeSolidTexture(4, 4, kRed);
    RenderQueue queue;
    zbtest::addQuad(queue, texture, Rect(0, 0, 8, 8));
    zbtest::renderQueue(*renderer, queue);
    EXPECT_EQ(renderer->gl().textures().uploadedCount(), 1u);
  }
  RenderQueue empty;
  // The copy need not vanish in the very next frame; the test only asks that it is gone after 60
  // frames, even though they draw nothing.
  for (int frame = 0; frame < 60; ++frame) zbtest::renderQueue(*renderer, empty);
  EXPECT_EQ(renderer->gl().textures().uploadedCount(), 0u);
}

TEST(GlRendererDrawing, FramesBeyondSixteenBitIndicesStillDraw) {
  auto renderer = zbtest::makeHeadless(8, 8);
  ZB_REQUIRE_PIXELS(renderer);
  RenderQueue queue;
  // At four corners a quad these take vertices 0 to 67999, so the blue quad starts at 68000. Cut
  // to 16 bits, that index would become 2464 and pick a red quad's corners instead.
  for (int i = 0; i < 17000; ++i) zbtest::addQuad(queue, nullptr, Rect(0, 0, 8, 8), kRed);
  zbtest::addQuad(queue, nullptr, Rect(0, 0, 4, 4), kBlue);  // the last vertices, past 65535
  ASSERT_GT(queue.vertices().size(), 65536u);
  const zbtest::Picture picture = zbtest::renderQueue(*renderer, queue);
  // Blue is drawn last over the lower left quarter, while (6,6) lies outside it and must keep the
  // red of the earlier quads.
  EXPECT_TRUE(colorNear(picture.at(1, 1), kBlue));
  EXPECT_TRUE(colorNear(picture.at(6, 6), kRed));
}

}  // namespace
