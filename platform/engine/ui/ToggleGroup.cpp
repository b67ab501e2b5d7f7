/*
 * Holds the list of member toggles and turns the others off when one goes on. The rule that the
 * last one stays on is enforced in Toggle::Set, which reads allowSwitchOff and this list. Calls
 * run both ways, since switching a toggle here can run listeners that edit the list, so loops that
 * change toggles walk a copy.
 */
#include "platform/engine/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Toggle.h"

namespace engine::ui {

ToggleGroup::ToggleGroup() = default;
ToggleGroup::~ToggleGroup() {
  // SetGroup can call back into UnregisterToggle, which erases from toggles_ during the loop.
  auto toggles = toggles_;
  for (Toggle* t : toggles) t->SetGroup(nullptr);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), toggle), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  auto toggles = toggles_;  // listeners may change the group
  for (Toggle* t : toggles) {
    if (t == toggle || !t->isOn()) continue;
    if (notify) t->SetIsOn(false);
    else t->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_)
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool allowed = allowSwitchOff_;
  // Without this, Toggle::Set would refuse to turn off the last toggle still on.
  allowSwitchOff_ = true;
  auto toggles = toggles_;
  for (Toggle* t : toggles) {
    if (notify) t->SetIsOn(false);
    else t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff_ = allowed;
}

ENGINE_REGISTER_COMPONENT(ToggleGroup, [](auto& t) {
  t.Custom(
      "allowSwitchOff",
      [](ToggleGroup& g, const nlohmann::json& j, LoadContext& ctx) {
        bool v = false;
        FieldCodec<bool>::Read(v, j, ctx);
        g.SetAllowSwitchOff(v);
      },
      [](ToggleGroup& d, const ToggleGroup& s, CloneContext&) { d.SetAllowSwitchOff(s.allowSwitchOff()); });
});

}  // namespace engine::ui
