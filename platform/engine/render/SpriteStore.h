#pragma once
// Keeps the sprites that templates make from images and recipes, one per distinct source, for
// the rest of the run (the engine's reset drops them).
#include <nlohmann/json_fwd.hpp>

namespace engine {

class LoadContext;
class Sprite;

class SpriteStore {
 public:
  /// Reads a sprite reference of a resource file: a sprite path, {"image": texture path} or
  /// {"recipe": {...}}, with optional "pivot" and "pixelsPerUnit". Fails through `ctx`.
  static Sprite* Read(const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace engine
