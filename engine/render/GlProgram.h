// GlProgram: the renderer's one shader pair, compiled in two variants.
//
// Every draw samples a texture (untextured commands bind a 1×1 white texture) and multiplies it
// by the vertex colour; both are premultiplied, so the product is too. The alpha-test variant
// also discards fragments whose alpha is at or below a threshold uniform: the drawing hooks use
// it to write a sprite's silhouette into the stencil buffer. It is a separate program because a
// discard slows every fragment of a shader on tiled GPUs.
#pragma once

#include <cstdint>

namespace engine {

class ProgramBinaryCache;

class GlProgram {
 public:
  // Attribute slots shared by both variants, bound before linking.
  static constexpr uint32_t kPositionSlot = 0;
  static constexpr uint32_t kTexCoordSlot = 1;
  static constexpr uint32_t kColorSlot = 2;

  // Compiles and links, or loads the binary `cache` keeps of it (and keeps one when it had
  // none); false with one log line (the driver's message) on failure.
  bool build(bool alphaTest, const ProgramBinaryCache* cache = nullptr);
  // Deletes the program (needs the context current).
  void release();
  // Drops the handle without touching GL: the context that held it is gone.
  void forget();

  bool isValid() const { return program_ != 0; }
  bool hasAlphaTest() const { return alphaTest_; }
  uint32_t handle() const { return program_; }

  // (scale x, scale y, offset x, offset y) taking points to clip space.
  void setTransform(const float (&transform)[4]);
  void setAlphaThreshold(float threshold);

 private:
  uint32_t program_ = 0;
  int transformLocation_ = -1;
  int textureLocation_ = -1;
  int thresholdLocation_ = -1;
  float threshold_ = -2.0f;  // the uniform's last value, to skip redundant updates
  bool alphaTest_ = false;
};

}  // namespace engine
