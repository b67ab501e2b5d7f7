/*
 * Moves targets frame by frame from Update and sets fixed poses on call. The slider and the swing
 * share one scheme: step by speed times frame time, read the local position or yaw back, and turn
 * at a bound, with a pair of flags remembering which bound comes next. The swing stands still
 * until its start delay has run out, while the slider and the endless spin run from the first
 * frame. Pausing only clears a flag, so a motion resumes from where it stopped.
 */
#include "round/TargetMovers.h"

#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void SelfDoMove::Update() {
  if (!_isMove) return;
  engine::Transform* t = transform();
  t->Translate(engine::Vector3(-_moveSpeed * engine::Time::deltaTime(), 0, 0));
  // The heading flags keep an object still past a bound next frame from turning twice. A turn
  // always heads back into the range (a positive speed moves toward −X): flipping the sign alone
  // would send an object placed past a bound away for good.
  float x = t->localPosition().x;
  // With the default bounds, a speed of -15 carries the object up to 30; past it the speed becomes
  // 15 and the object heads for -30.
  if (x > maxMovePosition && !_isToMin) {
    _isToMax = false;
    _isToMin = true;
    _moveSpeed = std::fabs(_moveSpeed);
  }
  if (x < minMovePosition && !_isToMax) {
    _isToMax = true;
    _isToMin = false;
    _moveSpeed = -std::fabs(_moveSpeed);
  }
}

void SelfDoRotate::Start() {
  StartRoutine("StartAfterDelay", StartAfterDelay(engine::Ref<SelfDoRotate>(this), delayTime));
  _rotateSpeed = isRandomRotateSpeed ? engine::Random::Range(minRandomSpeed, maxRandomSpeed) : normalRotateSpeed;
}

engine::Routine SelfDoRotate::StartAfterDelay(engine::Ref<SelfDoRotate> self, float delay) {
  co_await engine::Wait(delay);
  // The object may be destroyed during the wait, so the reference is tested again before use.
  if (self) self->_isRotate = true;
}

void SelfDoRotate::Update() {
  if (!_isRotate) return;
  engine::Transform* t = transform();
  t->Rotate(engine::Vector3(0, 1, 0), _rotateSpeed * engine::Time::deltaTime());
  float y = t->localEulerAngles().y;
  // Local yaw reads as 0 to 360, so values below 180 are the positive side and larger ones are
  // negative after subtracting 360: 329 counts as -31 and passes a minDegree of -30. The turn here
  // is a plain sign flip, so without the flags a target still outside on the next frame would flip
  // back and stick at the bound.
  if (y < 180 && y > maxDegree && !_isToMin) {
    _isToMax = false;
    _isToMin = true;
    _rotateSpeed = -_rotateSpeed;
  }
  if (y > 180 && y - 360 < minDegree && !_isToMax) {
    _isToMax = true;
    _isToMin = false;
    _rotateSpeed = -_rotateSpeed;
  }
}

// Every call flips the speed when the option is on, even one that repeats the current state, so
// calls must come in stop and start pairs: 20 becomes -20, then 20 again.
void SelfDoRotateOver360::SetIsRotate(bool isRotate) {
  _isRotate = isRotate;
  // Both the stop and the start turn it round, so a shot's pause and resume keep the direction.
  if (isChangeRotateDirectionWhileShootted) rotateSpeed = -rotateSpeed;
}

void SelfDoRotateOver360::Update() {
  if (_isRotate) transform()->Rotate(engine::Vector3(0, 1, 0), rotateSpeed * engine::Time::deltaTime());
}

// Cancels the direct parent's local yaw: a parent at 40 gives -40 here. Pitch is forced to 0 and
// roll is kept; turns higher up the hierarchy are not cancelled.
void CannotChangeDirectTarget::Update() {
  engine::Transform* t = transform();
  float parentYaw = t->parent() ? t->parent()->localEulerAngles().y : 0.f;
  t->SetLocalEulerAngles(engine::Vector3(0, -parentYaw, t->localEulerAngles().z));
}

// These poses are absolute, so a repeated event changes nothing further.
void SelfRotate::SelfRotateTo0() { transform()->SetLocalEulerAngles({0, 0, 0}); }
void SelfRotate::SelfRotateTo90() { transform()->SetLocalEulerAngles({0, 0, 90}); }
void SelfRotate::SelfRotateToNegative90() { transform()->SetLocalEulerAngles({0, 0, -90}); }
void SelfRotate::SelfRotateTo30() { transform()->SetLocalEulerAngles({30, -90, -90}); }
void SelfRotate::SelfRotateTo120() { transform()->SetLocalEulerAngles({120, -90, -90}); }
void SelfRotate::SelfRotateTo90_X() { transform()->SetLocalEulerAngles({90, 0, 0}); }

ENGINE_REGISTER_COMPONENT(SelfDoMove, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("_moveSpeed", &SelfDoMove::_moveSpeed)
      .Field("maxMovePosition", &SelfDoMove::maxMovePosition)
      .Field("minMovePosition", &SelfDoMove::minMovePosition);
});
ENGINE_REGISTER_COMPONENT(SelfDoRotate, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("maxDegree", &SelfDoRotate::maxDegree)
      .Field("minDegree", &SelfDoRotate::minDegree)
      .Field("isRandomRotateSpeed", &SelfDoRotate::isRandomRotateSpeed)
      .Field("normalRotateSpeed", &SelfDoRotate::normalRotateSpeed)
      .Field("minRandomSpeed", &SelfDoRotate::minRandomSpeed)
      .Field("maxRandomSpeed", &SelfDoRotate::maxRandomSpeed)
      .Field("delayTime", &SelfDoRotate::delayTime);
});
ENGINE_REGISTER_COMPONENT(SelfDoRotateOver360, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("isChangeRotateDirectionWhileShootted", &SelfDoRotateOver360::isChangeRotateDirectionWhileShootted)
      .Field("rotateSpeed", &SelfDoRotateOver360::rotateSpeed);
});
ENGINE_REGISTER_COMPONENT(CannotChangeDirectTarget, [](auto& t) { t.template Base<engine::Behaviour>(); });
ENGINE_REGISTER_COMPONENT(SelfRotate, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Method("SelfRotateTo0", &SelfRotate::SelfRotateTo0)
      .Method("SelfRotateTo90", &SelfRotate::SelfRotateTo90)
      .Method("SelfRotateToNegative90", &SelfRotate::SelfRotateToNegative90)
      .Method("SelfRotateTo30", &SelfRotate::SelfRotateTo30)
      .Method("SelfRotateTo120", &SelfRotate::SelfRotateTo120)
      .Method("SelfRotateTo90_X", &SelfRotate::SelfRotateTo90_X);
});
