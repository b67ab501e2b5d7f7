#pragma once
// One day cell of the sign-in window: its rewards and colours are set on the cell in the window's
// template. The bonus cell pays 5000 coins and 20 diamonds on top of its own reward.
#include <vector>

#include "data/ShopBeSoldType.h"
#include "economy/RecieveReward.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tweener.h"

class SignInItem : public engine::Behaviour {
 public:
  ShopBeSoldType firstType = ShopBeSoldType::Coin;
  int rewardNum = 0;
  std::vector<RewardTyeAndNum> rewardList;
  engine::Color offColor = engine::Color::gray();
  engine::Color currentColor = engine::Color::yellow();
  engine::Color futureColor = engine::Color::white();
  bool isHasAnotherReward = false;
  tween::Tweener _tweener;
  /// The state last painted: 1 signed, 2 can be signed now, 3 later.
  int dayState = 0;

  void ChangeCurrentState(int state);

  void Awake() override;
  void OnDisable() override;

 private:
  void Paint(int sprite, bool gray, const engine::Color& color);
  void StopShake();
};
