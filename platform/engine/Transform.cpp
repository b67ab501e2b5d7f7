/*
 * Keeps position, rotation and scale relative to a parent and derives world values from them.
 * Setters for world values convert into the parent's space and end in the local setters, which
 * mark the object and its descendants dirty; the world matrix is rebuilt on the next read.
 * SetParent keeps the parent pointer and the children lists in step. The registration at the end
 * loads and clones the local values through the same setters.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"

namespace engine {

Transform::Transform() = default;
Transform::~Transform() = default;

// A clean transform always has clean ancestors, so a dirty one has dirty descendants.
void Transform::MarkDirty() {
  // Children that are already dirty are skipped, since everything below them is dirty too; this
  // keeps repeated moves cheap.
  dirty_ = true;
  for (Transform* c : children_)
    if (!c->dirty_) c->MarkDirty();
  OnPoseChanged();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  // Scale applies first, then rotation, then translation, then the parent's matrix. The recursion
  // cleans the ancestors before this flag is cleared, which MarkDirty relies on. Under a parent at
  // x 10 with scale 2, a local x of 3 gives 16.
  if (dirty_) {
    Matrix4x4 local = glm::translate(Matrix4x4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(Matrix4x4(1.f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}
Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }
void Transform::SetPosition(const Vector3& p) {
  // The reverse of the matrix example: world x 16 under a parent at 10 with scale 2 is stored as
  // 3.
  SetLocalPosition(parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.f)) : p);
}
void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}
Quaternion Transform::rotation() const {
  // Built from the quaternions rather than the matrix, so scale does not enter.
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}
void Transform::SetRotation(const Quaternion& q) {
  // Taking the parent's rotation off on the left makes rotation() multiply back to q.
  SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q));
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
Vector3 Transform::eulerAngles() const { return quat::ToEuler(rotation()); }
void Transform::SetEulerAngles(const Vector3& e) { SetRotation(quat::Euler(e)); }
Vector3 Transform::localEulerAngles() const { return quat::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(quat::Euler(e)); }
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}
Vector3 Transform::lossyScale() const {
  // A product per axis up the chain. Rotations in between are ignored, so under a rotated,
  // unevenly scaled parent the result is an approximation.
  Vector3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}
void Transform::SetLossyScale(const Vector3& s) {
  Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1);
  // A zero parent scale cannot be divided out, so the wanted value is stored as it is. Otherwise a
  // wanted 6 under a parent scale of 2 is stored as 3.
  auto div = [](float a, float b) { return b != 0 ? a / b : a; };
  SetLocalScale({div(s.x, parentScale.x), div(s.y, parentScale.y), div(s.z, parentScale.z)});
}

Vector3 Transform::forward() const { return rotation() * vec3::forward; }
Vector3 Transform::right() const { return rotation() * vec3::right; }
Vector3 Transform::up() const { return rotation() * vec3::up; }
void Transform::SetForward(const Vector3& f) { SetRotation(quat::LookRotation(f, vec3::up)); }

void Transform::Translate(const Vector3& delta, Space space) {
  // Self uses the object's axes but not its scale, so a delta of length 1 moves it one world unit.
  if (space == Space::Self) SetPosition(position() + TransformDirection(delta));
  else SetPosition(position() + delta);
}
void Transform::Rotate(const Vector3& eulers, Space space) {
  Quaternion q = quat::Euler(eulers);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}
void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  if (space == Space::Self) SetLocalRotation(localRotation_ * quat::AngleAxis(degrees, axis));
  else SetRotation(quat::AngleAxis(degrees, axis) * rotation());
}
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = quat::AngleAxis(degrees, axis);
  // Swings the offset from the point, then turns the object by the same amount. Half a turn about
  // the up axis through the origin takes (1, 0, 0) to (-1, 0, 0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}
void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 dir = worldPoint - position();
  // A target within about a millionth of a unit gives no usable direction, so the rotation is
  // kept.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(quat::LookRotation(dir, worldUp));
}

// Points use w = 1 and so take the translation; the vector versions use w = 0 and take rotation
// and scale only. The direction versions only rotate, which keeps the length.
Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.f)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return Vector3(worldToLocalMatrix() * Vector4(v, 0.f));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose must be read before parent_ changes, as it is derived from the old chain.
  Vector3 pos = position();
  Quaternion rot = rotation();
  Vector3 scale = lossyScale();
  Transform* old = parent_;
  if (old) {
    auto& sib = old->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  // A new child goes last among its siblings.
  if (parent) parent->children_.push_back(this);
  // The setters now work against the new parent and find local values that give the old pose.
  // Without this the local values stay and the object moves with its new parent.
  if (worldPositionStays) {
    dirty_ = true;
    SetPosition(pos);
    SetRotation(rot);
    SetLossyScale(scale);
  }
  MarkDirty();
  World::Get().OnParentChanged(gameObject(), old);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  // An index out of range gives null instead of an error.
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[std::size_t(index)];
}

Transform* Transform::Find(std::string_view path) const {
  // Walks one path segment at a time; empty segments are skipped, so "a//b" equals "a/b". The
  // first child with a matching name is taken and the search does not go back to try a namesake.
  const Transform* t = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    if (part == "..") next = t->parent_;
    else
      for (Transform* c : t->children_)
        if (c->gameObject()->name() == part) {
          next = c;
          break;
        }
    // Also reached when ".." is asked of a root.
    if (!next) return nullptr;
    t = next;
  }
  // An empty path, or one such as "a/.." that leads back here, finds nothing.
  return t == this ? nullptr : const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
  const auto& sib = parent_ ? parent_->children_ : std::vector<Transform*>{};
  if (!parent_) {
    // Roots have no parent list, so their place comes from the scene's root list. An object
    // missing from its list reports 0.
    const auto& roots = World::Get().Roots(gameObject()->sceneHandle());
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : int(it - roots.begin());
  }
  auto it = std::find(sib.begin(), sib.end(), this);
  return it == sib.end() ? 0 : int(it - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;  // root order is the scene's load order
  auto& sib = parent_->children_;
  auto it = std::find(sib.begin(), sib.end(), this);
  if (it == sib.end()) return;
  sib.erase(it);
  // Clamped after the removal, so the index is the final place: moving A to 2 in A, B, C gives B,
  // C, A.
  index = std::clamp(index, 0, int(sib.size()));
  sib.insert(sib.begin() + index, this);
  // Order does not affect any matrix, so nothing is marked dirty; the parent is only notified.
  parent_->gameObject()->transform()->OnPoseChanged();
  for (auto& c : parent_->gameObject()->components()) c->OnTransformChildrenChanged();
}
// The count is one too high on purpose of the clamp in SetSiblingIndex, which brings it to the
// last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? int(parent_->children_.size()) : 0); }

bool Transform::IsChildOf(const Transform* ancestor) const {
  // Starts at the object itself, so a transform counts as its own child.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::DetachChildren() {
  // SetParent removes each child from children_, so the loop needs a copy.
  auto kids = children_;
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

// The "position", "rotation" and "scale" keys hold local values. Going through the setters marks
// the transform dirty after loading and cloning.
ENGINE_REGISTER_COMPONENT(Transform, [](auto& t) {
  t.Custom(
       "position",
       [](Transform& tr, const nlohmann::json& j, LoadContext& ctx) {
         Vector3 v;
         FieldCodec<Vector3>::Read(v, j, ctx);
         tr.SetLocalPosition(v);
       },
       [](Transform& d, const Transform& s, CloneContext&) { d.SetLocalPosition(s.localPosition()); })
      .Custom(
          "rotation",
          [](Transform& tr, const nlohmann::json& j, LoadContext& ctx) {
            Quaternion q;
            FieldCodec<Quaternion>::Read(q, j, ctx);
            tr.SetLocalRotation(q);
          },
          [](Transform& d, const Transform& s, CloneContext&) { d.SetLocalRotation(s.localRotation()); })
      .Custom(
          "scale",
          [](Transform& tr, const nlohmann::json& j, LoadContext& ctx) {
            Vector3 v;
            // A single number means an even scale: 2 becomes (2, 2, 2).
            if (j.is_number()) v = Vector3(detail::ReadFloat(j, ctx));
            else FieldCodec<Vector3>::Read(v, j, ctx);
            tr.SetLocalScale(v);
          },
          [](Transform& d, const Transform& s, CloneContext&) { d.SetLocalScale(s.localScale()); });
});

}  // namespace engine
