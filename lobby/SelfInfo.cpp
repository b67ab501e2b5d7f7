/*
 * Shows the player's profile card and routes its buttons. Awake finds the widgets and wires the
 * handlers, and Init copies the current state from GamePlayData into the widgets. Init runs at
 * each enable and again when the offline event arrives, while a profile event updates just the
 * avatar and name. The listeners are attached only between OnEnable and OnDisable. CanRefresh
 * decides both whether the refresh button is shown and whether its press has an effect.
 */
#include "lobby/SelfInfo.h"

#include <cmath>

#include "app/events/EventDispatcher.h"
#include "app/events/EventTriggerListener.h"
#include "app/startup/LoadingOnces.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "economy/Package.h"
#include "platform/engine/Application.h"
#include "platform/engine/Format.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSolution.h"

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
UIMainController* Main() { return UIMainController::instance; }
// True only while the player is not yet marked as deserving to be online and Firebase is ready; a
// missing LoadingOnces counts as not marked, a missing manager as not ready.
bool CanRefresh() {
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  const bool deserved = LoadingOnces::Instance && LoadingOnces::Instance->GetPlayerDeservedOnline();
  return !deserved && m && m->IsFirebaseInited();
}
}  // namespace

std::string SelfInfo::RecordText(int done, int total) {
  // A total of 0 gives a rate of 0 instead of a division by zero. RecordText(3, 8) yields "3/8(
  // 38% )", since lround takes 37.5 away from zero.
  const double rate = total > 0 ? double(done) / double(total) : 0.0;
  return std::to_string(done) + "/" + std::to_string(total) + "( " + std::to_string(std::lround(rate * 100)) + "% )";
}

void SelfInfo::Awake() {
  engine::GameObject* go = gameObject();
  _headRawImg = GameUtility::FindDeepChild<engine::ui::RawImage>(go, "RawImage_Head");
  _countryImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_CountryImg");
  _playerNameTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_name");
  // Names are typed by players: shown as they are, never as markup.
  if (_playerNameTxt) _playerNameTxt->SetSupportRichText(false);
  _coinNumTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Num");
  _networkPlayTimesTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Classic");
  _singleLevelPlayTimes = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_SingleLocal");
  _idText = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Id");
  auto button = [go](const char* name) { return GameUtility::FindDeepChild<engine::ui::Button>(go, name); };
  _quitBtn = button("Button_Quit");
  _equipBtn = button("Button_Equip");
  _changeHeadIconBtn = button("Button_ChangeHeadIcon");
  _changeDisplayNameBtn = button("Button_ChangeDisplayName");
  _refreshBtn = button("DataRefreshBtn");
  auto wire = [this](const engine::Ref<engine::ui::Button>& b, void (SelfInfo::*fn)()) {
    EventTriggerListener::OnClickAddListener(b.get(), [this, fn] { (this->*fn)(); }, true);
  };
  wire(_equipBtn, &SelfInfo::OnClickEuqipBtn);
  wire(_quitBtn, &SelfInfo::OnClickQuitBtn);
  wire(_changeHeadIconBtn, &SelfInfo::ChangeHeadIcon);
  wire(_changeDisplayNameBtn, &SelfInfo::ChangeDisplayName);
  wire(_refreshBtn, &SelfInfo::RefreshData);
}

void SelfInfo::OnEnable() {
  Init();
  Bus().AddEventListener("ON_USER_PROFILE_UPDATED", this, &SelfInfo::OnUserProfileUpdated);
  Bus().AddEventListener("On_Player_Offline", this, &SelfInfo::OnPlayerOffLine);
}

void SelfInfo::OnDisable() {
  // Mirrors the pair added in OnEnable; a listener left behind could still call into a disabled
  // card.
  Bus().RemoveEventListener("ON_USER_PROFILE_UPDATED", this, &SelfInfo::OnUserProfileUpdated);
  Bus().RemoveEventListener("On_Player_Offline", this, &SelfInfo::OnPlayerOffLine);
}

void SelfInfo::Init() {
  GamePlayData& d = GamePlayData::Instance();
  // Fetched anew on each Init, so _selfpfpi is as old as the last Init; OnUserProfileUpdated
  // changes the widgets but not this field.
  _selfpfpi = d.GetSelfPlayerInfo();
  if (_playerNameTxt) _playerNameTxt->SetText(_selfpfpi.DisplayName);
  if (_idText) _idText->SetText("ID\xEF\xBC\x9A" + _selfpfpi.UserID);
  if (GameUtility::ist) GameUtility::ist->CheckAndUpdateAvatar(_selfpfpi.AvatarUrl, _headRawImg.get());
  if (_countryImg) _countryImg->SetSprite(ResourceManager::GetInstance().GetPlayerCountryImg(_selfpfpi.CountryCode));
  if (_coinNumTxt) _coinNumTxt->SetText(engine::format::Number(d.CurrentCoinNum(), "###,###"));
  if (_networkPlayTimesTxt) _networkPlayTimesTxt->SetText(RecordText(d.NetworkWinNum(), d.NetworkPlayNum()));
  if (_singleLevelPlayTimes) _singleLevelPlayTimes->SetText(RecordText(d.CurrentSingleLevel(), d.TotalSingleLevel()));
  if (_refreshBtn) _refreshBtn->gameObject()->SetActive(CanRefresh());
}

void SelfInfo::OnUserProfileUpdated(Profile profile) {
  // Profile events can concern other players; only a profile whose id equals this device's
  // identifier belongs on this card.
  if (profile.UserID != engine::Application::deviceUniqueIdentifier()) return;
  if (GameUtility::ist) GameUtility::ist->CheckAndUpdateAvatar(profile.AvatarUrl, _headRawImg.get());
  if (_playerNameTxt) _playerNameTxt->SetText(profile.DisplayName);
}

void SelfInfo::OnPlayerOffLine() { Init(); }

void SelfInfo::OnClickEuqipBtn() {
  if (!Main()) return;
  Main()->HttpPop();
  Main()->Push(UIType::Package);
  // The window is looked up after the push and may be absent, in which case no item type is
  // selected.
  if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::Package))
    if (auto* package = w->GetComponent<Package>()) package->UpdatePackageItemType(PackageItemType::Weapon);
}

void SelfInfo::ChangeHeadIcon() {
  const GamePlayData& d = GamePlayData::Instance();
  // The avatar editor needs both a permitted Firebase login and a connection; otherwise a notice
  // appears, with text 55 above level 5 and text 54 up to and including it.
  if (d.canLoginFirebase() && !d.IsOffline()) {
    if (Main()) Main()->HttpPush(UIType::ChangeHeadIcon);
    return;
  }
  CommonSecondLevelMenu::Show(AppText(3), AppText(d.CurrentSingleLevel() > 5 ? 55 : 54), true);
}

void SelfInfo::ChangeDisplayName() {
  if (Main()) Main()->HttpPush(UIType::ChangeHeadIcon);
}

void SelfInfo::RefreshData() {
  // Checked again because the state may have changed since Init last showed the button.
  if (!CanRefresh()) return;
  LoadingOnces::Instance->SetPlayerDeservedOnline(1);
  if (PersonaLoomSolution* s = PersonaLoomSolution::Instance()) s->CheckLogin();
  // Hidden at once, without waiting for the next Init to evaluate CanRefresh.
  if (_refreshBtn) _refreshBtn->gameObject()->SetActive(false);
}

void SelfInfo::OnClickQuitBtn() {
  if (Main()) Main()->HttpPop();
}

ENGINE_REGISTER_COMPONENT(SelfInfo, [](auto& t) { t.template Base<UIBaseWindow>(); });
