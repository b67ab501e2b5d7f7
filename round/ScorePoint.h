#pragma once
// The pop-up of a shot's score (one or two digit pictures) or, in a tie-break, its distance from
// the centre; it slides in, stays a moment and slides out to the left.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine
namespace tween {
class TweenAnimation;
}

class ScorePoint : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> _singleBitImage;
  engine::Ref<engine::ui::Image> _tenBitImage;
  engine::Ref<tween::TweenAnimation> _scoreAnimations;
  engine::Ref<engine::ui::Text> _txtDistance;
  /// The X anchor at which the pop-up rests out of sight.
  float _targetPosition = 0;
  float rectWidth = 750;

  /// Shows a score; misses and negative scores show nothing, unless the shot timed out.
  void SetScore(int score, bool isOverTime);
  /// Shows a distance in centimetres, or text 48 for a negative one.
  void SetDistance(float distance);

  void Awake() override;
  void OnDisable() override;

 private:
  void Park();
  void ShowDigits(bool on);
  void Play();
  static engine::Routine ScoreShowTime(engine::Ref<ScorePoint> self);
};
