#pragma once
// A shader with its named properties: colours, textures (with scale and offset), floats, vectors.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

class Shader;
class Texture;

class Material : public Object {
 public:
  /// A material of `shader` ("Lit" when none); "_Color" starts white.
  explicit Material(Shader* shader = nullptr);
  /// An independent copy named "<name> (Instance)" (what a renderer makes on write).
  std::unique_ptr<Material> Clone() const;

  Shader* shader() const { return shader_; }
  void SetShader(Shader* shader);
  /// The shader's queue unless set (-1 goes back to the shader's).
  int renderQueue() const;
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  /// "_Color".
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { SetColor("_Color", c); }
  /// "_MainTex".
  Texture* mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(const Vector2& s) { SetTextureScale("_MainTex", s); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(const Vector2& o) { SetTextureOffset("_MainTex", o); }

  /// Clear (0, 0, 0, 0) when unset.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, const Color& c);
  Texture* GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, Texture* texture);
  Vector2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, const Vector2& scale);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureOffset(std::string_view name, const Vector2& offset);
  /// 0 when unset.
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  int GetInt(std::string_view name) const { return int(GetFloat(name)); }
  void SetInt(std::string_view name, int v) { SetFloat(name, float(v)); }
  Vector4 GetVector(std::string_view name) const;
  void SetVector(std::string_view name, const Vector4& v);
  bool HasProperty(std::string_view name) const;

  /// Texture slots: the texture and its scale (xy) and offset (zw).
  struct TextureSlot {
    Ref<Texture> texture;
    Vector4 scaleOffset{1, 1, 0, 0};
  };
  // What a backend binds.
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, Vector4, std::less<>>& vectors() const { return vectors_; }
  const std::map<std::string, TextureSlot, std::less<>>& textures() const { return textures_; }

 private:
  TextureSlot& Slot(std::string_view name);
  Shader* shader_;
  int renderQueue_ = -1;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Vector4, std::less<>> vectors_;
  std::map<std::string, TextureSlot, std::less<>> textures_;
};

}  // namespace engine
