/*
 * Carries the game from launch to the lobby as a chain of steps, where a call of AddLoadingStep
 * runs the current step and moves the counter on. Some steps finish at once, while others wait for
 * sign-in, the shop, the remote configuration or the player. Their answers come back through
 * callbacks and through the handlers that Awake gives to StartupLink. When sign-in cannot go
 * ahead, the player is asked whether to play offline or try again. The same object, kept across
 * scenes, also measures the frame rate and the time spent away from the game.
 */
#include "app/startup/LoadingOnces.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/windows/CommonSecondLevelMenu.h"
#include "app/utility/AppText.h"
#include "app/events/EventDispatcher.h"
#include "data/DbManager.h"
#include "data/GameConfig.h"
#include "data/GamePlayData.h"
#include "data/StartupLink.h"
#include "app/utility/GameUtility.h"
#include "app/startup/Splash.h"
#include "economy/PurchaseManage.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/os/System.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSolution.h"

LoadingOnces* LoadingOnces::Instance = nullptr;

// Returns null when the resource cannot be loaded, so callers must check the result or Instance.
LoadingOnces* LoadingOnces::CreateStartupObject() {
  engine::GameObject* prefab = engine::Resources::Load<engine::GameObject>("LoadingOnce/LoadingOnce");
  if (!prefab) return nullptr;
  engine::GameObject* go = engine::Instantiate(prefab);
  go->SetName("LoadingOnces");
  return go->GetComponent<LoadingOnces>();
}

void LoadingOnces::Awake() {
  engine::Log::Info("LoadingOnces");
  Instance = this;
  // Debug builds always log; otherwise the run's own log switch decides.
  if (GameConfig::isDebuged) engine::Log::SetEnabled(true);
  engine::DontDestroyOnLoad(gameObject());
  engine::Application::SetRunInBackground(true);
  // The handlers look Instance up when they are called instead of capturing this, so a call that
  // comes after the object is gone does nothing.
  StartupLink::SetAddLoadingStep([] {
    if (Instance) Instance->AddLoadingStep();
  });
  StartupLink::SetDataReadFinished([] {
    if (Instance) Instance->DataReadFinished();
  });
  StartupLink::SetSyncTimedOutHandler([] {
    if (Instance) Instance->LoadDataFromLocal();
  });
  StartupLink::SetLoadingDataWrongHandler([](const DbLoadResult& result) {
    if (!Instance) return;
    Instance->_loadingDataWrong = 1;
    if (Splash::Instance) Splash::Instance->ShowLoadingDataWrong(result.PlayerMessage);
  });
}

void LoadingOnces::Start() { engine::Application::SetTargetFrameRate(GameConfig::targetFrameRate); }

void LoadingOnces::OnDestroy() {
  // Only the current instance clears the handlers; a duplicate destroyed later must not remove
  // those of the object that replaced it.
  if (Instance != this) return;
  Instance = nullptr;
  StartupLink::SetAddLoadingStep(nullptr);
  StartupLink::SetDataReadFinished(nullptr);
  StartupLink::SetSyncTimedOutHandler(nullptr);
  StartupLink::SetLoadingDataWrongHandler(nullptr);
}

void LoadingOnces::AddLoadingStep() {
  engine::Log::Info("LoadingStep Num " + std::to_string(_loadingStep));
  // The counter goes up before the step runs, because steps 1 and 3 can call this method again
  // from inside the switch. If it went up afterwards, the nested call would repeat the same step.
  // While step 2 is running or waiting, the counter therefore already reads 3.
  int step = _loadingStep++;
  GamePlayData& d = GamePlayData::Instance();
  switch (step) {
    case 0:
      // Nothing in this case moves on to step 1; that takes another call of AddLoadingStep, for
      // instance through the StartupLink handler.
      d.InitConfigData();
      break;
    case 1:
      ChooseLanguage();
      break;
    case 2:
      // Both branches lead to a data read, and the loader waits here until DataReadFinished is
      // called.
      if (GetPlayerDeservedOnline()) {
        Invoke("LoginGame", 0.2f, &LoadingOnces::LoginGame);
      } else {
        d.SetIsOffline(true);
        d.ReadDataFromLocalOrCloud(false);
      }
      break;
    case 3:
      // With a shop, the loader goes on only when AddProduct calls back; without one there is
      // nothing to wait for, so the step is passed at once.
      if (PurchaseManage::instance)
        PurchaseManage::instance->AddProduct([] {
          if (Instance) Instance->AddLoadingStep();
        });
      else
        AddLoadingStep();
      break;
    case 4:
      Invoke("RemoteVersionCheck", 0.2f, [this] { StartRoutine("RemoteVersionCheck", RemoteVersionCheck()); });
      break;
    case 5:
      if (Splash::Instance) Splash::Instance->LoadLobbyScene();
      break;
    default:
      break;
  }
}

// Expects a counter of 3, since step 2 has already raised it. A second report finds 4 or more and
// is only logged.
void LoadingOnces::DataReadFinished() {
  // Every sign-in of the run syncs the save; only the one the loader waits for moves it on, so a
  // sign-in that answers after the offline prompt was taken does not advance it a second time.
  if (_loadingStep != kDataReadStep + 1) {
    engine::Log::Info("Data read with the loader past its sign-in step");
    return;
  }
  AddLoadingStep();
}

// Starts the whole chain again from step 0, including the configuration data and the language
// choice.
void LoadingOnces::ReloadGame() {
  _loadingStep = 0;
  AddLoadingStep();
}

void LoadingOnces::SetPlayerDeservedOnline(int deserved) { engine::Prefs::SetInt("DeservedOnline", deserved); }

// A missing entry counts as 0, so sign-in is tried only after a 1 has been stored; other players
// go straight to the local read.
bool LoadingOnces::GetPlayerDeservedOnline() const { return engine::Prefs::GetInt("DeservedOnline", 0) == 1; }

int LoadingOnces::GetIsWifiConnected() const { return int(engine::Application::internetReachability()); }

// Ends in one of three ways: the login check when the module is ready, the offline prompt when
// there is no network or the module has failed, or a timed wait for the module's answer. The
// prompt's retry button calls this again, so repeated calls have to be harmless.
void LoadingOnces::LoginGame() {
  if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
    LoadDataFromLocal();
    return;
  }
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  if (m && m->IsFirebaseInited()) {
    if (PersonaLoomSolution* s = PersonaLoomSolution::Instance()) s->CheckLogin();
    return;
  }
  if (!m || m->IsInitReported()) {
    // The module answers its initialisation once; after a failure there is nothing to wait for.
    LoadDataFromLocal();
    return;
  }
  // A repeat call during the wait must not start a second time limit.
  if (waitingForInit_) return;
  waitingForInit_ = true;
  // An initialisation that never answers is a failure too: the sign-in's limit covers it.
  PersonaLoomSolution* solution = PersonaLoomSolution::Instance();
  Invoke("InitTimeOut", solution ? solution->delayTime : 15.f, &LoadingOnces::InitTimeOut);
  if (initListenerAdded_) return;  // the module calls each listener once, when it answers
  initListenerAdded_ = true;
  // The listener may be called long after this object is destroyed, so it holds a Ref that it can
  // test instead of a bare this.
  engine::Ref<LoadingOnces> self(this);
  m->AddOnInitAction([self](const CallbackInitFirebaseMessage& msg) {
    if (self) self->Init(msg);
  });
}

void LoadingOnces::InitTimeOut() {
  if (!waitingForInit_) return;
  // Clearing the flag makes Init ignore an answer that comes too late, and lets a retry through
  // LoginGame start a new wait.
  waitingForInit_ = false;
  engine::Log::Info("Fail to Login : wait too long!");
  LoadDataFromLocal();
}

void LoadingOnces::Init(const CallbackInitFirebaseMessage& msg) {
  // After the limit the player already has the offline prompt; trying again uses this answer.
  if (!waitingForInit_) return;
  waitingForInit_ = false;
  CancelInvoke("InitTimeOut");
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  if (m && m->IsFirebaseInited()) {
    if (PersonaLoomSolution* s = PersonaLoomSolution::Instance()) s->CheckLogin();
  }
  if (!msg.IsSuccess) LoadDataFromLocal();
}

// Does not read anything itself: the choice arrives later through the callback. Playing offline
// sets the offline flag and reads the data, while retrying goes back to LoginGame, which can bring
// this prompt up again.
void LoadingOnces::LoadDataFromLocal() {
  if (!Splash::Instance) return;
  Splash::Instance->ShowOffLineTips([](bool playOffline) {
    if (!Instance) return;
    if (playOffline) {
      GamePlayData::Instance().SetIsOffline(true);
      GamePlayData::Instance().ReadDataFromLocalOrCloud(false);
    } else {
      Instance->LoginGame();
    }
  });
}

// Numbers other than 2 and 3 select the English texts, but the number is also cast to GameLanguage
// unchecked, so callers should stay within 1 to 3.
void LoadingOnces::ChangeLanguage(int language) {
  localization::LocalizationManager::SetCurrentLanguage(language == 3 ? "Arabic" : language == 2 ? "Chinese"
                                                                                                  : "English");
  GamePlayData::Instance().gameLanguage = GameLanguage(language);
}

void LoadingOnces::ChooseLanguage() {
  std::string name = engine::Application::systemLanguage();
  // The names are compared in lower case, so "ChineseSimplified" matches "chinese" and gives 2.
  // The parameter is unsigned char because std::tolower is undefined for negative char values.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  int language = 1;
  if (name.find("china") != std::string::npos || name.find("chinese") != std::string::npos)
    language = 2;
  else if (name.find("arabic") != std::string::npos)
    language = 3;
  // Overrides the detected language. The flag starts as true, so detection counts only where it
  // has been set to false.
  if (systemLanguageIsEnglish) language = 1;
  ChangeLanguage(language);
  AddLoadingStep();
}

// Each early exit has to call AddLoadingStep before it returns, or the loader would stay at this
// step. On the normal path CompareVersion takes over that duty.
engine::Routine LoadingOnces::RemoteVersionCheck() {
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  if (!m || !m->IsFirebaseInited()) {
    AddLoadingStep();
    co_return;
  }
  auto& config = cloud::RemoteConfig::DefaultInstance();
  for (;;) {
    auto fetch = config.FetchAsync();
    co_await fetch;
    if (!fetch->isCanceled() && !fetch->isFaulted()) break;
    // With retryCount at 1, a first failure waits ten seconds and lowers it to 0, and a second
    // failure gives up and lets the loader go on. That makes two fetches at most.
    if (retryCount <= 0) {
      AddLoadingStep();
      co_return;
    }
    co_await engine::WaitRealtime(10.f);
    --retryCount;
  }
  // A task that ended without a fault is not enough: the status kept by the configuration itself
  // must also be neither pending nor failed.
  const cloud::ConfigInfo& info = config.info();
  if (info.lastFetchStatus == cloud::LastFetchStatus::Pending) {
    engine::Log::Error("Latest Fetch call still pending.");
    AddLoadingStep();
    co_return;
  }
  if (info.lastFetchStatus == cloud::LastFetchStatus::Failure) {
    if (info.lastFetchFailureReason == cloud::FetchFailureReason::Throttled)
      engine::Log::Error("Fetch throttled until " + fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", info.throttledEndTime.Year(),
                                                     info.throttledEndTime.Month(), info.throttledEndTime.Day(),
                                                     info.throttledEndTime.Hour(), info.throttledEndTime.Minute(),
                                                     info.throttledEndTime.Second()));
    else if (info.lastFetchFailureReason == cloud::FetchFailureReason::Error)
      engine::Log::Error("Fetch failed for unknown reason");
    AddLoadingStep();
    co_return;
  }
  // Activation comes before GetValue so that the comparison sees the values just fetched.
  auto activate = config.ActivateAsync();
  co_await activate;
  CompareVersion(config.GetValue("cross_promotion_config").stringValue);
}

void LoadingOnces::CompareVersion(const std::string& value) {
  auto j = engine::ParseJson(value);
  if (!j.is_object() || !j.contains("VersionId")) {
    // Nothing to compare with: the version check must not hold the loader.
    AddLoadingStep();
    return;
  }
  const auto& v = j["VersionId"];
  // A JSON number is turned into text first: 12 compares as "12", but 1.10 becomes "1.1". A
  // version whose ending zero matters has to be sent as a string.
  std::string remote = v.is_string() ? v.get<std::string>() : v.dump();
  // This tests for equality, not for order, so an installed 1.3 against a remote 1.2 also brings
  // up the dialog.
  if (remote == engine::Application::version()) {
    AddLoadingStep();
    return;
  }
  engine::Log::Error("UpdateVersion");
  if (!Splash::Instance || !Splash::Instance->refreshVersionPlane) return;
  CommonSecondLevelMenu* dialog = Splash::Instance->refreshVersionPlane.get();
  dialog->gameObject()->SetActive(true);
  engine::Ref<CommonSecondLevelMenu> keep(dialog);
  // The first callback opens the store page and leaves the loader at this step; only the second
  // one goes on towards the lobby.
  dialog->Init(
      [keep] {
        os::System::OpenURL("https://play.google.com/store/apps/details?id=" + engine::Application::identifier());
        if (keep) keep->gameObject()->SetActive(false);
      },
      [keep] {
        if (keep) keep->gameObject()->SetActive(false);
        if (Instance) Instance->AddLoadingStep();
      },
      AppText(3), AppText(66), false, "Sure");
}

void LoadingOnces::Update() {
  if (GameConfig::isShowFps) {
    timePassed += engine::Time::deltaTime();
    ++m_FrameCount;
    // The rate is an average over a little more than fpsMeasuringDelta: 30 frames in 0.51 s show
    // as 58.82. Until the first such span ends, the label reads 0.00.
    if (timePassed > fpsMeasuringDelta) {
      m_FPS = float(m_FrameCount) / timePassed;
      timePassed = 0;
      m_FrameCount = 0;
    }
    fpsLabel.Show(transform(), fmt::format("FPS: {:.2f}", m_FPS));
  } else {
    fpsLabel.Hide();
  }
  GamePlayData& d = GamePlayData::Instance();
  // This works in one direction only: losing the network sets the flag, but getting it back does
  // not clear it here.
  if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable && !d.IsOffline())
    d.SetIsOffline(true);
}

void LoadingOnces::OnApplicationPause(bool paused) {
  std::string scale = fmt::format("{}", engine::Time::timeScale());
  if (paused) {
    engine::Log::Info(scale);
    engine::Prefs::SetInt("GameRunInBackGround", GameUtility::ConvertDateTimeInt(engine::Clock::Now()));
    engine::Log::Info("Leave Game" + scale);
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent("On_Application_Run_InBackground", true);
  } else {
    // A stored 0 means that no leave time was recorded, so a resume without an earlier pause
    // counts as no time away. With 1000 stored and 1090 now, the result is 90.
    int stored = engine::Prefs::GetInt("GameRunInBackGround", 0);
    _runInBackGroundTime =
        stored != 0 ? float(GameUtility::ConvertDateTimeInt(engine::Clock::Now()) - stored) : 0.f;
    engine::Log::Info(scale);
    // Triggered after _runInBackGroundTime is set, so that listeners reading it find the new
    // value.
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent("On_Application_Run_InBackground", false);
    // Resetting the stamp keeps the same absence from being counted again on a later resume.
    engine::Prefs::SetInt("GameRunInBackGround", 0);
    engine::Log::Info("_runInBackGroundTime " + fmt::format("{}", _runInBackGroundTime));
  }
}

// Only these two fields and this one method are registered by name; the loader's counters and
// timers are not.
ENGINE_REGISTER_COMPONENT(LoadingOnces, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("systemLanguageIsEnglish", &LoadingOnces::systemLanguageIsEnglish)
      .Field("isFirstAppShowHighRecommented", &LoadingOnces::isFirstAppShowHighRecommented)
      .Method("ChangeLanguage", &LoadingOnces::ChangeLanguage);
});
