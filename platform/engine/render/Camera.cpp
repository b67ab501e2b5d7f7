/*
 * Keeps the enabled cameras in a live list and converts points between world, viewport and screen
 * space. Screen conversions go through the viewport, using pixelRect, which depends on the target
 * texture or else the screen size. World conversions use the transform and the lens settings
 * directly instead of the projection matrix, so both must follow the same conventions. Drawing on
 * demand is left to a single hook shared by all cameras.
 */
#include "platform/engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/GLFrame.h"
#include "platform/engine/render/LiveList.h"
#include "platform/engine/render/RenderTexture.h"

namespace engine {
namespace {
std::function<void(Camera&)>& RenderHook() {
  // A local static is built on first use, so the hook can be set during static start-up whatever
  // the order of files.
  static std::function<void(Camera&)> hook;
  return hook;
}
}  // namespace

Camera::Camera() = default;
Camera::~Camera() { LiveList<Camera>::Get().Remove(this); }

void Camera::OnEnable() { LiveList<Camera>::Get().Add(this); }
void Camera::OnDisable() { LiveList<Camera>::Get().Remove(this); }

Camera* Camera::main() {
  for (Camera* c : LiveList<Camera>::Get().items())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out = LiveList<Camera>::Get().items();
  // Sorts a copy, so the live list keeps its order; the stable sort keeps cameras of equal depth
  // in that order.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  return out;
}

void Camera::SetRenderHook(std::function<void(Camera&)> hook) { RenderHook() = std::move(hook); }

RenderTexture* Camera::targetTexture() const { return target_.get(); }
void Camera::SetTargetTexture(RenderTexture* texture) { target_ = texture; }

Vector2 Camera::targetSize() const {
  if (RenderTexture* t = target_.get()) return {float(t->width()), float(t->height())};
  return {float(Input::screenWidth()), float(Input::screenHeight())};
}

Rect Camera::pixelRect() const {
  Vector2 size = targetSize();
  // Clamps both edges rather than the size, so a rect partly off the target is cut: x -0.5 with
  // width 1 on an 800 pixel target covers pixels 0 to 400.
  float x0 = std::clamp(rect_.x, 0.f, 1.f), y0 = std::clamp(rect_.y, 0.f, 1.f);
  float x1 = std::clamp(rect_.x + rect_.width, 0.f, 1.f), y1 = std::clamp(rect_.y + rect_.height, 0.f, 1.f);
  return {x0 * size.x, y0 * size.y, (x1 - x0) * size.x, (y1 - y0) * size.y};
}
void Camera::ScissorToSampled(const std::vector<Vector2>& uvs) {
  // With no points the previous scissor part stays in force.
  if (uvs.empty()) return;
  Vector2 lo = uvs[0], hi = uvs[0];
  for (const Vector2& uv : uvs) lo = glm::min(lo, uv), hi = glm::max(hi, uv);
  const Rect view = pixelRect();
  // Two pixels as a fraction of the viewport: 0.02 for a width of 100. The lower limit of 1 avoids
  // dividing by zero for an empty viewport.
  const Vector2 spare{2.f / std::max(view.width, 1.f), 2.f / std::max(view.height, 1.f)};
  lo = glm::clamp(lo - spare, Vector2(0), Vector2(1));
  hi = glm::clamp(hi + spare, Vector2(0), Vector2(1));
  scissor_ = {lo.x, lo.y, std::max(hi.x - lo.x, 0.f), std::max(hi.y - lo.y, 0.f)};
}

int Camera::pixelWidth() const { return int(pixelRect().width + 0.5f); }
int Camera::pixelHeight() const { return int(pixelRect().height + 0.5f); }

float Camera::aspect() const {
  if (aspectSet_) return aspect_;
  Rect r = pixelRect();
  // A viewport without height gives 1, which keeps the matrices and conversions from dividing by
  // zero.
  return r.height > 0 ? r.width / r.height : 1.f;
}

void Camera::SetReplacementShader(Shader* shader, std::string tag) {
  // Held as a plain pointer, so the shader must stay alive until it is replaced or reset.
  replacementShader_ = shader;
  replacementTag_ = std::move(tag);
}
void Camera::ResetReplacementShader() {
  // Clearing the tag alone would not end the mode, as an empty tag means all objects; the null
  // shader does.
  replacementShader_ = nullptr;
  replacementTag_.clear();
}

void Camera::Render() {
  // Counted even when no hook is set, so headless runs see the calls too.
  ++renderCount_;
  if (RenderHook()) RenderHook()(*this);
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  Transform* t = transform();
  // Built from position and rotation alone, which keeps camera-space distances in world units.
  return glm::translate(Matrix4x4(1.f), t->position()) * glm::mat4_cast(t->rotation());
}
Matrix4x4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }
// The change to OpenGL's frame comes after the world-to-camera step, so the point conversions
// below can work in the engine's own frame.
Matrix4x4 Camera::glViewMatrix() const { return gl::FromEngineFrame() * worldToCameraMatrix(); }
Matrix4x4 Camera::projectionMatrix() const {
  return orthographic_ ? gl::Orthographic(orthographicSize_, aspect(), near_, far_)
                       : gl::Perspective(fieldOfView_, aspect(), near_, far_);
}
Matrix4x4 Camera::viewProjectionMatrix() const { return projectionMatrix() * glViewMatrix(); }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector3 cam = Vector3(worldToCameraMatrix() * Vector4(world, 1.f));
  // In perspective the half height grows with distance: at 60 degrees and z 10 it is about 5.77,
  // so a point that far above the axis lands at y 1. Behind the camera it turns negative and
  // mirrors x and y, so callers should check the sign of z.
  float halfH = orthographic_ ? orthographicSize_ : std::tan(glm::radians(fieldOfView_) * 0.5f) * cam.z;
  float halfW = halfH * aspect();
  // A perspective point level with the camera has no projection; the centre is returned in place
  // of a division by zero.
  if (halfH == 0 || halfW == 0) return {0.5f, 0.5f, cam.z};
  return {cam.x / halfW * 0.5f + 0.5f, cam.y / halfH * 0.5f + 0.5f, cam.z};
}

// The inverse of WorldToViewportPoint, so a change to one must be made in the other. In
// perspective, z 0 gives the camera's own position whatever x and y are.
Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  float z = v.z;
  float halfH = orthographic_ ? orthographicSize_ : std::tan(glm::radians(fieldOfView_) * 0.5f) * z;
  float halfW = halfH * aspect();
  Vector3 cam{(v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, z};
  return Vector3(cameraToWorldMatrix() * Vector4(cam, 1.f));
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}
Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  Rect r = pixelRect();
  // An empty viewport gives 0 rather than a division by zero.
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f, s.z};
}
Vector3 Camera::WorldToScreenPoint(const Vector3& w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
  Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, near_});
  // Orthographic rays are all parallel to the view direction; perspective ones spread, so their
  // direction comes from the same viewport point on the near and far planes.
  if (orthographic_) return Ray(nearPoint, transform()->forward());
  Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, far_});
  return Ray(nearPoint, farPoint - nearPoint);
}
Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

// These numbers repeat the enum values in the header and must change with them.
ENGINE_REGISTER_ENUM(CameraClearFlags, {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}});
ENGINE_REGISTER_ENUM(DepthTextureMode, {{"None", 0}, {"Depth", 1}, {"DepthNormals", 2}});
ENGINE_REGISTER_ENUM(RenderingPath, {{"UsePlayerSettings", -1}, {"Forward", 1}, {"Deferred", 3}});
ENGINE_REGISTER_RECORD(Rect, [](auto& r) {
  r.Field("x", &Rect::x).Field("y", &Rect::y).Field("width", &Rect::width).Field("height", &Rect::height);
});
ENGINE_REGISTER_COMPONENT(Camera, [](auto& t) {
  t.template Base<Component>()
      .Field("fieldOfView", &Camera::fieldOfView_)
      .Field("nearClipPlane", &Camera::near_)
      .Field("farClipPlane", &Camera::far_)
      .Field("orthographic", &Camera::orthographic_)
      .Field("orthographicSize", &Camera::orthographicSize_)
      .Field("depth", &Camera::depth_)
      .Field("clearFlags", &Camera::clearFlags_)
      .Field("backgroundColor", &Camera::background_)
      .Field("cullingMask", &Camera::cullingMask_)
      .Field("rect", &Camera::rect_)
      .Field("depthTextureMode", &Camera::depthTextureMode_)
      .Field("renderingPath", &Camera::renderingPath_)
      .Custom(
          "aspect",
          [](Camera& c, const nlohmann::json& j, LoadContext& ctx) { c.SetAspect(detail::ReadFloat(j, ctx)); },
          [](Camera& d, const Camera& s, CloneContext&) {
            d.aspect_ = s.aspect_;
            d.aspectSet_ = s.aspectSet_;
          });
});

}  // namespace engine
