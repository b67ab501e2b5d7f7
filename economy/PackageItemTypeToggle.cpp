/*
 * Turns a toggle into a kind tab that speaks only when its state really changes. Its own flag, not
 * the toggle's, decides what counts as a change, so the inventory must reset that flag when it
 * closes. Taps and calls from code share SetIsOn.
 */
#include "economy/PackageItemTypeToggle.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/sound/AudioManager.h"
#include "app/utility/GameUtility.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Shadow.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

void PackageItemTypeToggle::Awake() {
  _toggle = GetComponent<engine::ui::Toggle>();
  _text = GameUtility::FindDeepChild<engine::ui::Text>(gameObject(), "Text_Content");
  if (_toggle)
    _toggle->onValueChanged().AddListener([this](bool on) {
      SetIsOn(on);
      if (AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_ToggleOn);
    });
}

// Redraws the label on each enabling from the stored flag, after Awake has found the text.
void PackageItemTypeToggle::OnEnable() { ShowColors(); }

void PackageItemTypeToggle::SetIsOn(bool on) {
  if (on != _ison) {
    // Stored before the event goes out, so a handler that sets this tab on again finds no change
    // and does not start a second announcement.
    _ison = on;
    ShowColors();
    if (on) EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnPackageItemTypeChanged, _packageItemType);
  }
  _ison = on;
  // After a tap the toggle already agrees and this does nothing. After a call from code it is
  // moved without notifying, which avoids both a repeat call and the tap sound.
  if (_toggle && _toggle->isOn() != on) _toggle->SetIsOnWithoutNotify(on);
}

void PackageItemTypeToggle::ShowColors() {
  if (!_text) return;
  engine::Color c = _ison ? engine::Color(52 / 255.f, 51 / 255.f, 51 / 255.f, 1) : engine::Color::white();
  engine::Color::TryParseHtml(_ison ? onColor16String : offColor16String, c);
  if (auto* shadow = _text->GetComponent<engine::ui::Shadow>())
    shadow->effectColor = _ison ? engine::Color(248 / 255.f, 248 / 255.f, 248 / 255.f, 128 / 255.f)
                                : engine::Color(19 / 255.f, 19 / 255.f, 19 / 255.f, 19 / 255.f);
  _text->SetColor(c);  // after the shadow, so the redrawn mesh has both
}

ENGINE_REGISTER_ENUM(PackageItemType,
                     {{"Null", 0}, {"Weapon", 1}, {"Bullet", 2}, {"SniperScope", 3}, {"Equip", 4}, {"Prop", 5}});
ENGINE_REGISTER_COMPONENT(PackageItemTypeToggle, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("_packageItemType", &PackageItemTypeToggle::_packageItemType)
      .Field("onColor16String", &PackageItemTypeToggle::onColor16String)
      .Field("offColor16String", &PackageItemTypeToggle::offColor16String);
});
