/*
 * Plays a star's animation once, setting the flag first so that repeated calls from the score bar
 * cannot restart it.
 */
#include "round/LocalSniperStar.h"

#include "platform/engine/Reflection.h"
#include "platform/tween/TweenAnimation.h"

void LocalSniperStar::Start() { _starAni = GetComponent<tween::TweenAnimation>(); }

void LocalSniperStar::DoPlayAni() {
  if (_isPlayAni) return;
  _isPlayAni = true;
  // Covers a call that comes before Start.
  if (!_starAni) _starAni = GetComponent<tween::TweenAnimation>();
  if (_starAni) _starAni->Restart();
}

ENGINE_REGISTER_COMPONENT(LocalSniperStar, [](auto& t) { t.template Base<engine::Component>(); });
