#pragma once
// A named way of drawing: lit or not, how it blends, and tags (such as "RenderType") that
// replacement rendering selects by. Found by name; the built-in ones always exist.
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"

namespace engine {

enum class BlendMode { Opaque, Transparent, Additive, Multiply };

class Shader : public Object {
 public:
  Shader(std::string name, bool lit, BlendMode blend, std::map<std::string, std::string> tags);

  /// Built-ins: "Unlit", "Lit", "Transparent", "Lit/Transparent", "Additive", "ProjectorShadow/ShadowCaster" and
  /// "Projector/Multiply" (with a few customary aliases). nullptr for an unknown name.
  static Shader* Find(std::string_view name);
  /// Adds a shader under `name` (content that needs another variant); returns it.
  static Shader* Register(std::string name, bool lit, BlendMode blend, std::map<std::string, std::string> tags = {});

  bool lit() const { return lit_; }
  BlendMode blend() const { return blend_; }
  /// 2000 for opaque shaders, 3000 for blended ones.
  int renderQueue() const { return blend_ == BlendMode::Opaque ? 2000 : 3000; }
  /// The tag's value, or "" when the shader has no such tag.
  std::string GetTag(std::string_view tag) const;

 private:
  bool lit_;
  BlendMode blend_;
  std::map<std::string, std::string> tags_;
};

}  // namespace engine
