/*
 * Builds a GL program from one shared vertex source and one of two fragment sources, either by
 * loading a cached binary or by compiling and linking, then keeps its handle, uniform locations
 * and last threshold. A glUniform call acts on the program in use, so building puts the new
 * program in use before setting the sampler, and callers must do the same before using the
 * setters. Releasing deletes the program and then clears the fields through the same reset that
 * serves a lost context, which makes no GL call.
 */
#include "engine/render/GlProgram.h"

#include <GLES2/gl2.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/render/ProgramBinaryCache.h"

namespace engine {
namespace {

// Scale is in u_transform.xy and offset in .zw: with (0.0025, 0.005, -1, -1) the point (400, 100)
// lands at (0, -0.5).
constexpr const char* kVertexSource = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_transform;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_Position = vec4(a_position * u_transform.xy + u_transform.zw, 0.0, 1.0);
  v_texCoord = a_texCoord;
  v_color = a_color;
}
)";

constexpr const char* kFragmentSource = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

constexpr const char* kAlphaTestFragmentSource = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  vec4 color = texture2D(u_texture, v_texCoord) * v_color;
  if (color.a <= u_alphaThreshold) discard;
  gl_FragColor = color;
}
)";

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the closing zero and is 0 when there is no log, so at least one byte is
  // kept; returning through c_str() drops the padding.
  std::string text(size_t(length > 1 ? length : 1), '\0');
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.c_str();
}

GLuint compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  // Starts as false so that a query GL rejects, as for shader 0, counts as a failure.
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    engine::logError("GlProgram", "shader does not compile: %s", infoLog(shader, false).c_str());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Compiles both shaders into `program` and links it; false with one log line on failure.
bool compileAndLink(GLuint program, const char* fragmentSource) {
  GLuint vertex = compile(GL_VERTEX_SHADER, kVertexSource);
  GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return false;
  }
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // Slot bindings take effect at the next link, so they must come before glLinkProgram.
  glBindAttribLocation(program, GlProgram::kPositionSlot, "a_position");
  glBindAttribLocation(program, GlProgram::kTexCoordSlot, "a_texCoord");
  glBindAttribLocation(program, GlProgram::kColorSlot, "a_color");
  glLinkProgram(program);
  // The program keeps what it needs; the shader objects can go now.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    engine::logError("GlProgram", "program does not link: %s", infoLog(program, true).c_str());
    return false;
  }
  return true;
}

}  // namespace

bool GlProgram::build(bool alphaTest, const ProgramBinaryCache* cache) {
  release();
  alphaTest_ = alphaTest;
  const char* fragmentSource = alphaTest ? kAlphaTestFragmentSource : kFragmentSource;
  // A kept binary holds the linked program, attribute slots included.
  const std::string sources = std::string(kVertexSource) + '\0' + fragmentSource;
  GLuint program = glCreateProgram();
  // The key holds both sources with a zero byte between them, so the two variants never share one.
  if (!cache || !cache->load(sources, program)) {
    // A refused binary may have left the program in any state: start from a fresh one.
    if (cache) {
      glDeleteProgram(program);
      program = glCreateProgram();
    }
    // On failure the handle stays 0 from release(), so isValid() reports false.
    if (!compileAndLink(program, fragmentSource)) {
      glDeleteProgram(program);
      return false;
    }
    if (cache) cache->store(sources, program);
  }
  program_ = program;
  transformLocation_ = glGetUniformLocation(program, "u_transform");
  textureLocation_ = glGetUniformLocation(program, "u_texture");
  // The -1 of the plain variant makes setAlphaThreshold() return at once.
  thresholdLocation_ = alphaTest ? glGetUniformLocation(program, "u_alphaThreshold") : -1;
  // No threshold the renderer sends is negative, so the first one always reaches the new program.
  threshold_ = -2.0f;
  glUseProgram(program);
  glUniform1i(textureLocation_, 0);
  return true;
}

void GlProgram::release() {
  if (program_) glDeleteProgram(program_);
  forget();
}

void GlProgram::forget() {
  program_ = 0;
  transformLocation_ = textureLocation_ = thresholdLocation_ = -1;
  threshold_ = -2.0f;
}

void GlProgram::setTransform(const float (&transform)[4]) {
  glUniform4f(transformLocation_, transform[0], transform[1], transform[2], transform[3]);
}

void GlProgram::setAlphaThreshold(float threshold) {
  if (thresholdLocation_ < 0 || threshold == threshold_) return;
  glUniform1f(thresholdLocation_, threshold);
  threshold_ = threshold;
}

}  // namespace engine
