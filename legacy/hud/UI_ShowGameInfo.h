#pragma once
// A label of the range HUD or result window that shows one value of the level under way.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Text;
}

class UI_ShowGameInfo : public engine::Behaviour {
 public:
  enum class InfoType { Bullet = 0, Score = 1, BestScore = 2, RoundLeft = 3, TimeLeft = 4, TimeFloatLeft = 5, BounsGold = 6 };

  InfoType infoType = InfoType::Score;
  engine::Ref<engine::ui::Text> text;
  /// Set once when made instead of every frame.
  bool once = false;

  /// The value's text now ("" outside a level).
  std::string Value() const;

  void Start() override;
  void Update() override;
};
