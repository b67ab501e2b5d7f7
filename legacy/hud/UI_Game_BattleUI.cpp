/*
 * Shows a running battle by mixing events with polling. Turn changes and finished rounds come as
 * GameController events and drive the turn banner and the trophies; shots left, round scores and
 * the turn marker are read again from the gaming data in every Update. Start clears the trophies
 * and subscribes, and OnDestroy unsubscribes. The static oPlayer decides which side a player
 * belongs to: whoever is not oPlayer is treated as "me".
 */
#include "legacy/hud/UI_Game_BattleUI.h"

#include <string>

#include "app/toolkit/Tav_TweenRuntime.h"
#include "legacy/GameController.h"
#include "legacy/ShootingPlayer.h"
#include "legacy/hud/UI_Game_BattlePlayerUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

void UI_Game_BattleUI::Start() {
  GameController* game = GameController::instance();
  if (!game) return;
  game->onBattleRoundUpdate.Add(this, [this](int round) { OnBattleRoundUpdate(round); });
  game->onPlayerChange.Add(this, [this](const std::shared_ptr<ShootingPlayer>& p) { OnPlayerChange(p); });
  if (mPlayerUI) {
    mPlayerUI->ClearTrophies();
    if (mPlayerUI->playerNameText) mPlayerUI->playerNameText->SetText("Me");
  }
  if (aiPlayerUI) {
    aiPlayerUI->ClearTrophies();
    if (aiPlayerUI->playerNameText && GameController::oPlayer)
      aiPlayerUI->playerNameText->SetText(GameController::oPlayer->playerName);
  }
  // The first turn was given while the level was being set up.
  if (game->gamingData() && game->gamingData()->currentPlayer) OnPlayerChange(game->gamingData()->currentPlayer);
}

// Both handlers capture this, so they have to be removed before the object goes away.
void UI_Game_BattleUI::OnDestroy() {
  if (GameController* game = GameController::instance()) {
    game->onBattleRoundUpdate.Remove(this);
    game->onPlayerChange.Remove(this);
  }
}

void UI_Game_BattleUI::Update() {
  GameController* game = GameController::instance();
  if (!game || !game->gamingData()) return;
  const GamingData& d = *game->gamingData();
  // setFireCount counts the shots of both sides together, so the integer division lowers the
  // number once both have fired: counts 0 and 1 show 5, counts 2 and 3 show 4, and 10 shows 0.
  if (setText) setText->SetText(std::to_string(5 - d.setFireCount / 2));
  // Keeps the index within the three rounds: a roundCount of 3 still reads rounds[2], so the last
  // round's scores stay up.
  const std::size_t round = std::size_t(std::min(d.roundCount, 2));
  if (mPlayerUI && mPlayerUI->scoreText && GameController::mPlayer)
    mPlayerUI->scoreText->SetText(std::to_string(GameController::mPlayer->rounds[round].score));
  if (aiPlayerUI && aiPlayerUI->scoreText && GameController::oPlayer)
    aiPlayerUI->scoreText->SetText(std::to_string(GameController::oPlayer->rounds[round].score));
  // The first test matters when both pointers are null: they would compare equal and pick the
  // opponent's panel. With no current player the marker goes to mPlayerUI.
  UI_Game_BattlePlayerUI* side = d.currentPlayer && d.currentPlayer == GameController::oPlayer ? aiPlayerUI.get() : mPlayerUI.get();
  // Moves the marker just when the side changes, so the hierarchy is not touched every frame.
  if (currentPlayerFlash && side && currentPlayerFlash->parent() != side->transform()) {
    currentPlayerFlash->SetParent(side->transform(), false);
    currentPlayerFlash->SetAsFirstSibling();
    currentPlayerFlash->SetAnchoredPosition({0, 0});
  }
}

void UI_Game_BattleUI::OnPlayerChange(const std::shared_ptr<ShootingPlayer>& player) {
  if (!roundText || !player) return;
  roundText->SetText(player == GameController::oPlayer ? player->playerName + "'s Round" : "Your Round");
  if (auto* tween = roundText->gameObject()->GetComponent<Tav_TweenRuntime>()) tween->Play();
}

// My win is looked at first, so at most one trophy is lit per call. A round won by neither side
// leaves both trophies in the open colour set at Start.
void UI_Game_BattleUI::OnBattleRoundUpdate(int round) {
  if (GameController::mPlayer && GameController::mPlayer->GetRoundWin(round)) {
    if (mPlayerUI) mPlayerUI->SetTrophy(round, true);
  } else if (GameController::oPlayer && GameController::oPlayer->GetRoundWin(round)) {
    if (aiPlayerUI) aiPlayerUI->SetTrophy(round, true);
  }
}

ENGINE_REGISTER_COMPONENT(UI_Game_BattleUI, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("mPlayerUI", &UI_Game_BattleUI::mPlayerUI)
      .Field("aiPlayerUI", &UI_Game_BattleUI::aiPlayerUI)
      .Field("currentPlayerFlash", &UI_Game_BattleUI::currentPlayerFlash)
      .Field("setText", &UI_Game_BattleUI::setText)
      .Field("setTime", &UI_Game_BattleUI::setTime)
      .Field("roundText", &UI_Game_BattleUI::roundText);
});
