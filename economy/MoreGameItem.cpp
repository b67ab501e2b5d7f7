/*
 * Shows one promoted game in a row and opens its store link when the install button is clicked.
 * UpdateMoreGameItem keeps the info in _ami, and the handler added in Awake reads it at click
 * time, so one handler serves a reused row.
 */
#include "economy/MoreGameItem.h"

#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "platform/os/System.h"

void MoreGameItem::Awake() {
  _iconImage = GameUtility::FindDeepChild<engine::ui::RawImage>(gameObject(), "Image_Icon");
  _installBtn = GameUtility::FindDeepChild<engine::ui::Button>(gameObject(), "Button_Install");
  _gameNameTxt = GameUtility::FindDeepChild<engine::ui::Text>(gameObject(), "Text_GameName");
  EventTriggerListener::OnClickAddListener(_installBtn.get(), [this] {
    if (_ami) os::System::OpenURL(PromotionStoreLink(_ami->commonGamePackageId));
  }, false);
}

void MoreGameItem::UpdateMoreGameItem(const CommonPromotionGameInfo& info) {
  _ami = info;
  if (_iconImage && info.commonGameIconTexture) _iconImage->SetTexture(info.commonGameIconTexture.get());
  if (_gameNameTxt) _gameNameTxt->SetText(info.gameName);
}

// Drops only the click target, after which the button does nothing. Picture and name stay set, so
// MoreGamePlane hides the row as well.
void MoreGameItem::Clear() { _ami.reset(); }

ENGINE_REGISTER_COMPONENT(MoreGameItem, [](auto& t) { t.template Base<engine::Component>(); });
