#include "engine/audio/quiet_alsa.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace engine::audio {

#if defined(__linux__) && !defined(__ANDROID__)

namespace {
using Handler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetHandler = int (*)(Handler);

void ignore(const char*, int, const char*, int, const char*, ...) {}

SetHandler setHandler(void* library) {
  return library ? reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")) : nullptr;
}
}  // namespace

// The same library SDL loads (dlopen counts references), so the handler is the one it meets.
QuietAlsa::QuietAlsa() : library_(dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
  if (SetHandler set = setHandler(library_)) set(&ignore);
}

QuietAlsa::~QuietAlsa() {
  if (SetHandler set = setHandler(library_)) set(nullptr);  // ALSA's own printing again
  if (library_) dlclose(library_);
}

#else

QuietAlsa::QuietAlsa() = default;
QuietAlsa::~QuietAlsa() = default;

#endif

}  // namespace engine::audio
