#pragma once
// Puts the aiming camera's field of view to its resting 70 when the rig starts, and back there
// whenever the gun is reset between shots.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Camera;
}

class CameraAnimation : public engine::Component {
 public:
  engine::Ref<engine::Camera> _sceneCamera;
  float _sceneOriginalFOV = 70;

  /// Takes the gun's scene camera and sets it to rest.
  void SceenCameraFov();
  void ResumeSceneCameraFov();

  void Start() override;
};
