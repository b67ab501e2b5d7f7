#include "legacy/GunToAimTween.h"

#include <algorithm>

#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"

void GunToAimTween::Play(float duration, engine::Camera* camera, engine::Transform* lens, bool isAI) {
  time = engine::Time::time();
  playTime = duration;
  if (camera) mainCamera = camera;
  if (lens) point = lens;
  engine::Transform* t = transform();
  engine::Transform* parent = t->parent();
  if (mainCamera && point && parent) {
    // The aim is measured with the gun unturned: the lens goes to the middle of the view (or the
    // computer's corner), as far from the eye as it is now less 0.11, and the gun moves with it.
    const engine::Vector3 keepAngles = t->localEulerAngles();
    t->SetLocalEulerAngles({0, 0, 0});
    engine::Transform* cam = mainCamera->transform();
    const engine::Vector3 lensWorld = point->position();
    const float distance = engine::vec::Distance(cam->position(), lensWorld);
    engine::Vector3 spot = mainCamera->ViewportToWorldPoint(isAI ? engine::Vector3{0.8f, 0.25f, distance}
                                                                 : engine::Vector3{0.5f, 0.5f, distance});
    spot = spot - cam->forward() * 0.11f;
    // The lens's place as if the gun stood at its parent's origin.
    const engine::Vector3 lensFromGun = parent->InverseTransformPoint(lensWorld) - t->localPosition();
    targetPosition = parent->InverseTransformPoint(spot) - lensFromGun;
    t->SetLocalEulerAngles(keepAngles);
  }
  t->SetLocalEulerAngles(m_startAngle);
  isPlaying = true;
}

void GunToAimTween::ResetPoses() {
  transform()->SetLocalPosition(m_startPosition);
  transform()->SetLocalEulerAngles(m_startAngle);
  isPlaying = false;
}

void GunToAimTween::Update() {
  if (!isPlaying) return;
  float k = playTime > 0 ? float(engine::Time::time() - time) / playTime : 1.f;
  if (k >= 1) {
    transform()->SetLocalPosition(targetPosition);
    transform()->SetLocalEulerAngles(targetAngle);
    isPlaying = false;
    return;
  }
  k = std::max(0.f, k);
  transform()->SetLocalPosition(engine::vec::Lerp(m_startPosition, targetPosition, k));
  transform()->SetLocalRotation(engine::quat::Slerp(engine::quat::Euler(m_startAngle), engine::quat::Euler(targetAngle), k));
}

ENGINE_REGISTER_COMPONENT(GunToAimTween, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("m_startPosition", &GunToAimTween::m_startPosition)
      .Field("m_startAngle", &GunToAimTween::m_startAngle)
      .Field("targetAngle", &GunToAimTween::targetAngle);
});
