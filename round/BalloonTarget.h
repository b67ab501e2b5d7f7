#pragma once
// Fixed-score targets: balloons and balloon clusters, flying saucers, bottles, animals and fruit.
// A bottle also breaks when something strikes it hard enough, and then scores without a bullet.
#include "round/HitTarget.h"

class BalloonTarget : public HitTarget {
 public:
  /// A bottle breaks on impacts of at least 0.3 × this strength.
  float minimumCollisionForce = 1;
  bool isBroken = false;

  /// The score of the target's kind, read from the game data at the moment of the hit. An animal
  /// loses its first box collider (its head) with it.
  int Score();
  int BallonHittedNum() const { return _ballonHittedNum; }
  /// Counts the balloons of a cluster the current shot popped; the shot scores count × Score().
  void SetBallonHittedNum(int n);

  void DealHitted(bool noNeedBullet) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  int _ballonHittedNum = 0;
};

/// One balloon (or saucer) below a BalloonTarget: a hit pops it, so it cannot score again.
class SniperBallon : public engine::Behaviour {
 public:
  void OnHitted();
};
