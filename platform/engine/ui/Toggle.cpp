/*
 * Keeps an on/off value in step with its graphic and an optional group. Clicks and both public
 * setters end in Set, which first checks that the group can spare this toggle, then stores the
 * value, updates the graphic, has the group turn the others off and calls its own listeners last.
 * Toggle and group refer to each other, so membership changes go through SetGroup, which updates
 * both sides.
 */
#include "platform/engine/ui/Toggle.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/ToggleGroup.h"

namespace engine::ui {

Toggle::Toggle() = default;
Toggle::~Toggle() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

ToggleGroup* Toggle::group() const { return group_.get(); }
Graphic* Toggle::graphic() const { return graphic_.get(); }

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = group;
  if (group) {
    group->RegisterToggle(this);
    // Uses the default notify, so toggles switched off by this join tell their listeners.
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  ToggleGroup* g = group_.get();
  // The group keeps its last toggle on unless it allows none.
  if (!on && isOn_ && g && !g->allowSwitchOff()) {
    // If no other toggle in the group is on, the request is dropped, so clicking the only one that
    // is on changes nothing.
    bool another = false;
    for (Toggle* t : g->toggles()) another = another || (t != this && t->isOn());
    if (!another) return;
  }
  if (on == isOn_) return;
  // Must be stored before the group is told. With A on and B clicked, the group calls
  // SetIsOn(false) on A, whose own check above lets it go off only because B already reads as on.
  isOn_ = on;
  ShowGraphic();
  if (on && g) g->NotifyToggleOn(this, notify);
  if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  // The graphic is hidden by zero alpha; it is not disabled.
  if (Graphic* g = graphic_.get()) g->SetTint(Color(1, 1, 1, isOn_ ? 1.f : 0.f));
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // Adds no second entry when SetGroup has already registered this toggle.
  if (ToggleGroup* g = group_.get()) g->RegisterToggle(this);
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

ENGINE_REGISTER_COMPONENT(Toggle, [](auto& t) {
  t.template Base<Selectable>()
      .Custom(
          "isOn",
          [](Toggle& tg, const nlohmann::json& j, LoadContext& ctx) {
            bool v = false;
            FieldCodec<bool>::Read(v, j, ctx);
            tg.SetIsOnWithoutNotify(v);
          },
          [](Toggle& d, const Toggle& s, CloneContext&) { d.SetIsOnWithoutNotify(s.isOn()); })
      .Custom(
          "onValueChanged",
          [](Toggle& tg, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<PersistentEvent>::Read(tg.onValueChanged().persistent(), j, ctx);
          },
          [](Toggle& d, const Toggle& s, CloneContext& ctx) {
            FieldCodec<PersistentEvent>::Copy(d.onValueChanged().persistent(), s.onValueChanged().persistent(), ctx);
          })
      .Custom(
          "group",
          [](Toggle& tg, const nlohmann::json& j, LoadContext& ctx) {
            // Shared with the deferred call, which outlives this function and looks up the group
            // only when it runs.
            auto ref = std::make_shared<Ref<ToggleGroup>>();
            FieldCodec<Ref<ToggleGroup>>::Read(*ref, j, ctx);
            Toggle* self = &tg;
            ctx.Defer([self, ref] { self->SetGroup(ref->get()); });
          },
          [](Toggle& d, const Toggle& s, CloneContext& ctx) { d.SetGroup(ctx.Remap(s.group())); })
      .Custom(
          "graphic",
          [](Toggle& tg, const nlohmann::json& j, LoadContext& ctx) {
            auto ref = std::make_shared<Ref<Graphic>>();
            FieldCodec<Ref<Graphic>>::Read(*ref, j, ctx);
            Toggle* self = &tg;
            ctx.Defer([self, ref] { self->SetGraphic(ref->get()); });
          },
          [](Toggle& d, const Toggle& s, CloneContext& ctx) { d.SetGraphic(ctx.Remap(s.graphic())); });
});

}  // namespace engine::ui
