#pragma once
// A player made of code: starts the game as a person does, opens a level, aims at a chosen ring by
// the rig's own geometry, holds and lets go on the aiming area, and reads what the game shows.
// It uses the engine's test harness and the game's own objects; the game has no hooks for it.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Harness.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
class CircleHitTarget;
struct ClassicLevelInfo;
class RoundBasePlayerData;
class GameManager;
class HumanHitTarget;
class LocalPlayer;

namespace roundtest {

/// What one shot did to the game.
struct ShotReport {
  int scoreBefore = 0;
  int scoreAfter = 0;
  int bulletsAfter = 0;
  int delta() const { return scoreAfter - scoreBefore; }
};

class ScriptedPlayer {
 public:
  explicit ScriptedPlayer(engine::testing::Harness& harness) : h_(harness) {}

  /// Steps 1/60 s frames until `done` holds, at most `seconds` of game time; the failure names
  /// what was awaited. Worker threads (the database copy) get a moment of real time while idle.
  ::testing::AssertionResult StepUntil(const std::function<bool()>& done, double seconds, const std::string& what);
  void Wait(double seconds);

  /// From the first scene to the lobby's first window.
  ::testing::AssertionResult ReachLobby();
  /// Starts single-player level `level` the way the level card does: mode, target level, scene.
  ::testing::AssertionResult StartLevelAsTheCardDoes(int level);
  /// From the lobby as a person goes: the Fight tab, the lobby's single-player button, level
  /// `level`'s button on the map, the card's play button; then waits for the level scene.
  ::testing::AssertionResult OpenLevelFromTheMap(int level);
  /// Clicks at the centre of an element that is shown.
  ::testing::AssertionResult Click(engine::GameObject* element);
  /// The round controller and the in-round screen are up and aiming is unlocked.
  ::testing::AssertionResult WaitRoundReady();

  GameManager* game() const;
  LocalPlayer* rig() const;
  /// The n-th ring target of the arrangement (in creation order).
  CircleHitTarget* Ring(int index = 0) const;
  HumanHitTarget* Figure(int index = 0) const;

  /// A point in the middle of ring `ring` (10 to 6) of a ring target, or just off the face for 0.
  static engine::Vector3 RingPoint(const CircleHitTarget& target, int ring);
  /// A point scoring `ring` on a silhouette: 10 to 6 in the heart, 12 and 3 on the head.
  static engine::Vector3 FigurePoint(const HumanHitTarget& target, int ring);

  /// Turns the rig so that the shot, bent by the current wind, lands on `p` (the camera sits at
  /// the pivot's origin, so the pose is exact).
  void AimAt(engine::Vector3 p);
  /// The camera direction that lands a shot on `p` under the gun's wind.
  engine::Vector3 LineOfFireTo(engine::Vector3 p) const;
  /// The first collider the shot would meet now.
  engine::Collider* FirstOnLineOfFire() const;

  /// Presses on the aiming area, waits for the aim, turns onto `p`, checks what the shot will
  /// meet (when `expected` is given) and lets go; then waits for the next shot or the end.
  ::testing::AssertionResult ShootAt(engine::Vector3 p, const engine::Collider* expected = nullptr,
                                     ShotReport* report = nullptr);
  /// Shoots ring `ring` of ring target `index`.
  ::testing::AssertionResult ShootRing(int ring, int index = 0, ShotReport* report = nullptr);
  ::testing::AssertionResult ShootFigure(int ring, int index = 0, ShotReport* report = nullptr);
  /// After a shot: the bullet has landed and the next shot can start (or the game ended).
  ::testing::AssertionResult WaitNextShot();

  /// The result window is up with its buttons.
  ::testing::AssertionResult WaitResultScreen();
  /// Clicks a named element (a button) as a person would.
  ::testing::AssertionResult Click(const std::string& name);
  bool InLobby() const;

  // ---- duels ----
  /// Starts classic card `card` (1 to 5) against the computer the way the matchmaking window does
  /// (the duel-start helper), replaying `recorded` when given; waits for the level scene.
  /// `key` and `commitAfterPlay` are the pool entry the opponent came from and whether the
  /// player's rounds go into the pool afterwards.
  ::testing::AssertionResult StartDuel(int card, std::shared_ptr<RoundBasePlayerData> recorded = nullptr,
                                       std::string key = {}, bool commitAfterPlay = false);
  ::testing::AssertionResult StartDuel(const ClassicLevelInfo& card, std::shared_ptr<RoundBasePlayerData> recorded = nullptr,
                                       std::string key = {}, bool commitAfterPlay = false);
  /// The duel's controller, both rigs and the in-round screen are up.
  ::testing::AssertionResult WaitDuelReady();
  /// The player may press and aim now.
  bool IsPlayersTurn() const;
  /// The rig's opening camera move is over.
  bool AtRest() const;
  /// Waits for the player's turn (the computer's turns play meanwhile); false once the duel ended.
  ::testing::AssertionResult WaitPlayersTurn(bool& ended);
  /// Plays the duel to its end: on each of the player's turns `ring(round)` chooses the
  /// silhouette ring to hit (0 a miss beside it, -1 lets the shot timer run out, 100 the very
  /// centre point of the tie-break).
  ::testing::AssertionResult PlayDuel(const std::function<int()>& ring, double seconds = 600);
  /// Hits the silhouette at `ring` as above and waits for the turn to pass.
  ::testing::AssertionResult DuelShot(int ring);

  /// The centre of the aiming area (screen pixels).
  static engine::Vector2 AimingAreaPoint();
  engine::testing::Harness& harness() { return h_; }
  /// Runs one frame of the waits (a benchmark times its frames through it); one plain step unset.
  std::function<void()> frame;

 private:
  engine::testing::Harness& h_;
  /// When the player's rig was first seen switched on (its opening runs from then).
  mutable engine::Ref<LocalPlayer> seenRig_;
  mutable double seenAt_ = 0;
};

}  // namespace roundtest
