#pragma once
// The lobby's home window: the ways into the level map, duels and challenges, the leaderboard, the
// daily sign-in, the lucky draw, the gift box and a video that pays coins. Every time it is shown
// it brings the level progress up to date, locks the online features that need level 6 and a
// connection, and schedules at most one pop-up (the sign-in, else the gift box, else the
// cross-promotion).
#include <functional>

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tweener.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
struct MatchTopPlayersUpdate;

class GameLobby : public UIBaseWindow {
 public:
  /// The live lobby window; none outside the lobby.
  static GameLobby* Instance() { return instance.get(); }
  static engine::Ref<GameLobby> instance;

  engine::Ref<engine::ui::Button> _singleModeGameBtn, _rankBtn, _networkFightBtn, _luckDrawBtn1, _luckDrawBtn2,
      _freeCoinBtn, _giftBoxBtn, _leagueModeBtn, _wifiLoginBtn, _facebookLoginBtn;
  engine::Ref<engine::ui::Text> _singleLocalProgress;
  engine::Ref<engine::ui::Image> _sunLightImage;
  engine::Ref<engine::GameObject> _matchBadges, _lockleagueMask, TurtoiesCLickLevelMode;
  engine::Color _sunLightOldColor;

  /// The cross-promotion decision, on enable and after the lucky draw closes.
  void ShowAdHighlyPromotion();
  void ShowHighRecommentedOnEnable();
  void OnMatchBadgesUpdated(MatchTopPlayersUpdate update);
  void SoundVolumeChanged();
  void GiftBoxState();
  void OnPlayerOffLine();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnWindowEnable() override;
  void OnWindowEnter() override;

  // Buttons.
  void OnClickSingleBtn();
  void OnClickRankBtn();
  void OnClickSingleNetFight();
  void OnClickLoginBtn();
  void OnClickLuckBtn1();
  void OnClickLuckBtn2();
  void OnClikcBigtBox();
  void OnClickFreeCoinBtn();
  void OnClickLeagueModeBtn();
  void OnClickFaceBookLogin();
  /// The Facebook login of the lobby and the settings: nothing when logged in; the login window
  /// until the one-time reward is given; else the login itself, `onLoggedIn` on success.
  static void StartFaceBookLogin(std::function<void()> onLoggedIn);

 private:
  void ChoosePopUp();
  void CheckLoginFirebase();
  void CheckTurtoies();
  void ApplyLocks();
  bool OnlineLocked() const;
  void ShowLockDialog();
  void OnClickVideoBtn();
  void DoGiftBoxAnimation();
  void ChangeSunLightImgAlpha();
  void PlayLobbyMusic();
  void PrefetchMap();
  /// The next part of the level map to load ahead; -1 once all are loaded.
  int mapPrefetchPart_ = 0;
  tween::Tweener sunFade_;
};
