#pragma once
// The count-down before a duel's tie-break round: 3, 2, 1 a second each, then the tie-break
// starts and a standing tip about the distance stays up. It runs once per level scene.
#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
}
}  // namespace engine

class BattleRoundShow : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _countTimeDownTran;
  engine::Ref<engine::ui::Image> _battleNumImg;
  engine::Ref<engine::GameObject> _topTipsDistance;
  /// The next number to show.
  int _totalNum = 3;
  std::function<void()> callback;

  /// Counts down and then runs `cb`; a second count-down in the scene runs `cb` at once.
  void CountDown(std::function<void()> cb);
  void StartCountDown();

  void Awake() override;

 private:
  void CountDownAnimation();
};
