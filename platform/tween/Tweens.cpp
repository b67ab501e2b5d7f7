/*
 * Builds the tweens behind the free functions and hands them to the manager. A target is wrapped
 * as a getter, a setter and an owner; Run then sets the duration and target, adds the tween and
 * returns a handle to the same object. Begin captures the starting state and Apply turns an eased
 * fraction and a round number into a value. Begin runs later than the creating call, so settings
 * chained on the handle still count.
 */
#include "platform/tween/Tweens.h"

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace tween {
namespace {
using engine::Color;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

/// start + change * (round + eased): covers absolute, relative and incremental tweens of any value
/// with + - and * float.
template <class T>
class LerpTween : public Tween {
 public:
  LerpTween(Property<T> p, T end) : p_(std::move(p)), end_(end) {}

 protected:
  void Begin() override {
    start_ = p_.get();
    // A relative end is already the change. From 2 to an absolute 5 the change is 3; with a
    // relative 5 it is 5.
    change_ = relative ? end_ : end_ - start_;
    // Multiplying by zero gives a zero of whatever type T is, and forgets what an earlier run had
    // blended in.
    applied_ = change_ * 0.f;
  }
  void Apply(float e, int loop) override {
    // With a change of 3, round 1 and e = 0.5 the offset is 4.5, so incremental rounds continue
    // where the last one ended.
    T offset = change_ * (float(loop) + e);
    if (blendable) {
      // Only the difference since the last step is added: when the offset grows from 1 to 1.5, the
      // current value gains 0.5, whatever other tweens did to it meanwhile.
      p_.set(p_.get() + (offset - applied_));
      applied_ = offset;
    } else {
      p_.set(start_ + offset);
    }
  }

 private:
  Property<T> p_;
  T end_, start_{}, change_{}, applied_{};
};

// Turns a transform either by interpolating quaternions or by interpolating Euler angles; Begin
// picks the way and Apply follows it on each step.
class RotateTween : public Tween {
 public:
  RotateTween(Transform* t, Vector3 end, bool local, RotateMode mode) : t_(t), end_(end), local_(local), mode_(mode) {}

 protected:
  void Begin() override {
    startQ_ = local_ ? t_->localRotation() : t_->rotation();
    // These angles are worked out from the quaternion, so they may differ from the ones last
    // assigned while meaning the same rotation.
    startE_ = engine::quat::ToEuler(startQ_);
    endE_ = relative ? startE_ + end_ : end_;
    endQ_ = engine::quat::Euler(endE_);
    // Turning by whole turns needs the angles themselves; so do rounds that add up.
    euler_ = mode_ == RotateMode::FastBeyond360 || loopType == LoopType::Incremental;
  }
  void Apply(float e, int loop) override {
    // From 0 to 360 degrees the angle path passes 180 at e = 0.5, whereas slerp would see two
    // equal rotations and stand still. Slerp takes the shorter way round and has no use for the
    // round number.
    Quaternion q = euler_ ? engine::quat::Euler(startE_ + (endE_ - startE_) * (float(loop) + e))
                          : glm::normalize(glm::slerp(startQ_, endQ_, e));
    if (local_) t_->SetLocalRotation(q);
    else t_->SetRotation(q);
  }

 private:
  Transform* t_;
  Vector3 end_, startE_{}, endE_{};
  Quaternion startQ_{1, 0, 0, 0}, endQ_{1, 0, 0, 0};
  bool local_;
  RotateMode mode_;
  bool euler_ = false;
};

// Walks in straight lines through random offsets prepared in Begin. The list starts and ends with
// a zero offset, so the value leaves from and returns to its origin.
class ShakeTween : public Tween {
 public:
  ShakeTween(Property<Vector3> p, Vector3 strength, int vibrato, float randomness, bool fadeOut)
      : p_(std::move(p)), strength_(strength), vibrato_(vibrato), randomness_(randomness), fadeOut_(fadeOut) {}

 protected:
  void Begin() override {
    origin_ = p_.get();
    // At vibrato 10 and 0.5 seconds this gives 5 offsets, so the list holds 7 points and 6
    // segments. The minimum of 2 keeps very short shakes visible.
    int n = std::max(2, int(std::lround(vibrato_ * duration)));
    points_.assign(1, Vector3(0));
    Vector3 dir = engine::vec::Normalize(engine::Random::insideUnitSphere());
    // A zero vector has no direction to normalise, so up stands in for it.
    if (dir == Vector3(0)) dir = engine::vec3::up;
    for (int i = 0; i < n; ++i) {
      // With n = 5 the factors are 1, 0.8, 0.6, 0.4 and 0.2.
      float fade = fadeOut_ ? float(n - i) / float(n) : 1.f;
      points_.push_back(dir * strength_ * fade);
      // Next offset roughly opposite, turned by up to `randomness` degrees about a random axis.
      Vector3 axis = glm::cross(dir, engine::vec::Normalize(engine::Random::insideUnitSphere()));
      // The cross product vanishes when the random vector is parallel to dir or zero, and
      // normalising it would then divide by zero. Up serves as the second vector unless dir is
      // itself nearly vertical.
      if (glm::length(axis) < 1e-4f) axis = glm::cross(dir, std::abs(dir.y) < 0.9f ? engine::vec3::up : engine::vec3::right);
      float angle = engine::Random::Range(-randomness_, randomness_);
      // The axis is perpendicular to dir, so the angle is exactly how far the next offset strays
      // from the opposite direction. Randomness 0 swings back and forth along one line.
      dir = engine::vec::Normalize(engine::quat::AngleAxis(angle, glm::normalize(axis)) * -dir);
    }
    points_.push_back(Vector3(0));
  }
  void Apply(float e, int) override {
    // Eases that overshoot 1 end up here as well and show the origin instead of running past the
    // last point.
    if (e >= 1.f) {
      p_.set(origin_);  // settle exactly where it started
      return;
    }
    float segments = float(points_.size() - 1);
    float x = std::clamp(e, 0.f, 1.f) * segments;
    // The upper limit keeps i + 1 inside the list if rounding lifts x to the segment count. With 6
    // segments and e = 0.25, x is 1.5: halfway between points 1 and 2.
    std::size_t i = std::min(std::size_t(x), points_.size() - 2);
    float f = x - float(i);
    p_.set(origin_ + points_[i] + (points_[i + 1] - points_[i]) * f);
  }

 private:
  Property<Vector3> p_;
  Vector3 strength_;
  int vibrato_;
  float randomness_;
  bool fadeOut_;
  Vector3 origin_{0};
  std::vector<Vector3> points_;
};

// Shared last step of each creation. Negative durations become 0, and both duration and target are
// set before the manager receives the tween.
Tweener Run(std::shared_ptr<Tween> tween, float duration, engine::Object* target) {
  tween->duration = std::max(0.f, duration);
  tween->SetTarget(target);
  // The manager gets a copy of the pointer, because the handle below takes over the local one. Add
  // only stores the tween and never advances it, which leaves time for chained settings.
  TweenManager::Get().Add(tween);
  return Tweener(std::move(tween));
}

template <class T>
Tweener RunLerp(Property<T> p, T to, float duration) {
  // An empty property starts nothing; the caller's chained settings then fall on an empty handle.
  if (!p) return {};
  // Read the owner first: p is moved from in the next statement, and argument evaluation order is
  // not something to rely on.
  engine::Object* owner = p.owner;
  return Run(std::make_shared<LerpTween<T>>(std::move(p), to), duration, owner);
}

// Properties of a transform. The tween is owned by the manager and ends when the transform goes,
// so the raw pointer is only used while the transform lives.
Property<Vector3> Position(Transform* t, bool local) {
  if (local) return {[t] { return t->localPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); }, t};
  return {[t] { return t->position(); }, [t](const Vector3& v) { t->SetPosition(v); }, t};
}
Property<float> PositionAxis(Transform* t, bool local, int axis) {
  return {[t, local, axis] { return (local ? t->localPosition() : t->position())[axis]; },
          [t, local, axis](const float& v) {
            // The whole vector is read afresh on each write, so tweens on different axes of one
            // transform can overlap without undoing each other.
            Vector3 p = local ? t->localPosition() : t->position();
            p[axis] = v;
            if (local) t->SetLocalPosition(p);
            else t->SetPosition(p);
          },
          t};
}
Property<Vector3> LocalScale(Transform* t) {
  return {[t] { return t->localScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); }, t};
}
Property<float> ScaleAxis(Transform* t, int axis) {
  return {[t, axis] { return t->localScale()[axis]; },
          [t, axis](const float& v) {
            Vector3 s = t->localScale();
            s[axis] = v;
            t->SetLocalScale(s);
          },
          t};
}
// Narrows a two-component property to one axis. Both new functions need the original getter, so it
// is copied into each, and the owner is passed on.
Property<float> Vector2Axis(Property<Vector2> p, int axis) {
  auto get = p.get;
  auto set = p.set;
  return {[get, axis] { return get()[axis]; },
          [get, set, axis](const float& v) {
            Vector2 x = get();
            x[axis] = v;
            set(x);
          },
          p.owner};
}
}  // namespace

// The null test in this group must come first, because the wrapping lambdas hold the raw pointer
// and would hide that it is null.
Tweener Move(Transform* t, const Vector3& to, float d) { return t ? RunLerp(Position(t, false), to, d) : Tweener(); }
Tweener MoveX(Transform* t, float to, float d) { return t ? RunLerp(PositionAxis(t, false, 0), to, d) : Tweener(); }
Tweener MoveY(Transform* t, float to, float d) { return t ? RunLerp(PositionAxis(t, false, 1), to, d) : Tweener(); }
Tweener MoveZ(Transform* t, float to, float d) { return t ? RunLerp(PositionAxis(t, false, 2), to, d) : Tweener(); }
Tweener LocalMove(Transform* t, const Vector3& to, float d) { return t ? RunLerp(Position(t, true), to, d) : Tweener(); }
Tweener LocalMoveX(Transform* t, float to, float d) { return t ? RunLerp(PositionAxis(t, true, 0), to, d) : Tweener(); }
Tweener LocalMoveY(Transform* t, float to, float d) { return t ? RunLerp(PositionAxis(t, true, 1), to, d) : Tweener(); }
Tweener LocalMoveZ(Transform* t, float to, float d) { return t ? RunLerp(PositionAxis(t, true, 2), to, d) : Tweener(); }
// No test is needed here, since RunLerp checks the property as it was given.
Tweener AnchorPos(Property<Vector2> p, const Vector2& to, float d) { return RunLerp(std::move(p), to, d); }
Tweener AnchorPosX(Property<Vector2> p, float to, float d) {
  // p is tested before wrapping: the axis property has functions of its own even when p has none.
  return p ? RunLerp(Vector2Axis(std::move(p), 0), to, d) : Tweener();
}
Tweener AnchorPosY(Property<Vector2> p, float to, float d) {
  return p ? RunLerp(Vector2Axis(std::move(p), 1), to, d) : Tweener();
}

Tweener Rotate(Transform* t, const Vector3& to, float d, RotateMode mode) {
  return t ? Run(std::make_shared<RotateTween>(t, to, false, mode), d, t) : Tweener();
}
Tweener LocalRotate(Transform* t, const Vector3& to, float d, RotateMode mode) {
  return t ? Run(std::make_shared<RotateTween>(t, to, true, mode), d, t) : Tweener();
}

// The single number is spread over all three axes, so an uneven scale ends up uniform.
Tweener Scale(Transform* t, float to, float d) { return t ? RunLerp(LocalScale(t), Vector3(to), d) : Tweener(); }
Tweener Scale(Transform* t, const Vector3& to, float d) { return t ? RunLerp(LocalScale(t), to, d) : Tweener(); }
Tweener ScaleX(Transform* t, float to, float d) { return t ? RunLerp(ScaleAxis(t, 0), to, d) : Tweener(); }
Tweener ScaleY(Transform* t, float to, float d) { return t ? RunLerp(ScaleAxis(t, 1), to, d) : Tweener(); }
Tweener ScaleZ(Transform* t, float to, float d) { return t ? RunLerp(ScaleAxis(t, 2), to, d) : Tweener(); }

Tweener ShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
  if (!t) return {};
  // Shaking the local position lets a moving parent carry the shake along.
  return Run(std::make_shared<ShakeTween>(Position(t, true), Vector3(strength), vibrato, randomness, fadeOut), d, t);
}
Tweener ShakeScale(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
  if (!t) return {};
  return Run(std::make_shared<ShakeTween>(LocalScale(t), Vector3(strength), vibrato, randomness, fadeOut), d, t);
}

Tweener Fade(Property<Color> p, float to, float d) {
  // Tested before the alpha wrapper is built, for the same reason as with the single-axis anchors.
  if (!p) return {};
  auto get = p.get;
  auto set = p.set;
  Property<float> alpha{[get] { return get().a; },
                        [get, set](const float& a) {
                          // Fetching the current colour on each write keeps changes that something
                          // else makes to the other channels during the fade.
                          Color c = get();
                          c.a = a;
                          set(c);
                        },
                        p.owner};
  return RunLerp(std::move(alpha), to, d);
}
Tweener ColorTo(Property<Color> p, const Color& to, float d) { return RunLerp(std::move(p), to, d); }
Tweener FieldOfView(Property<float> p, float to, float d) { return RunLerp(std::move(p), to, d); }
Tweener To(Property<float> p, float to, float d) { return RunLerp(std::move(p), to, d); }
Tweener To(Property<Vector2> p, const Vector2& to, float d) { return RunLerp(std::move(p), to, d); }
Tweener To(Property<Vector3> p, const Vector3& to, float d) { return RunLerp(std::move(p), to, d); }

}  // namespace tween
