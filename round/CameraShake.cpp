/*
 * Moves the camera at constant speed from one random point to the next. SetShakePosition picks a
 * target and stamps the time; Update interpolates towards it and, on arrival, asks for the next
 * until the count is used up.
 */
#include "round/CameraShake.h"

#include <algorithm>

#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void CameraShake::ToShake() {
  startPosition = transform()->position();
  isShake = true;
  SetShakePosition();
}

void CameraShake::SetShakePosition() {
  // The range itself is random, so some offsets are smaller than others.
  float r = engine::Random::Range(min, max);
  fromPosition = transform()->position();
  float x = engine::Random::Range(-r, r);
  float y = engine::Random::Range(-r, r);
  float z = engine::Random::Range(-r, r);
  toPosition = startPosition + engine::Vector3{x, y, z};
  time = engine::Time::time();
  // With a shakeCount of 8, a count of 7 or more sends the camera home.
  if (curShakeCount >= shakeCount - 1) toPosition = startPosition;
}

void CameraShake::Update() {
  if (!isShake) return;
  float length = engine::vec::Distance(toPosition, fromPosition);
  // The camera travels at 50 units per second; a move of no length is done at once.
  float k = length > 0 ? std::min(float(engine::Time::time() - time) / (length / 50.f), 1.f) : 1.f;
  transform()->SetPosition(fromPosition + (toPosition - fromPosition) * k);
  if (k < 1) return;
  transform()->SetPosition(toPosition);
  SetShakePosition();
  if (curShakeCount >= shakeCount) {
    curShakeCount = 0;
    isShake = false;
  }
  // Runs after the reset too: the first shake makes nine moves, the next eight.
  ++curShakeCount;
}

ENGINE_REGISTER_COMPONENT(CameraShake, [](auto& t) { t.template Base<engine::Component>(); });
