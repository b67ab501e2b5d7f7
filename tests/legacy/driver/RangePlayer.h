#pragma once
// A player made of code for the range: starts it from its start scene, clicks through its menu by
// the names of its buttons, and shoots as a person does (hold on the view, turn onto the point,
// let go), reading what the game shows. It uses the engine's test harness and the range's own
// objects; the game has no hooks for it.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Harness.h"
#include "platform/engine/Math.h"

class GameController;
class ShootingPlayerController;
class ShootingTarget;

namespace rangetest {

class RangePlayer {
 public:
  explicit RangePlayer(engine::testing::Harness& harness) : h_(harness) {}

  /// Steps 1/60 s frames until `done` holds, at most `seconds` of frames; the failure names what
  /// was awaited.
  ::testing::AssertionResult StepUntil(const std::function<bool()>& done, double seconds, const std::string& what);
  /// From the start scene to the level list.
  ::testing::AssertionResult Start();
  /// The level list is shown and laid out.
  ::testing::AssertionResult WaitLevelList();
  /// Clicks a shown element by name or path.
  ::testing::AssertionResult Click(const std::string& name);
  /// The level list, a tab of the menu: "Levels", "AboutTab", "BattleTab", "ArsenalTab", "StoreTab".
  ::testing::AssertionResult OpenTab(const std::string& tab);
  /// Picks level n (1-12) in the list and presses play; waits for its level to run.
  ::testing::AssertionResult PlayLevel(int n);
  /// The level controller is up and the rig waits for the first shot.
  ::testing::AssertionResult WaitLevelReady();
  bool InLevelList() const;

  GameController* game() const;
  ShootingPlayerController* rig() const;
  /// The n-th target of the level's target setting (hierarchy order).
  ShootingTarget* Target(int index = 0) const;

  /// A point in the middle of the band scoring `ring` on a ring target (or just beside the rings).
  static engine::Vector3 RingPoint(const ShootingTarget& target, int ring);
  /// Turns the rig so that the shot, bent by the current wind, goes through `p`.
  void AimAt(const engine::Vector3& p);
  /// Holds on the view, waits for the aim, turns onto `p`, lets go, and waits until the shot is
  /// over (the next shot can start, the computer has the turn, or the level has ended).
  ::testing::AssertionResult ShootAt(const engine::Vector3& p);
  ::testing::AssertionResult ShootRing(int ring, int target = 0);
  /// A shot into the sky.
  ::testing::AssertionResult ShootMiss();
  /// The shot under way is over and the player may shoot (or the level is over).
  ::testing::AssertionResult WaitPlayerTurn(double seconds = 30);
  bool LevelOver() const;

  /// A point on the view with no button on it.
  static engine::Vector2 ViewPoint();
  engine::testing::Harness& harness() { return h_; }
  /// Runs one frame of the waits (a benchmark times its frames through it); one plain step unset.
  std::function<void()> frame;

 private:
  engine::testing::Harness& h_;
};

}  // namespace rangetest
