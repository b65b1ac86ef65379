#include "desktop/SystemNoise.h"

#include <dlfcn.h>

namespace desktop {
namespace {

// ALSA's error handler type (alsa/error.h), declared here so the build needs no ALSA headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceSystemAudioNoise() {
  // SDL loads ALSA itself at run time; loading it first gives SDL the same library, whose error
  // handler is then already quiet. The handle stays open for the life of the process.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  auto setHandler = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler) setHandler(&ignoreAlsaError);
}

}  // namespace desktop
