/*
 * Switches the gift window between its two panels: each toggle, when it goes on, shows its own
 * panel and hides the other one. Awake finds and wires them; OnEnable then sets the ask-or-send
 * toggle on.
 */
#include "lobby/GiftPlane.h"

#include "app/sound/AudioManager.h"
#include "app/utility/GameUtility.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Toggle.h"

engine::Ref<GiftPlane> GiftPlane::Instance;

void GiftPlane::Awake() {
  Instance = this;
  engine::GameObject* go = gameObject();
  _outBoxToggle = GameUtility::FindDeepChild<engine::ui::Toggle>(go, "Toggle_AskOSendGit");
  _inBoxToggle = GameUtility::FindDeepChild<engine::ui::Toggle>(go, "Toggle_GiftEmail");
  if (auto* t = GameUtility::FindDeepChild(go, "InBox")) _inBoxPanel = t->gameObject();
  if (auto* t = GameUtility::FindDeepChild(go, "AskOrSend")) _askOrSendPanel = t->gameObject();
  // The panels are read when the toggle changes, not when it is wired, and OnToggle skips a
  // missing one.
  if (_inBoxToggle)
    _inBoxToggle->onValueChanged().AddListener([this](bool on) { OnToggle(on, _inBoxPanel.get(), _askOrSendPanel.get()); });
  if (_outBoxToggle)
    _outBoxToggle->onValueChanged().AddListener([this](bool on) { OnToggle(on, _askOrSendPanel.get(), _inBoxPanel.get()); });
}

void GiftPlane::OnDestroy() {
  if (Instance == this) Instance.reset();
}

void GiftPlane::OnEnable() {
  if (_outBoxToggle) _outBoxToggle->SetIsOn(true);
}

void GiftPlane::OnToggle(bool on, engine::GameObject* show, engine::GameObject* hide) {
  // A toggle going off is ignored; otherwise the tab being left would show its own panel again.
  if (!on) return;
  if (AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_ToggleOn);
  if (show) show->SetActive(true);
  if (hide) hide->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(GiftPlane, [](auto& t) { t.template Base<UIBaseWindow>(); });
