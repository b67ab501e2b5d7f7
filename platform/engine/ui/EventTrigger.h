#pragma once
// Pointer events to callbacks, per event kind: entries bound in the template and entries added
// by code at run time.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/PersistentEvent.h"
#include "platform/engine/ui/EventHandlers.h"

namespace engine::ui {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, BeginDrag, EndDrag };

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    /// Bindings from the template (their constant argument, if any, is passed).
    PersistentEvent callback;
    /// Code callbacks, after the bindings, in the order added.
    std::vector<std::function<void(PointerEventData&)>> listeners;
  };

  /// Adds an entry for `type` with one code callback.
  Entry& AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn);

  void OnPointerEnter(PointerEventData& d) override { Fire(EventTriggerType::PointerEnter, d); }
  void OnPointerExit(PointerEventData& d) override { Fire(EventTriggerType::PointerExit, d); }
  void OnPointerDown(PointerEventData& d) override { Fire(EventTriggerType::PointerDown, d); }
  void OnPointerUp(PointerEventData& d) override { Fire(EventTriggerType::PointerUp, d); }
  void OnPointerClick(PointerEventData& d) override { Fire(EventTriggerType::PointerClick, d); }
  void OnBeginDrag(PointerEventData& d) override { Fire(EventTriggerType::BeginDrag, d); }
  void OnDrag(PointerEventData& d) override { Fire(EventTriggerType::Drag, d); }
  void OnEndDrag(PointerEventData& d) override { Fire(EventTriggerType::EndDrag, d); }

  /// The entries, in order (serialised).
  std::vector<Entry> triggers;

 private:
  void Fire(EventTriggerType type, PointerEventData& data);
};

}  // namespace engine::ui
