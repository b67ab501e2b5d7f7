#pragma once
// A pressable widget: a click runs the template's bindings, then code listeners in the order added.
#include "platform/engine/PersistentEvent.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  PersistentEvent& onClick() { return onClick_; }
  const PersistentEvent& onClick() const { return onClick_; }

  /// Nothing happens while not interactable.
  void OnPointerClick(PointerEventData& data) override;

 private:
  PersistentEvent onClick_;
};

}  // namespace engine::ui
