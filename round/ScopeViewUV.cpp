/*
 * Renders the scope's view into a texture and maps the matching part of it onto the lens. Start
 * takes the cameras from the root's GunFireControl and records the lens mesh's texture coordinates
 * and three corners. Update then remaps the lens each frame from the current poses, while
 * LateUpdate creates the texture and replaces it when the screen size changes. The remapping
 * starts from the recorded coordinates, so its results don't accumulate.
 */
#include "round/ScopeViewUV.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/ui/Canvas.h"
#include "round/GunFireControl.h"
#include "round/LocalPlayer.h"

void ScopeViewUV::Start() {
  engine::Transform* root = transform()->root();
  if (auto* gun = root->gameObject()->GetComponent<GunFireControl>()) {
    scopeCamera = gun->_gunScoperViewCamera;
    mainCamera = gun->_sceneCamera;
    gunCamera = gun->_gunCamera;
  }
  if (lens) meshFilter = lens->GetComponent<engine::MeshFilter>();
  if (engine::Mesh* mesh = meshFilter ? meshFilter->mesh() : nullptr) {
    uvs = mesh->uv();
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    // Finds the lens's extent in its local XZ plane; the corners below are placed at y = 0.
    // Starting from zero means the box also includes the mesh's origin.
    for (const engine::Vector3& v : mesh->vertices()) {
      minX = std::min(minX, v.x);
      maxX = std::max(maxX, v.x);
      minZ = std::min(minZ, v.z);
      maxZ = std::max(maxZ, v.z);
    }
    upLeftPoint = {minX, 0, maxZ};
    upRightPoint = {maxX, 0, maxZ};
    downLeftPoint = {minX, 0, minZ};
  }
  if (auto* rig = root->gameObject()->GetComponent<LocalPlayer>()) isAI = rig->isNetworkPlayer;
  StartAim(false);
}

void ScopeViewUV::StartAim(bool isStart) {
  if (lens) lens->SetEnabled(isStart);
  if (pointCanvas) pointCanvas->SetEnabled(isStart);
}

void ScopeViewUV::LateUpdate() {
  if (!scopeCamera) return;
  const int w = engine::Screen::width(), h = engine::Screen::height();
  if (rt && rt->width() == w && rt->height() == h) return;
  // Made once, and again when the window changes size, so the lens never shows a stretched picture.
  if (rt) {
    // The assignment below frees the old texture, so the camera and the active target must let go
    // of it first.
    if (scopeCamera->targetTexture() == rt.get()) scopeCamera->SetTargetTexture(nullptr);
    if (engine::RenderTexture::active() == rt.get()) engine::RenderTexture::SetActive(nullptr);
  }
  rt = std::make_unique<engine::RenderTexture>(w, h, 24);
  rt->Create();
  scopeCamera->SetTargetTexture(rt.get());
  scopeCamera->Render();
  engine::RenderTexture::SetActive(rt.get());
  if (lens)
    if (engine::Material* m = lens->material()) m->SetMainTexture(rt.get());
}

void ScopeViewUV::Update() { RemapLens(); }

void ScopeViewUV::RemapLens() {
  if (!scopeCamera || !mainCamera || !gunCamera || !lens || !meshFilter || uvs.empty()) return;
  // Both cameras view the scene from the same point, so the two pictures differ only by direction
  // and field of view.
  scopeCamera->transform()->SetPosition(mainCamera->transform()->position());
  engine::Transform* lensT = lens->transform();
  engine::Transform* gunT = gunCamera->transform();
  float a = engine::vec::Angle(lensT->position() - scopeCamera->transform()->position(),
                               scopeCamera->transform()->forward()) * engine::mathf::Deg2Rad;
  float d = engine::vec::Distance(gunT->position(), lensT->position());
  float depth = std::cos(a) * d;
  // Half the height of the gun camera's view at the lens's depth: a depth of 1 and a field of view
  // of 60 give about 0.58, and an aspect of 2 then makes w about 1.15.
  float h = depth * std::tan(gunCamera->fieldOfView() * 0.5f * engine::mathf::Deg2Rad);
  float w = h * gunCamera->aspect();
  engine::Vector3 P = gunT->position(), R = gunT->right(), U = gunT->up(), F = gunT->forward();
  // c1 is the upper right corner of that view, c2 the lower left and c3 the lower right, so c3 to
  // c2 spans the width and c1 to c3 the height.
  engine::Vector3 c1 = P + w * R + h * U + depth * F;
  engine::Vector3 c2 = P - w * R - h * U + depth * F;
  engine::Vector3 c3 = P + w * R - h * U + depth * F;
  engine::Vector3 UL = lensT->TransformPoint(upLeftPoint);
  engine::Vector3 UR = lensT->TransformPoint(upRightPoint);
  engine::Vector3 DL = lensT->TransformPoint(downLeftPoint);
  float viewW = engine::vec::Distance(c3, c2), viewH = engine::vec::Distance(c1, c3);
  // Avoids dividing by zero; the mesh keeps its last coordinates.
  if (viewW <= 0 || viewH <= 0) return;
  // The lens's share of the view: 0.5 wide in a view 2 wide gives 0.25.
  float su = engine::vec::Distance(UR, UL) / viewW;
  float sv = engine::vec::Distance(UL, DL) / viewH;
  float ou, ov;
  // A network player's lens samples the centre of the texture wherever it lies: su = 0.25 gives ou
  // = 0.375, so it covers 0.375 to 0.625.
  if (isAI) {
    ou = (1 - su) * 0.5f;
    ov = (1 - sv) * 0.5f;
  } else {
    // Splits the line from the view's lower left corner to the lens's into parts along and across
    // the bottom edge. In a view 2 by 1, a lens corner 0.5 right and 0.3 up gives ou = 0.25 and ov
    // = 0.3.
    engine::Vector3 fromCorner = DL - c2;
    float theta = engine::vec::Angle(fromCorner, c3 - c2) * engine::mathf::Deg2Rad;
    float len = engine::vec::Magnitude(fromCorner);
    ou = std::cos(theta) * len / viewW;
    ov = std::sin(theta) * len / viewH;
  }
  std::vector<engine::Vector2> mapped;
  mapped.reserve(uvs.size());
  for (const engine::Vector2& uv : uvs) mapped.push_back({ou + su * uv.x, ov + sv * uv.y});
  // Must come before the next line, which moves the vector away.
  scopeCamera->ScissorToSampled(mapped);
  meshFilter->mesh()->SetUVs(std::move(mapped));
}

void ScopeViewUV::OnDestroy() {
  // The component owns the texture, so these pointers are cleared before it is freed along with
  // the component.
  if (scopeCamera && scopeCamera->targetTexture() == rt.get()) scopeCamera->SetTargetTexture(nullptr);
  if (engine::RenderTexture::active() == rt.get()) engine::RenderTexture::SetActive(nullptr);
}

ENGINE_REGISTER_COMPONENT(ScopeViewUV, [](auto& t) {
  t.template Base<engine::Behaviour>().Field("lens", &ScopeViewUV::lens).Field("pointCanvas", &ScopeViewUV::pointCanvas);
});
