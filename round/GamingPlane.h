#pragma once
// The in-round screen of a level scene: the mode's top bar, the wind read-out and sign, the score
// pop-up, the props, the quit and equip buttons, the tips, the cancel area and the shotgun's
// crosshair. The round controller, the gun and the rig drive it through GamingPlane::Instance.
#include <functional>
#include <memory>

#include "app/windows/UIBaseWindow.h"
#include "data/LocalGameLevelInfo.h"
#include "data/ShopBeSoldType.h"
#include "data/ShopItemInfo.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tweener.h"
#include "round/FaceShowType.h"
#include "round/SettlementMode.h"

namespace engine {
class GameObject;
class RoutineHandle;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
namespace tween {
class TweenAnimation;
}
class LocalSniperTop;
class NetWorkSniperTop;
class ScorePoint;
class WindPowerTips;

class GamingPlane : public UIBaseWindow {
 public:
  /// The screen of the running level scene (the last one created).
  static engine::Ref<GamingPlane> Instance;

  engine::Ref<WindPowerTips> _winPowerTips;
  engine::Ref<engine::ui::Text> _windPowerTxt;
  engine::Ref<engine::ui::Image> _winDirectionImg;
  engine::Ref<ScorePoint> _scorePoint;
  engine::Ref<engine::GameObject> _missTips;
  engine::Ref<engine::GameObject> _hitPeopleTips;
  engine::Ref<engine::GameObject> _HideThingWhileShooting;
  engine::Ref<engine::ui::Button> _quitGameBtn;
  engine::Ref<engine::ui::Button> _addBulletBtn;
  engine::Ref<engine::ui::Text> _addBulletText;
  engine::Ref<engine::GameObject> _addBulletShopIcon;
  engine::Ref<engine::ui::Button> _noWindBtn;
  engine::Ref<engine::ui::Text> _noWindText;
  engine::Ref<engine::GameObject> _noWindShopIcon;
  engine::Ref<engine::ui::Button> _equipBtn;
  engine::Ref<engine::ui::Button> _talkBtn;
  engine::Ref<engine::ui::Button> _closeShowFaceBtn;
  engine::Ref<LocalSniperTop> _localSniperTop;
  engine::Ref<engine::GameObject> _localSniperShow;
  engine::Ref<engine::GameObject> _networkSniperTop;
  engine::Ref<engine::GameObject> _networkSniperShow;
  engine::Ref<engine::GameObject> _faceShowPlane;
  engine::Ref<engine::GameObject> _turnTips;
  engine::Ref<engine::GameObject> _battleRoundShow;
  engine::Ref<engine::ui::Image> _selfWinCupTips, _networkWinCupTips;
  engine::Ref<engine::GameObject> _roundResult;
  engine::Ref<engine::ui::Image> _wrongActionTips;
  engine::Ref<engine::GameObject> _cancellShoot;
  engine::Ref<engine::GameObject> _cancellTips;
  engine::Ref<engine::GameObject> _aimObject;
  engine::Ref<engine::GameObject> _aimAnimation;
  /// The time-out warning (set on the resource).
  engine::Ref<engine::ui::Image> _timeOutTips;

  std::shared_ptr<ShopItemInfo> _noWindProp, _addBulletProp;
  LocalGameLevelInfo _currentLocalInfo;
  float delayTime = 1.2f;
  std::function<void()> _callBack;
  bool _isShowTimeOutTips = false, _isActionHideTimeOutTips = false;
  tween::Tweener _timeOutTipsTweener, _doWrongActionScaleTweener, _doWrongActionAlphaTweener, _aimTweener;
  float _aimTime = 0.2f;
  engine::Vector2 _selfCupTipOldPosition{0, 0}, _networkCupTipOldPosition{0, 0};

  void SetLocalInfo(const LocalGameLevelInfo& info);
  void UpdatePropBtnState();
  void UpdateScore(int hittedNum, bool isSelf, bool isOverTime, bool noNeedBullet);
  void UpdateDistance(float distance);
  void UpdateTimeReducingDownFillAmount(float value);
  void WindPowerUpdate(bool isDoAnimation);
  void ShowGamingRacePropItem(bool isShow);
  void CloseCancellShoot();
  void CancellShooting(bool isCancel);
  void CloseCancell();
  void DoMissTips();
  void DoHitPersonTips();
  void ShowOrHideTimeOutTips(bool isShow);
  void ShowTimeOutTips();
  void HideTimeOutTips();
  /// The wrong-action mark at a press (screen pixels).
  void ShowWrongActionTips(engine::Vector2 position);
  void ShowAimAnimation(bool isShowAim, bool needAim);
  void ChangeAim(bool isNet);
  void FaceShowPlaneState(bool isShow);

  // ---- the duel ----
  /// The duel bar (none outside a duel's screen).
  engine::Ref<NetWorkSniperTop> networkSniperTop;
  /// The player's result in the round being shown.
  SettlementMode mode = SettlementMode::Draw;
  std::function<void()> _roundCompleteCallBack;
  void ShowTurnTips(bool isSelf);
  void BattleTips(std::function<void()> callBack);
  void UpdateFaceShow(FaceShowType fst, bool isSelf);
  /// The round's result, the round table and the cups; `callBack` continues the game.
  void UpdateVictoryTimes(std::function<void()> callBack);
  void RoundResultAnimation(int selfScore, int netWorkScore, bool isLastRound, float selfDistance, float networkDistacne);
  void UpdateWinCup(SettlementMode mode);
  void WinnerCupAnimation(engine::ui::Image* targetCup, engine::Vector3 targetMovePosition, std::function<void()> callBack);
  void CanStartNext();
  /// A tie-break distance as the table keeps it: × 10000, toward zero, within the int range.
  static int DistanceEntry(float distance);

  void OnClickQuitGameBtn();
  void OnClickAddBulletBtn();
  void OnClickNoWindBtn();
  void OnClickEquipBtn();

  /// The screen lies over the range without dimming it.
  void OnWindowEnable() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void DealGameModeUI();
  /// Buys one offer of props with diamonds, or tells the player there are too few.
  void BuyProp(const std::shared_ptr<ShopItemInfo>& offer, ShopBeSoldType kind);
  void NoEnoughMoney();
  void ShowTip(engine::GameObject* tip, const char* routineName);
  void WrongTipsAlphaAnimation();
  /// A tap on a prop button after the game ended does nothing.
  bool PropsClosed() const;
};
