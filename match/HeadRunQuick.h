#pragma once
// The rolling column of avatars shown in the opponent's place while matchmaking searches: two
// pictures slide up in turn, each taking a random avatar as it comes round again.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tweener.h"

namespace engine {
class Sprite;
namespace ui {
class Image;
}
}  // namespace engine

class HeadRunQuick : public engine::Behaviour {
 public:
  /// Seconds one picture takes to slide up.
  float duration = 0.2f;

  /// Takes the avatar pictures and starts rolling; nothing without pictures.
  void StartRun();
  /// Stops rolling and hides the column (only when it has pictures).
  void StopRun();
  bool isRunning() const { return _isContinue; }

  void Awake() override;
  void OnDestroy() override;

  engine::Ref<engine::ui::Image> _firstImg, _secondImg;
  std::vector<engine::Sprite*> _headSpriteList;

 private:
  void Step();
  tween::Tweener _runTweener;
  bool _isContinue = false;
};
