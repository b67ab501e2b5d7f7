#include "platform/engine/ui/HarfBuzz.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "platform/engine/Log.h"

namespace engine::ui::harfbuzz {
namespace {
// The soname of HarfBuzz's stable ABI; looked up as the system looks up libraries.
constexpr const char* kLibrary = "libharfbuzz.so.0";

struct Loader {
  std::once_flag once;
  Api api{};
  std::atomic<bool> ok = false;
  std::string error;
};
// Made on first use, so it costs nothing at start. The library is never unloaded: fonts and
// cached shapes may hold its objects until the process ends.
Loader& State() {
  static Loader loader;
  return loader;
}

void LoadOnce(Loader& l) {
  void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    l.error = "text cannot be shaped: HarfBuzz is not available (" + std::string(why ? why : kLibrary) + ")";
    Log::Error(l.error);
    return;
  }
  Api& a = l.api;
  // The first missing function is the one reported.
#define LONGSHOT_HARFBUZZ_RESOLVE(name)                                               \
  a.name = reinterpret_cast<decltype(a.name)>(dlsym(lib, "hb_" #name));               \
  if (!a.name && l.error.empty()) l.error = std::string(kLibrary) + " has no hb_" #name;
  LONGSHOT_HARFBUZZ_FUNCTIONS(LONGSHOT_HARFBUZZ_RESOLVE)
#undef LONGSHOT_HARFBUZZ_RESOLVE
  if (!l.error.empty()) {
    l.error = "text cannot be shaped: " + l.error;
    Log::Error(l.error);
    return;
  }
  l.ok = true;
}
}  // namespace

const Api* Load(std::string* error) {
  Loader& l = State();
  std::call_once(l.once, [&] { LoadOnce(l); });
  if (!l.ok) {
    if (error) *error = l.error;
    return nullptr;
  }
  return &l.api;
}

bool Loaded() { return State().ok; }

}  // namespace engine::ui::harfbuzz
