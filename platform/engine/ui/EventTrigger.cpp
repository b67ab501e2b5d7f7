/*
 * Turns pointer callbacks into calls on a list of entries. The handler overrides pass their event
 * kind to Fire, which walks the entries in order and runs the matching ones, bindings before code
 * callbacks. The registrations at the end expose the kind names, eventID, callback and triggers to
 * reflection, but not the code listeners.
 */
#include "platform/engine/ui/EventTrigger.h"

#include "platform/engine/HookGuard.h"
#include "platform/engine/Reflection.h"

namespace engine::ui {

// Appends a new entry even when one of this type exists. The returned reference points into the
// vector, so adding another entry may invalidate it.
EventTrigger::Entry& EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
  Entry entry;
  entry.eventID = type;
  entry.listeners.push_back(std::move(fn));
  triggers.push_back(std::move(entry));
  return triggers.back();
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& data) {
  // By index: a callback may add entries.
  for (size_t i = 0; i < triggers.size(); ++i) {
    if (triggers[i].eventID != type) continue;
    triggers[i].callback.Invoke();
    // Copied because a listener that adds an entry may reallocate triggers while this loop is
    // still walking the list.
    auto listeners = triggers[i].listeners;
    for (const auto& fn : listeners) GuardCall("event trigger", [&] { fn(data); });
  }
}

ENGINE_REGISTER_ENUM(EventTriggerType, {{"PointerEnter", 0},
                                        {"PointerExit", 1},
                                        {"PointerDown", 2},
                                        {"PointerUp", 3},
                                        {"PointerClick", 4},
                                        {"Drag", 5},
                                        {"BeginDrag", 6},
                                        {"EndDrag", 7}});
ENGINE_REGISTER_RECORD(EventTrigger::Entry, [](auto& r) {
  r.Field("eventID", &EventTrigger::Entry::eventID).Field("callback", &EventTrigger::Entry::callback);
});
ENGINE_REGISTER_COMPONENT(EventTrigger, [](auto& t) { t.Field("triggers", &EventTrigger::triggers); });

}  // namespace engine::ui
