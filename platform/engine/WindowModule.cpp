#include "platform/engine/WindowModule.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <mutex>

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

std::string WindowModule::Path() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string program(buffer, std::size_t(n));
  auto slash = program.rfind('/');
  if (slash == std::string::npos) return {};
  return program.substr(0, slash + 1) + kFileName;
}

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
      State().open = fn;
    }
    open = State().open;
  }
  std::string why;
  std::unique_ptr<Backend> backend(open(&options, &why));
  if (!backend) error = why.empty() ? "the window cannot open" : why;
  return backend;
}

}  // namespace engine
