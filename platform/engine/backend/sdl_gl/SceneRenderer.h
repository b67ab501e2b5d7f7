#pragma once
// Draws what cameras see: meshes (unlit, lit, transparent, additive, multiply), sprites, skinned
// meshes, lines, trails, particles, projected shadows and the sky, into the screen or a render
// texture, one camera at a time.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/backend/sdl_gl/GlProgram.h"
#include "platform/engine/render/Bounds.h"
#include "platform/engine/backend/sdl_gl/GlResources.h"

namespace engine {
class Camera;
class Material;
class Renderer;
}  // namespace engine

namespace engine::gl {

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  /// Needs a current GL 3.3 context; false (and `error`) when a program does not build.
  bool Init(GlResources& resources, std::string& error);

  /// Draws one camera into its target (the screen of `screenWidth` x `screenHeight` when none).
  void RenderCamera(Camera& camera, int screenWidth, int screenHeight);
  /// Whether a screen camera clearing only depth may clear it just where its meshes can draw: the
  /// frame says so for cameras after the screen's full clear when no later one keeps the depth.
  void SetDepthClearToDrawn(bool allowed) { depthClearToDrawn_ = allowed; }
  /// Cameras drawn since start (tests and benchmarks read it).
  long camerasDrawn() const { return camerasDrawn_; }

  /// Sky colours for cameras that clear to the skybox.

 private:
  struct Item;
  struct View;
  void GatherItems(const Camera& camera, const View& view, std::vector<Item>& opaque, std::vector<Item>& blended);
  void DrawSky(const Camera& camera);
  void DrawItem(const Item& item, const View& view);
  /// The part of the camera's scissor box that a projector's volume (its clip matrix) covers on
  /// screen; false when it covers none of it.
  static bool ProjectedBox(const Matrix4x4& volume, const View& view, int (&box)[4]);
  /// The same for a world box; true with the whole scissor box when it cannot be told.
  static bool ProjectedBox(const Bounds& bounds, const View& view, int (&box)[4]);
  /// Projects eight world corners into `box` (clamped to the scissor box); see ProjectedBox.
  static bool CornersBox(const Vector3 (&corners)[8], const View& view, int (&box)[4]);
  void DrawProjectors(const std::vector<Item>& receivers, const View& view);
  void DrawParticles(const View& view);
  /// Binds the mesh program variant the material needs and sets its uniforms; nullptr when that
  /// variant does not build.
  GlProgram* BindMaterial(const Material* material, const View& view, unsigned textureOverride, bool lit, int layer);
  static constexpr int kTextured = 1, kLit = 2, kGloss = 4, kFogShift = 3;  // fog mode in bits 3-4
  GlProgram* MeshProgram(int key, std::string& error);
  void DrawStreamed(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                    const Material* material, const View& view, unsigned textureOverride, int layer);

  GlResources* res_ = nullptr;
  std::array<std::unique_ptr<GlProgram>, 32> meshPrograms_;
  GlProgram projector_, sky_;
  unsigned skyVao_ = 0;
  std::unique_ptr<Material> defaultLit_, defaultSprite_, defaultLine_, defaultParticle_, shadowCaster_;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Vector3> skinned_, skinnedNormals_;
  std::vector<Vertex> posed_;  // a skinned pose on its way to its buffer
  long camerasDrawn_ = 0;
  bool depthClearToDrawn_ = false;
};

}  // namespace engine::gl
