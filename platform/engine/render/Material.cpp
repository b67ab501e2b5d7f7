/*
 * Holds a shader and four maps of named values, one per kind, that a backend reads when binding.
 * Getters fall back to a default for an unset name and add nothing, while setters create the
 * entry. Texture, scale and offset share one slot per name, so they can be set in any order.
 */
#include "platform/engine/render/Material.h"

#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Texture.h"

namespace engine {

Material::Material(Shader* shader) : shader_(shader ? shader : Shader::Find("Lit")) {
  colors_["_Color"] = Color::white();
}

// Copies the raw queue rather than the resolved one, so a material still at -1 keeps following its
// shader. Assigning the maps also replaces the white "_Color" the constructor put in.
std::unique_ptr<Material> Material::Clone() const {
  auto m = std::make_unique<Material>(shader_);
  m->SetName(name() + " (Instance)");
  m->renderQueue_ = renderQueue_;
  m->colors_ = colors_;
  m->floats_ = floats_;
  m->vectors_ = vectors_;
  m->textures_ = textures_;
  return m;
}

// Null is ignored and the current shader stays, since renderQueue() reads through the pointer.
void Material::SetShader(Shader* shader) {
  if (shader) shader_ = shader;
}

// Any negative value defers to the shader; 0 counts as a set queue.
int Material::renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }

Color Material::GetColor(std::string_view name) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? Color::clear() : it->second;
}
void Material::SetColor(std::string_view name, const Color& c) { colors_[std::string(name)] = c; }

// Finds or creates the slot. A new one has no texture, scale (1, 1) and offset (0, 0), so setting
// only an offset leaves the scale neutral. The string is built only on a miss.
Material::TextureSlot& Material::Slot(std::string_view name) {
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
  return it->second;
}
Texture* Material::GetTexture(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.texture.get();
}
void Material::SetTexture(std::string_view name, Texture* texture) { Slot(name).texture = texture; }
Vector2 Material::GetTextureScale(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? Vector2(1, 1) : Vector2(it->second.scaleOffset.x, it->second.scaleOffset.y);
}
void Material::SetTextureScale(std::string_view name, const Vector2& s) {
  auto& slot = Slot(name);
  slot.scaleOffset.x = s.x;
  slot.scaleOffset.y = s.y;
}
Vector2 Material::GetTextureOffset(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? Vector2(0, 0) : Vector2(it->second.scaleOffset.z, it->second.scaleOffset.w);
}
void Material::SetTextureOffset(std::string_view name, const Vector2& o) {
  auto& slot = Slot(name);
  slot.scaleOffset.z = o.x;
  slot.scaleOffset.w = o.y;
}

float Material::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}
void Material::SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
Vector4 Material::GetVector(std::string_view name) const {
  auto it = vectors_.find(name);
  return it == vectors_.end() ? Vector4(0) : it->second;
}
void Material::SetVector(std::string_view name, const Vector4& v) { vectors_[std::string(name)] = v; }

// Tells whether this material has an entry, not whether the shader uses the name. A texture set to
// null or a scale alone counts too.
bool Material::HasProperty(std::string_view name) const {
  return colors_.count(name) || floats_.count(name) || vectors_.count(name) || textures_.count(name);
}

}  // namespace engine
