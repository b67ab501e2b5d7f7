/*
 * Opens the desktop window through a shared module that is loaded on first use. OpenWindow gets
 * the file from Path, resolves the entry symbol and keeps it in a mutex-guarded state that
 * loaded() also reads; later calls go straight to the kept function.
 */
#include "platform/engine/WindowModule.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/engine/OnDemandLibrary.h"

namespace engine {
namespace {
using OpenFn = decltype(&longshot_open_window);

struct ModuleState {
  std::mutex mutex;
  OpenFn open = nullptr;
};
ModuleState& State() {
  static ModuleState s;
  return s;
}
}  // namespace

std::string WindowModule::Path() { return OnDemandLibrary::BesideProgram(kFileName); }

bool WindowModule::loaded() {
  std::lock_guard lock(State().mutex);
  return State().open != nullptr;
}

std::unique_ptr<Backend> WindowModule::OpenWindow(const WindowOptions& options, std::string& error) {
  OpenFn open = nullptr;
  {
    std::lock_guard lock(State().mutex);
    if (!State().open) {
      std::string path = Path();
      if (path.empty()) {
        error = "the window module cannot be found (the program's own path is unknown)";
        return nullptr;
      }
      // An absolute path: dlopen searches neither the current folder nor the library path.
      void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!handle) {
        const char* why = dlerror();
        error = "the window module cannot be loaded (" + std::string(why ? why : path) + ")";
        return nullptr;
      }
      // Never closed: the window and the sounds it made live until the process ends.
      auto fn = reinterpret_cast<OpenFn>(dlsym(handle, kEntry));
      if (!fn) {
        error = "the window module " + path + " is broken (it has no " + kEntry + ")";
        return nullptr;
      }
      // Stored only after both the load and the symbol lookup succeed, so a failed attempt leaves
      // it null and the next call tries again.
      State().open = fn;
    }
    // Copied out so that the entry runs with the lock released, and loaded() need not wait while a
    // window opens.
    open = State().open;
  }
  std::string why;
  std::unique_ptr<Backend> backend(open(&options, &why));
  if (!backend) error = why.empty() ? "the window cannot open" : why;
  return backend;
}

}  // namespace engine
