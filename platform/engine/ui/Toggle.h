#pragma once
// An on/off widget. A click flips it (unless its group keeps the last one on); a change of value
// tells onValueChanged, a set without notify or to the same value does not.
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/ValueEvent.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Toggle();
  ~Toggle() override;

  bool isOn() const { return isOn_; }
  /// Sets the value; listeners hear of it only when it changes.
  void SetIsOn(bool on);
  /// Sets the value silently (the group still turns the others off).
  void SetIsOnWithoutNotify(bool on);

  ValueEvent<bool>& onValueChanged() { return onValueChanged_; }
  const ValueEvent<bool>& onValueChanged() const { return onValueChanged_; }

  ToggleGroup* group() const;
  /// Joins a group (or leaves it with null); a toggle that is on turns the group's others off.
  void SetGroup(ToggleGroup* group);
  /// The check mark, shown while on.
  Graphic* graphic() const;
  void SetGraphic(Graphic* graphic);

  void OnPointerClick(PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  ValueEvent<bool> onValueChanged_;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
};

}  // namespace engine::ui
