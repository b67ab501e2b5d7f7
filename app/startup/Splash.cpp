/*
 * Starts or restarts the loader when the first scene opens, and gives it the screen elements it
 * needs from the player. Awake makes sure the start-up object exists before it touches the
 * loader's counter. The loader then calls back through Instance to show the offline prompt, report
 * bad data or open the lobby. The prompt's answer travels through one stored callback, which the
 * two confirm buttons call with true for offline and false for retry.
 */
#include "app/startup/Splash.h"

#include "app/windows/CommonSecondLevelMenu.h"
#include "app/events/EventTriggerListener.h"
#include "data/DbManager.h"
#include "data/GamePlayData.h"
#include "data/StartupLink.h"
#include "app/startup/LoadScenesManager.h"
#include "app/startup/LoadingOnces.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

Splash* Splash::Instance = nullptr;

void Splash::Awake() {
  Instance = this;
  engine::Log::Info("Init LoadingOnces");
  // The start-up object survives scene changes, so a later visit to this scene finds it and must
  // not create another.
  if (!LoadingOnces::Instance) {
    engine::Log::Info("Init LoadingOnces LoadingOnce");
    LoadingOnces::CreateStartupObject();
    engine::Log::Info("Init GamePlayData");
  }
  GamePlayData& d = GamePlayData::Instance();
  // A reconnect runs the loader again at once through ReloadGame. A normal start only sets the
  // counter to 0 and asks the database to load its data. The flag is cleared first, so it serves
  // for one visit.
  if (d.IsRecollectInternet) {
    d.IsRecollectInternet = false;
    if (LoadingOnces::Instance) LoadingOnces::Instance->ReloadGame();
  } else {
    if (LoadingOnces::Instance) LoadingOnces::Instance->_loadingStep = 0;
    if (DbManager* db = StartupLink::dbManager()) db->LoadGameData();
  }
  engine::Log::Info("Start LoadingStep");
  EventTriggerListener::OnClickAddListener(_sureOfflineBtn.get(), [this] {
    if (_offLineTipPlane) _offLineTipPlane->SetActive(false);
    if (auto action = OffLinceCallBackAction) action(true);
  });
  EventTriggerListener::OnClickAddListener(_sureReconnctInternetBtn.get(), [this] {
    // The panel is hidden before the callback runs, because a retry without a network shows it
    // again straight away.
    if (_offLineTipPlane) _offLineTipPlane->SetActive(false);
    engine::Log::Info("2");
    // Works on a copy, since the callback can lead back to ShowOffLineTips, which replaces the
    // stored function while it would still be running.
    if (auto action = OffLinceCallBackAction) action(false);
  });
  if (engine::Transform* black = transform()->Find("Image_Black")) bottomGrid = black->gameObject();
  StartRoutine("MeasureScreen", MeasureScreen());
}

// Replaces the default 750 by 1334 screen size with the measured one after half a second. The
// defaults stay when there is no bottomGrid or its transform is not a RectTransform.
engine::Routine Splash::MeasureScreen() {
  co_await engine::Wait(0.5f);
  if (!bottomGrid || !LoadingOnces::Instance) co_return;
  if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(bottomGrid->transform())) {
    LoadingOnces::Instance->screenWidth = rt->rect().width;
    LoadingOnces::Instance->screenHeight = rt->rect().height;
  }
}

void Splash::Start() {
  EventTriggerListener::OnClickAddListener(_offLineToPlayBtn.get(), [this] {
    if (_offLineTipPlane) _offLineTipPlane->SetActive(true);
    GamePlayData::Instance().SetIsOffline(true);
  });
  if (_offLineTipPlane) _offLineTipPlane->SetActive(false);
}

void Splash::OnEnable() {
  if (_offLineTipPlane) _offLineTipPlane->SetActive(false);
  if (_offLineToPlayBtn) _offLineToPlayBtn->gameObject()->SetActive(false);
}

void Splash::OnDestroy() {
  // A newer Splash may already have taken over the pointer, which must then be left alone.
  if (Instance == this) Instance = nullptr;
}

void Splash::ShowOffLineTips(std::function<void(bool)> offLinceCallBackAction) {
  if (_offLineTipPlane) _offLineTipPlane->SetActive(true);
  OffLinceCallBackAction = std::move(offLinceCallBackAction);
}

void Splash::ShowLoadingDataWrong(const std::string& message) {
  // Loading has stopped: the message replaces the loading line.
  if (engine::Transform* loading = transform()->Find("Text_Loading")) loading->gameObject()->SetActive(false);
  engine::Transform* t = transform()->Find("Text_LoadingDataWrong");
  if (!t) return;
  t->gameObject()->SetActive(true);
  if (auto* text = t->gameObject()->GetComponent<engine::ui::Text>()) text->SetText(message);
}

void Splash::HideOffLineBtn() {
  if (_offLineToPlayBtn) _offLineToPlayBtn->gameObject()->SetActive(false);
}

void Splash::LoadLobbyScene() {
  // The lobby starts loading one second after the loader's last step.
  Invoke("LoadLobbyScene", 1.f, [] { LoadScenesManager::Instance().AsyncLoadScene("Lobby"); });
}

ENGINE_REGISTER_COMPONENT(Splash, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("_offLineTipPlane", &Splash::_offLineTipPlane)
      .Field("_offLineToPlayBtn", &Splash::_offLineToPlayBtn)
      .Field("_sureOfflineBtn", &Splash::_sureOfflineBtn)
      .Field("_sureReconnctInternetBtn", &Splash::_sureReconnctInternetBtn)
      .Field("refreshVersionPlane", &Splash::refreshVersionPlane)
      .Field("bottomGrid", &Splash::bottomGrid);
});
