/*
 * Builds a paused tween from the serialised settings on first use and forwards the play controls
 * to it. Every control that starts movement goes through Ensure, while Pause and the enable and
 * disable hooks act only on the tween already held. Start plays it automatically, disabling pauses
 * it, and destruction kills it.
 */
#include "platform/tween/TweenAnimation.h"

#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/tween/AnimationTargets.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace tween {

TweenAnimation::~TweenAnimation() { tween_.Kill(); }

// Settings are read only when the tween is made. While it is active this returns at once, so
// fields changed later are not passed on to it.
bool TweenAnimation::Ensure() {
  if (tween_.IsActive()) return true;
  if (tween_) return false;  // made once and ended with its target
  engine::GameObject* go = target ? target.get() : gameObject();
  if (!go) return false;
  engine::Transform* t = go->transform();
  Tweener made;
  switch (animationType) {
    case TweenAnimationType::Move: made = Move(t, endValueV3, duration); break;
    case TweenAnimationType::LocalMove: made = LocalMove(t, endValueV3, duration); break;
    case TweenAnimationType::Rotate: made = Rotate(t, endValueV3, duration, RotateMode::FastBeyond360); break;
    case TweenAnimationType::LocalRotate:
      made = LocalRotate(t, endValueV3, duration, RotateMode::FastBeyond360);
      break;
    case TweenAnimationType::Scale: made = Scale(t, endValueV3, duration); break;
    case TweenAnimationType::AnchorPos: {
      Property<engine::Vector2> p;
      // When no resolver knows the object, `made` stays empty and the warning below reports it.
      if (AnimationTargets::FindAnchoredPosition(go, p)) made = AnchorPos(std::move(p), endValueV2, duration);
      break;
    }
    case TweenAnimationType::Fade:
    case TweenAnimationType::Color: {
      Property<engine::Color> p;
      // Fade and Color share one lookup, since both need a colour property; they differ only in
      // the end value they use.
      if (AnimationTargets::FindColor(go, p))
        made = animationType == TweenAnimationType::Fade ? Fade(std::move(p), endValueFloat, duration)
                                                         : ColorTo(std::move(p), endValueColor, duration);
      break;
    }
  }
  if (!made) {
    engine::Log::Warning("tween animation on '" + go->name() + "' has nothing to animate");
    // `tween_` is still empty here, so the next control call tries again, and warns again if
    // nothing has changed.
    return false;
  }
  // Auto-kill is off because a finished tween must stay alive to be restarted or played backwards.
  // With loops = 2, Yoyo, duration 1 and delay 0.5, a Restart takes 2.5 seconds and ends on the
  // start value.
  made.SetEase(easeType).SetLoops(loops, loopType).SetDelay(delay).SetRelative(isRelative)
      .SetUnscaledTime(ignoreTimeScale).SetAutoKill(false);
  // The animation's own object also ends it: a destroyed holder leaves nothing running.
  if (go != gameObject()) made.get()->SetTarget(go);
  // A new tween counts as playing, so it is stopped here and the calling method decides. A first
  // call to PlayBackwards therefore moves nothing: the tween has not started and has no way back
  // to go.
  made.Pause();
  tween_ = made;
  return true;
}

void TweenAnimation::Restart() {
  if (Ensure()) tween_.Restart();
}
void TweenAnimation::PlayForward() {
  if (Ensure()) tween_.PlayForward();
}
void TweenAnimation::PlayBackwards() {
  if (Ensure()) tween_.PlayBackwards();
}
void TweenAnimation::Play() {
  if (Ensure()) tween_.Play();
}
// Does not create the tween; pausing before the first play leaves `autoPlay` to work as usual in
// Start.
void TweenAnimation::Pause() { tween_.Pause(); }

void TweenAnimation::Start() {
  // An existing tween means a control method ran before Start. Its choice stands, so a tween
  // already paused or running backwards is not forced forwards.
  if (autoPlay && !tween_) PlayForward();
}
void TweenAnimation::OnEnable() {
  // Play keeps the direction and position, so a tween interrupted on its way back carries on
  // backwards. The flag is then cleared, so each resume needs a disable that caught the tween
  // playing.
  if (resumeOnEnable_) tween_.Play();
  resumeOnEnable_ = false;
}
void TweenAnimation::OnDisable() {
  // A hidden element does not animate; it carries on when shown again.
  resumeOnEnable_ = tween_.IsPlaying();
  // Must follow the IsPlaying check above; pausing first would always record false and nothing
  // would resume.
  tween_.Pause();
}
void TweenAnimation::OnDestroy() { tween_.Kill(); }

// LoopType has no source file of its own, so its names are registered with the component that has
// a field of that type.
ENGINE_REGISTER_ENUM(LoopType, {{"Restart", int(LoopType::Restart)},
                                {"Yoyo", int(LoopType::Yoyo)},
                                {"Incremental", int(LoopType::Incremental)}});
ENGINE_REGISTER_ENUM(TweenAnimationType, {{"Move", int(TweenAnimationType::Move)},
                                          {"LocalMove", int(TweenAnimationType::LocalMove)},
                                          {"AnchorPos", int(TweenAnimationType::AnchorPos)},
                                          {"Rotate", int(TweenAnimationType::Rotate)},
                                          {"LocalRotate", int(TweenAnimationType::LocalRotate)},
                                          {"Scale", int(TweenAnimationType::Scale)},
                                          {"Fade", int(TweenAnimationType::Fade)},
                                          {"Color", int(TweenAnimationType::Color)}});
// Exposes the settings and play controls by name. The strings are separate from the C++ members,
// so renaming a member leaves the registered name as it was.
ENGINE_REGISTER_COMPONENT_AS(TweenAnimation, "TweenAnimation", [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("animationType", &TweenAnimation::animationType)
      .Field("duration", &TweenAnimation::duration)
      .Field("delay", &TweenAnimation::delay)
      .Field("easeType", &TweenAnimation::easeType)
      .Field("loops", &TweenAnimation::loops)
      .Field("loopType", &TweenAnimation::loopType)
      .Field("endValueV3", &TweenAnimation::endValueV3)
      .Field("endValueV2", &TweenAnimation::endValueV2)
      .Field("endValueFloat", &TweenAnimation::endValueFloat)
      .Field("endValueColor", &TweenAnimation::endValueColor)
      .Field("isRelative", &TweenAnimation::isRelative)
      .Field("autoPlay", &TweenAnimation::autoPlay)
      .Field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale)
      .Field("target", &TweenAnimation::target)
      .Method("Restart", &TweenAnimation::Restart)
      .Method("PlayForward", &TweenAnimation::PlayForward)
      .Method("PlayBackwards", &TweenAnimation::PlayBackwards)
      .Method("Play", &TweenAnimation::Play)
      .Method("Pause", &TweenAnimation::Pause);
});

}  // namespace tween
