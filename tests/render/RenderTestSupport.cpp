/*
 * Helpers that take a render test from input to verdict: they build textures and quads, draw a
 * queue into a headless renderer, read the frame back as a Picture and compare it with a colour or
 * a stored PNG. Vertex colours are premultiplied here, while texture pixels are handed over with
 * straight alpha. Picture rows are stored top first, but Picture::at counts y from the bottom to
 * match the queue's coordinates.
 */
#include "render/RenderTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/resources/Image.h"

namespace zbtest {

using engine::Color4B;

// Null when the factory gives no renderer or one of another type, so callers must check before
// use.
std::shared_ptr<engine::HeadlessRenderer> makeHeadless(int width, int height) {
  return std::dynamic_pointer_cast<engine::HeadlessRenderer>(
      engine::createHeadlessRenderer(width, height));
}

Color4B Picture::at(int x, int y) const {
  // Flips y: in a picture 40 high, y 0 reads stored row 39. x and y must lie inside the picture,
  // as nothing here checks them.
  const size_t row = size_t(height - 1 - y);
  const uint8_t* p = &rgba[(row * size_t(width) + size_t(x)) * 4];
  return Color4B{p[0], p[1], p[2], p[3]};
}

Picture capture(engine::Renderer& renderer) {
  Picture picture;
  // A failed read may have set some of the fields, so the picture is reset to a default one.
  if (!renderer.readPixels(picture.width, picture.height, picture.rgba)) picture = Picture{};
  return picture;
}

Picture renderQueue(engine::HeadlessRenderer& renderer, const engine::RenderQueue& queue,
                    const engine::Color4F& clear) {
  // The view size equals the framebuffer size, so one point is one pixel and tests can use the
  // same numbers for rects and samples.
  renderer.render(queue, engine::Size(float(renderer.width()), float(renderer.height())), clear);
  return capture(renderer);
}

engine::Ptr<engine::Texture> makeTexture(int width, int height,
                                         const std::function<Color4B(int x, int y)>& pixel,
                                         engine::PixelFormat format) {
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Color4B c = pixel(x, y);
      uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  }
  engine::Image image;
  // Tells the image that the colours are not yet multiplied by alpha, so callers of makeTexture
  // write plain colours.
  image.initWithRawData(rgba.data(), width, height, /*premultiplied=*/false);
  return engine::Texture::createWithImage(image, format, "test-texture");
}

engine::Ptr<engine::Texture> makeSolidTexture(int width, int height, Color4B color) {
  return makeTexture(width, height, [color](int, int) { return color; });
}

void makeQuad(const engine::Rect& rect, Color4B color, engine::Vertex (&corners)[4],
              const engine::Rect& uv) {
  const auto premultiply = [&](uint8_t channel) {
    // Adding 127 rounds to the nearest value: channel 100 at alpha 150 gives 15127 / 255 = 59,
    // where plain division would give 58. The product is formed as unsigned because it does not
    // fit in 8 bits.
    return uint8_t((unsigned(channel) * color.a + 127) / 255);
  };
  const uint8_t r = premultiply(color.r), g = premultiply(color.g), b = premultiply(color.b);
  const float u0 = uv.getMinX(), u1 = uv.getMaxX(), vTop = uv.getMinY(), vBottom = uv.getMaxY();
  // Corners go left to right along the lower edge, then along the upper one. v runs down while y
  // runs up, so the lower edge takes the larger v and the texture stands upright.
  corners[0] = {rect.getMinX(), rect.getMinY(), u0, vBottom, r, g, b, color.a};
  corners[1] = {rect.getMaxX(), rect.getMinY(), u1, vBottom, r, g, b, color.a};
  corners[2] = {rect.getMinX(), rect.getMaxY(), u0, vTop, r, g, b, color.a};
  corners[3] = {rect.getMaxX(), rect.getMaxY(), u1, vTop, r, g, b, color.a};
}

void addQuad(engine::RenderQueue& queue, const engine::Texture* texture, const engine::Rect& rect,
             Color4B color, engine::BlendMode blend) {
  engine::Vertex corners[4];
  makeQuad(rect, color, corners);
  queue.addQuad(texture, blend, corners);
}

::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance) {
  // A difference equal to the tolerance still passes, and each channel is judged alone.
  const auto near = [tolerance](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= tolerance; };
  if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
      near(actual.a, expected.a))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
         << int(actual.a) << "), want (" << int(expected.r) << "," << int(expected.g) << ","
         << int(expected.b) << "," << int(expected.a) << ") ±" << tolerance;
}

bool savePicture(const Picture& picture, const std::string& path) {
  engine::Image image;
  // Rendered pixels count as premultiplied, unlike the input of makeTexture.
  if (!image.initWithRawData(picture.rgba.data(), picture.width, picture.height,
                             /*premultiplied=*/true))
    return false;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  return image.saveToPng(path);
}

bool loadPicture(const std::string& path, Picture& picture) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  engine::Image image;
  // The picture is filled only after decoding succeeds, so on failure the caller's picture is
  // unchanged.
  if (!image.initWithData(bytes.data(), bytes.size(), path)) return false;
  picture.width = image.getWidth();
  picture.height = image.getHeight();
  picture.rgba = image.getData();
  return true;
}

::testing::AssertionResult matchesGolden(const Picture& actual, const std::string& name,
                                         GoldenTolerance tolerance) {
  const std::string goldenPath = std::string(ZB_FIXTURES_DIR) + "/render/" + name + ".png";
  const std::string failurePath = std::string(ZB_RENDER_FAILURES_DIR) + "/" + name + ".png";
  if (actual.empty()) return ::testing::AssertionFailure() << "no picture to compare";

  const char* update = std::getenv("ZB_UPDATE_GOLDENS");
  // Only the exact value 1 turns updating on. The golden is then overwritten without a comparison,
  // and the check succeeds if the write does.
  if (update && std::string(update) == "1") {
    if (!savePicture(actual, goldenPath))
      return ::testing::AssertionFailure() << "cannot write golden " << goldenPath;
    return ::testing::AssertionSuccess() << "golden written: " << goldenPath;
  }

  Picture golden;
  if (!loadPicture(goldenPath, golden)) {
    // The actual picture is kept on each failed comparison, so it can be looked at or taken as the
    // new golden.
    savePicture(actual, failurePath);
    return ::testing::AssertionFailure()
           << "no golden " << goldenPath << " (actual in " << failurePath
           << "; ZB_UPDATE_GOLDENS=1 writes goldens)";
  }
  // Must come before the pixel loop, which indexes both buffers by the actual picture's size.
  if (golden.width != actual.width || golden.height != actual.height) {
    savePicture(actual, failurePath);
    return ::testing::AssertionFailure()
           << "size " << actual.width << "x" << actual.height << " but golden is "
           << golden.width << "x" << golden.height << " (actual in " << failurePath << ")";
  }
  size_t differing = 0;
  int worst = 0;
  const size_t pixels = size_t(actual.width) * size_t(actual.height);
  for (size_t i = 0; i < pixels; ++i) {
    // Largest difference among the pixel's four channels, so a pixel counts once however many
    // channels are off.
    int pixelWorst = 0;
    for (size_t c = 0; c < 4; ++c)
      pixelWorst = std::max(pixelWorst, std::abs(int(actual.rgba[i * 4 + c]) -
                                                 int(golden.rgba[i * 4 + c])));
    // Covers pixels within the tolerance too; it serves only the failure message.
    worst = std::max(worst, pixelWorst);
    if (pixelWorst > tolerance.channel) ++differing;
  }
  const double fraction = double(differing) / double(pixels);
  // A share equal to the allowance passes: with 1000 pixels and 0.25 allowed, 250 differing pixels
  // pass and 251 fail.
  if (fraction > tolerance.differingFraction) {
    savePicture(actual, failurePath);
    return ::testing::AssertionFailure()
           << differing << " of " << pixels << " pixels differ by more than "
           << tolerance.channel << " (worst " << worst << "); actual in " << failurePath;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace zbtest
