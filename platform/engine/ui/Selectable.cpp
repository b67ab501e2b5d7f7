/*
 * Keeps the pointer flags and settings of a pressable widget and turns them into a tint. Setters,
 * pointer events and enabling or disabling each change their field first and then call ApplyState.
 * That works out the state afresh through currentState, so no state is stored that could go stale.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"

namespace engine::ui {

Selectable::Selectable() = default;
Selectable::~Selectable() = default;

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  ApplyState();
}

// Depends on more than the own flag, so interactable() can be true while this is false.
bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableFor(*this);
}

Graphic* Selectable::targetGraphic() const { return targetGraphic_.get(); }
void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetGraphic_ = graphic;
  ApplyState();
}

void Selectable::SetTransition(Transition t) {
  transition_ = t;
  ApplyState();
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  ApplyState();
}

// The order sets the priority: disabled hides a held pointer, and pressed wins over highlighted.
// The press holds while the pointer is outside, because leaving clears only pointerInside_.
Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (pointerDown_) return State::Pressed;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::ApplyState() {
  Graphic* g = targetGraphic_.get();
  // With transition None no tint is sent, and the graphic keeps the last one it received.
  if (!g || transition_ != Transition::ColorTint) return;
  Color c = colors_.normalColor;
  switch (currentState()) {
    case State::Normal:
      break;
    case State::Highlighted:
      c = colors_.highlightedColor;
      break;
    case State::Pressed:
      c = colors_.pressedColor;
      break;
    case State::Disabled:
      c = colors_.disabledColor;
      break;
  }
  g->SetTint(c * colors_.colorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData&) {
  pointerDown_ = true;
  ApplyState();
}
// If the pointer is still inside, the state falls back to highlighted, otherwise to normal.
void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  ApplyState();
}
void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  ApplyState();
}
void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  ApplyState();
}

void Selectable::OnEnable() {
  // The target defaults to a graphic on the same object.
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
  ApplyState();
}

void Selectable::OnDisable() {
  // Both flags are dropped because the matching up or exit event may not arrive while disabled.
  // Otherwise the widget could come back looking pressed.
  pointerDown_ = pointerInside_ = false;
  ApplyState();
}

ENGINE_REGISTER_ENUM(Selectable::Transition, {{"None", 0}, {"ColorTint", 1}});
ENGINE_REGISTER_RECORD(ColorBlock, [](auto& r) {
  r.Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier);
});
// Loading and cloning go through the setters, so each value applied also refreshes the tint.
ENGINE_REGISTER_COMPONENT(Selectable, [](auto& t) {
  t.Custom(
       "interactable",
       [](Selectable& s, const nlohmann::json& j, LoadContext& ctx) {
         bool v = true;
         FieldCodec<bool>::Read(v, j, ctx);
         s.SetInteractable(v);
       },
       [](Selectable& d, const Selectable& s, CloneContext&) { d.SetInteractable(s.interactable()); })
      .Custom(
          "transition",
          [](Selectable& s, const nlohmann::json& j, LoadContext& ctx) {
            Selectable::Transition v{};
            FieldCodec<Selectable::Transition>::Read(v, j, ctx);
            s.SetTransition(v);
          },
          [](Selectable& d, const Selectable& s, CloneContext&) { d.SetTransition(s.transition()); })
      .Custom(
          "colors",
          [](Selectable& s, const nlohmann::json& j, LoadContext& ctx) {
            // Starts from the current colours, so a field that ReadRecord doesn't write keeps its
            // value.
            ColorBlock v = s.colors();
            detail::ReadRecord(typeid(ColorBlock), &v, j, ctx);
            s.SetColors(v);
          },
          [](Selectable& d, const Selectable& s, CloneContext&) { d.SetColors(s.colors()); })
      .Custom(
          "targetGraphic",
          [](Selectable& s, const nlohmann::json& j, LoadContext& ctx) {
            // The reference resolves once the whole file is built (deferred in the order read).
            auto ref = std::make_shared<Ref<Graphic>>();
            FieldCodec<Ref<Graphic>>::Read(*ref, j, ctx);
            // The plain pointer is used only when the deferred call runs, so the widget must live
            // until then.
            Selectable* self = &s;
            ctx.Defer([self, ref] { self->SetTargetGraphic(ref->get()); });
          },
          [](Selectable& d, const Selectable& s, CloneContext& ctx) {
            // Remap translates the source's graphic for the clone, which should tint its own copy
            // and not the original's.
            d.SetTargetGraphic(ctx.Remap(s.targetGraphic()));
          });
});

}  // namespace engine::ui
