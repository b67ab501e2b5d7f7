/*
 * Paints one side's round trophies. A trophy's colour is its only record of being won: SetTrophy
 * writes it and trophyWon compares against it, so tinting these images elsewhere would change the
 * answer.
 */
#include "legacy/hud/UI_Game_BattlePlayerUI.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

void UI_Game_BattlePlayerUI::SetTrophy(int round, bool won) {
  // Rounds outside the list and empty slots are skipped, so callers may pass a round for which the
  // panel has no trophy.
  if (round < 0 || std::size_t(round) >= trophys.size() || !trophys[std::size_t(round)]) return;
  trophys[std::size_t(round)]->SetColor(won ? kTrophyWon : kTrophyOpen);
}

void UI_Game_BattlePlayerUI::ClearTrophies() {
  for (int i = 0; i < int(trophys.size()); ++i) SetTrophy(i, false);
}

bool UI_Game_BattlePlayerUI::trophyWon(int round) const {
  if (round < 0 || std::size_t(round) >= trophys.size() || !trophys[std::size_t(round)]) return false;
  return trophys[std::size_t(round)]->color() == kTrophyWon;
}

ENGINE_REGISTER_COMPONENT(UI_Game_BattlePlayerUI, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("playerIcon", &UI_Game_BattlePlayerUI::playerIcon)
      .Field("trophys", &UI_Game_BattlePlayerUI::trophys)
      .Field("playerNameText", &UI_Game_BattlePlayerUI::playerNameText)
      .Field("scoreText", &UI_Game_BattlePlayerUI::scoreText);
});
