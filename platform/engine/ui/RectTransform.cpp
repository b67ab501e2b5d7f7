/*
 * Derives an element's rectangle and local position from its anchors, pivot, size delta and
 * anchored position. The setters store a value and call Apply, which recomputes both and carries a
 * changed rectangle down to the children. OnPoseChanged covers the other direction: a local
 * position written from outside is turned back into an anchored position. The two directions are
 * told apart by applying_ and by the last position and parent that Apply recorded.
 */
#include "platform/engine/ui/RectTransform.h"

#include "platform/engine/Reflection.h"

namespace engine::ui {

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

// Reads the parent's stored rectangle, so the parent must have been applied before its children.
Rect RectTransform::ParentRect() const {
  auto* p = dynamic_cast<const RectTransform*>(parent());
  return p ? p->rect_ : Rect{};
}

namespace {
Vector2 SizeOf(const Rect& r) { return {r.width, r.height}; }
}  // namespace

// The pivot picks a point between the anchors. With anchors 0 and 1, pivot 0.5 and a parent
// running from -100 to 100, the reference is -100 + 200 * 0.5 = 0.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  return Vector2(parent.x, parent.y) + SizeOf(parent) * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::Apply() {
  const Rect parent = ParentRect();
  // Stretched anchors add the parent's span: with anchors 0 and 1, a parent 200 wide and a size
  // delta of -20 give a width of 180, and pivot 0.5 then puts the left edge at -90.
  const Vector2 size = SizeOf(parent) * (anchorMax_ - anchorMin_) + sizeDelta_;
  const Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  const Vector2 local = AnchorReference(parent) + anchoredPosition_;
  const Vector3 current = localPosition();
  // Recorded before the write below, so later pose changes are compared with the new values.
  appliedLocal_ = local;
  appliedParent_ = this->parent();
  if (current.x != local.x || current.y != local.y) {
    // The flag makes OnPoseChanged ignore this write; otherwise it would be handled as a move made
    // by someone else.
    applying_ = true;
    SetLocalPosition({local.x, local.y, current.z});
    applying_ = false;
  }
  const bool resized = r != rect_;
  rect_ = r;
  ++rectVersion_;
  // Stopping here when the rectangle is unchanged keeps a plain move from walking the whole
  // subtree.
  if (!resized) return;
  // Children hang on this rectangle by their anchors.
  for (Transform* child : children()) {
    if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->Apply();
  }
}

void RectTransform::OnPoseChanged() {
  if (applying_) return;
  const Vector3 local = localPosition();
  const bool moved = local.x != appliedLocal_.x || local.y != appliedLocal_.y;
  if (parent() != appliedParent_) {
    // Re-parented: keeping the world pose moved the local position (anchored follows it);
    // keeping local values leaves the anchored position as it was.
    appliedParent_ = parent();
    // This must precede Apply, which would otherwise overwrite the new local position with one
    // derived from the old anchored position.
    if (moved) anchoredPosition_ = Vector2(local.x, local.y) - AnchorReference(ParentRect());
    Apply();
    return;
  }
  if (moved) {
    // Someone set the local position directly (a tween, a layout): the anchored position follows.
    anchoredPosition_ = Vector2(local.x, local.y) - AnchorReference(ParentRect());
    appliedLocal_ = {local.x, local.y};
    ++rectVersion_;
  }
}

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  Apply();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  Apply();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  Apply();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  Apply();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2(1, 1) - pivot_); }

// Moves only the lower-left corner. With anchored position 0, size delta 100 and pivot 0.5 the
// offsets are -50 and 50; setting the minimum to -30 gives size delta 80 and anchored position 10,
// so the maximum stays at 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 delta = v - offsetMin();
  sizeDelta_ -= delta;
  anchoredPosition_ += delta * (Vector2(1, 1) - pivot_);
  Apply();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 delta = v - offsetMax();
  sizeDelta_ += delta;
  anchoredPosition_ += delta * pivot_;
  Apply();
}

Rect RectTransform::rect() const { return rect_; }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const Rect parent = ParentRect();
  // Takes away what the anchors already span: for size 150, a parent 200 wide and anchors 0 and 1,
  // the delta is -50.
  sizeDelta_[i] = size - SizeOf(parent)[i] * (anchorMax_[i] - anchorMin_[i]);
  Apply();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect_;
  return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
          Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  for (auto& c : corners) c = TransformPoint(c);
  return corners;
}

namespace {

using Vec2Get = Vector2 (RectTransform::*)() const;
using Vec2Set = void (RectTransform::*)(Vector2);

// Loading and cloning use the public setters, so Apply runs after each field and the rectangle
// never lags behind the stored values.
template <class Builder>
void Vec2Field(Builder& t, const char* name, Vec2Get get, Vec2Set set) {
  t.Custom(
      name,
      [set](RectTransform& r, const nlohmann::json& j, LoadContext& ctx) {
        Vector2 v;
        FieldCodec<Vector2>::Read(v, j, ctx);
        (r.*set)(v);
      },
      [get, set](RectTransform& d, const RectTransform& s, CloneContext&) { (d.*set)((s.*get)()); });
}

}  // namespace

ENGINE_REGISTER_COMPONENT(RectTransform, [](auto& t) {
  t.template Base<Transform>();
  // Anchors and pivot first, so the size and position land in the final frame.
  Vec2Field(t, "anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
  Vec2Field(t, "anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
  Vec2Field(t, "pivot", &RectTransform::pivot, &RectTransform::SetPivot);
  Vec2Field(t, "sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
  Vec2Field(t, "anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
});

}  // namespace engine::ui
