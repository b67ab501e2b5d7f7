#pragma once
// Falling items and their spawner: the spawner keeps dropping copies of its "Model" child at its
// spawn points, a few at a time; each item wears one of its looks and falls until it leaves the
// range, standing still while a shot is in flight. Items are not in the round's target list, so
// shooting one scores (through the item's own HitTarget) but never ends the game.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
}

class BallonTarget : public engine::Behaviour {
 public:
  /// Below this local Z (in the spawner's space) the item is gone.
  float minTargetYPosition = -100;
  /// Scene units a second; each later look falls 0.2 faster.
  float moveSpeed = 4;
  /// Alternative looks, all inactive in the resource; one is shown.
  std::vector<engine::Ref<engine::GameObject>> fruits;

  bool IsMoveDown() const { return _ismoveDown; }
  /// A shot fired stops the fall; the next shot's start lets it go on.
  void OnPlayerFired(bool isFired) { _ismoveDown = !isFired; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool _ismoveDown = true;
};

class SelfDownTarget : public engine::Behaviour {
 public:
  /// The spawner created last; falling items report to it.
  static engine::Ref<SelfDownTarget> instance;

  int targetNum = 0;
  int maxNum = 3;
  bool isGameEnd = false;
  /// Local spawn points, used in turn.
  std::vector<engine::Vector3> targetPosition;
  int positionIndex = 0;

  void AddTargetNum(bool isAdd) { targetNum += isAdd ? 1 : -1; }
  void OnGameEnd() { isGameEnd = true; }
  /// After `time` seconds of game time: drops an item when fewer than maxNum are alive, then
  /// checks again every 3 s until the game ends.
  void CreateTargetByTime(float time);
  void CreateDownTarget();
  engine::GameObject* TargetPrefab() const { return _targetPrefab.get(); }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static engine::Routine CreateAfter(engine::Ref<SelfDownTarget> self, float time);
  engine::Ref<engine::GameObject> _targetPrefab;
};
