/*
 * Awake caches the lens mesh's vertices and outline, and LateUpdate works from them in a fixed
 * order: place the red-dot camera and remap the lens, choose between picture and tint, switch the
 * camera on or off, then fit its texture to the screen. RemapLens has to run first, because
 * SeesAsTheView compares the position and field of view it has just copied, and the scissor
 * rectangle it leaves decides whether the camera draws at all. The cameras belong to the player
 * rig and may turn up late, so the lookup is repeated until the red-dot camera is found.
 */
#include "legacy/ShootingRedDot.h"

#include <algorithm>
#include <cmath>

#include "app/toolkit/Tav_Tools.h"
#include "legacy/ShootingPlayerController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Shader.h"

// Without a lens, a mesh or texture points, uvs stays empty and RemapLens returns at once, leaving
// the lens as it was modelled.
void ShootingRedDot::Awake() {
  SetLayers();
  TakeCameras();
  if (lens) meshFilter = lens->GetComponent<engine::MeshFilter>();
  if (engine::Mesh* mesh = meshFilter ? meshFilter->mesh() : nullptr) {
    uvs = mesh->uv();
    lensVertices_ = mesh->vertices();
    if (!lensVertices_.empty()) {
      // The lens lies in its local x-y plane, facing the eye.
      float minX = lensVertices_[0].x, maxX = minX, minY = lensVertices_[0].y, maxY = minY;
      for (const engine::Vector3& v : lensVertices_) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
      }
      // These are corners of the bounding box, not necessarily vertices: a round lens of radius
      // 0.02 about its origin gives (-0.02, 0.02, 0) as its upper-left point, outside the disc
      // itself.
      upLeftPoint = {minX, maxY, 0};
      upRightPoint = {maxX, maxY, 0};
      downLeftPoint = {minX, minY, 0};
    }
  }
}

// A second try, for a rig that was not yet there when Awake ran.
void ShootingRedDot::Start() { TakeCameras(); }

// A rig above the sight in the hierarchy wins over the global instance. Only empty camera fields
// are filled, so repeated calls never replace a camera that is already set.
void ShootingRedDot::TakeCameras() {
  ShootingPlayerController* rig = GetComponentInParent<ShootingPlayerController>();
  if (!rig) rig = ShootingPlayerController::instance();
  if (!rig) return;
  if (!redDotCamera) redDotCamera = rig->m_redDotCamera;
  if (!gunCamera) gunCamera = rig->m_gunCamera;
  if (!mainCamera) mainCamera = rig->m_mainCamera;
}

// Also runs whenever the children change, so a part attached later gets the layer too.
void ShootingRedDot::SetLayers() { Tav_Tools::SetLayer(gameObject(), kLayer, true); }

// Half the height is depth times the tangent of half the vertical angle, and the aspect turns it
// into half the width. At 90 degrees, depth 2 and aspect 1.5 the corners lie 2 up or down and 3
// left or right of the axis. RemapLens relies on the order of the result.
std::vector<engine::Vector3> ShootingRedDot::GetCorners(const engine::Camera& camera, float depth) {
  const engine::Transform* t = camera.transform();
  float h = depth * std::tan(camera.fieldOfView() * 0.5f * engine::mathf::Deg2Rad);
  float w = h * camera.aspect();
  engine::Vector3 p = t->position(), r = t->right(), u = t->up(), f = t->forward();
  return {p - r * w + u * h + f * depth, p + r * w + u * h + f * depth, p - r * w - u * h + f * depth,
          p + r * w - u * h + f * depth};
}

void ShootingRedDot::RemapLens() {
  if (!redDotCamera || !gunCamera || !mainCamera || !lens || !meshFilter || uvs.empty()) return;
  // Only the position and field of view are copied. The rotation is left as it is, which is why
  // SeesAsTheView still has to compare it.
  redDotCamera->transform()->SetPosition(mainCamera->transform()->position());
  redDotCamera->SetFieldOfView(mainCamera->fieldOfView());
  engine::Transform* lensT = lens->transform();
  engine::Vector3 toLens = lensT->position() - redDotCamera->transform()->position();
  float distance = engine::vec::Magnitude(toLens);
  float angle = engine::vec::Angle(redDotCamera->transform()->forward(), toLens) * engine::mathf::Deg2Rad;
  // Depth runs along the camera's forward axis, not straight to the lens: a lens 0.5 away and 60
  // degrees off the axis has depth 0.25.
  float depth = std::cos(angle) * distance;
  // Written as a negation so that NaN is refused too. A lens at or behind the eye keeps its last
  // texture points.
  if (!(depth > 1e-4f)) return;
  std::vector<engine::Vector3> c = GetCorners(*gunCamera, depth);
  engine::Vector3 across = c[1] - c[0], down = c[2] - c[0];
  float width = engine::vec::Magnitude(across), height = engine::vec::Magnitude(down);
  if (width <= 0 || height <= 0) return;
  // Once these are unit vectors, a dot product with them gives a length along the edge, and
  // dividing by width or height turns that into a fraction.
  across = across / width;
  down = down / height;
  // Where each lens corner stands in the view rectangle, measured from its upper-left corner.
  auto place = [&](const engine::Vector3& local) {
    engine::Vector3 d = lensT->TransformPoint(local) - c[0];
    // The second value is flipped because distance is measured downwards while texture points
    // count up from the bottom. In a view 4 wide and 2 high, a corner 1 right and 0.5 down becomes
    // (0.25, 0.75).
    return engine::Vector2{glm::dot(d, across) / width, 1.f - glm::dot(d, down) / height};
  };
  engine::Vector2 ul = place(upLeftPoint), ur = place(upRightPoint), dl = place(downLeftPoint);
  // The lens's own texture points run 0..1 over its corners; map them onto that part of the picture.
  const float minX = upLeftPoint.x, spanX = upRightPoint.x - upLeftPoint.x;
  const float minY = downLeftPoint.y, spanY = upLeftPoint.y - downLeftPoint.y;
  // A lens with no extent on either axis would divide by zero below.
  if (spanX == 0 || spanY == 0) return;
  std::vector<engine::Vector2> mapped;
  mapped.reserve(lensVertices_.size());
  for (const engine::Vector3& v : lensVertices_) {
    float a = (v.x - minX) / spanX, b = (v.y - minY) / spanY;
    // Three corners are enough because the mapping is linear along both edges. With dl (0.4, 0.4)
    // and edges of 0.2 each, a vertex in the middle has a = b = 0.5 and lands on (0.5, 0.5).
    mapped.push_back(dl + (ur - ul) * a + (ul - dl) * b);
  }
  // Has to come before the move below, which gives the points away.
  redDotCamera->ScissorToSampled(mapped);
  meshFilter->mesh()->SetUVs(std::move(mapped));
}

// Each test that fails keeps the separate picture, so the tint is used only when all of them
// agree. Settings are compared exactly; only the pose has a tolerance.
bool ShootingRedDot::SeesAsTheView() const {
  const engine::Camera* red = redDotCamera.get();
  const engine::Camera* view = mainCamera.get();
  const engine::Camera* gun = gunCamera.get();
  if (!red || !view || !gun || !view->isActiveAndEnabled() || !gun->isActiveAndEnabled()) return false;
  // The view's picture must be on the screen, whole, when the gun camera draws the glass.
  if (view->targetTexture() || gun->targetTexture() || view->depth() >= gun->depth()) return false;
  if (view->rect() != engine::Rect{0, 0, 1, 1} || view->scissorRect() != engine::Rect{0, 0, 1, 1}) return false;
  // The depth range includes both ends: with the view at 0 and the gun at 2, another screen camera
  // at 0, 1 or 2 refuses the tint, while one at 3 draws after the glass and does not matter.
  for (const engine::Camera* c : engine::Camera::allCameras())
    if (c != view && c != gun && c != red && !c->targetTexture() && c->depth() >= view->depth() &&
        c->depth() <= gun->depth())
      return false;  // something else drawn on the screen between the two
  if (red->cullingMask() != view->cullingMask() || red->clearFlags() != view->clearFlags() ||
      red->backgroundColor() != view->backgroundColor() || red->replacementShader() || view->replacementShader())
    return false;
  if (red->fieldOfView() != view->fieldOfView() || red->nearClipPlane() != view->nearClipPlane() ||
      red->farClipPlane() != view->farClipPlane() || red->orthographic() != view->orthographic())
    return false;
  // The rotations' dot product is taken without its sign, since a quaternion and its negative
  // describe the same turn.
  const engine::Transform *a = red->transform(), *b = view->transform();
  // The lens samples the red-dot picture at the screen point it covers: the same eye, turned the same way.
  return engine::vec::Distance(a->position(), b->position()) < 1e-5f &&
         std::fabs(glm::dot(a->rotation(), b->rotation())) > 1 - 1e-7f;
}

// Does nothing while the state stays the same, so calling it each frame swaps materials only on a
// change. If the picture material or the shader is missing, the sight stays with the red-dot
// picture and lookingThrough_ stays false.
void ShootingRedDot::LookThrough(bool through) {
  if (!lens || through == lookingThrough_) return;
  if (through) {
    engine::Material* picture = lens->sharedMaterial();
    engine::Shader* multiply = engine::Shader::Find("Projector/Multiply");
    if (!picture || !multiply) return;
    // Remembered without ownership, to be put back on the way out. The tint material is owned
    // here, made once and reused, but takes the picture's colour again at each switch.
    pictureGlass_ = picture;
    if (!clearGlass_) clearGlass_ = std::make_unique<engine::Material>(multiply);
    clearGlass_->SetColor(picture->color());
    lens->SetSharedMaterial(clearGlass_.get());
  } else {
    lens->SetSharedMaterial(pictureGlass_);
  }
  if (redDotCamera) redDotCamera->SetEnabled(!through);
  lookingThrough_ = through;
}

void ShootingRedDot::LateUpdate() {
  if (!redDotCamera) TakeCameras();
  RemapLens();
  if (!redDotCamera) return;
  // This may switch the camera, but the scissor test below has the last word on it for this frame.
  LookThrough(SeesAsTheView());
  // While the glass is off the screen (the rifle lowered) the camera's part of the picture is
  // empty: nothing to draw, but a live camera still gathers and sorts the whole range.
  const engine::Rect part = redDotCamera->scissorRect();
  redDotCamera->SetEnabled(!lookingThrough_ && part.width > 0 && part.height > 0);
  // At least one pixel each way, so a window of zero size still gives a valid texture size.
  const int w = std::max(1, engine::Screen::width()), h = std::max(1, engine::Screen::height());
  if (rt && rt->width() == w && rt->height() == h) return;
  // Made once (and again if the window's size changes, so the lens never shows a stretched picture).
  if (rt && redDotCamera->targetTexture() == rt.get()) redDotCamera->SetTargetTexture(nullptr);
  // The assignment frees the old texture, so the camera had to let go of it first.
  rt = std::make_unique<engine::RenderTexture>(w, h, 24);
  rt->Create();
  redDotCamera->SetTargetTexture(rt.get());
  if (lens)
    if (engine::Material* m = lens->material()) m->SetMainTexture(rt.get());
}

// The lens must get its picture material back before clearGlass_ is freed with this component. The
// camera belongs to the rig, so its target is cleared only if it is still this sight's texture.
void ShootingRedDot::OnDestroy() {
  LookThrough(false);
  if (redDotCamera && rt && redDotCamera->targetTexture() == rt.get()) redDotCamera->SetTargetTexture(nullptr);
}

// The cameras, mesh filter and texture are not registered; they are found or made at run time.
ENGINE_REGISTER_COMPONENT(ShootingRedDot, [](auto& t) {
  t.template Base<ShootingItem>()
      .Field("lensSize", &ShootingRedDot::lensSize)
      .Field("lens", &ShootingRedDot::lens)
      .Field("lensMast", &ShootingRedDot::lensMast)
      .Field("zoom", &ShootingRedDot::zoom);
});
