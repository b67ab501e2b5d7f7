/*
 * Turns a toggle into a goods filter tab. Taps and calls from code both pass through SetIsOn,
 * which stores the state, recolours the label, sends the event and brings the toggle into line.
 * Unlike the kind tabs it does not test for a change first.
 */
#include "economy/PackageGoodsItemTypeToggle.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/sound/AudioManager.h"
#include "app/utility/GameUtility.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Shadow.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

void PackageGoodsItemTypeToggle::Awake() {
  _toggle = GetComponent<engine::ui::Toggle>();
  _text = GameUtility::FindDeepChild<engine::ui::Text>(gameObject(), "Text_Content");
  ShowColors();
  if (_toggle)
    _toggle->onValueChanged().AddListener([this](bool on) {
      SetIsOn(on);
      // Played for the toggle's own notifications; SetIsOn called from code changes the toggle
      // without notifying and stays silent.
      if (AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_ToggleOn);
    });
}

void PackageGoodsItemTypeToggle::SetIsOn(bool on) {
  _ison = on;
  ShowColors();
  // Sent even if the tab was already on, because the inventory sets the same tab again after a
  // kind change and needs the event to refill its grid.
  if (on) EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnPackageGoodsTypeChanged, _goodsType, false);
  // A notifying change would come back through the listener above and announce the type twice.
  if (_toggle && _toggle->isOn() != on) _toggle->SetIsOnWithoutNotify(on);
}

void PackageGoodsItemTypeToggle::ShowColors() {
  if (!_text) return;
  // The starting colours equal the default strings: 0x34 is 52, 0x33 is 51 and 0xe8 is 232.
  engine::Color c = _ison ? engine::Color(52 / 255.f, 51 / 255.f, 51 / 255.f, 1) : engine::Color(232 / 255.f, 232 / 255.f, 232 / 255.f, 1);
  engine::Color::TryParseHtml(_ison ? onColor16String : offColor16String, c);
  if (auto* shadow = _text->GetComponent<engine::ui::Shadow>()) {
    shadow->effectColor = _ison ? engine::Color(1, 1, 1, 128 / 255.f) : engine::Color(0, 0, 0, 128 / 255.f);
    shadow->effectDistance = _ison ? engine::Vector2{2, -2} : engine::Vector2{1, -1};
  }
  _text->SetColor(c);  // after the shadow, so the redrawn mesh has both
}

ENGINE_REGISTER_ENUM(GoodsType, {{"Null", 0}, {"Standard", 1}, {"Owned", 2}});
ENGINE_REGISTER_COMPONENT(PackageGoodsItemTypeToggle, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("_goodsType", &PackageGoodsItemTypeToggle::_goodsType)
      .Field("onColor16String", &PackageGoodsItemTypeToggle::onColor16String)
      .Field("offColor16String", &PackageGoodsItemTypeToggle::offColor16String);
});
