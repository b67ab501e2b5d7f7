/*
 * Keeps a registry of shaders that is filled with the built-in ones on first use, looked up by
 * name and extended by Register(). Aliases are extra names for the same object, so "Standard" and
 * "Lit" give the same pointer.
 */
#include "platform/engine/render/Shader.h"

#include <memory>
#include <vector>

namespace engine {
namespace {
// shaders owns and byName only points. Each shader is allocated separately, so pointers stay valid
// as the vector grows. The std::less<> comparator lets Find() search by string_view without
// building a string.
struct Registry {
  std::vector<std::unique_ptr<Shader>> shaders;
  std::map<std::string, Shader*, std::less<>> byName;
  Registry() {
    auto add = [this](std::initializer_list<const char*> names, bool lit, BlendMode blend, const char* type) {
      // The first name in the list becomes the shader's own name; the rest are lookup keys only.
      auto s = std::make_unique<Shader>(*names.begin(), lit, blend, std::map<std::string, std::string>{{"RenderType", type}});
      for (const char* n : names) byName[n] = s.get();
      shaders.push_back(std::move(s));
    };
    add({"Unlit", "Unlit/Color", "Unlit/Texture"}, false, BlendMode::Opaque, "Opaque");
    add({"Lit", "Standard", "Diffuse"}, true, BlendMode::Opaque, "Opaque");
    add({"Transparent", "Unlit/Transparent", "Sprites/Default"}, false, BlendMode::Transparent, "Transparent");
    add({"Lit/Transparent"}, true, BlendMode::Transparent, "Transparent");
    add({"Additive", "Particles/Additive"}, false, BlendMode::Additive, "Transparent");
    add({"ProjectorShadow/ShadowCaster"}, false, BlendMode::Opaque, "Opaque");
    add({"Projector/Multiply"}, false, BlendMode::Multiply, "Transparent");
  }
};
Registry& R() {
  static Registry r;
  return r;
}
}  // namespace

Shader::Shader(std::string name, bool lit, BlendMode blend, std::map<std::string, std::string> tags)
    : lit_(lit), blend_(blend), tags_(std::move(tags)) {
  SetName(std::move(name));
}

Shader* Shader::Find(std::string_view name) {
  auto& r = R();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

Shader* Shader::Register(std::string name, bool lit, BlendMode blend, std::map<std::string, std::string> tags) {
  auto& r = R();
  auto s = std::make_unique<Shader>(name, lit, blend, std::move(tags));
  Shader* raw = s.get();
  r.shaders.push_back(std::move(s));
  // Registering a name again redirects later lookups to the new shader. The earlier one stays
  // owned, so materials already pointing to it keep working.
  r.byName[name] = raw;
  return raw;
}

std::string Shader::GetTag(std::string_view tag) const {
  // tags_ has the default comparator, so its lookup needs a real std::string.
  auto it = tags_.find(std::string(tag));
  return it == tags_.end() ? std::string() : it->second;
}

}  // namespace engine
