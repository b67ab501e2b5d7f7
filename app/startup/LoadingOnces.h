#pragma once
// The persistent start-up object: runs the six-step loader, keeps the offline flag in step with
// reachability and measures the time spent in the background.
#include <string>

#include "app/effects/FpsLabel.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

struct CallbackInitFirebaseMessage;

class LoadingOnces : public engine::Behaviour {
 public:
  static LoadingOnces* Instance;
  /// Creates the start-up object from its resource, named "LoadingOnces".
  static LoadingOnces* CreateStartupObject();

  bool systemLanguageIsEnglish = true;
  int alreadyPlayTimes = 0;
  int _loadingStep = 0;
  int _loadingDataWrong = 0;
  float screenWidth = 750, screenHeight = 1334;
  bool isFirstAppShowHighRecommented = false;
  bool isShowAdsFromSettlement = false;
  float fpsMeasuringDelta = 0.5f;
  float timePassed = 0;
  int m_FrameCount = 0;
  float m_FPS = 0;
  /// The frame-rate readout, drawn while `GameConfig::isShowFps`.
  FpsLabel fpsLabel{140, 0, 40, engine::Color(1, 0.5f, 0, 1)};
  int retryCount = 1;
  float _runInBackGroundTime = 0;

  int LoadingStep() const { return _loadingStep; }
  int LoadingDataWrong() const { return _loadingDataWrong; }
  void AddLoadingStep();
  /// The loader's step that waits for the start-up data read (sign-in and cloud-save sync).
  static constexpr int kDataReadStep = 2;
  /// The data read is done: the loader goes on when it waits at that step, and only then.
  void DataReadFinished();
  void ReloadGame();
  void SetPlayerDeservedOnline(int deserved);
  bool GetPlayerDeservedOnline() const;
  void LoginGame();
  void RecollectInternet() { LoginGame(); }
  void Init(const CallbackInitFirebaseMessage& msg);
  void LoadDataFromLocal();
  /// 1 English, 2 Chinese, 3 Arabic.
  void ChangeLanguage(int language);
  int GetIsWifiConnected() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void ChooseLanguage();
  void InitTimeOut();
  engine::Routine RemoteVersionCheck();
  void CompareVersion(const std::string& value);
  bool waitingForInit_ = false;
  bool initListenerAdded_ = false;
};
