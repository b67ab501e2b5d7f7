#pragma once
// One lucky-draw wheel: eight slots on a disc under a pointer at 12 o'clock, running lights, and
// a start button. The daily wheel draws free once a day (and once per completed video); the
// lower-spent wheel draws once per "luck_draw" store purchase.
//
// A draw's prize is recorded (luckdraw::AddPending) in the frame that spends the free draw or the
// purchase, and paid by the result panel when its reveal ends, or by the window at its next
// opening when the game stopped mid-spin. A purchase that succeeds while a draw runs queues the
// next draw.
#include <deque>
#include <string>
#include <vector>

#include "data/LuckDrawInfo.h"
#include "economy/LuckDrawSpin.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tweener.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine
class LuckDrawItem;
class LuckDrawResult;

class LuckDrawTypePlane : public engine::Behaviour {
 public:
  LuckDrawType _luckDrawType = LuckDrawType::DailyLuckDraw;
  bool isDailyLuckDrawPlane = false;
  float _blingBlingItemTime = 0.2f;

  engine::Ref<engine::Transform> _dailyLuckDrawItemParent;
  engine::Ref<engine::ui::Button> _startLuckDrawBtn;
  engine::Ref<engine::ui::Image> _completeChooseImg;
  engine::Ref<engine::GameObject> _particleTrans;
  engine::Ref<engine::Transform> _middleCircle, _bottomImg;
  engine::Ref<engine::Transform> _leftLineLightParent, _rightLineLightPartent;
  engine::Ref<engine::Transform> _leftPointLightTransform, _rightPointLightTransform;
  std::vector<engine::Ref<engine::GameObject>> _leftLineLightList, _righttLineLightList;
  std::vector<engine::Ref<engine::GameObject>> _leftPointLightList, _rightPointLightList;
  engine::Ref<LuckDrawResult> _luckDrawResult;

  std::string _littleSentProductId;
  std::vector<LuckDrawInfo> _luckDrawInfoList;
  std::vector<engine::Ref<LuckDrawItem>> _luckDrawItemList;
  bool _isInitItem = false;
  int _targetIndex = -1;
  float _targetValue = 0;
  LuckDrawInfo _luckDrawResultInfo;
  float _middleValue = 0, _maxRotateSpeed = LuckDrawSpin::kMaxSpeed, _rotateTime = LuckDrawSpin::kRotateTime;
  bool _isStartLuckDraw = false, _isToTargetValue = false, _isLuckDrawing = false, _isCanLuckDrawing = true;
  int _blingIndex = 0, _bingHideTime = 0, _blingPointIndex = 0;
  float _blingItemTime = 0.4f;
  bool _isAllPointBling = false, _isPointAllShow = false;
  /// Slots of paid draws bought while a draw ran, already recorded as pending, oldest first.
  std::deque<int> _queuedSlots;
  /// For tests: the r of the next weighted picks (1-based), taken in order; empty draws at random.
  std::deque<int> forcedR;

  /// Makes the wheel visible 0.02 s later; builds its slots the first time.
  void Init(bool isShow);
  void OnClickLuckDrawBtn();
  /// Refuses draws and grays the start button.
  void SetCannotLuck();
  /// End of a draw, after the result panel's grant.
  void OnRecieveReward();
  void OnMoneyPurchasedSuccess(std::string productId);
  void OnMoneyPurchaseFailed(std::string productId);
  /// The slot for the next draw by the rows' weights (logs r and the sum).
  int PickSlot();
  const LuckDrawSpin& spin() const { return _spin; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void InitItems();
  void ShowAnimation();
  void StartLuckDraw(int slot);
  void Win();
  void SetStartButtonGray(bool gray);
  void LineLightStep();
  void PointLightStep();
  void StartLights();
  void SetPointLights(const std::function<bool(std::size_t)>& on);

  LuckDrawSpin _spin;
  tween::Tweener _completeFade, _titleTween, _bottomTween;
};
