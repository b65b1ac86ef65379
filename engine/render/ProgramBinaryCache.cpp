/*
 * Saves linked GL programs to disk and loads them back, one file for each pairing of driver and
 * shader sources. Both directions build the path from the same hash, so a load finds what a store
 * wrote under the same driver strings. A load that fails at any step returns false and leaves the
 * caller to compile; a store that fails says nothing to its caller.
 */
#include "engine/render/ProgramBinaryCache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"

#ifndef GL_PROGRAM_BINARY_LENGTH_OES
#define GL_PROGRAM_BINARY_LENGTH_OES 0x8741
#endif

namespace engine {
namespace {

// A file: these four bytes, the driver's binary format (4 bytes, little end first), the binary.
constexpr char kMagic[4] = {'Z', 'B', 'P', 'B'};
constexpr size_t kHeaderBytes = 8;

std::string glString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

// The value names files that outlive the process, so it has to come out the same in every run,
// which std::hash does not promise.
uint64_t fnv1a(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

ProgramBinaryCache::ProgramBinaryCache(std::string directory, GetBinary get, LoadBinary load)
    : directory_(std::move(directory)),
      get_(get),
      load_(load),
      driver_(glString(GL_VENDOR) + "\n" + glString(GL_RENDERER) + "\n" + glString(GL_VERSION)) {}

std::string ProgramBinaryCache::pathFor(const std::string& sources) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.bin",
                static_cast<unsigned long long>(fnv1a(driver_ + "\n" + sources)));
  return directory_ + "/" + name;
}

bool ProgramBinaryCache::load(const std::string& sources, GLuint program) const {
  if (!load_) return false;
  const std::string path = pathFor(sources);
  const std::optional<std::string> file = readWholeFile(path);
  if (!file) return false;  // not kept yet
  // A file of exactly 8 bytes is a header with no binary and is refused too, so the length handed
  // to the driver is at least 1.
  if (file->size() <= kHeaderBytes || std::memcmp(file->data(), kMagic, 4) != 0) {
    logWarning("ProgramBinaryCache", "%s is not a program binary; compiling again", path.c_str());
    return false;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(file->data());
  // The top byte is widened to unsigned before its shift, since as an int a value of 0x80 or more
  // would reach the sign bit. Bytes 01 02 00 00 give 0x0201.
  const GLenum format = GLenum(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t(bytes[7]) << 24);
  load_(program, format, file->data() + kHeaderBytes, GLint(file->size() - kHeaderBytes));
  // The load call returns nothing, so the link status is how a refusal shows.
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    logWarning("ProgramBinaryCache", "the driver refused %s; compiling again", path.c_str());
    return false;
  }
  return true;
}

void ProgramBinaryCache::store(const std::string& sources, GLuint program) const {
  if (!get_) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH_OES, &length);
  if (length <= 0) return;  // the driver keeps no binary of this program
  std::string file(kHeaderBytes + size_t(length), '\0');
  GLsizei written = 0;
  GLenum format = 0;
  get_(program, length, &written, &format, file.data() + kHeaderBytes);
  if (written <= 0 || written > length) return;
  // The driver may write less than the length it announced; cutting the file here keeps padding
  // zeros out of it.
  file.resize(kHeaderBytes + size_t(written));
  std::memcpy(file.data(), kMagic, 4);
  for (int i = 0; i < 4; ++i) file[4 + size_t(i)] = char((uint32_t(format) >> (8 * i)) & 0xff);
  // A cache: a file lost to a power cut is compiled again, so it is not synced.
  if (makeDirectories(directory_))
    writeFileAtomically(pathFor(sources), file, WriteDurability::ProcessSafe);
}

}  // namespace engine
