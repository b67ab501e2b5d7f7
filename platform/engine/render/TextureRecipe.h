#pragma once
// Textures painted from a short description in a resource file instead of shipped as images:
// solid fills, rectangles with borders and rounded corners, circles, concentric rings and gradients.
// The format is in docs/resources-3d.md.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Texture2D;

class TextureRecipe {
 public:
  /// Paints the texture a recipe describes; nullptr (and `error`) for a bad recipe.
  static std::unique_ptr<Texture2D> Paint(const nlohmann::json& recipe, std::string& error);
};

}  // namespace engine
