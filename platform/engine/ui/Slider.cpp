/*
 * Holds a number within limits and shows it by moving the anchors of a fill and a handle. Pointer
 * presses and drags become a fraction of the track in UpdateDrag, then a value in
 * SetNormalizedValue. Value changes end in Set, which limits, rounds, stores, redraws and notifies
 * in that order. The range setters pass the current value through Set again, so it follows the new
 * limits.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
  // Needed even when Set finds the value unchanged, because the fraction may still move: value 5
  // in 0 to 10 sits at 0.5, but in 2 to 10 at 0.375.
  UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  // std::clamp needs its bounds in order, so they are sorted here in case the minimum is above the
  // maximum.
  float clamped = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  // For example, 2.5 becomes 2 and 3.5 becomes 4.
  if (wholeNumbers_) clamped = std::nearbyint(clamped);  // halves to even, like the engine's rounding
  // An unchanged value ends here without a notification, so a listener that sets the same value
  // again doesn't loop.
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged_.Invoke(value_);
}

float Slider::normalizedValue() const {
  // Avoids dividing by zero. An inverted range still works: from 10 to 0, value 2.5 gives -7.5 /
  // -10 = 0.75.
  if (minValue_ == maxValue_) return 0;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + (maxValue_ - minValue_) * v); }

RectTransform* Slider::fillRect() const { return fillRect_.get(); }
void Slider::SetFillRect(RectTransform* rect) {
  fillRect_ = rect;
  UpdateVisuals();
}
RectTransform* Slider::handleRect() const { return handleRect_.get(); }
void Slider::SetHandleRect(RectTransform* rect) {
  handleRect_ = rect;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int a = axis();
  // Position along the axis as a fraction of the parent, from left or bottom. A value of 0.25
  // running right to left gives 0.75, so the fill spans 0.75 to 1 and the handle sits at 0.75.
  // Anchors on the other axis are kept.
  const float n = reversed() ? 1 - normalizedValue() : normalizedValue();
  if (RectTransform* fill = fillRect_.get()) {
    Vector2 min = fill->anchorMin(), max = fill->anchorMax();
    // The fill runs from the slider's start to the value.
    if (reversed()) {
      min[a] = n;
      max[a] = 1;
    } else {
      min[a] = 0;
      max[a] = n;
    }
    fill->SetAnchorMin(min);
    fill->SetAnchorMax(max);
  }
  if (RectTransform* handle = handleRect_.get()) {
    Vector2 min = handle->anchorMin(), max = handle->anchorMax();
    min[a] = max[a] = n;
    handle->SetAnchorMin(min);
    handle->SetAnchorMax(max);
  }
}

void Slider::UpdateDrag(const PointerEventData& data) {
  // Measured in the rectangle the handle (or the fill) moves in.
  RectTransform* area = nullptr;
  // The handle's parent comes first, then the fill's, then the slider itself, because anchors are
  // fractions of the parent's rectangle.
  if (RectTransform* h = handleRect_.get()) area = dynamic_cast<RectTransform*>(h->parent());
  if (!area) {
    if (RectTransform* f = fillRect_.get()) area = dynamic_cast<RectTransform*>(f->parent());
  }
  if (!area) area = dynamic_cast<RectTransform*>(transform());
  if (!area) return;
  const Vector3 p = area->InverseTransformPoint(Vector3(data.position.x, data.position.y, 0));
  const Rect r = area->rect();
  const int a = axis();
  const float start = a == 0 ? r.x : r.y;
  const float length = a == 0 ? r.width : r.height;
  // A track without length, such as one not laid out yet, leaves the value alone and avoids a
  // division by zero.
  if (length <= 0) return;
  // On a track from -100 with length 200, a pointer at -50 gives 0.25, or 0.75 when reversed.
  // Pointers beyond the ends stick to the ends.
  float n = std::clamp(((a == 0 ? p.x : p.y) - start) / length, 0.f, 1.f);
  if (reversed()) n = 1 - n;
  SetNormalizedValue(n);
}

// The base records the press and tints first; then the value jumps to the pointer without waiting
// for a drag.
void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) UpdateDrag(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) UpdateDrag(data);
}

void Slider::OnEnable() {
  // The base picks a default target graphic and tints it before the anchors are set.
  Selectable::OnEnable();
  UpdateVisuals();
}

namespace {
// Registers a getter and setter pair, so loaded and cloned values get the same limiting and
// redrawing as values set from code.
template <class V, class Builder>
void Property(Builder& t, const char* name, V (Slider::*get)() const, void (Slider::*set)(V)) {
  t.Custom(
      name,
      [set](Slider& c, const nlohmann::json& j, LoadContext& ctx) {
        V v{};
        FieldCodec<V>::Read(v, j, ctx);
        (c.*set)(v);
      },
      [get, set](Slider& d, const Slider& s, CloneContext&) { (d.*set)((s.*get)()); });
}
template <class Builder>
void RectRef(Builder& t, const char* name, RectTransform* (Slider::*get)() const, void (Slider::*set)(RectTransform*)) {
  t.Custom(
      name,
      [set](Slider& s, const nlohmann::json& j, LoadContext& ctx) {
        // Shared with the deferred call, which sets the rectangle after this function has
        // returned. The slider must still exist by then.
        auto ref = std::make_shared<Ref<RectTransform>>();
        FieldCodec<Ref<RectTransform>>::Read(*ref, j, ctx);
        Slider* self = &s;
        ctx.Defer([self, ref, set] { (self->*set)(ref->get()); });
      },
      [get, set](Slider& d, const Slider& s, CloneContext& ctx) { (d.*set)(ctx.Remap((s.*get)())); });
}
}  // namespace

ENGINE_REGISTER_ENUM(Slider::Direction, {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
ENGINE_REGISTER_COMPONENT(Slider, [](auto& t) {
  t.template Base<Selectable>();
  // The limits come before the value because Set clamps to the limits in force: 50 applied while
  // the range is still 0 to 1 would be stored as 1. The value itself is applied without notifying.
  Property<float>(t, "minValue", &Slider::minValue, &Slider::SetMinValue);
  Property<float>(t, "maxValue", &Slider::maxValue, &Slider::SetMaxValue);
  Property<bool>(t, "wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers);
  Property<Slider::Direction>(t, "direction", &Slider::direction, &Slider::SetDirection);
  Property<float>(t, "value", &Slider::value, &Slider::SetValueWithoutNotify);
  RectRef(t, "fillRect", &Slider::fillRect, &Slider::SetFillRect);
  RectRef(t, "handleRect", &Slider::handleRect, &Slider::SetHandleRect);
  t.Custom(
      "onValueChanged",
      [](Slider& s, const nlohmann::json& j, LoadContext& ctx) {
        // Loads just the persistent part of the event; cloning copies the same part.
        FieldCodec<PersistentEvent>::Read(s.onValueChanged().persistent(), j, ctx);
      },
      [](Slider& d, const Slider& s, CloneContext& ctx) {
        FieldCodec<PersistentEvent>::Copy(d.onValueChanged().persistent(),
                                          s.onValueChanged().persistent(), ctx);
      });
});

}  // namespace engine::ui
