#pragma once
// Runs one range level in its scene: the status of play, the wind of each shot, the score, the
// stars and gold at the end, and in a battle level the three rounds of twelve shots (six each,
// the player first) against the computer. The choices made in the menu (level, gun, sight, bullet,
// the two battle players) are class-wide and outlive scene loads.
#include <memory>
#include <optional>

#include "app/toolkit/Tav_ComponentSingletonObject.h"
#include "legacy/FireData.h"
#include "legacy/GamingData.h"
#include "legacy/RangeEvent.h"
#include "legacy/ShootingWind.h"

class GameLevel;
class ShootingBullet;
class ShootingGun;
class ShootingPlayerController;
class ShootingRedDot;
class ShootingTargetSetting;
struct ShootingPlayer;

class GameController : public Tav_ComponentSingletonObject<GameController> {
 public:
  enum class GameStatus { Wait = 0, Gaming = 1, LevelComplete = 2, LevelLose = 3 };

  /// Where the rig and the target setting are put.
  static constexpr engine::Vector3 kRigPosition{0, 1.37f, -0.16f};

  static inline std::shared_ptr<ShootingPlayer> mPlayer, oPlayer;
  static inline engine::Ref<GameLevel> chosenLevel;
  static inline engine::Ref<ShootingGun> chosenGun;
  static inline engine::Ref<ShootingBullet> chosenBullet;
  static inline engine::Ref<ShootingRedDot> chosenRedDot;

  GameStatus gameStatus = GameStatus::Wait;
  std::unique_ptr<GamingData> m_gamingData;
  /// The scene's own level, replaced by the chosen one.
  engine::Ref<GameLevel> gameLevel;
  /// The rig's template, then the spawned rig.
  engine::Ref<ShootingPlayerController> playerController;
  std::optional<ShootingWind> m_gameWind;
  engine::Ref<ShootingTargetSetting> m_targetSetting;

  RangeEvent<engine::Vector3, float> onWindUpdate;
  RangeEvent<GameStatus> onGameStatusChange;
  RangeEvent<int> onGetScore;
  RangeEvent<int> onBattleRoundUpdate;
  RangeEvent<const std::shared_ptr<ShootingPlayer>&> onPlayerChange;

  void SetStatus(GameStatus status);
  void UpdateWind();
  /// After every shot (from the rig).
  void NextRound();
  void OnFire(const FireData& fireData);
  /// The bullet has arrived.
  void Fired(const FireData& fireData);
  void ChangeBattlePlayer();
  /// One side can no longer be caught in the rounds left.
  bool HavePlayerWin() const;
  void SetPlayerWin();

  GamingData* gamingData() const { return m_gamingData.get(); }
  const std::optional<ShootingWind>& gameWind() const { return m_gameWind; }
  void SetGameWind(std::optional<ShootingWind> wind) { m_gameWind = wind; }
  bool haveWind() const;
  ShootingTargetSetting* targetSetting() const { return m_targetSetting.get(); }
  ShootingPlayerController* rig() const { return playerController.get(); }
  GameLevel* level() const;
  /// Forgets the class-wide choices (a fresh run).
  static void ResetChoices();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RoundWins(int& mine, int& theirs) const;
  void EndLevel(GameStatus status);
};
