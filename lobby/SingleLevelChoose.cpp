/*
 * Fills the level card and starts the chosen level. Init must run before the play button is used,
 * because OnClickPlayBtn takes the level number and scene name from the copy that Init stores. The
 * button itself plays in single mode, while a caller of Init can ask for an immediate start in
 * challenge mode. The banner follows the window's enable and disable calls.
 */
#include "lobby/SingleLevelChoose.h"

#include <string>

#include "app/events/EventTriggerListener.h"
#include "app/sound/AudioManager.h"
#include "app/startup/LoadScenesManager.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "economy/AdIronSourcesManager.h"
#include "platform/engine/Format.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace {
// Lets Init fill a card whose template lacks some of the labels.
void SetText(engine::ui::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}
}  // namespace

void SingleLevelChoose::Awake() {
  engine::GameObject* go = gameObject();
  _closeBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Close");
  _playBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Fight");
  _playLevelTitleTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_LevelName");
  _playTargetTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_FightTarget");
  _fronzeTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_FronzeTarget");
  _silverTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_SilverTarget");
  _goldTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_GoldTarget");
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "LevelFirstClick")) _firstClick = t->gameObject();
  EventTriggerListener::OnClickAddListener(_closeBtn.get(), [this] { OnClickCloseBtn(); }, true);
  // The mode is bound here, so a tap on this button passes GameMode::Single; challenge mode comes
  // only through Init.
  EventTriggerListener::OnClickAddListener<GameMode>(_playBtn.get(), [this](GameMode m) { OnClickPlayBtn(m); },
                                                     GameMode::Single, true);
}

void SingleLevelChoose::OnEnable() {
  if (AdIronSourcesManager::instance) AdIronSourcesManager::instance->ShowBanner();
}

void SingleLevelChoose::OnDisable() {
  if (AdIronSourcesManager::instance) AdIronSourcesManager::instance->HideBanner();
}

void SingleLevelChoose::Init(const LocalGameLevelInfo& localLevelInfo, bool startPlayAfterInit) {
  // Stored first, since both the texts below and the start of play read the member.
  _localLevelInfo = localLevelInfo;
  SetText(_playLevelTitleTxt.get(), engine::format::Format(AppText(19), _localLevelInfo.levelIndex));
  SetText(_playTargetTxt.get(), engine::format::Format(AppText(20), _localLevelInfo.totalBulletNum));
  const std::string unit = AppText(18);
  // Entries 0, 1 and 2 are the bronze, silver and gold targets, so the level data must hold at
  // least three.
  const auto& scores = _localLevelInfo.eachStarTargetScore;
  SetText(_fronzeTxt.get(), std::to_string(scores[0]) + unit);
  SetText(_silverTxt.get(), std::to_string(scores[1]) + unit);
  SetText(_goldTxt.get(), std::to_string(scores[2]) + unit);
  // Play starts after the texts are set, and the hint handling below still runs once the scene
  // load has been requested.
  if (startPlayAfterInit) OnClickPlayBtn(GameMode::ChallengeMode);
  ArchiveData& archive = ArchiveData::GetInstance();
  // A stored 0 means the hint was not shown yet. The first Init shows it and writes 1, so later
  // ones hide it. The map's first block reads the same value when it is built, so its own hint is
  // also off from then on.
  if (archive.GetFirstLevelClickBtnTip() != 0) {
    if (_firstClick) _firstClick->SetActive(false);
  } else {
    if (_firstClick) _firstClick->SetActive(true);
    archive.SetFirstLevelClickBtnTip(1);
  }
}

// The mode and target level go into the shared GamePlayData before the load is requested, so they
// are in place for the scene that opens.
void SingleLevelChoose::OnClickPlayBtn(GameMode gamemode) {
  if (AudioManager::instance) AudioManager::instance->StopPlayGamingMusic();
  GamePlayData& d = GamePlayData::Instance();
  d.SetGameMode(gamemode);
  d.SetTargetLocalLevelIndex(_localLevelInfo.levelIndex);
  LoadScenesManager::Instance().LoadScene(_localLevelInfo.sceneName);
}

void SingleLevelChoose::OnClickCloseBtn() {
  if (UIMainController::instance) UIMainController::instance->HttpPop();
}

ENGINE_REGISTER_COMPONENT(SingleLevelChoose, [](auto& t) { t.template Base<UIBaseWindow>(); });
