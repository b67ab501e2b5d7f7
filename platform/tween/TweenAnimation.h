#pragma once
// A tween set up on an object in a template or scene. It plays by itself when `autoPlay` is set;
// code restarts it, plays it forwards or backwards and reads its duration. It replays as often as
// asked (the start value is the one it found when it first played). Rotations turn through the
// angles as given, so an end of 360 is a whole turn. Fades and colours reach the object's graphic
// (or, without one, its canvas group's alpha) through AnimationTargets; anchored moves its UI
// rectangle the same way.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/Tweener.h"

namespace tween {

enum class TweenAnimationType { Move, LocalMove, AnchorPos, Rotate, LocalRotate, Scale, Fade, Color };

class TweenAnimation : public engine::Behaviour {
 public:
  ~TweenAnimation() override;

  // ---- serialised settings ----
  TweenAnimationType animationType = TweenAnimationType::Scale;
  float duration = 1;
  float delay = 0;
  Ease easeType = kDefaultEase;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  /// The end value of the kind the animation type uses.
  engine::Vector3 endValueV3{0, 0, 0};
  engine::Vector2 endValueV2{0, 0};
  float endValueFloat = 0;
  engine::Color endValueColor = engine::Color::white();
  bool isRelative = false;
  bool autoPlay = true;
  bool ignoreTimeScale = false;
  /// The animated object; its own object when not set.
  engine::Ref<engine::GameObject> target;

  // ---- control ----
  /// From the beginning (delay included), forwards.
  void Restart();
  /// Onwards to the end from where it is.
  void PlayForward();
  /// Back towards the start from where it is.
  void PlayBackwards();
  void Play();
  void Pause();
  /// The running tween (empty before the first play).
  const Tweener& tween() const { return tween_; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  /// Makes the tween on first use; false when the target has nothing to animate.
  bool Ensure();
  Tweener tween_;
  bool resumeOnEnable_ = false;
};

}  // namespace tween
