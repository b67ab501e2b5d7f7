/*
 * Fills an offline panel each time it is enabled and handles its two buttons. Awake finds the
 * widgets and attaches the handlers; OnEnable then reads the progress from GamePlayData and
 * announces the offline state on the event bus. One button moves on to the level map, the other
 * asks first and then loads the Splash scene.
 */
#include "lobby/Offline.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventTriggerListener.h"
#include "app/startup/LoadScenesManager.h"
#include "app/startup/LoadingOnces.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/windows/CommonSecondLevelMenu.h"
#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

engine::Ref<Offline> Offline::instance;

void Offline::Awake() {
  instance = this;
  engine::GameObject* go = gameObject();
  _singleLocalProgress = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Progress");
  _singleModeGameBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_SingleFightMode");
  _googleServicesLoginBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_GoogleLogin");
  EventTriggerListener::OnClickAddListener(_singleModeGameBtn.get(), [this] { OnClickSingleModeBtn(); }, true);
  EventTriggerListener::OnClickAddListener(_googleServicesLoginBtn.get(), [this] { OnClickReconnectBtn(); }, true);
}

void Offline::OnDestroy() {
  // Clears the pointer only if it still refers to this panel, so destroying an older panel leaves
  // a newer one's registration in place.
  if (instance == this) instance.reset();
}

void Offline::OnEnable() {
  GamePlayData& d = GamePlayData::Instance();
  if (_singleLocalProgress)
    _singleLocalProgress->SetText(std::to_string(d.CurrentSingleLevel()) + "/" + std::to_string(d.level2LevelInfo.size()));
  // SelfInfo listens for this while enabled and refills its whole card.
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent("On_Player_Offline");
  const bool deserved = LoadingOnces::Instance && LoadingOnces::Instance->GetPlayerDeservedOnline();
  if (_googleServicesLoginBtn) _googleServicesLoginBtn->gameObject()->SetActive(deserved);
}

void Offline::OnClickSingleModeBtn() {
  engine::Log::Info("LoadingScene");
  if (!UIMainController::instance) return;
  UIMainController::instance->Push(UIType::SingeGameLevel);
  UIMainController::instance->HttpPop();
}

void Offline::OnClickReconnectBtn() {
  CommonSecondLevelMenu::Show(AppText(3), AppText(38), false, [] {
    // Set before the load, so that code running during it already sees the flag.
    GamePlayData::Instance().IsRecollectInternet = true;
    LoadScenesManager::Instance().LoadScene("Splash");
  });
}

ENGINE_REGISTER_COMPONENT(Offline, [](auto& t) { t.template Base<UIBaseWindow>(); });
