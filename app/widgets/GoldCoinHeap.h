#pragma once
// A pile of coin images that builds up, or vanishes, coin by coin in random order.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class GoldCoinHeap : public engine::Behaviour {
 public:
  float duration = 0.4f;
  float delayTime = 0.2f;
  float repeatRate = 0.2f;
  bool isIn = true;
  std::vector<engine::Ref<engine::GameObject>> animationList;

  void InCoinHeap();
  void OutCoinHeap();

 private:
  void Begin(bool in);
  void Tick();
};
