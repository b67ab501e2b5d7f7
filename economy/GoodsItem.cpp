/*
 * Fills one inventory cell from an item record and turns a switched-on toggle into a selection
 * event. Init supplies the record, and SetIsOn sends it out together with the cell; without a
 * record nothing is announced. Player clicks arrive through the toggle's listener and also end in
 * SetIsOn, so both routes share one path.
 */
#include "economy/GoodsItem.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/sound/AudioManager.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "data/GamePlayData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

void GoodsItem::Awake() {
  engine::GameObject* go = gameObject();
  if (auto* t = GameUtility::FindDeepChild(go, "Text_Owened")) _owenedTxt = t->gameObject();
  _itemSprite = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_ItemSprite");
  _costTypeImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_CostType");
  _priceTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Price");
  if (auto* t = GameUtility::FindDeepChild(go, "Text_EquipTips")) _equipTips = t->gameObject();
  _toggle = GetComponent<engine::ui::Toggle>();
  if (_toggle)
    _toggle->onValueChanged().AddListener([this](bool on) {
      // The sound belongs to the toggle's own change event, so calling SetIsOn directly from code
      // is silent.
      SetIsOn(on);
      if (AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_ToggleOn);
    });
}

// The refreshed owned and equipped flags are written into the shared record itself, so other
// holders of it see them too. A null record leaves the previous visuals in place.
void GoodsItem::Init(std::shared_ptr<PackageItemInfo> pif) {
  _pif = std::move(pif);
  if (!_pif) return;
  GamePlayData& data = GamePlayData::Instance();
  _pif->isOwned = data.isOwned(*_pif);
  _pif->isEquip = data.isEquiped(*_pif);
  if (_owenedTxt) _owenedTxt->SetActive(_pif->isOwned);
  if (_costTypeImg) {
    // An owned item hides the currency icon; its sprite is still set.
    _costTypeImg->gameObject()->SetActive(!_pif->isOwned);
    _costTypeImg->SetSprite(ResourceManager::GetInstance().GeAssetCostSprite(int(_pif->costAssetType)));
  }
  if (_equipTips) _equipTips->SetActive(_pif->isEquip);
  if (_priceTxt) _priceTxt->SetText(std::to_string(_pif->price));
  if (_itemSprite) _itemSprite->SetSprite(ResourceManager::GetInstance().GetPackageItemSprite(_pif->spriteName));
}

void GoodsItem::Clear() {
  _ison = false;
  // Switching off without notifying keeps the listener from running, so clearing a cell plays no
  // sound.
  if (_toggle) _toggle->SetIsOnWithoutNotify(false);
  gameObject()->SetActive(false);
}

// The event goes out before _ison changes, so a listener that asks IsOn() still gets the old
// value. The toggle is then synchronised without notifying, which prevents a second pass through
// here.
void GoodsItem::SetIsOn(bool on) {
  if (on && _pif) {
    engine::Log::Info("OnToggleValueChanged    " + _pif->itemName);
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnPackageSelectedChanged, _pif,
                                                                         static_cast<GoodsItem*>(this));
  }
  _ison = on;
  if (_toggle && _toggle->isOn() != on) _toggle->SetIsOnWithoutNotify(on);
}

ENGINE_REGISTER_COMPONENT(GoodsItem, [](auto& t) { t.template Base<engine::Component>(); });
