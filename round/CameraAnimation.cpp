/*
 * Takes the scene camera from the gun component on the same object, sets its field of view to 70
 * and restores that value on request.
 */
#include "round/CameraAnimation.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/render/Camera.h"
#include "round/GunFireControl.h"

void CameraAnimation::Start() { SceenCameraFov(); }

void CameraAnimation::SceenCameraFov() {
  // Without a gun the reference stays as it was, hence the later null tests.
  if (auto* gun = GetComponent<GunFireControl>()) _sceneCamera = gun->_sceneCamera;
  _sceneOriginalFOV = 70;
  if (_sceneCamera) _sceneCamera->SetFieldOfView(70);
}

void CameraAnimation::ResumeSceneCameraFov() {
  if (_sceneCamera) _sceneCamera->SetFieldOfView(_sceneOriginalFOV);
}

ENGINE_REGISTER_COMPONENT(CameraAnimation, [](auto& t) { t.template Base<engine::Component>(); });
