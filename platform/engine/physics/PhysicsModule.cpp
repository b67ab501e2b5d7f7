/*
 * Gets a Simulation from the module's entry function, which it looks up first in the running
 * process and then in the library beside the program. Both lookups are kept in statics, so later
 * calls reuse them.
 */
#include "platform/engine/physics/PhysicsModule.h"

#include <dlfcn.h>

#include "platform/engine/OnDemandLibrary.h"

namespace engine {
namespace {
using OpenFn = decltype(&longshot_open_physics);

OnDemandLibrary& Module() {
  // Static because module is built from a pointer into this string.
  static const std::string path = OnDemandLibrary::BesideProgram(PhysicsModule::kFileName);
  static OnDemandLibrary module(path.c_str(), "the physics module cannot be loaded: ");
  return module;
}
}  // namespace

std::unique_ptr<Simulation> PhysicsModule::Open(const std::vector<Collider*>& live, std::string& error) {
  // Linked in: the entry is already in the process, and nothing is looked for on disk.
  static const auto linked = reinterpret_cast<OpenFn>(dlsym(RTLD_DEFAULT, kEntry));
  OpenFn open = linked;
  if (!open) {
    if (!*Module().Soname()) {
      error = "the physics module cannot be found (the program's own path is unknown)";
      return nullptr;
    }
    // Static, so the entry found by the one load is still there for later calls.
    static OpenFn loaded = nullptr;
    if (!Module().Load([](OnDemandLibrary& m) { m.Resolve(kEntry, loaded); }, &error)) return nullptr;
    open = loaded;
  }
  return std::unique_ptr<Simulation>(open(&live));
}

}  // namespace engine
