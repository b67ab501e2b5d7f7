/*
 * Moves a content rectangle under a viewport by writing its anchored position. Pointer events turn
 * cursor movement into positions while dragging_ is set; once it clears, LateUpdate takes over
 * with spring-back and coasting. Both paths ask CalculateOffset how far the content has left the
 * viewport uncovered, and that compares ViewBounds with ContentBounds in viewport space.
 * LateUpdate also measures drag speed and tells listeners about changes by comparing with the
 * values stored on the previous pass.
 */
#include "platform/engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// How far an elastic edge gives when pulled `over` past it.
float RubberDelta(float over, float viewSize) {
  // A larger pull gives ever less and the result stays below viewSize. With over 100 and viewSize
  // 400 the ratio is 0.1375, so the edge gives about 48.
  if (viewSize <= 0) return 0;
  return (1 - (1 / ((std::abs(over) * 0.55f / viewSize) + 1))) * viewSize * (over < 0 ? -1.f : 1.f);
}

}  // namespace

RectTransform* ScrollRect::content() const { return content_.get(); }
void ScrollRect::SetContent(RectTransform* content) { content_ = content; }

// Falls back to this object's own transform, which must then be a RectTransform: ViewBounds,
// ContentBounds and LocalCursor dereference the result unchecked.
RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}
void ScrollRect::SetViewport(RectTransform* viewport) { viewport_ = viewport; }

ScrollRect::Box ScrollRect::ViewBounds() const {
  const Rect r = viewport()->rect();
  return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

// The content's rectangle in the viewport's space; a content smaller than the view counts as the
// view's size around its pivot, so it rests where its pivot says.
ScrollRect::Box ScrollRect::ContentBounds() const {
  RectTransform* c = content();
  if (!c) return {};
  const Matrix4x4 toView = viewport()->worldToLocalMatrix() * c->localToWorldMatrix();
  // Starts inverted so that the first corner sets both ends. Taking the extremes of the
  // transformed corners also covers rotated or scaled content.
  Box b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
        {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
  for (const Vector3& corner : c->GetLocalCorners()) {
    const Vector4 p = toView * Vector4(corner, 1);
    b.min = glm::min(b.min, Vector2(p.x, p.y));
    b.max = glm::max(b.max, Vector2(p.x, p.y));
  }
  const Box view = ViewBounds();
  // Positive excess means the content is smaller than the view on that axis. For content 0 to 60,
  // a view of 100 and pivot 0, the centre is 30 + 20 = 50, giving 0 to 100; pivot 1 gives -40 to
  // 60. The padding thus goes on the side away from the pivot.
  const Vector2 excess = view.size() - b.size();
  const Vector2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    if (excess[axis] <= 0) continue;
    const float centre = (b.min[axis] + b.max[axis]) / 2 - excess[axis] * (pivot[axis] - 0.5f);
    b.min[axis] = centre - view.size()[axis] / 2;
    b.max[axis] = centre + view.size()[axis] / 2;
  }
  return b;
}

// Returns the correction that closes a gap at an edge if the content moved by delta, or zero where
// it still covers the view. With a view of 0 to 100 and content ending at 50, the x correction is
// 50. ContentBounds pads small content to the view's size, so a gap on one side is not matched by
// one on the other. Axes that can't scroll get no correction.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset(0, 0);
  if (movementType == MovementType::Unrestricted || !content()) return offset;
  const Box view = ViewBounds();
  const Box c = ContentBounds();
  const Vector2 min = c.min + delta, max = c.max + delta;
  if (horizontal) {
    if (min.x > view.min.x) offset.x = view.min.x - min.x;
    else if (max.x < view.max.x) offset.x = view.max.x - max.x;
  }
  if (vertical) {
    if (max.y < view.max.y) offset.y = view.max.y - max.y;
    else if (min.y > view.min.y) offset.y = view.min.y - min.y;
  }
  return offset;
}

// A locked axis keeps its current coordinate, and an unchanged position isn't written. Callers
// check that content exists first.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content();
  if (!horizontal) position.x = c->anchoredPosition().x;
  if (!vertical) position.y = c->anchoredPosition().y;
  if (position != c->anchoredPosition()) c->SetAnchoredPosition(position);
}

bool ScrollRect::LocalCursor(Vector2 screen, Vector2& local) const {
  // The screen point is used as a world point at z 0, which fits canvases laid out in screen
  // pixels.
  const Vector3 p = viewport()->InverseTransformPoint(Vector3(screen.x, screen.y, 0));
  local = {p.x, p.y};
  return true;
}

// Stops any coasting before the drag itself starts.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (!isActiveAndEnabled() || !content()) return;
  // Cursor and content positions are kept as fixed anchors. OnDrag works from them and not from
  // per-event steps, so edge corrections don't add up over the drag.
  LocalCursor(data.position, pointerStart_);
  contentStart_ = content()->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || !isActiveAndEnabled() || !content()) return;
  Vector2 cursor;
  LocalCursor(data.position, cursor);
  Vector2 position = contentStart_ + (cursor - pointerStart_);
  // CalculateOffset wants a movement from where the content is now, while position is absolute,
  // hence the subtraction. Adding the offset puts the content exactly on the edge.
  const Vector2 offset = CalculateOffset(position - content()->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    const Box view = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
      // Gives back part of the overshoot. An offset of -100 in a view of 400 yields about -48, so
      // subtracting it leaves the content 48 past the edge.
      if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], view.size()[axis]);
    }
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content();
  if (!c) return;
  // Unscaled time keeps the motion independent of the game's time scale.
  const float dt = Time::unscaledDeltaTime();
  const Vector2 offset = CalculateOffset({0, 0});
  if (!dragging_ && dt > 0 && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        // The spring's target is the edge, meaning the current position plus the offset. The speed
        // carries over from the coasting velocity and is stored back for the next frame.
        position[axis] = mathf::SmoothDamp(c->anchoredPosition()[axis], c->anchoredPosition()[axis] + offset[axis],
                                           speed, elasticity, dt);
        if (std::abs(speed) < 1) speed = 0;
        velocity_[axis] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 is about 367 after half a second. Speeds below 1 become zero so that the motion
        // ends.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // Must run before prevPosition_ is overwritten below. The blend smooths jitter between frames:
    // at 60 frames a second each new measurement counts for about a sixth, and from a dt of 0.1 it
    // replaces the old velocity.
    const Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
    velocity_ = velocity_ + (fresh - velocity_) * std::min(1.f, dt * 10);
  }
  const Box view = ViewBounds(), bounds = ContentBounds();
  // The first pass only records, so listeners aren't told about the initial layout. A resized view
  // or content counts as a change too.
  if (!hasPrev_ || view != prevView_ || bounds != prevContent_ || c->anchoredPosition() != prevPosition_) {
    if (hasPrev_) onValueChanged_.Invoke(normalizedPosition());
    prevView_ = view;
    prevContent_ = bounds;
    prevPosition_ = c->anchoredPosition();
    hasPrev_ = true;
  }
}

Vector2 ScrollRect::normalizedPosition() const {
  if (!content()) return {0, 0};
  const Box view = ViewBounds(), c = ContentBounds();
  Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    // With a view of 0 to 100 and content from -150 to 150, 200 is hidden and the result is 150 /
    // 200 = 0.75. With nothing hidden there is no range to divide by, so the result is 0 or 1.
    const float hidden = c.size()[axis] - view.size()[axis];
    if (hidden <= 0) out[axis] = view.min[axis] > c.min[axis] ? 1.f : 0.f;
    else out[axis] = (view.min[axis] - c.min[axis]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* c = content();
  if (!c) return;
  // Sizes from a pending layout (a grid just filled) must be in.
  LayoutRebuilder::RebuildDirty();
  const Box view = ViewBounds(), bounds = ContentBounds();
  const float hidden = bounds.size()[axis] - view.size()[axis];
  // Inverts normalizedPosition: 0.75 with 200 hidden puts the content's lower edge 150 before the
  // view's. The value isn't clamped, so one outside 0 to 1 goes past an edge.
  const float wantedMin = view.min[axis] - value * hidden;
  Vector2 anchored = c->anchoredPosition();
  anchored[axis] += wantedMin - bounds.min[axis];
  // Differences up to 0.01 are ignored, which leaves a running motion alone when the content is
  // already there.
  if (std::abs(anchored[axis] - c->anchoredPosition()[axis]) > 0.01f) {
    c->SetAnchoredPosition(anchored);
    velocity_[axis] = 0;
  }
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalizedAxis(v.x, 0);
  SetNormalizedAxis(v.y, 1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

ENGINE_REGISTER_ENUM(ScrollRect::MovementType, {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
ENGINE_REGISTER_COMPONENT(ScrollRect, [](auto& t) {
  t.Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Custom(
          "content",
          [](ScrollRect& s, const nlohmann::json& j, LoadContext& ctx) {
            // Shared so that the reference outlives this call until the deferred one reads it. The
            // scroll rect is captured as a plain pointer and must still exist then.
            auto ref = std::make_shared<Ref<RectTransform>>();
            FieldCodec<Ref<RectTransform>>::Read(*ref, j, ctx);
            ScrollRect* self = &s;
            ctx.Defer([self, ref] { self->SetContent(ref->get()); });
          },
          [](ScrollRect& d, const ScrollRect& s, CloneContext& ctx) { d.SetContent(ctx.Remap(s.content())); })
      .Custom(
          "viewport",
          [](ScrollRect& s, const nlohmann::json& j, LoadContext& ctx) {
            auto ref = std::make_shared<Ref<RectTransform>>();
            FieldCodec<Ref<RectTransform>>::Read(*ref, j, ctx);
            ScrollRect* self = &s;
            ctx.Defer([self, ref] { self->SetViewport(ref->get()); });
          },
          [](ScrollRect& d, const ScrollRect& s, CloneContext& ctx) {
            // Unset stays unset (the scroll rect's own rectangle).
            if (s.hasViewport()) d.SetViewport(ctx.Remap(s.viewport()));
          });
});

}  // namespace engine::ui
