/*
 * Plays the range by acting and then polling: a step clicks or turns the rig, and frames run until
 * the game's own state shows the result. StepUntil is the loop under the waits, and its failures
 * are handed up to the test unchanged. PlayLevel needs the level list that Start leaves open, and
 * ShootRing and ShootMiss both end in ShootAt. Controllers are looked up again on use, not kept
 * between calls.
 */
#include "tests/legacy/driver/RangePlayer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "legacy/GameController.h"
#include "legacy/GameLevel.h"
#include "legacy/ShootingBullet.h"
#include "legacy/ShootingGun.h"
#include "legacy/ShootingPlayerController.h"
#include "legacy/ShootingTarget.h"
#include "legacy/ShootingTargetSetting.h"
#include "legacy/windows/UI_GameLevelListUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/TestPointer.h"

namespace rangetest {

namespace {
constexpr double kFrame = 1.0 / 60.0;
using Status = ShootingPlayerController::PlayerStatus;
}  // namespace

::testing::AssertionResult RangePlayer::StepUntil(const std::function<bool()>& done, double seconds, const std::string& what) {
  // Rounds up, so 0.01 s is 0.6 of a frame and still runs one; 0 s runs none and leaves just the
  // check after the loop.
  const int frames = int(std::ceil(seconds / kFrame));
  for (int i = 0; i < frames; ++i) {
    if (done()) return ::testing::AssertionSuccess();
    // The hook replaces the step, so it has to advance the harness itself or the wait sees no
    // progress.
    if (frame) frame();
    else h_.Step();
  }
  // The loop tests before it steps, so the last frame's result is still unread here.
  if (done()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fmt::format("waited {:.1f} s for {}", seconds, what);
}

bool RangePlayer::InLevelList() const {
  return engine::SceneManager::GetActiveScene().name == "Level" && UI_GameLevelListUI::instance();
}

::testing::AssertionResult RangePlayer::Start() {
  if (!h_.LoadScene("RangeStart")) return ::testing::AssertionFailure() << "no RangeStart scene";
  return WaitLevelList();
}

::testing::AssertionResult RangePlayer::WaitLevelList() {
  // The tab bar shows the level list on its first frame; its grids are laid out a frame later.
  return StepUntil([&] {
    if (!InLevelList() || !UI_GameLevelListUI::instance()->shown()) return false;
    // Buttons that share one point have not been laid out yet, and a click by name could land on
    // the wrong one.
    auto first = engine::ui::TestPointer::ScreenPoint("Level1"), second = engine::ui::TestPointer::ScreenPoint("Level2");
    return first && second && *first != *second;
  }, 2, "the level list");
}

::testing::AssertionResult RangePlayer::Click(const std::string& name) {
  // The whole name is tried first. A path is split at its first slash: "A/B/C" finds A anywhere,
  // then looks for "B/C" under it.
  if (engine::ui::TestPointer::Click(name)) return ::testing::AssertionSuccess();
  // "Parent/Child" where the parent is anywhere in the scene (a spawned row, say).
  if (auto slash = name.find('/'); slash != std::string::npos)
    if (engine::GameObject* parent = engine::GameObject::Find(name.substr(0, slash)))
      if (engine::Transform* t = parent->transform()->Find(name.substr(slash + 1)); t && t->gameObject()->activeInHierarchy())
        if (auto at = engine::ui::TestPointer::ScreenPoint(*t->gameObject())) {
          engine::ui::TestPointer::Down(*at);
          engine::ui::TestPointer::Up(*at);
          return ::testing::AssertionSuccess();
        }
  return ::testing::AssertionFailure() << "no shown element " << name;
}

::testing::AssertionResult RangePlayer::OpenTab(const std::string& tab) {
  auto r = Click(tab);
  // The panel's own layout comes a frame after it is shown.
  h_.Step(2);
  return r;
}

::testing::AssertionResult RangePlayer::PlayLevel(int n) {
  if (!InLevelList()) return ::testing::AssertionFailure() << "not in the level list";
  if (auto r = WaitLevelList(); !r) return r;
  if (auto r = Click("Level" + std::to_string(n)); !r) return r;
  if (auto r = Click("Play"); !r) return r;
  return WaitLevelReady();
}

GameController* RangePlayer::game() const { return GameController::instance(); }
ShootingPlayerController* RangePlayer::rig() const { return ShootingPlayerController::instance(); }

::testing::AssertionResult RangePlayer::WaitLevelReady() {
  return StepUntil([&] {
    GameController* g = game();
    return g && g->gamingData() && g->gameStatus == GameController::GameStatus::Gaming && rig() && rig()->status == Status::Wait;
  }, 3, "the level to start");
}

ShootingTarget* RangePlayer::Target(int index) const {
  GameController* g = game();
  if (!g || !g->targetSetting()) return nullptr;
  auto all = g->targetSetting()->GetComponentsInChildren<ShootingTarget>();
  // The sign is tested before the cast, which would turn -1 into a huge index.
  return index >= 0 && std::size_t(index) < all.size() ? all[std::size_t(index)] : nullptr;
}

engine::Vector3 RangePlayer::RingPoint(const ShootingTarget& target, int ring) {
  const engine::Vector3 centre = target.transform()->position();
  const float w = target.ringWidth();
  if (target.targetType == ShootingTargetType::Mesh) return centre;
  // Entry i is taken as the i-th band out from the centre, its middle at i + 0.5 widths: with a
  // width of 0.1, entry 2 gives 0.25 along x.
  for (int i = 0; i < target.ringCount(); ++i)
    if (target.ringDatas[std::size_t(i)].ring == ring) return centre + engine::Vector3{w * (float(i) + 0.5f), 0, 0};
  // Just outside the rings, still on the board.
  return centre + engine::Vector3{0, -(target.targetRadius + w * 0.5f), 0};
}

engine::Vector2 RangePlayer::ViewPoint() { return {375, 760}; }

void RangePlayer::AimAt(const engine::Vector3& p) {
  ShootingPlayerController* r = rig();
  GameController* g = game();
  if (!r || !r->mainCamera()) return;
  const engine::Vector3 eye = r->mainCamera()->transform()->position();
  const engine::Vector3 u = engine::vec::Normalize(p - eye);
  engine::Vector3 w{0, 0, 0};
  if (g && g->gameWind()) {
    float keep = 1.f;
    // Resistance is a percentage: 25 keeps 0.75 of the wind. With no gun or bullet the full wind
    // counts.
    if (auto* gun = r->gunController(); gun && gun->bullet) keep = 1.f - gun->bullet->windResistance.value / 100.f;
    w = g->gameWind()->direction * g->gameWind()->intensity * keep;
  }
  // f * 200 + w must point at p: solve |s u - w| = 200 for s.
  const float uw = glm::dot(u, w);
  // As u has length 1, this is the larger root of s² - 2s(u·w) + w·w - 40000 = 0, the one ahead of
  // the eye. Without wind s is 200 and f is u. A crosswind of 50 gives s = √37500, about 193.6,
  // and f leans 50 / 200 = 0.25 into the wind. The root stays real while the wind is below 200.
  const float s = uw + std::sqrt(uw * uw - glm::dot(w, w) + 40000.f);
  const engine::Vector3 f = (u * s - w) / 200.f;
  const float yaw = std::atan2(f.x, f.z) * engine::mathf::Rad2Deg;
  // Looking up is a negative pitch: f.y = 0.5 gives -30 degrees. The clamp keeps a rounding error
  // just past 1 from making asin return NaN.
  const float pitch = -std::asin(std::clamp(f.y, -1.f, 1.f)) * engine::mathf::Rad2Deg;
  // The rig's own angles and its transform are set together so that they agree.
  r->rotateViewX = yaw;
  r->rotateViewY = pitch;
  r->transform()->SetLocalEulerAngles({pitch, yaw, 0});
}

bool RangePlayer::LevelOver() const {
  GameController* g = game();
  return !g || g->gameStatus == GameController::GameStatus::LevelComplete || g->gameStatus == GameController::GameStatus::LevelLose;
}

::testing::AssertionResult RangePlayer::WaitPlayerTurn(double seconds) {
  return StepUntil([&] {
    // An ended level also ends the wait with success, so callers must ask LevelOver themselves. It
    // is true without a game controller too, which keeps g valid below.
    if (LevelOver()) return true;
    ShootingPlayerController* r = rig();
    GameController* g = game();
    if (!r || r->status != Status::Wait || r->isAIControl()) return false;
    // In a battle, the player's own turn.
    return !g->gamingData()->currentPlayer || g->gamingData()->currentPlayer == GameController::mPlayer;
  }, seconds, "the player's next shot");
}

::testing::AssertionResult RangePlayer::ShootAt(const engine::Vector3& p) {
  if (auto r = WaitPlayerTurn(); !r) return r;
  if (LevelOver()) return ::testing::AssertionFailure() << "the level is over";
  const engine::Vector2 at = ViewPoint();
  engine::ui::TestPointer::Down(at);
  if (auto r = StepUntil([&] { return rig()->status == Status::Aim; }, 3, "the aim"); !r) {
    // Lets go on failure as well, so the hold does not run on into later steps.
    engine::ui::TestPointer::Up(at);
    return r;
  }
  AimAt(p);
  h_.Step();
  // Turning can move the eye, so the aim is taken again from where the camera stands after a
  // frame.
  AimAt(p);
  engine::ui::TestPointer::Up(at);
  // A release that fires nothing fails here within a second instead of running out the long wait
  // for the next turn.
  if (auto r = StepUntil([&] { return LevelOver() || rig()->status != Status::Aim; }, 1, "the shot"); !r) return r;
  return WaitPlayerTurn();
}

::testing::AssertionResult RangePlayer::ShootRing(int ring, int target) {
  if (auto r = WaitPlayerTurn(); !r) return r;
  // Looked up after the wait, so the point comes from where the target stands when the shot may
  // start.
  ShootingTarget* t = Target(target);
  if (!t) return ::testing::AssertionFailure() << "no target " << target;
  return ShootAt(RingPoint(*t, ring));
}

::testing::AssertionResult RangePlayer::ShootMiss() {
  ShootingPlayerController* r = rig();
  if (!r) return ::testing::AssertionFailure() << "no rig";
  // 60 up for 100 ahead is a climb of about 31 degrees, along the world's axes whatever way the
  // rig faces.
  return ShootAt(r->transform()->position() + engine::Vector3{0, 60, 100});
}

}  // namespace rangetest
