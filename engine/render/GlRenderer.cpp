/*
 * Replays a queue of draw commands in order as GL calls. Each frame makes sure the GL objects
 * exist, sets the state it depends on, uploads the geometry, then walks the commands and merges
 * neighbouring triangle commands that share state. Program, blend mode, colour mask and transform
 * are remembered to avoid repeated GL calls, which is right only because the start of a frame
 * forgets them and later changes go through the same helpers. The index mode chosen at upload
 * decides how every batch of that frame is drawn.
 */
#include "engine/render/GlRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/RenderQueue.h"

namespace engine {
namespace {

// Two position floats, two texture floats and four colour bytes: 8 + 8 + 4 = 20.
static_assert(sizeof(Vertex) == 20, "the vertex layout below assumes a packed 20-byte vertex");

constexpr uint32_t kMaxShortIndex = 0xFFFF;

// Scissor and stencil need no comparison here: they change through commands of their own, which
// end a batch. Thresholds are compared exactly, so two different negative values split a batch
// although both use the plain program.
bool sameBatch(const DrawCommand& a, const DrawCommand& b) {
  return a.texture == b.texture && a.blend == b.blend && a.alphaThreshold == b.alphaThreshold &&
         a.colorWrite == b.colorWrite;
}

GLenum toGl(StencilFunc func) {
  switch (func) {
    case StencilFunc::Never:
      return GL_NEVER;
    case StencilFunc::Less:
      return GL_LESS;
    case StencilFunc::LessEqual:
      return GL_LEQUAL;
    case StencilFunc::Greater:
      return GL_GREATER;
    case StencilFunc::GreaterEqual:
      return GL_GEQUAL;
    case StencilFunc::Equal:
      return GL_EQUAL;
    case StencilFunc::NotEqual:
      return GL_NOTEQUAL;
    case StencilFunc::Always:
      return GL_ALWAYS;
  }
  // Reached only by a value outside the enum.
  return GL_ALWAYS;
}

GLenum toGl(StencilOp op) {
  switch (op) {
    case StencilOp::Keep:
      return GL_KEEP;
    case StencilOp::Zero:
      return GL_ZERO;
    case StencilOp::Replace:
      return GL_REPLACE;
    case StencilOp::Increment:
      return GL_INCR;
    case StencilOp::Decrement:
      return GL_DECR;
    case StencilOp::Invert:
      return GL_INVERT;
  }
  return GL_KEEP;
}

// Grows a streamed buffer by doubling so that the orphaning glBufferData keeps asking for the
// same size frame after frame.
void streamBuffer(GLenum target, size_t& capacity, const void* data, size_t bytes) {
  if (bytes > capacity) {
    // From an empty buffer, 10000 bytes grow the capacity 4096 → 8192 → 16384.
    size_t grown = std::max<size_t>(capacity, 4096);
    while (grown < bytes) grown *= 2;
    capacity = grown;
  }
  // Passing no data gives the buffer fresh storage, so the driver need not wait for earlier draws
  // that still read the old contents. The buffer must already be bound to `target`.
  glBufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(target, 0, GLsizeiptr(bytes), data);
}

}  // namespace

bool hasGlExtension(const char* name) {
  const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!list) return false;
  const size_t length = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
    // A hit counts only between spaces or the ends of the list; otherwise a name would also be
    // found inside a longer one that starts with it.
    if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
  }
  return false;
}

// Besides dropping handles, this makes the texture table clear the ones it left in textures that
// are still alive, so they do not keep names from this renderer's context.
GlRenderer::~GlRenderer() { onContextLost(); }

// Only stores the values. The size takes effect at the next frame, whereas readPixels() binds the
// new framebuffer at once but uses the last frame's size, so read a frame back before changing the
// target.
void GlRenderer::setTarget(uint32_t framebuffer, int pixelWidth, int pixelHeight) {
  framebuffer_ = framebuffer;
  targetWidth_ = pixelWidth;
  targetHeight_ = pixelHeight;
}

bool GlRenderer::ensureGpuObjects() {
  if (hasGpuObjects()) return true;
  // A failed build is not tried again on each frame, which would compile and log every time;
  // onContextLost() allows another attempt.
  if (buildFailed_) return false;
  if (!programs_[0].build(false, programCache_.get()) ||
      !programs_[1].build(true, programCache_.get())) {
    // Both are released because hasGpuObjects() looks at the first program only: left alive, it
    // would make the next call report success without the second program or the buffers.
    programs_[0].release();
    programs_[1].release();
    buildFailed_ = true;
    engine::logError("GlRenderer", "no shaders: nothing will be drawn");
    return false;
  }
  GLuint buffers[2] = {0, 0};
  glGenBuffers(2, buffers);
  vertexBuffer_ = buffers[0];
  indexBuffer_ = buffers[1];
  vertexCapacity_ = indexCapacity_ = 0;
  textures_.createBuiltins();
  indexUint_ = hasGlExtension("GL_OES_element_index_uint");
  // Building the programs left one of them in use without the cache knowing.
  resetStateCache();
  return true;
}

// Zero can stand for an unknown program because a built one never has handle 0.
void GlRenderer::resetStateCache() {
  currentProgram_ = 0;
  currentBlend_ = -1;
  colorWrite_ = -1;
  transformSet_[0] = transformSet_[1] = false;
}

void GlRenderer::render(const RenderQueue& queue, const Size& viewSize, const Color4F& clear) {
  // Cleared before the early return, so a frame that cannot be drawn does not report the previous
  // frame's figures.
  stats_ = RenderStats{};
  if (!ensureGpuObjects()) return;
  beginFrame(viewSize, clear);
  uploadGeometry(queue);

  const std::vector<DrawCommand>& commands = queue.commands();
  for (size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& command = commands[i];
    switch (command.kind) {
      // One glDrawElements reads one unbroken index range, so a command joins only if it starts
      // where the batch ends. Commands (first 0, count 6), (6, 6), an empty one and (12, 3) become
      // a single draw of 15 indices.
      case DrawCommand::Kind::Triangles: {
        // Take in the following commands of the same batch; their indices follow on.
        uint32_t count = command.indexCount;
        // Empty ones change nothing and do not break the batch.
        while (i + 1 < commands.size() && commands[i + 1].kind == DrawCommand::Kind::Triangles &&
               (commands[i + 1].indexCount == 0 ||
                (sameBatch(command, commands[i + 1]) &&
                 commands[i + 1].firstIndex == command.firstIndex + count))) {
          // Advancing `i` here also keeps the outer loop from drawing the absorbed command again.
          count += commands[++i].indexCount;
        }
        if (count) drawTriangles(command, count, queue);
        break;
      }
      case DrawCommand::Kind::PushScissor:
        pushScissor(command.rect);
        break;
      case DrawCommand::Kind::PopScissor:
        popScissor();
        break;
      case DrawCommand::Kind::StencilState:
        applyStencil(command);
        break;
      case DrawCommand::Kind::ClearStencil:
        clearStencil();
        break;
    }
  }
  // An unbalanced push must not clip the next frame.
  scissors_.clear();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);

  // Textures that died since the last sweep still hold GL memory until this runs, on every 60th
  // frame.
  if (++frames_ % 60 == 0) textures_.sweepDead();
}

void GlRenderer::beginFrame(const Size& viewSize, const Color4F& clear) {
  // An empty view counts as one point, which keeps the divisions below from dividing by zero.
  const float viewWidth = viewSize.width > 0 ? viewSize.width : 1;
  const float viewHeight = viewSize.height > 0 ? viewSize.height : 1;
  pixelWidth_ = targetWidth_ > 0 ? targetWidth_ : int(std::lround(viewWidth));
  pixelHeight_ = targetHeight_ > 0 ? targetHeight_ : int(std::lround(viewHeight));
  // Used for scissor rectangles only, since GL takes those in pixels; vertices are scaled by the
  // transform and viewport. A 400-point view on an 800-pixel target gives 2.
  pointsToPixelsX_ = float(pixelWidth_) / viewWidth;
  pointsToPixelsY_ = float(pixelHeight_) / viewHeight;
  // Points to clip space: [0, w] → [-1, 1] and [0, h] → [-1, 1], y up.
  transform_[0] = 2.0f / viewWidth;
  // In a view 600 points high, y = 450 becomes 450 · 2/600 − 1 = 0.5.
  transform_[1] = 2.0f / viewHeight;
  transform_[2] = -1.0f;
  transform_[3] = -1.0f;
  transformSet_[0] = transformSet_[1] = false;

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, pixelWidth_, pixelHeight_);
  // Set everything the frame relies on: another user of the context may have changed it.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_DITHER);
  glEnable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  resetStateCache();
  // glClear obeys the colour mask, the stencil mask and the scissor test, so all three must be
  // open before it. The cache reset has to come first, or this call could be skipped on the
  // strength of an outdated value.
  setColorWrite(true);
  glStencilMask(0xFF);
  glClearStencil(0);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  // Depth is never tested, but clearing it with the stencil lets a packed depth-stencil buffer
  // be cleared whole instead of read, masked and written back.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  scissors_.clear();
}

// Leaves both buffers bound for the whole frame; the draw calls and drawRebased() rely on that.
void GlRenderer::uploadGeometry(const RenderQueue& queue) {
  const std::vector<Vertex>& vertices = queue.vertices();
  const std::vector<uint32_t>& indices = queue.indices();
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  streamBuffer(GL_ARRAY_BUFFER, vertexCapacity_, vertices.data(), vertices.size() * sizeof(Vertex));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  // GL records the buffer bound at this moment with each attribute, so the vertex buffer must be
  // bound first.
  pointAttributes(0);

  // 65536 vertices are numbered 0 to 65535, so exactly that many still fit 16 bits and the
  // narrowing loses nothing.
  if (vertices.size() <= kMaxShortIndex + 1) {
    indexMode_ = IndexMode::Short;
    shortIndices_.resize(indices.size());
    std::transform(indices.begin(), indices.end(), shortIndices_.begin(),
                   [](uint32_t index) { return uint16_t(index); });
    streamBuffer(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_, shortIndices_.data(),
                 shortIndices_.size() * sizeof(uint16_t));
  } else if (indexUint_) {
    indexMode_ = IndexMode::Int;
    streamBuffer(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_, indices.data(),
                 indices.size() * sizeof(uint32_t));
  } else {
    // Too many vertices for 16-bit indices and no 32-bit ones: each batch is rebased below.
    indexMode_ = IndexMode::Rebased;
  }
}

// Makes index 0 mean `firstVertex`, as GL ES 2 has no draw call that takes a base vertex. Vertex
// 70000 starts at byte 1,400,000. Both programs use the same slots, so switching between them
// needs no new call.
void GlRenderer::pointAttributes(size_t firstVertex) {
  // With a buffer bound, GL takes byte offsets disguised as pointers. They are made from the
  // integer offset directly: arithmetic on a null base pointer is undefined.
  const size_t base = firstVertex * sizeof(Vertex);
  auto at = [base](size_t field) { return reinterpret_cast<const void*>(base + field); };
  glEnableVertexAttribArray(GlProgram::kPositionSlot);
  glEnableVertexAttribArray(GlProgram::kTexCoordSlot);
  glEnableVertexAttribArray(GlProgram::kColorSlot);
  glVertexAttribPointer(GlProgram::kPositionSlot, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        at(offsetof(Vertex, x)));
  glVertexAttribPointer(GlProgram::kTexCoordSlot, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        at(offsetof(Vertex, u)));
  // GL_TRUE maps the bytes 0 to 255 onto 0.0 to 1.0 for the shader.
  glVertexAttribPointer(GlProgram::kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        at(offsetof(Vertex, r)));
}

// The first command's state stands for the whole batch, which sameBatch() has matched.
void GlRenderer::drawTriangles(const DrawCommand& first, uint32_t indexCount,
                               const RenderQueue& queue) {
  // Zero already selects the alpha test, discarding fully transparent fragments; only a negative
  // threshold means none.
  const bool alphaTest = first.alphaThreshold >= 0;
  GlProgram& program = programs_[alphaTest ? 1 : 0];
  // Must come before the threshold is set, because that uniform goes to the program in use.
  useProgram(program);
  if (alphaTest) program.setAlphaThreshold(first.alphaThreshold);
  bindTexture(textures_.resolve(first.texture));
  setBlend(uint8_t(first.blend));
  setColorWrite(first.colorWrite);
  switch (indexMode_) {
    // The last argument is a byte offset into the bound index buffer: first index 300 starts at
    // byte 600 here and at 1200 with 32-bit indices.
    case IndexMode::Short:
      glDrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_SHORT,
                     reinterpret_cast<const void*>(size_t(first.firstIndex) * sizeof(uint16_t)));
      ++stats_.drawCalls;
      break;
    case IndexMode::Int:
      glDrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(size_t(first.firstIndex) * sizeof(uint32_t)));
      ++stats_.drawCalls;
      break;
    // Counts its own draw calls, since one batch may need several.
    case IndexMode::Rebased:
      drawRebased(first.firstIndex, indexCount, queue);
      break;
  }
  stats_.triangles += indexCount / 3;
}

// Splits a batch into runs of whole triangles whose vertices span at most 65536, and draws each
// with the attributes pointed at its lowest vertex.
void GlRenderer::drawRebased(uint32_t firstIndex, uint32_t indexCount, const RenderQueue& queue) {
  const std::vector<uint32_t>& indices = queue.indices();
  // Drops an incomplete last triangle, so that reading three indices at a time stays inside the
  // batch: first 9 with count 8 ends at 15.
  const uint32_t end = firstIndex + indexCount - indexCount % 3;
  uint32_t start = firstIndex;
  while (start < end) {
    uint32_t low = indices[start], high = indices[start];
    uint32_t stop = start;
    while (stop < end) {
      // The range is widened in copies and kept only if the triangle fits, so a rejected triangle
      // does not affect the current run and opens the next one with its own range.
      uint32_t triangleLow = low, triangleHigh = high;
      for (uint32_t k = stop; k < stop + 3; ++k) {
        triangleLow = std::min(triangleLow, indices[k]);
        triangleHigh = std::max(triangleHigh, indices[k]);
      }
      // With a run spanning vertices 0 to 60000, a triangle that uses vertex 70000 would span
      // 70001 vertices, so the run ends before it.
      if (triangleHigh - triangleLow > kMaxShortIndex) {
        if (stop == start) stop += 3;  // one triangle wider than 16 bits cannot be drawn: skip it
        break;
      }
      low = triangleLow;
      high = triangleHigh;
      stop += 3;
    }
    if (high - low <= kMaxShortIndex) {
      shortIndices_.resize(stop - start);
      for (uint32_t k = start; k < stop; ++k) shortIndices_[k - start] = uint16_t(indices[k] - low);
      // Each run replaces the index buffer's contents, while the vertices stay as uploaded. Fresh
      // storage each time leaves the indices of earlier draws intact.
      streamBuffer(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_, shortIndices_.data(),
                   shortIndices_.size() * sizeof(uint16_t));
      // With `low` at 70000, vertex 70012 was written as index 12 and is found again by starting
      // the attributes at vertex 70000.
      pointAttributes(low);
      glDrawElements(GL_TRIANGLES, GLsizei(shortIndices_.size()), GL_UNSIGNED_SHORT, nullptr);
      ++stats_.drawCalls;
    }
    start = stop;
  }
}

void GlRenderer::pushScissor(const Rect& worldRect) {
  // Window pixels, rounded to the nearest pixel edge; GL's scissor is bottom-left based too.
  const float minX = std::min(worldRect.getMinX(), worldRect.getMaxX());
  // Edges are sorted, so a rect whose maximum lies below its minimum still gives a proper range.
  const float maxX = std::max(worldRect.getMinX(), worldRect.getMaxX());
  const float minY = std::min(worldRect.getMinY(), worldRect.getMaxY());
  const float maxY = std::max(worldRect.getMinY(), worldRect.getMaxY());
  // Edges are rounded rather than sizes, so two rects that share an edge in points also share it
  // in pixels, without gap or overlap.
  int x0 = int(std::lround(minX * pointsToPixelsX_));
  int x1 = int(std::lround(maxX * pointsToPixelsX_));
  int y0 = int(std::lround(minY * pointsToPixelsY_));
  int y1 = int(std::lround(maxY * pointsToPixelsY_));
  // A nested clip can only narrow the one around it: inside pixels 0 to 100, a push of 80 to 150
  // leaves x = 80 with width 20.
  const PixelRect outer =
      scissors_.empty() ? PixelRect{0, 0, pixelWidth_, pixelHeight_} : scissors_.back();
  x0 = std::max(x0, outer.x);
  y0 = std::max(y0, outer.y);
  x1 = std::min(x1, outer.x + outer.width);
  y1 = std::min(y1, outer.y + outer.height);
  // Rects that do not overlap give a zero size, which clips everything; glScissor rejects negative
  // sizes. The empty rect is still pushed so that its pop finds a partner.
  scissors_.push_back(PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  applyScissor();
}

void GlRenderer::popScissor() {
  if (scissors_.empty()) {
    engine::logWarning("GlRenderer", "pop without a push; ignored");
    return;
  }
  // The entry below was already intersected with its own parents, so it can be applied as it is.
  scissors_.pop_back();
  applyScissor();
}

void GlRenderer::applyScissor() {
  // An empty stack means no clip at all, not an empty one.
  if (scissors_.empty()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const PixelRect& rect = scissors_.back();
  glEnable(GL_SCISSOR_TEST);
  glScissor(rect.x, rect.y, rect.width, rect.height);
}

void GlRenderer::applyStencil(const DrawCommand& command) {
  if (!command.stencilEnabled) {
    glDisable(GL_STENCIL_TEST);
    return;
  }
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glStencilFunc(toGl(command.stencilFunc), command.stencilRef, 0xFF);
  // No depth test runs, so "pass" is the outcome whenever the stencil test passes.
  const GLenum pass = toGl(command.stencilPass);
  // Pixels that fail the stencil test keep their stencil value.
  glStencilOp(GL_KEEP, pass, pass);
}

void GlRenderer::clearStencil() {
  // The whole buffer, whatever clip is active: a clip mask starts from a clean slate.
  glDisable(GL_SCISSOR_TEST);
  // glClear writes only the stencil bits this mask allows; the value written is the 0 set in
  // beginFrame().
  glStencilMask(0xFF);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);  // whole, as at the start of a frame
  // Puts back the clip on top of the stack, or leaves the test off if there is none.
  applyScissor();
}

void GlRenderer::useProgram(GlProgram& program) {
  if (currentProgram_ != program.handle()) {
    glUseProgram(program.handle());
    currentProgram_ = program.handle();
  }
  // Uniforms belong to a program, so each variant needs the transform once per frame, at its first
  // use. The program is already in use here, as setTransform() requires.
  bool& set = transformSet_[program.hasAlphaTest() ? 1 : 0];
  if (!set) {
    program.setTransform(transform_);
    set = true;
  }
}

void GlRenderer::bindTexture(uint32_t handle) {
  // Bound once per draw call, without a cache: an upload in resolve() binds textures itself.
  glBindTexture(GL_TEXTURE_2D, handle);
}

void GlRenderer::setBlend(uint8_t blend) {
  if (currentBlend_ == blend) return;
  // Any mode other than Additive uses premultiplied blending: half-transparent red (0.5, 0, 0,
  // 0.5) over white gives (1, 0.5, 0.5).
  if (BlendMode(blend) == BlendMode::Additive)
    glBlendFunc(GL_ONE, GL_ONE);
  else
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  currentBlend_ = blend;
}

// With the mask off a draw can still change the stencil buffer, which is how a silhouette is
// written without being seen.
void GlRenderer::setColorWrite(bool on) {
  if (colorWrite_ == int(on)) return;
  const GLboolean flag = on ? GL_TRUE : GL_FALSE;
  glColorMask(flag, flag, flag, flag);
  colorWrite_ = int(on);
}

// Makes no GL call. With the first program forgotten, hasGpuObjects() turns false and the next
// frame rebuilds everything; the zero capacities make it allocate storage for the new buffers. The
// target set by setTarget() is kept, so a framebuffer object that died with the context must be
// replaced by the caller.
void GlRenderer::onContextLost() {
  programs_[0].forget();
  programs_[1].forget();
  textures_.forgetAll();
  vertexBuffer_ = indexBuffer_ = 0;
  vertexCapacity_ = indexCapacity_ = 0;
  buildFailed_ = false;
  resetStateCache();
}

void GlRenderer::releaseGpuObjects() {
  programs_[0].release();
  programs_[1].release();
  textures_.releaseAll();
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  // The handles are deleted by now, so this only resets the fields and caches.
  onContextLost();
}

bool GlRenderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  // The size comes from the last frame begun, so there is nothing to read before the first one.
  if (pixelWidth_ <= 0 || pixelHeight_ <= 0) return false;
  width = pixelWidth_;
  height = pixelHeight_;
  const size_t rowBytes = size_t(width) * 4;
  rgba.resize(rowBytes * size_t(height));
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Clears errors left by earlier calls, so that the final check reports on this read alone. The
  // limit ends the loop even if GL keeps returning an error.
  for (int stale = 0; stale < 16 && glGetError() != GL_NO_ERROR; ++stale) {
  }
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL reads the bottom row first; pictures are written top row first.
  std::vector<uint8_t> row(rowBytes);
  // Swaps rows from both ends inwards; with 5 rows, 0 and 4 then 1 and 3 change places and row 2
  // stays.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = rgba.data() + size_t(top) * rowBytes;
    uint8_t* b = rgba.data() + size_t(bottom) * rowBytes;
    std::memcpy(row.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, row.data(), rowBytes);
  }
  // The size and pixel buffer have been overwritten even when this returns false, so callers must
  // check the result before using them.
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
