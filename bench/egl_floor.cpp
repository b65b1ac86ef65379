// The floor of a headless launch: a process that does nothing but what any headless frame needs
// from the driver — an EGL context on the same route the game takes, a framebuffer of the
// launch's size, one cleared frame read back — and exits. bench_launch runs it beside the game.
//
//   egl_floor W H          the floor
//   egl_floor W H draw     the floor plus the least a drawn picture costs the driver: one shader
//                          program, one small texture, one blended textured quad over the whole
//                          frame. On a software rasteriser this is where the first shader build
//                          and the first draw's code generation show, which no game can skip.
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/render/EglHeadless.h"

namespace {

GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// One textured, blended quad over the whole framebuffer; false when the program would not link.
bool drawOneQuad() {
  static const char* kVertex =
      "attribute vec2 a_position;\n"
      "varying vec2 v_uv;\n"
      "void main() { v_uv = a_position * 0.5 + 0.5; gl_Position = vec4(a_position, 0.0, 1.0); }\n";
  static const char* kFragment =
      "precision mediump float;\n"
      "uniform sampler2D u_texture;\n"
      "varying vec2 v_uv;\n"
      "void main() { gl_FragColor = texture2D(u_texture, v_uv); }\n";
  const GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragment));
  glBindAttribLocation(program, 0, "a_position");
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) return false;
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

  std::vector<unsigned char> texels(64 * 64 * 4, 200);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());

  static const float kQuad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kQuad);
  glEnableVertexAttribArray(0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 1 ? std::atoi(argv[1]) : 960;
  const int height = argc > 2 ? std::atoi(argv[2]) : 640;
  const bool draw = argc > 3 && std::strcmp(argv[3], "draw") == 0;
  engine::EglHeadless egl;
  if (!egl.create()) return 1;
  GLuint texture = 0, framebuffer = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (draw && !drawOneQuad()) {
    std::fprintf(stderr, "egl_floor: the one-quad program did not link\n");
    return 1;
  }
  std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  egl.destroy();
  return pixels[3] == 255 ? 0 : 1;
}
