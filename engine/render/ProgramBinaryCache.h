// ProgramBinaryCache: linked shader programs kept as the driver's own binaries in files
// (OES_get_program_binary), so a later launch loads a program instead of compiling it.
//
// On Mesa's software rasteriser the first shader a process compiles costs some 5 ms however small
// it is, even when the driver's own shader cache knows it; a binary loads in a fraction of a
// millisecond, and a headless launch pays the difference on its way to its first frame.
//
// A file is named by a hash of the shader sources and of the driver's vendor, renderer and
// version strings, so another driver or a changed shader never reads it. A file that does not
// hold what it should (cut short, another format, a binary the driver refuses: drivers check
// their own binaries) only means the program is compiled again and the file written anew;
// files are written whole or not at all.
#pragma once

#include <GLES2/gl2.h>

#include <string>

namespace engine {

class ProgramBinaryCache {
 public:
  // glGetProgramBinaryOES and glProgramBinaryOES, as the host's GL loader finds them.
  using GetBinary = void(GL_APIENTRY*)(GLuint program, GLsizei bufferSize, GLsizei* length,
                                       GLenum* format, void* binary);
  using LoadBinary = void(GL_APIENTRY*)(GLuint program, GLenum format, const void* binary,
                                        GLint length);

  // Keeps its files in `directory` (made when the first file is written). Reads the driver's
  // strings, so the context must be current.
  ProgramBinaryCache(std::string directory, GetBinary get, LoadBinary load);

  // Makes `program` (fresh from glCreateProgram) the linked program of these sources; false
  // when no usable binary is kept, and the caller compiles and links as usual.
  bool load(const std::string& sources, GLuint program) const;
  // Keeps the binary of `program`, linked from these sources, for later launches.
  void store(const std::string& sources, GLuint program) const;

 private:
  std::string pathFor(const std::string& sources) const;
  std::string directory_;
  GetBinary get_;
  LoadBinary load_;
  std::string driver_;  // vendor, renderer and version, one per line
};

}  // namespace engine
