#pragma once
// A red-dot sight. Its lens shows the part of the red-dot camera's picture that lies behind it on
// screen: that camera follows the view's position and field of view and renders into a
// screen-sized texture, and each frame the lens mesh's texture points are set from where its
// corners stand inside the gun camera's view at the lens's depth. Once that camera sees just what
// the view camera sees (the sight at the eye), the glass tints the view's own picture instead and
// the range is not drawn a second time.
#include <memory>
#include <vector>

#include "legacy/ShootingItem.h"
#include "legacy/ShootingPropertyValue.h"
#include "platform/engine/Math.h"

namespace engine {
class Camera;
class Material;
class MeshFilter;
class Renderer;
class RenderTexture;
}  // namespace engine

class ShootingRedDot : public ShootingItem {
 public:
  static constexpr int kLayer = 8;

  /// Size of the aiming marker over the lens, against 512 pixels.
  float lensSize = 1;
  engine::Ref<engine::Renderer> lens, lensMast;
  engine::Ref<engine::Camera> redDotCamera, gunCamera, mainCamera;
  /// Percent of the zoom range the sight gives (0 keeps the normal view, 100 the narrowest).
  ShootingPropertyValue zoom;
  std::unique_ptr<engine::RenderTexture> rt;
  engine::Ref<engine::MeshFilter> meshFilter;
  std::vector<engine::Vector2> uvs;
  engine::Vector3 upLeftPoint{0, 0, 0}, upRightPoint{0, 0, 0}, downLeftPoint{0, 0, 0};

  /// The four corners of `camera`'s view at `depth`: upper-left, upper-right, lower-left, lower-right.
  static std::vector<engine::Vector3> GetCorners(const engine::Camera& camera, float depth);
  /// The lens's texture points for the current poses.
  void RemapLens();
  /// Puts the sight and everything under it on the gun camera's layer.
  void SetLayers();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnTransformChildrenChanged() override { SetLayers(); }
  void OnDestroy() override;

 private:
  void TakeCameras();
  /// True when the red-dot camera would draw, where the lens samples it, what the view camera has
  /// already drawn on the screen behind the lens.
  bool SeesAsTheView() const;
  /// Switches the glass between the red-dot camera's picture and a tint over the view's own.
  void LookThrough(bool through);
  std::vector<engine::Vector3> lensVertices_;
  bool lookingThrough_ = false;
  engine::Material* pictureGlass_ = nullptr;
  std::unique_ptr<engine::Material> clearGlass_;
};
