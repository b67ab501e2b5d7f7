#pragma once
// Small motions for targets: a side-to-side slide, a bounded swing about the vertical, an endless
// spin, a heading held against a turning parent and fixed poses for animation events. The round
// controller stops the first three while a bullet flies (GameManager::PauseMovingTargets).
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

/// Slides along its own −X between two local X bounds.
class SelfDoMove : public engine::Behaviour {
 public:
  float _moveSpeed = 15;
  float maxMovePosition = 30;
  float minMovePosition = -30;

  void SelfIsMove(bool isMove) { _isMove = isMove; }
  bool IsMove() const { return _isMove; }
  void Update() override;

 private:
  bool _isMove = true, _isToMax = false, _isToMin = false;
};

/// Swings about its own up axis between minDegree and maxDegree of local yaw.
class SelfDoRotate : public engine::Behaviour {
 public:
  float maxDegree = 30;
  float minDegree = -30;
  bool isRandomRotateSpeed = false;
  float normalRotateSpeed = 3;
  float minRandomSpeed = 1;
  float maxRandomSpeed = 4;
  float delayTime = 0;

  void SetIsRotate(bool isRotate) { _isRotate = isRotate; }
  bool IsRotate() const { return _isRotate; }
  float RotateSpeed() const { return _rotateSpeed; }
  void Start() override;
  void Update() override;

 private:
  static engine::Routine StartAfterDelay(engine::Ref<SelfDoRotate> self, float delay);
  bool _isRotate = false, _isToMax = false, _isToMin = false;
  float _rotateSpeed = 0;
};

/// Spins about its own up axis; optionally turns round every time it is stopped or started.
class SelfDoRotateOver360 : public engine::Behaviour {
 public:
  bool isChangeRotateDirectionWhileShootted = true;
  float rotateSpeed = 20;

  void SetIsRotate(bool isRotate);
  bool IsRotate() const { return _isRotate; }
  void Update() override;

 private:
  bool _isRotate = true;
};

/// Keeps its heading while the parent turns about the vertical.
class CannotChangeDirectTarget : public engine::Behaviour {
 public:
  void Update() override;
};

/// Fixed local poses, bound to animation events by the target resources.
class SelfRotate : public engine::Behaviour {
 public:
  void SelfRotateTo0();
  void SelfRotateTo90();
  void SelfRotateToNegative90();
  void SelfRotateTo30();
  void SelfRotateTo120();
  void SelfRotateTo90_X();
};
