/*
 * Hooks a click listener onto the GUI_Button beside it, and does nothing if there is none.
 */
#include "app/widgets/GUI_ButtonPlaySound.h"

#include "app/widgets/GUI_Button.h"
#include "app/toolkit/Tav_AudioManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/audio/AudioClip.h"

ENGINE_REGISTER_COMPONENT(GUI_ButtonPlaySound, [](auto& t) {
  t.template Base<engine::Component>().Field("audioClip", &GUI_ButtonPlaySound::audioClip);
});

void GUI_ButtonPlaySound::Start() {
  button = gameObject()->GetComponent<GUI_Button>();
  if (!button) return;
  engine::Ref<GUI_ButtonPlaySound> self(this);
  // The button may outlive this component, hence the Ref check. The clip is read per click, so it
  // can be swapped later.
  button->onClick().AddListener([self] {
    if (self && self->audioClip) Tav_AudioManager::inter()->Play(self->audioClip.get(), false, false);
  });
}
