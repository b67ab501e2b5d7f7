/*
 * Fills the player bar from the own profile and keeps it current. Awake finds the widgets, Start
 * does the first full fill, and between OnEnable and OnDisable the bar listens for profile
 * updates. A full fill reads GamePlayData again, while an update event brings its own profile and
 * refreshes just the avatar and name. Both paths shorten the name through NameLengthCheck.
 */
#include "app/windows/TopButtonControl.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventTriggerListener.h"
#include "data/GamePlayData.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/UIMainController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"

void TopButtonControl::Awake() {
  _headRawImg = GameUtility::FindDeepChild<engine::ui::RawImage>(gameObject(), "RawImage_Head");
  _playerNameTxt = GameUtility::FindDeepChild<engine::ui::Text>(gameObject(), "Text_name");
  _idText = GameUtility::FindDeepChild<engine::ui::Text>(gameObject(), "Text_Id");
  _selfInfoBtn = GameUtility::FindDeepChild<engine::ui::Button>(gameObject(), "Button_Self");
  _countryImg = GameUtility::FindDeepChild<engine::ui::Image>(gameObject(), "Image_CountryImg");
  EventTriggerListener::OnClickAddListener(_selfInfoBtn, [] {
    if (UIMainController::instance) UIMainController::instance->HttpPush(UIType::SelfInfo);
  });
}

void TopButtonControl::Start() { UpdateUserShowInfo(); }

void TopButtonControl::OnEnable() {
  _selfpfpi = GamePlayData::Instance().GetSelfPlayerInfo();
  EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener("ON_USER_PROFILE_UPDATED", this, &TopButtonControl::OnUserProfileUpdated);
}

void TopButtonControl::OnDisable() {
  // The event name, object and method repeat those given in OnEnable, so the two calls must be
  // changed together.
  EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener("ON_USER_PROFILE_UPDATED", this, &TopButtonControl::OnUserProfileUpdated);
}

void TopButtonControl::UpdateUserShowInfo() {
  Profile p = GamePlayData::Instance().GetSelfPlayerInfo();
  if (_playerNameTxt) _playerNameTxt->SetText(NameLengthCheck(p.DisplayName));
  if (_idText) _idText->SetText(p.UserID);
  if (GameUtility::ist) GameUtility::ist->CheckAndUpdateAvatar(p.AvatarUrl, _headRawImg);
  if (_countryImg) _countryImg->SetSprite(ResourceManager::GetInstance().GetPlayerCountryImg(p.CountryCode));
}

void TopButtonControl::OnUserProfileUpdated(Profile profile) {
  // The event can carry another player's profile. The own one is recognised by its UserID being
  // the device identifier.
  if (profile.UserID != engine::Application::deviceUniqueIdentifier()) return;
  if (GameUtility::ist) GameUtility::ist->CheckAndUpdateAvatar(profile.AvatarUrl, _headRawImg);
  if (_playerNameTxt) _playerNameTxt->SetText(NameLengthCheck(profile.DisplayName));
}

// Twelve characters are kept and the dots come on top, so a name of 14 letters becomes 12 letters
// plus "...", while one of exactly 12 is returned whole.
std::string TopButtonControl::NameLengthCheck(const std::string& name) {
  // Counted in characters, not bytes, so non-Latin names are cut at a character boundary.
  std::size_t chars = 0, cut = std::string::npos;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // In UTF-8 a byte of the form 10xxxxxx continues a character, so only the first byte of a
    // character is counted.
    if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
    // Reached at the first byte of the 13th character: with two-byte letters cut becomes 24, and
    // substr keeps bytes 0 to 23.
    if (chars == 12) cut = i;
    ++chars;
  }
  return chars > 12 ? name.substr(0, cut) + "..." : name;
}

ENGINE_REGISTER_COMPONENT(TopButtonControl, [](auto& t) { t.template Base<engine::Component>(); });
