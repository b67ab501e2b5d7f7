#pragma once
// A view into the scene: projection, viewport, clearing, culling, an optional target texture, and
// the conversions between screen, viewport and world points.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Ray.h"
#include "platform/engine/render/Rect.h"

namespace engine {

class RenderTexture;
class Shader;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2 };
enum class RenderingPath { UsePlayerSettings = -1, Forward = 1, Deferred = 3 };

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  /// The first enabled camera tagged "MainCamera", or nullptr.
  static Camera* main();
  /// Enabled cameras of active objects, by depth (ties in the order they went live).
  static std::vector<Camera*> allCameras();
  /// What the backend does when a camera is rendered on demand; headless leaves it unset.
  static void SetRenderHook(std::function<void(Camera&)> hook);

  // ---- projection ----
  /// Vertical field of view in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float v) { near_ = v; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float v) { far_ = v; }
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool on) { orthographic_ = on; }
  /// Half the vertical size of the view in world units.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float v) { orthographicSize_ = v; }
  /// Width over height; follows the pixel rect unless set.
  float aspect() const;
  void SetAspect(float a) {
    aspect_ = a;
    aspectSet_ = true;
  }
  void ResetAspect() { aspectSet_ = false; }

  // ---- drawing ----
  /// Cameras draw in increasing depth.
  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  const Color& backgroundColor() const { return background_; }
  void SetBackgroundColor(const Color& c) { background_ = c; }
  /// Layers drawn (bit i for layer i).
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  /// Normalised viewport rectangle on the target (0..1).
  const Rect& rect() const { return rect_; }
  void SetRect(const Rect& r) { rect_ = r; }
  /// The viewport in pixels of the target.
  Rect pixelRect() const;
  /// The part of the viewport (0..1 of it) that is drawn at all; the rest of the target keeps what
  /// it had. A lens that shows only part of its camera's picture limits the camera to that part.
  const Rect& scissorRect() const { return scissor_; }
  void SetScissorRect(const Rect& r) { scissor_ = r; }
  /// Sets the scissor part to what these points (0..1 over the viewport: a lens's texture points
  /// when the camera fills its texture) sample, with two pixels to spare for filtering.
  void ScissorToSampled(const std::vector<Vector2>& uvs);
  int pixelWidth() const;
  int pixelHeight() const;
  RenderTexture* targetTexture() const;
  void SetTargetTexture(RenderTexture* texture);
  DepthTextureMode depthTextureMode() const { return depthTextureMode_; }
  void SetDepthTextureMode(DepthTextureMode m) { depthTextureMode_ = m; }
  RenderingPath renderingPath() const { return renderingPath_; }
  void SetRenderingPath(RenderingPath p) { renderingPath_ = p; }

  /// Replacement-shader mode: objects whose shader has tag `tag` draw with `shader` instead
  /// (all objects when the tag is empty). The shadow projector's camera uses it.
  void SetReplacementShader(Shader* shader, std::string tag);
  void ResetReplacementShader();
  Shader* replacementShader() const { return replacementShader_; }
  const std::string& replacementTag() const { return replacementTag_; }

  /// Draws this camera now (into its target texture, if any), even when disabled.
  void Render();
  /// How many times Render() ran (the backend and tests read it).
  int renderCount() const { return renderCount_; }

  // ---- matrices ----
  /// World to camera space, in our frame (+Z forward). Scale of the transform is ignored.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  /// OpenGL view matrix (our camera space mirrored, see GLFrame.h).
  Matrix4x4 glViewMatrix() const;
  /// OpenGL projection matrix.
  Matrix4x4 projectionMatrix() const;
  /// projectionMatrix() * glViewMatrix(): world to clip space.
  Matrix4x4 viewProjectionMatrix() const;

  // ---- conversions ----
  /// Viewport x, y in 0..1 over the camera's rect; z is the distance in front of the camera.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  /// Screen x, y in pixels of the target (origin lower-left); z as above.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  /// A ray from the near plane through the point.
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;

  void OnEnable() override;
  void OnDisable() override;

  // Serialised state (registered fields).
  float fieldOfView_ = 60, near_ = 0.3f, far_ = 1000, orthographicSize_ = 5, depth_ = 0;
  bool orthographic_ = false;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color background_{0.19f, 0.30f, 0.47f, 0};
  int cullingMask_ = -1;
  Rect rect_{0, 0, 1, 1};
  DepthTextureMode depthTextureMode_ = DepthTextureMode::None;
  RenderingPath renderingPath_ = RenderingPath::UsePlayerSettings;
  float aspect_ = 1;
  bool aspectSet_ = false;

 private:
  Vector2 targetSize() const;
  Ref<RenderTexture> target_;
  Rect scissor_{0, 0, 1, 1};
  Shader* replacementShader_ = nullptr;
  std::string replacementTag_;
  int renderCount_ = 0;
};

}  // namespace engine
