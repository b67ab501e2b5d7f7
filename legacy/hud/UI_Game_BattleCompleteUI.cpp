/*
 * Fills the battle summary from the two static players of GameController. Show walks the rounds
 * once, lighting trophies and counting wins for both sides, then turns the two totals into the
 * score line and the verdict. The flash and winUI marks are shared by both panels and are moved
 * under the winner's.
 */
#include "legacy/hud/UI_Game_BattleCompleteUI.h"

#include <string>

#include "legacy/GameController.h"
#include "legacy/ShootingPlayer.h"
#include "legacy/hud/UI_Game_BattlePlayerUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

void UI_Game_BattleCompleteUI::Show() {
  UI_RangeWindow::Show();
  const auto& me = GameController::mPlayer;
  const auto& them = GameController::oPlayer;
  // The window is already up by this point; without both players its texts and trophies stay as
  // they were.
  if (!me || !them) return;
  if (mPlayerUI && mPlayerUI->playerNameText) mPlayerUI->playerNameText->SetText("Me");
  if (oPlayerUI && oPlayerUI->playerNameText) oPlayerUI->playerNameText->SetText(them->playerName);
  int mine = 0, theirs = 0;
  // Each side is asked separately, so a round that neither won adds to neither total. Wins in
  // rounds 0 and 2 against a win in round 1 give "2:1".
  for (int i = 0; i < ShootingPlayer::kRounds; ++i) {
    const bool a = me->GetRoundWin(i), b = them->GetRoundWin(i);
    if (mPlayerUI) mPlayerUI->SetTrophy(i, a);
    if (oPlayerUI) oPlayerUI->SetTrophy(i, b);
    mine += a;
    theirs += b;
  }
  if (scoreText) scoreText->SetText(std::to_string(mine) + ":" + std::to_string(theirs));
  if (mine == theirs) {
    if (titleText) titleText->SetText(kDraw);
    // A draw has no winner to mark, so both marks are hidden; the loop below activates them again
    // for a later win.
    if (flash) flash->gameObject()->SetActive(false);
    if (winUI) winUI->gameObject()->SetActive(false);
    return;
  }
  UI_Game_BattlePlayerUI* winner = mine > theirs ? mPlayerUI.get() : oPlayerUI.get();
  if (titleText) titleText->SetText(mine > theirs ? kWin : kLose);
  for (engine::ui::RectTransform* mark : {flash.get(), winUI.get()}) {
    if (!mark) continue;
    mark->gameObject()->SetActive(true);
    if (winner) {
      // The false keeps the mark's local placement instead of its place in the world, and the
      // anchored position is then set afresh relative to the new parent.
      mark->SetParent(winner->transform(), false);
      mark->SetAnchoredPosition(mark == flash.get() ? engine::Vector2{0, 0} : engine::Vector2{0, 150});
    }
  }
  // First among its siblings, the flash is drawn behind the rest of the winner's panel.
  if (flash && winner) flash->SetAsFirstSibling();
}

ENGINE_REGISTER_COMPONENT(UI_Game_BattleCompleteUI, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("mPlayerUI", &UI_Game_BattleCompleteUI::mPlayerUI)
      .Field("oPlayerUI", &UI_Game_BattleCompleteUI::oPlayerUI)
      .Field("titleText", &UI_Game_BattleCompleteUI::titleText)
      .Field("scoreText", &UI_Game_BattleCompleteUI::scoreText)
      .Field("flash", &UI_Game_BattleCompleteUI::flash)
      .Field("winUI", &UI_Game_BattleCompleteUI::winUI);
});
