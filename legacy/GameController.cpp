/*
 * Drives one range level from its first frame to its paid end. Awake spawns the rig and the
 * targets, and the first Update moves from Wait to Gaming and starts the clock. For each shot
 * OnFire counts the bullet and Fired adds the score; both must come before NextRound, which
 * decides on fresh wind, a change of side or the end. The end goes through EndLevel to SetStatus,
 * which settles stars, gold and unlocks. Without a level m_gamingData stays null and Update does
 * nothing.
 */
#include "legacy/GameController.h"

#include "legacy/GameLevel.h"
#include "legacy/GameLevelManager.h"
#include "legacy/PlayerDataManager.h"
#include "legacy/RangeMath.h"
#include "legacy/ShootingBullet.h"
#include "legacy/ShootingGun.h"
#include "legacy/ShootingPlayer.h"
#include "legacy/ShootingPlayerController.h"
#include "legacy/ShootingRedDot.h"
#include "legacy/ShootingTargetSetting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {
// Registered at static initialization, so an engine reset drops the statics instead of carrying
// one run's choices into the next.
[[maybe_unused]] const bool kReset = engine::Engine::AddResetHook([] { GameController::ResetChoices(); });
}  // namespace

void GameController::ResetChoices() {
  mPlayer.reset();
  oPlayer.reset();
  chosenLevel.reset();
  chosenGun.reset();
  chosenBullet.reset();
  chosenRedDot.reset();
}

GameLevel* GameController::level() const { return m_gamingData ? m_gamingData->gameLevel.get() : nullptr; }

bool GameController::haveWind() const {
  GameLevel* l = level();
  return l && l->haveWind() && m_gameWind.has_value();
}

void GameController::Awake() {
  Tav_ComponentSingletonObject::Awake();
  // The table ties its levels to their groups, which their stored keys are made of.
  GameLevelManager::Table();
  if (playerController) {
    // From here on playerController holds the spawned copy; before Awake, rig() would give the
    // template.
    ShootingPlayerController* rig = engine::Instantiate(playerController.get());
    rig->transform()->SetPosition(kRigPosition);
    playerController = rig;
    rig->onFire.Add(this, [this](const FireData& d) { OnFire(d); });
  }
  GameLevel* chosen = chosenLevel ? chosenLevel.get() : gameLevel.get();
  if (!chosen) return;
  gameLevel = chosen;
  m_gamingData = std::make_unique<GamingData>();
  m_gamingData->gameLevel = chosen;
  // SetStar and SetBestScore compare with the loaded values, so without this load a poorer result
  // could overwrite a better stored one.
  chosen->LoadData();
  if (ShootingTargetSetting* setting = chosen->targetSetting()) {
    ShootingTargetSetting* copy = engine::Instantiate(setting);
    copy->transform()->SetPosition({0, 0, float(chosen->targetDistance()) * 0.5f});
    m_targetSetting = copy;
  }
  if (chosen->gameMode() == ShootingGameMode::Battle) {
    // A battle opened without the matching window still has its two sides.
    if (!mPlayer) {
      mPlayer = std::make_shared<ShootingPlayer>();
      mPlayer->SetRandomName();
    }
    if (!oPlayer) {
      oPlayer = std::make_shared<ShootingPlayer>();
      oPlayer->SetRandomName();
    }
    ChangeBattlePlayer();
  }
}

void GameController::OnDestroy() {
  // The handler holds a bare this, so if it stayed registered, a rig outliving the controller
  // would call into a destroyed object.
  if (ShootingPlayerController* rig = playerController.get()) rig->onFire.Remove(this);
}

void GameController::Update() {
  if (!m_gamingData) return;
  if (gameStatus == GameStatus::Wait) {
    SetStatus(GameStatus::Gaming);
    UpdateWind();
    return;
  }
  if (gameStatus != GameStatus::Gaming || level()->gameMode() != ShootingGameMode::TimeGame) return;
  m_gamingData->gameTimeFloat = float(engine::Time::time() - m_gamingData->gamingStartTime);
  ShootingPlayerController* r = rig();
  // A shot under way is let to finish first.
  if (m_gamingData->gameTimeLeft() <= 0 && r && r->isPlayerControlStatus()) EndLevel(GameStatus::LevelLose);
}

void GameController::UpdateWind() {
  GameLevel* l = level();
  if (!l || !l->haveWind()) return;
  // Clearing the wind raises no onWindUpdate; haveWind answers false until a new wind is set.
  if (ShootingPlayerController* r = rig(); r && r->useClearWind()) {
    m_gameWind.reset();
    return;
  }
  ShootingWind wind;
  wind.direction = RangeMath::RandomFlatDirection();
  wind.intensity = engine::Random::Range(l->minWindIntensity(), l->maxWindIntensity());
  m_gameWind = wind;
  onWindUpdate.Invoke(wind.direction, wind.intensity);
}

void GameController::OnFire(const FireData&) {
  if (m_gamingData) ++m_gamingData->fireCount;
}

void GameController::Fired(const FireData& fireData) {
  if (!m_gamingData) return;
  if (level()->gameMode() == ShootingGameMode::Battle) {
    if (m_gamingData->currentPlayer) m_gamingData->currentPlayer->SetRoundScore(m_gamingData->roundCount, fireData.ring);
  } else {
    m_gamingData->gameScore += fireData.ring;
  }
  onGetScore.Invoke(fireData.ring);
}

void GameController::EndLevel(GameStatus status) {
  SetStatus(status);
  if (ShootingPlayerController* r = rig()) r->SetEnabled(false);
}

void GameController::NextRound() {
  if (!m_gamingData) return;
  GamingData& d = *m_gamingData;
  GameLevel* l = level();
  if (l->gameMode() != ShootingGameMode::Battle) {
    // With a limit of 5, the fifth shot finds fireCount at 5 and ends the level, won from the
    // one-star score up. Before that only the three-star score ends it. A time level ignores the
    // limit and is lost in Update when time runs out.
    if (d.fireCount < l->bulletLimit() || l->gameMode() == ShootingGameMode::TimeGame) {
      if (d.gameScore < l->GetStarScore(3)) UpdateWind();
      else EndLevel(GameStatus::LevelComplete);
    } else {
      EndLevel(d.gameScore >= l->GetStarScore(1) ? GameStatus::LevelComplete : GameStatus::LevelLose);
    }
    ++d.roundCount;
    return;
  }
  UpdateWind();
  ChangeBattlePlayer();
  // Eleven shots raise the count from 0 to 11 and return; the twelfth finds 11, resets it and
  // closes the round.
  if (d.setFireCount <= 10) {
    ++d.setFireCount;
    return;
  }
  d.setFireCount = 0;
  if (mPlayer && oPlayer) {
    const int mine = mPlayer->rounds[std::size_t(d.roundCount)].score, theirs = oPlayer->rounds[std::size_t(d.roundCount)].score;
    if (mine >= theirs) mPlayer->SetRoundWin(d.roundCount);
    if (theirs >= mine) oPlayer->SetRoundWin(d.roundCount);
  }
  if (d.roundCount >= 2 || HavePlayerWin()) {
    // Who won is settled before the end is paid.
    SetPlayerWin();
    EndLevel(GameStatus::LevelComplete);
  }
  onBattleRoundUpdate.Invoke(d.roundCount);
  // Stopping at 2 keeps roundCount a valid index into the three rounds after the last one.
  if (d.roundCount <= 1) ++d.roundCount;
}

void GameController::RoundWins(int& mine, int& theirs) const {
  mine = theirs = 0;
  for (int i = 0; i < ShootingPlayer::kRounds; ++i) {
    if (mPlayer && mPlayer->GetRoundWin(i)) ++mine;
    if (oPlayer && oPlayer->GetRoundWin(i)) ++theirs;
  }
}

bool GameController::HavePlayerWin() const {
  int mine = 0, theirs = 0;
  RoundWins(mine, theirs);
  // Rounds still to come, the current one being already in the wins. After the second round one is
  // left, so 2 to 0 settles the battle (2 > 0 + 1), while 2 to 1, possible because a drawn round
  // counts for both, does not.
  const int left = 2 - (m_gamingData ? m_gamingData->roundCount : 0);
  return mine > theirs + left || theirs > mine + left;
}

void GameController::SetPlayerWin() {
  int mine = 0, theirs = 0;
  RoundWins(mine, theirs);
  // A tie on rounds makes both sides winners, so the player is then paid as for a win.
  if (mPlayer) mPlayer->isWin = mine >= theirs;
  if (oPlayer) oPlayer->isWin = theirs >= mine;
}

void GameController::ChangeBattlePlayer() {
  if (!m_gamingData) return;
  auto& current = m_gamingData->currentPlayer;
  // With no current side yet the player opens, and each later call swaps. A round has an even
  // number of shots, so the player opens every round.
  current = (!current || current == oPlayer) ? mPlayer : oPlayer;
  if (current && current == oPlayer)
    if (ShootingPlayerController* r = rig()) r->AIAim();
  onPlayerChange.Invoke(current);
}

void GameController::SetStatus(GameStatus status) {
  // The end of a level is final: nothing after it pays or takes again.
  if (gameStatus == GameStatus::LevelComplete || gameStatus == GameStatus::LevelLose) return;
  GamingData* d = m_gamingData.get();
  GameLevel* l = level();
  if (status == GameStatus::Gaming && d) d->gamingStartTime = engine::Time::time();
  if (status == GameStatus::LevelComplete && d && l) {
    if (ShootingPlayerController* r = rig()) r->ResetPlayer();
    PlayerDataManager* wallet = PlayerDataManager::inter();
    if (l->gameMode() != ShootingGameMode::Battle) {
      // Tested from the top so that the highest star counts: with star scores 10, 20 and 30, a
      // result of 25 gets 2 stars and 200 gold.
      if (d->gameScore >= l->GetStarScore(3)) {
        d->starLevel = 3;
        d->bounsGold = 300;
      } else if (d->gameScore >= l->GetStarScore(2)) {
        d->starLevel = 2;
        d->bounsGold = 200;
      } else if (d->gameScore >= l->GetStarScore(1)) {
        d->starLevel = 1;
        d->bounsGold = 100;
      }
      l->SetStar(d->starLevel);
      l->UnlockNextLevel();
    } else if (mPlayer && mPlayer->isWin) {
      wallet->SetWinCount(wallet->winCount() + 1);
      d->bounsGold = 300;
    }
    wallet->SetGold(wallet->gold() + d->bounsGold);
    d->isNewBestScore = l->SetBestScore(d->gameScore);
  }
  // Stored and announced last, so listeners find stars, gold and the best-score flag already
  // settled.
  gameStatus = status;
  onGameStatusChange.Invoke(status);
}

ENGINE_REGISTER_ENUM(GameController::GameStatus, {{"Wait", 0}, {"Gaming", 1}, {"LevelComplete", 2}, {"LevelLose", 3}});

ENGINE_REGISTER_COMPONENT(GameController, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("gameLevel", &GameController::gameLevel)
      .Field("playerController", &GameController::playerController);
});
