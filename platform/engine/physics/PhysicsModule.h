#pragma once
// The simulation (on Bullet) lives in a module of its own, longshot-bullet.so beside the program,
// loaded when the first body goes live; a run without bodies (the help text, the lobby) never
// maps Bullet. A program built with the module linked in (the tests) uses that copy. See
// docs/startup.md.
#include <memory>
#include <string>

#include "platform/engine/physics/Simulation.h"

namespace engine {

class PhysicsModule {
 public:
  /// The module's file name, and the symbol that makes a simulation.
  static constexpr const char* kFileName = "longshot-bullet.so";
  static constexpr const char* kEntry = "longshot_open_physics";

  /// Loads the module (once, for the whole process; it stays loaded) and makes a simulation over
  /// `live`, the colliders in the world (which must outlive it). nullptr and `error` when the
  /// module is missing or broken.
  static std::unique_ptr<Simulation> Open(const std::vector<Collider*>& live, std::string& error);
};

}  // namespace engine

/// The module's entry: a new simulation over `live`, owned by the caller.
extern "C" engine::Simulation* longshot_open_physics(const std::vector<engine::Collider*>* live);
