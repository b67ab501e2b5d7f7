#pragma once
// The round controller of a level scene: builds the targets and the shooter rig from the level
// record, runs the steps of every shot (press, aim, fire, hit, wait, next shot), keeps the score,
// the wind and the clock, and two seconds after the end hands over to the result screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/GameMode.h"
#include "data/LocalGameLevelInfo.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/physics/Collision.h"
#include "round/FaceShowType.h"
#include "round/GameState.h"
#include "round/HitTagetModelType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace fracture {
class MeshFracture;
}
class GunBullet;
class HitTarget;
class LocalPlayer;
class NetworkMatchPlayerInfo;
class PlayerDragCode;

class GameManager : public engine::Behaviour {
 public:
  /// The controller of the loaded level scene; tests false once its scene is gone.
  static engine::Ref<GameManager> Instance;

  // ---- set in the scene ----
  /// The one breaker used for every explosion.
  engine::Ref<fracture::MeshFracture> meshFracture;
  /// Where a rig can stand; index 0 is the default.
  std::vector<engine::Ref<engine::Transform>> _playerSpawn;
  /// One shadow per spawn point; the one of the spawn used is switched on.
  std::vector<engine::Ref<engine::GameObject>> _shadowSpawn;

  // ---- players and input ----
  engine::Ref<LocalPlayer> selfPlayer;
  /// The opponent's rig (duels only).
  engine::Ref<LocalPlayer> networkPlayer;
  /// The rig whose turn it is; in the single-player modes always `selfPlayer`.
  engine::Ref<LocalPlayer> _nowPlayPlayer;
  std::shared_ptr<NetworkMatchPlayerInfo> networkPlayerInfo;
  /// The aiming input; it registers itself here when it starts.
  engine::Ref<PlayerDragCode> _dragCode;
  /// Local Euler angles of the spawn point used (a y of exactly 180 faces the other way).
  engine::Vector3 oldTargetModelRotation{0, 0, 0};
  /// The player rig's scene camera position at set-up: the origin of explosion directions.
  engine::Vector3 ShootOrigin{0, 0, 0};

  // ---- mode and state ----
  GameMode _gameMode = GameMode::Unknown;
  GameState _currentGameState = GameState::UnKnown;
  /// The player gave up the running game through the leave dialog.
  bool isMiddleLeaveTheGame = false;
  bool _isNetworkPlayerLeavedGame = false;

  // ---- score and targets ----
  int _totalHittedRingNumber = 0;
  /// The score of the shot in flight; targets add to it, the bullet reads and clears it.
  int _onceHittedRingNumber = 0;
  int _bulletNum = 0;
  HitTagetModelType _hitTargetModelType = HitTagetModelType::Circle;
  /// The targets still to be hit (every target but people).
  std::vector<engine::Ref<HitTarget>> _allGameTargetList;
  int _localDistanceIndex = 0;
  std::vector<engine::GameObject*> _bulletHoleList;
  /// The target model created at scene start.
  engine::Ref<engine::GameObject> targetModel;

  // ---- the shot ----
  bool _isFired = false;
  bool _isCanFire = false;
  bool _isSelfCanPrepare = true;
  bool _isSelfCanPointDown = true;
  engine::Vector3 _hitPoint{0, 0, 0};
  /// The last surface a bullet reached.
  engine::RaycastHit _hitted;
  engine::Ref<GunBullet> currentFireBullet;
  /// Seconds a duel turn may take before it times out (5 outside duels).
  float waitforFireMaxTime = 5;
  /// Tie-break distances of the two sides (-1: no shot).
  float selfToTargetMiddleCircleDistance = 0, networkToTargetMiddleCircleDistance = 0;

  // ---- duel turns ----
  /// Turns begun by each side in the round in play.
  int _selfShootTimes = 0, _networkPlayerShootTimes = 0;
  /// Two shots per side and round; never set.
  bool is2BulletMode = false;
  /// Seconds left on the shot timer.
  float _timeReducingMiddleValue = 0;
  bool _isSet2Played = false, _isSet3Played = false;

  // ---- wind ----
  float windPower2UI = 0;
  float windPowerAngle = 90;

  // ---- clock ----
  double spendTime = 0;
  std::string gameTime;

  GameState CurrentGameState() const { return _currentGameState; }
  /// Stores the state and runs the end steps for `End`.
  void SetCurrentGameState(GameState state);
  int BulletNum() const { return _bulletNum; }
  /// Stores the count; in the single-player modes the player's gun learns whether this shot
  /// takes the last bullet.
  void SetBulletNum(int n);
  int TotalHittedRingNumber() const { return _totalHittedRingNumber; }
  int OnceHittedRingNumber() const { return _onceHittedRingNumber; }
  void SetOnceHittedRingNumber(int n) { _onceHittedRingNumber = n; }
  double GameSpendTime() const { return spendTime; }
  const std::string& GameTime() const { return gameTime; }
  bool IsSingleMode() const { return _gameMode == GameMode::Single || _gameMode == GameMode::ChallengeMode; }

  // ---- game end ----
  /// A used-up target was hit; the game ends when it was the last removable one.
  void RemoveTargetHit(HitTarget* target);
  /// Only `End` has an effect, and only once per game.
  void ChangeGameState(GameState state);
  /// Stops the breathing loop and the shot timer.
  void ReducingFillAmountValueToZero();

  // ---- hits ----
  /// Resolves one hit the bullet reached; `isShootted` when the surface is a target's.
  void ShoottedTarget(const engine::RaycastHit& hit, bool isShootted);
  /// Reports a score to the totals, the tips and the top bar.
  void AddHittedRingNumber(int hittedNum, bool isMiss, bool isOverTime, bool NoNeedBullet);
  /// Breaks `hitObject` into `mount` pieces with the scene's breaker.
  void ExploreObjs(engine::GameObject* hitObject, engine::Vector3 forceDir, float force, int mount, bool isExplore);
  void PlayHitTargetSoundType(HitTagetModelType kind);
  /// A decal template chosen at random (none when the folder is empty); the argument is not used.
  engine::GameObject* GetHittedHoleObj(int type);

  // ---- the shot cycle ----
  /// Shows the wrong-action tip when a press is not allowed now.
  void PointDownAction(engine::Vector2 pressPoint);
  /// Finger down starts the aim; finger up fires it or cancels it.
  void PlayerStateChange(bool isDown);
  void SelfFire();
  /// A shot left a barrel: stop aiming and freeze the moving targets for the flight.
  void PlayerFire(engine::Vector3 hitPoint, engine::Vector3 firePosition);
  /// The bullet has finished: the shooting gun runs its last camera step.
  void CanNextFire();
  /// Waits, then makes the next shot possible; runs as a routine on the gun.
  static engine::Routine WaitForNextFire(engine::Ref<GameManager> self, float waitTime);
  void ResetPlayer(bool isRoundComplete);
  void PauseMovingTargets(float seconds);
  void ResumeMovingTargets();

  // ---- duel turns ----
  /// Draws the first shooter and starts the first turn.
  void DecisionFirstShooting();
  /// Passes the turn after a shot (or the player's time-out).
  void ChangeRoundPlayer();
  /// Switches the rig whose turn it is.
  void ChangePlayerState();
  /// Counts the round and shows its result; `callback` runs when the result is done.
  void StartNewRound(std::function<void()> callback);
  /// Decides the tie-break, the end, or the next turn.
  void CheckCurrentRoundState(bool isNewRound);
  /// Begins the next turn.
  void PlayerChange();
  /// Counts a turn for the side shooting now (two while a tie-break is due), or clears both.
  void UpdateShootTimes(bool isClear);
  void StartInvokingTime();
  /// The shot timer's 0.01 s tick (duels only).
  void InvokeReducingFillAmount();
  /// The computer's turn: a wait, the load, the aim and the shot, each step on the shared delays.
  void AIPreparePlayer();
  /// Where the computer fires this turn: on the silhouette, else (no silhouette) the target's
  /// centre point or its model.
  engine::Vector3 GetAIFireTarget();
  /// The player's emote, in a duel.
  void SelfFaceShow(FaceShowType face);
  /// The player's shot limit: the timer, then the time-out.
  static engine::Routine WaitForeFireMaxTime(engine::Ref<GameManager> self);

  // ---- wind ----
  void UpdateWindPower(bool isUserNoWindProp);
  /// The wind arrow's angle in degrees for a wind (x sideways, y up).
  float GetArrowAngle(float y, float x);

  // ---- listeners ----
  void SoundVolumeChanged();
  void OnPlayerLeavedTheGameSelf();
  void OnPlayerLeavedTheGameNetwork();
  void OnApplicationRunInBackground(bool isBackground);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CreatePlayer(int spawnIndex);
  void CreateDuelPlayers(int spawnIndex);
  void RaiseEquipment(int weapon, int scope, int bullet, bool isNet);
  void OpponentLeftCheck();
  static engine::Routine FirstTurnBanner(engine::Ref<GameManager> self, bool isSelfFirst);
  LocalPlayer* MakeRig(engine::Transform* spawn, const std::string& name);
  void SelfLeaveDialog(int contentTextId);
  void StopTimers();
  void RunEndSteps();
  static engine::Routine PrepareShooting(engine::Ref<GameManager> self);
  static engine::Routine CancelShoot(engine::Ref<GameManager> self);
  void PlaceBulletHole(const engine::RaycastHit& hit, bool removeLater);
  void ShowHitParticle(const engine::RaycastHit& hit);
  float ScopeFieldOfView() const;

  /// The end steps have run (one result screen and one payment per game).
  bool endHandled_ = false;
};
