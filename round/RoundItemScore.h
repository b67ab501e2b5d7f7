#pragma once
// One row of the duel result's judging panel: both sides' result of one round (points for the
// three rounds, the shot's distance from the centre for the tie-break), the round's winner in
// yellow, a short entrance with its sound and a light that blinks once.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tweener.h"
#include "round/SettlementMode.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class RoundItemScore : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> _selfScoreTxt, _networkScoreTxt;
  engine::Ref<engine::ui::Image> _lightImg;
  /// The row's horizontal scale when it was first shown.
  float _selfScaleX = 1;

  /// Fills and shows the row of round `roundNum` (from 0): `mode` is the player's result.
  void Init(int selfScore, int networkScore, SettlementMode mode, int roundNum);
  /// A round's value as the row shows it: points as they are for rounds 0-2; for the tie-break the
  /// distance (stored ×10000) in centimetres with two decimals, "-" for no shot, then "cm".
  static std::string ScoreText(int value, int roundNum);

 private:
  void Grow();
  tween::Tweener _lightFade;
  bool _scaleTaken = false;
};
