#pragma once
// The lobby's promotion icon: shows the maker's other apps one after another, every 5 s, and
// opens the shown app's store page when pressed.
#include <optional>

#include "economy/PromotionGameInfo.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
class Image;
class RawImage;
}  // namespace engine::ui
namespace tween {
class TweenAnimation;
}

class AdsPromotionIcon : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::RawImage> _iconImage;
  engine::Ref<engine::ui::Image> _image_Ads;
  engine::Ref<engine::ui::Button> _iconBtn;
  std::optional<CommonPromotionGameInfo> _adsMessageItem;
  float _updateSpakeTime = 5;
  double _nextUpdateTime = 0;
  bool _isStartTiming = false;
  engine::Ref<tween::TweenAnimation> _tween;

  /// Shows the next other app; nothing when there is none.
  void UpdateIconShow();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnIconChanged();
};
