#pragma once
// Makes its object move under the physics simulation: gravity, forces, contacts. The colliders on
// its object and below move with it. A kinematic body follows its transform and pushes others.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float m);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  /// May change at any time: switching it off lets a held body fall from where it is.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool on);
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& v);
  Vector3 position() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  /// A blast at `position`: pushes away from it, falling off linearly to nothing at `radius`;
  /// `upwardsModifier` lifts the push as if the blast were that much lower.
  void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  /// Moves a kinematic body to `p` on the next step (others are pushed on the way).
  void MovePosition(const Vector3& p);
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

  // Serialised.
  float mass_ = 1, drag_ = 0, angularDrag_ = 0.05f;
  bool useGravity_ = true, isKinematic_ = false;
};

}  // namespace engine
