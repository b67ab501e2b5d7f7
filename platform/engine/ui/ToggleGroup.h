#pragma once
// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
#include <vector>

#include "platform/engine/Component.h"

namespace engine::ui {

class Toggle;

class ToggleGroup : public Component {
 public:
  ToggleGroup();
  ~ToggleGroup() override;

  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  /// Turns every other toggle off (each that changes tells its listeners).
  void NotifyToggleOn(Toggle* toggle, bool notify = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  /// Turns them all off, even if switching off is not allowed.
  void SetAllTogglesOff(bool notify = true);
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 private:
  bool allowSwitchOff_ = false;
  std::vector<Toggle*> toggles_;
};

}  // namespace engine::ui
