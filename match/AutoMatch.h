#pragma once
// Matchmaking: the player's card and a rolling column of avatars while it searches, then the
// opponent of the card's bet class (a recorded player or a made-up one), the bet taken as the
// opponent shows, the pot counting up, and the card's scene loading.
#include <memory>

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tweener.h"
#include "social/Profile.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine
namespace tween {
class TweenAnimation;
}
class GoldCoinHeap;
class HeadRunQuick;
class NetworkMatchPlayerInfo;
class RoundBasePlayerData;

class AutoMatch : public UIBaseWindow {
 public:
  static engine::Ref<AutoMatch> instance;

  engine::Ref<engine::ui::Image> _imgTitle, _bgImg;
  engine::Ref<engine::ui::Button> _leaveRoomBtn;
  engine::Ref<tween::TweenAnimation> _matchPlayerAnimation, _matchTableAnimation;
  engine::Ref<engine::ui::Text> _totalReardNumTxt_Gray, _totalRewardNumTxt_White;
  engine::Ref<GoldCoinHeap> _goldCoinHeap;
  engine::Ref<HeadRunQuick> _headRunQuick;
  engine::Ref<engine::ui::RawImage> _selfHeadRawImg, _networkHeadRawImg;
  engine::Ref<engine::ui::Text> _selfPlayerName, _selfCostAssetNumTxt, _networkPlayerName, _networkCostAssetNumTxt;
  engine::Ref<engine::ui::Image> _selfPlayerCourntryImg, _networkPlayerCourntryImg;
  engine::Ref<engine::GameObject> _selfCoinParticle, _netWorkParticle;
  engine::Ref<engine::ui::RectTransform> _selfInfoRectTransform, _networkInfoRectTransform, _vsImgRectTransform;
  engine::Ref<engine::ui::RectTransform> _topTitleRectTransform, _deskRectTransform;

  /// Seconds of searching, drawn once per lobby visit in [3, 5].
  float _matchWaitTime = 4;
  int _currentLevelCostNum = 0;
  int sceneIndex = 1;
  Profile _selfPlayerInfo;
  bool _isAiPlayer = true;
  bool _isStartCoinNumChanged = false;
  float _totalCoinChangeNum = 0, _playerChangeCoinNum = 0, num = 0, num2 = 0;
  float _startAnimationTime = 0.5f;

  /// Searching, asking the pool, opponent shown (bet taken), scene on its way.
  enum class Phase { Closed, Searching, Requesting, Found };
  Phase phase() const { return _phase; }

  /// "###,###": thousands grouped, nothing for 0.
  static std::string CoinText(int coins);

  void LeaveRoomToFight();
  /// The pool's answer; dropped when it belongs to an earlier search or the window has gone.
  void OnOpponentAnswer(unsigned search, std::string dataKey, std::shared_ptr<RoundBasePlayerData> data,
                        bool commitData);
  void OnClickLeaveRoomBtn();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnWindowEnable() override;
  void OnWindowEnter() override;
  void OnWindowExit() override;

 private:
  void StartAnimation();
  void KillAnimation();
  void ShowNetworkPlayerInfo(std::shared_ptr<NetworkMatchPlayerInfo> info);
  void StartPotCountUp();
  void SetStakeTexts(int stake);

  Phase _phase = Phase::Closed;
  /// Numbers the searches; an answer carries the number of the search that asked.
  unsigned _search = 0;
  engine::Vector2 _oldTopTitlePosition, _oldDeskPosition, _oldSelfHeadTexturePosition, _oldNetworkTexturePosition;
  tween::Tweener _topTitleTweener, _downDeskTweener, _selfHeadTextureTweener, _networkTextureTweener, _vsScaleTweener;
};
