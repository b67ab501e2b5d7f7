/*
 * Connects callbacks to UI objects in two ways. The static functions attach a callable to a
 * button, toggle or event trigger, adding the trigger component when the object has none, and do
 * nothing for a null target. The pointer handlers instead forward events on this component's own
 * object to its delegates.
 */
#include "app/events/EventTriggerListener.h"

#include "app/sound/AudioManager.h"
#include "platform/engine/Reflection.h"

void EventTriggerListener::OnClickAddListener(engine::ui::Button* button, std::function<void()> listener,
                                              bool isNeedClickAudio) {
  if (!button) return;
  button->onClick().AddListener([listener = std::move(listener), isNeedClickAudio] {
    // The audio manager is looked up at click time, so a button wired before the manager wakes
    // still gets its sound, and without a manager the action runs silently.
    if (isNeedClickAudio && AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_Button);
    if (listener) listener();
  });
}

void EventTriggerListener::OnToggleValueChangedListener(engine::ui::Toggle* toggle,
                                                        std::function<void(bool)> listener, bool) {
  if (!toggle) return;
  toggle->onValueChanged().AddListener([listener = std::move(listener)](bool on) {
    if (listener) listener(on);
  });
}

EventTriggerListener* EventTriggerListener::Get(engine::GameObject* go) {
  // A null object gives null, so callers that set delegates on the result must check it first.
  if (!go) return nullptr;
  if (auto* l = go->GetComponent<EventTriggerListener>()) return l;
  return go->AddComponent<EventTriggerListener>();
}

engine::ui::EventTrigger* EventTriggerListener::GetEventTrigger(engine::GameObject* go) {
  if (!go) return nullptr;
  if (auto* t = go->GetComponent<engine::ui::EventTrigger>()) return t;
  return go->AddComponent<engine::ui::EventTrigger>();
}

void EventTriggerListener::AddEventListener(engine::ui::EventTriggerType type, engine::GameObject* go,
                                            std::function<void()> listener) {
  engine::ui::EventTrigger* trigger = GetEventTrigger(go);
  // The trigger is fetched before this test, so an empty listener still leaves a trigger component
  // on the object.
  if (!trigger || !listener) return;
  trigger->AddListener(type, [listener = std::move(listener)](engine::ui::PointerEventData&) { listener(); });
}

// Like the other handlers, passes the component's `pos` field and reads nothing from the event. An
// unset delegate is skipped because calling an empty std::function throws.
void EventTriggerListener::OnPointerClick(engine::ui::PointerEventData&) {
  if (onClick) onClick(gameObject(), pos);
}
void EventTriggerListener::OnPointerEnter(engine::ui::PointerEventData&) {
  if (onEnter) onEnter(gameObject(), pos);
}
void EventTriggerListener::OnPointerDown(engine::ui::PointerEventData&) {
  if (onPointDown) onPointDown(gameObject(), pos);
}
void EventTriggerListener::OnPointerExit(engine::ui::PointerEventData&) {
  if (onExit) onExit(gameObject(), pos);
}
void EventTriggerListener::OnPointerUp(engine::ui::PointerEventData&) {
  if (onUp) onUp(gameObject(), pos);
}

ENGINE_REGISTER_COMPONENT(EventTriggerListener, [](auto& t) { t.template Base<engine::Component>(); });
