// The floor of a headless launch: a process that does nothing but what any headless frame needs
// from the driver — an EGL context on the same route the game takes, a framebuffer of the
// launch's size, one cleared frame read back — and exits. bench_launch runs it beside the game.
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/render/EglHeadless.h"

int main(int argc, char** argv) {
  const int width = argc > 1 ? std::atoi(argv[1]) : 960;
  const int height = argc > 2 ? std::atoi(argv[2]) : 640;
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
  std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  egl.destroy();
  return pixels[3] == 255 ? 0 : 1;
}
