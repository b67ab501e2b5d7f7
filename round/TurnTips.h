#pragma once
// The duel's turn banner: at every change of shooter it slides in with the shooter's frame,
// avatar, "Your Turn" or the opponent's name and the shot counter, stays a second, slides out.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine::ui {
class Image;
class RawImage;
class Text;
}  // namespace engine::ui
namespace tween {
class TweenAnimation;
}

class TurnTips : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> _frameImg;
  engine::Ref<engine::ui::RawImage> _headRawImage;
  engine::Ref<tween::TweenAnimation> _inAnimation;
  engine::Ref<engine::ui::Text> _turnTipsTxt, _turnNumTxt;
  float screenWidth = 750;

  /// Shows the banner for the player's (true) or the opponent's turn.
  void SetPlayer(bool isSelfTurn);
  /// The first `count` characters of a name, counted in UTF-8 code points (never cutting one).
  static std::string CutName(const std::string& name, std::size_t count);

  void Awake() override;

 private:
  void Park();
  static engine::Routine ShowTime(engine::Ref<TurnTips> self);
};
