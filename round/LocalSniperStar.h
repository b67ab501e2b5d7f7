#pragma once
// One medal star of the single-player score bar; it lights once and stays lit.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace tween {
class TweenAnimation;
}

class LocalSniperStar : public engine::Component {
 public:
  engine::Ref<tween::TweenAnimation> _starAni;
  bool _isPlayAni = false;

  /// Plays the star's animation the first time; later calls do nothing.
  void DoPlayAni();

  void Start() override;
};
