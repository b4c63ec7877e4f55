// libmpg123, which libsndfile decodes MP3 sounds with, prints a line on
// standard error for every odd frame or header of a game's MP3 ("Warning:
// Xing stream size off ...", "[...layer3.c...] error: ..."), unless a
// decoder handle has its quiet flag. libsndfile makes its handles without
// it and gives no way to set it, so the runner stands in for the function
// that makes them: `ludora` exports this definition, which libsndfile's
// call binds to, and it hands back the library's own handle made quiet.
// Programs that do not export it (the tests) keep libmpg123's.
#include <dlfcn.h>

namespace {

// From libmpg123's interface (mpg123.h): the parameter that adds flags, and
// the flag that silences the decoder.
constexpr int kMpg123AddFlags = 2;
constexpr long kMpg123Quiet = 0x20;
constexpr int kMpg123Error = -1;

using NewHandle = void* (*)(const char* decoder, int* error);
using SetParameter = int (*)(void* handle, int type, long value, double fvalue);

struct Mpg123 {
  NewHandle make = nullptr;
  SetParameter set = nullptr;
};

// The library libsndfile loaded; it is already there when it calls us.
const Mpg123& Library() {
  static const Mpg123 library = [] {
    Mpg123 m;
    void* handle = dlopen("libmpg123.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return m;
    m.make = reinterpret_cast<NewHandle>(dlsym(handle, "mpg123_new"));
    m.set = reinterpret_cast<SetParameter>(dlsym(handle, "mpg123_param2"));
    if (m.set == nullptr) m.set = reinterpret_cast<SetParameter>(dlsym(handle, "mpg123_param"));
    return m;
  }();
  return library;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* mpg123_new(const char* decoder, int* error) {
  const Mpg123& library = Library();
  if (library.make == nullptr || library.make == &mpg123_new) {
    if (error != nullptr) *error = kMpg123Error;
    return nullptr;
  }
  void* handle = library.make(decoder, error);
  if (handle != nullptr && library.set != nullptr) library.set(handle, kMpg123AddFlags, kMpg123Quiet, 0.0);
  return handle;
}
