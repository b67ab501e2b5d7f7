#pragma once
// Projects a material onto the surfaces in front of it (the blob shadows under targets).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Material.h"

namespace engine {

class Projector : public Component {
 public:
  ~Projector() override;
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float v) { near_ = v; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float v) { far_ = v; }
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float v) { fieldOfView_ = v; }
  float aspectRatio() const { return aspectRatio_; }
  void SetAspectRatio(float v) { aspectRatio_ = v; }
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool on) { orthographic_ = on; }
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float v) { orthographicSize_ = v; }
  /// Layers the projection skips (bit i for layer i).
  int ignoreLayers() const { return ignoreLayers_; }
  void SetIgnoreLayers(int mask) { ignoreLayers_ = mask; }
  Material* material() const { return material_.get(); }
  void SetMaterial(Material* m) { material_ = m; }
  /// World to the projector's clip space (OpenGL conventions, see GLFrame.h).
  Matrix4x4 viewProjectionMatrix() const;

  void OnEnable() override;
  void OnDisable() override;

  float near_ = 0.1f, far_ = 100, fieldOfView_ = 60, aspectRatio_ = 1, orthographicSize_ = 10;
  bool orthographic_ = false;
  int ignoreLayers_ = 0;
  Ref<Material> material_;
};

}  // namespace engine
