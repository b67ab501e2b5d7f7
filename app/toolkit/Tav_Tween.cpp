/*
 * Applies one tween entry to its object. Init looks up what the colour, alpha and field of view
 * kinds work on, so it has to run before they can show anything. PlayAtTime then bends the entry's
 * time through the curve and writes the blended value to the one property that the entry's type
 * selects.
 */
#include "app/toolkit/Tav_Tween.h"

#include <algorithm>

#include "app/toolkit/Tav_BezierCurve.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"

Tav_Tween::Tav_Tween() : _curve(engine::AnimationCurve::Linear(0, 0, 1, 1)) {}

void Tav_Tween::Init() {
  if (!_tweenObject) return;
  // The lookup depends on the type and the object, so a change to either needs Init again.
  if (_tweenType == Tav_TweenType::ColorTween || _tweenType == Tav_TweenType::AlphaTween)
    targets.Find(_tweenObject.get());
  if (_tweenType == Tav_TweenType::FieldOfViewTween) tweenCamera = _tweenObject->GetComponent<engine::Camera>();
}

void Tav_Tween::PlayAtTime(float t) {
  if (!_tweenObject) return;
  // The curve may leave 0..1, and the blends below then run past their end values.
  float v = _curve.Evaluate(t);
  engine::Transform* tr = _tweenObject->transform();
  engine::Vector3 vec = _fromVector + (_toVector - _fromVector) * v;
  switch (_tweenType) {
    case Tav_TweenType::PositionTween:
      if (_isLocal) tr->SetLocalPosition(vec); else tr->SetPosition(vec);
      break;
    case Tav_TweenType::RotateTween:
      if (_isLocal) tr->SetLocalEulerAngles(vec); else tr->SetEulerAngles(vec);
      break;
    case Tav_TweenType::ScaleTween:
      tr->SetLocalScale(vec);
      break;
    case Tav_TweenType::ColorTween:
      targets.SetColor(_fromColor + (_toColor - _fromColor) * v);
      break;
    case Tav_TweenType::AlphaTween:
      // Alpha is the one blend held to 0..1: from 0.2 to 1 with a curve value of 1.25 gives 1.2,
      // which is cut to 1.
      targets.SetAlpha(std::clamp(_fromFloat + (_toFloat - _fromFloat) * v, 0.f, 1.f), "_TintColor");
      break;
    case Tav_TweenType::FieldOfViewTween:
      if (tweenCamera) tweenCamera->SetFieldOfView(_fromFloat + (_toFloat - _fromFloat) * v);
      break;
    case Tav_TweenType::BezierCurve:
      if (_bezierCurve) {
        // The path gives the position here; the from and to vectors play no part.
        engine::Vector3 p = _bezierCurve->GetPointInCurve(v);
        if (_isLocal) tr->SetLocalPosition(p); else tr->SetPosition(p);
      }
      break;
  }
}

// These numbers have to match the values in the enum's declaration.
ENGINE_REGISTER_ENUM(Tav_TweenType, {{"PositionTween", 0}, {"RotateTween", 1}, {"ScaleTween", 2}, {"ColorTween", 3},
                                     {"AlphaTween", 4}, {"FieldOfViewTween", 5}, {"BezierCurve", 6}});
// The colour targets, the camera and the playing flag are left out because they are set at run
// time.
ENGINE_REGISTER_RECORD(Tav_Tween, [](auto& r) {
  r.Field("_tweenType", &Tav_Tween::_tweenType)
      .Field("_isSelf", &Tav_Tween::_isSelf)
      .Field("_tweenObject", &Tav_Tween::_tweenObject)
      .Field("_curve", &Tav_Tween::_curve)
      .Field("_minAnimationTime", &Tav_Tween::_minAnimationTime)
      .Field("_maxAnimationTime", &Tav_Tween::_maxAnimationTime)
      .Field("_isLocal", &Tav_Tween::_isLocal)
      .Field("_fromVector", &Tav_Tween::_fromVector)
      .Field("_toVector", &Tav_Tween::_toVector)
      .Field("_fromColor", &Tav_Tween::_fromColor)
      .Field("_toColor", &Tav_Tween::_toColor)
      .Field("_fromFloat", &Tav_Tween::_fromFloat)
      .Field("_toFloat", &Tav_Tween::_toFloat)
      .Field("_bezierCurve", &Tav_Tween::_bezierCurve);
});
