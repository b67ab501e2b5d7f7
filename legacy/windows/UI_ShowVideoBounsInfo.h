#pragma once
// Shows how many rewards of one kind the day's videos can still give, and what each gives.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Text;
}

class UI_ShowVideoBounsInfo : public engine::Behaviour {
 public:
  enum class ShowType { Gold = 0, Diamond = 1, Moves = 2, Energy = 3 };

  ShowType type = ShowType::Diamond;
  engine::Ref<engine::ui::Text> countText, rewardText;

  void Update() override;
};
