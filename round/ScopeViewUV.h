#pragma once
// A sniper scope's lens: the scope camera renders the scene with a narrow view into a screen-sized
// texture, and the lens quad (drawn by the gun camera) shows the part of it that lies behind the
// lens on the screen, so the lens magnifies what is behind it.
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class Camera;
class MeshFilter;
class MeshRenderer;
class RenderTexture;
namespace ui {
class Canvas;
}
}  // namespace engine

class ScopeViewUV : public engine::Behaviour {
 public:
  engine::Ref<engine::MeshRenderer> lens;
  /// The reticle drawn over the lens.
  engine::Ref<engine::ui::Canvas> pointCanvas;
  engine::Ref<engine::Camera> scopeCamera, gunCamera, mainCamera;
  std::unique_ptr<engine::RenderTexture> rt;
  engine::Ref<engine::MeshFilter> meshFilter;
  std::vector<engine::Vector2> uvs;
  engine::Vector3 upLeftPoint{0, 0, 0}, upRightPoint{0, 0, 0}, downLeftPoint{0, 0, 0};
  bool isAI = false;

  /// Shows or hides the lens and its reticle together.
  void StartAim(bool isStart);
  /// The texture coordinates (offset, scale) of the lens for the current poses.
  void RemapLens();

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
};
