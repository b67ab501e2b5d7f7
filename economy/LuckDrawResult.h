#pragma once
// The panel inside each lucky-draw wheel: a tip or the video offer between draws, and after a
// draw the prize's reveal, then its grant and the reward pop-up.
#include <functional>

#include "data/LuckDrawInfo.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tweener.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class LuckDrawTypePlane;

class LuckDrawResult : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> _drawTips;
  engine::Ref<engine::GameObject> _rewardPlane;
  engine::Ref<engine::ui::Image> _rewardBGImg, _rewardIconImg, _lightImg;
  engine::Ref<engine::ui::Text> _congraTxt, _rewardNumTxt;
  engine::Ref<engine::GameObject> _transformWatchVideo;
  engine::Ref<engine::ui::Button> _vidoWatchBtn;

  LuckDrawInfo _ldi;
  bool _hasPrize = false;
  engine::Ref<LuckDrawTypePlane> ldtp;
  std::function<void()> _animationCompleteCallBack;
  tween::Tweener _lightDoLocalRotate;
  bool _changeLowerSpent = false;

  /// The wheel was shown: tip or video offer.
  void OnEnabled(LuckDrawTypePlane* ld);
  /// A daily draw started: the tip replaces the video offer.
  void VideoDailyStartDraw();
  /// Reveals a prize, then grants it; `callBack` runs when the reveal ends, before the grant.
  void Init(const LuckDrawInfo& ldi, std::function<void()> callBack);
  void OnClickWatchVideoBtn();
  /// The prize's amount and unit as the reveal writes it ("You won 1,500 coins!").
  static std::string PrizeText(const LuckDrawInfo& ldi);

  void Awake() override;
  void OnDisable() override;

 private:
  void Reveal();
  void Grant();
  tween::Tweener _revealTween;
};
