#pragma once
// One side's panel in the range battle display or summary: picture, name, round score and the
// three round trophies.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class UI_Game_BattlePlayerUI : public engine::Behaviour {
 public:
  static constexpr engine::Color kTrophyWon{1, 0.82f, 0.2f, 1};
  static constexpr engine::Color kTrophyOpen{0.35f, 0.35f, 0.38f, 1};

  engine::Ref<engine::ui::Image> playerIcon;
  std::vector<engine::Ref<engine::ui::Image>> trophys;
  engine::Ref<engine::ui::Text> playerNameText, scoreText;

  void SetTrophy(int round, bool won);
  void ClearTrophies();
  bool trophyWon(int round) const;
};
