#pragma once
// Position, rotation and scale of an object, and its place in the hierarchy.
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Transform();
  ~Transform() override;
  bool canBeDisabled() const override { return false; }

  // ---- pose ----
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  /// World Euler degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& e);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& e);
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  /// World scale, ignoring skew.
  Vector3 lossyScale() const;
  /// Sets the local scale so that the world scale becomes `s` under the current parent.
  void SetLossyScale(const Vector3& s);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;
  void SetForward(const Vector3& f);

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  // ---- moves ----
  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulers, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = vec3::up);
  void LookAt(const Transform& target, const Vector3& worldUp = vec3::up) { LookAt(target.position(), worldUp); }

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  // ---- hierarchy ----
  Transform* parent() const { return parent_; }
  /// Reparents; keeps the world pose when `worldPositionStays`, else the local values.
  /// nullptr makes the object a root of its scene. Moving between active parents fires no hooks.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// A direct child by exact name, or a "a/b/c" path of direct children.
  Transform* Find(std::string_view nameOrPath) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;
  /// Detaches every child to the scene root.
  void DetachChildren();

 protected:
  /// Called after the pose changes (subclasses keep derived state).
  virtual void OnPoseChanged() {}
  /// Marks this transform and its subtree as needing a new world matrix.
  void MarkDirty();

 private:
  friend class World;
  friend class GameObject;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4x4 world_{1.f};
  mutable bool dirty_ = true;
};

}  // namespace engine
