/*
 * Runs the click event only while the button is interactable, and loads and clones its bindings
 * under the `onClick` key on top of what `Selectable` registers.
 */
#include "platform/engine/ui/Button.h"

#include "platform/engine/Reflection.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  onClick_.Invoke();
}

ENGINE_REGISTER_COMPONENT(Button, [](auto& t) {
  t.template Base<Selectable>().Custom(
      "onClick",
      [](Button& b, const nlohmann::json& j, LoadContext& ctx) { FieldCodec<PersistentEvent>::Read(b.onClick(), j, ctx); },
      [](Button& d, const Button& s, CloneContext& ctx) { FieldCodec<PersistentEvent>::Copy(d.onClick(), s.onClick(), ctx); });
});

}  // namespace engine::ui
