/*
 * Keeps the settings of an entry next to the targets found for it at run time. There is one
 * from/to pair each for vectors, colours and floats, and the type decides which pair is read. The
 * owner sets the object first, then calls Init, then PlayAtTime as often as it likes.
 */
#pragma once
// One timed entry of a tween runner: what it animates, on which object, inside which part of
// the runner's 0..1 time.
#include "app/toolkit/Tav_ColorTargets.h"
#include "platform/engine/Curve.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class Tav_BezierCurve;
namespace engine {
class Camera;
}

enum class Tav_TweenType {
  PositionTween = 0, RotateTween = 1, ScaleTween = 2, ColorTween = 3, AlphaTween = 4, FieldOfViewTween = 5,
  BezierCurve = 6,
};

class Tav_Tween {
 public:
  Tav_Tween();
  Tav_TweenType _tweenType = Tav_TweenType::PositionTween;
  // When set, the runner's Init puts its own object into _tweenObject.
  bool _isSelf = false;
  engine::Ref<engine::GameObject> _tweenObject;
  engine::AnimationCurve _curve;
  // Start and end of the entry's window in the runner's time; both ends belong to it.
  float _minAnimationTime = 0;
  float _maxAnimationTime = 1;
  bool _isLocal = true;
  bool _isPlaying = false;
  engine::Vector3 _fromVector{1, 1, 1};
  engine::Vector3 _toVector{1, 1, 1};
  engine::Color _fromColor = engine::Color::white();
  engine::Color _toColor = engine::Color::white();
  float _fromFloat = 0;
  float _toFloat = 1;
  engine::Ref<Tav_BezierCurve> _bezierCurve;
  Tav_ColorTargets targets;
  engine::Ref<engine::Camera> tweenCamera;

  void Init();
  /// `t` is the entry's own 0..1 time.
  void PlayAtTime(float t);
  void Play() { _isPlaying = true; }
  void SetValue(const engine::Vector3& from, const engine::Vector3& to) {
    _fromVector = from;
    _toVector = to;
  }
  // The argument type picks the pair to fill, which need not be the pair that _tweenType reads.
  void SetValue(const engine::Color& from, const engine::Color& to) {
    _fromColor = from;
    _toColor = to;
  }
  void SetValue(float from, float to) {
    _fromFloat = from;
    _toFloat = to;
  }
};
