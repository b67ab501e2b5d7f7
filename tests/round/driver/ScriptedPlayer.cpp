/*
 * Plays the game through its own screens by pressing with a test pointer, and steps frames until a
 * condition holds or a time limit runs out. A shot presses the aiming area, waits until the gun
 * can fire, turns the rig so that the wind carries the bullet to the chosen point, then lets go
 * and waits for the landing. Points on targets are worked out from the wanted score, and duels
 * repeat this turn by turn. Most steps return an assertion result, so a failure says what was
 * being waited for. The game must have reached the lobby before a level or duel is started.
 */
#include "tests/round/driver/ScriptedPlayer.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <fmt/format.h>

#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "lobby/SingleGameLevel.h"
#include "lobby/SingleLevelButton.h"
#include "lobby/SingleLevelChoose.h"
#include "lobby/SingleLevelContainer.h"
#include "data/GamePlayData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TestPointer.h"
#include "round/CircleHitTarget.h"
#include "round/GameManager.h"
#include "round/GamingPlane.h"
#include "round/GunBullet.h"
#include "round/GunFireControl.h"
#include "round/HumanHitTarget.h"
#include "round/LocalPlayer.h"
#include "round/PlayerDragCode.h"
#include "round/Settlement.h"
#include "data/ClassicLevelInfo.h"
#include "match/DuelStart.h"
#include "match/RoundBasePlayerData.h"
#include "platform/engine/Time.h"

namespace roundtest {

namespace {
// Limits given in seconds are turned into frame counts with this, so they measure game time and
// not real time.
constexpr double kFrame = 1.0 / 60.0;
}

::testing::AssertionResult ScriptedPlayer::StepUntil(const std::function<bool()>& done, double seconds,
                                                     const std::string& what) {
  // Rounding up keeps short waits from vanishing: 0.02 s is 1.2 frames and becomes 2.
  int frames = int(std::ceil(seconds / kFrame));
  for (int i = 0; i < frames; ++i) {
    // The condition is tested before stepping, so one that already holds costs no frame.
    if (done()) return ::testing::AssertionSuccess();
    // A frame hook takes the place of the plain step, so it has to advance the game itself or the
    // wait merely runs out its count.
    if (frame)
      frame();
    else
      h_.Step();
    // In the first scene, with nothing queued for the main thread, frames would race past faster
    // than work on other threads can finish. The short sleep gives that work real time before the
    // frame limit is used up.
    if (!done() && engine::MainThread::Pending() == 0 && engine::SceneManager::GetActiveScene().name == "Splash")
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // A condition that came true on the last frame still counts.
  if (done()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fmt::format("waited {:.1f} s for {}", seconds, what);
}

// This goes straight to the harness, so a frame hook set for StepUntil is not called here.
void ScriptedPlayer::Wait(double seconds) { h_.Advance(seconds); }

bool ScriptedPlayer::InLobby() const {
  // The scene being loaded is not enough: the main controller must exist and have a window open
  // before anything can be clicked.
  return engine::SceneManager::GetActiveScene().name == "Lobby" && UIMainController::instance &&
         UIMainController::instance->GetCurrentUIType() != UIType::UnKnown;
}

::testing::AssertionResult ScriptedPlayer::ReachLobby() {
  if (!h_.LoadScene("Splash")) return ::testing::AssertionFailure() << "no Splash scene";
  return StepUntil([&] { return InLobby(); }, 60, "the lobby");
}

::testing::AssertionResult ScriptedPlayer::StartLevelAsTheCardDoes(int level) {
  GamePlayData& data = GamePlayData::Instance();
  auto row = data.level2LevelInfo.find(level);
  if (row == data.level2LevelInfo.end()) return ::testing::AssertionFailure() << "no level " << level;
  // The mode and the level are set before the scene is loaded, so they are already in place when
  // its objects start.
  data.SetGameMode(GameMode::Single);
  data.SetTargetLocalLevelIndex(level);
  engine::SceneManager::LoadScene(row->second.sceneName);
  return StepUntil([&] { return engine::SceneManager::GetActiveScene().name == row->second.sceneName; }, 2,
                   "the level scene " + row->second.sceneName);
}

::testing::AssertionResult ScriptedPlayer::OpenLevelFromTheMap(int level) {
  if (auto ok = Click("Button_Fight"); !ok) return ok;
  // The lobby window's single-player button opens the map.
  if (auto ok = StepUntil([] {
        engine::GameObject* single = engine::GameObject::Find("Button_SingleFightMode");
        return single && single->activeInHierarchy();
      }, 2, "the single-player button");
      !ok)
    return ok;
  if (auto ok = Click("Button_SingleFightMode"); !ok) return ok;
  // The map lays its blocks out and scrolls to the current level before its buttons take presses.
  auto levelButton = [&]() -> SingleLevelButton* {
    if (!SingleGameLevel::instance) return nullptr;
    // Levels count from 1 and lie in blocks of 20: level 20 is block 0, slot 19, and level 21 is
    // block 1, slot 0.
    const std::size_t block = std::size_t(level - 1) / 20, slot = std::size_t(level - 1) % 20;
    auto& blocks = SingleGameLevel::instance->_singleLevelContainers;
    if (block >= blocks.size() || !blocks[block] || slot >= blocks[block]->_levelItems.size()) return nullptr;
    auto& item = blocks[block]->_levelItems[slot];
    // The search takes in inactive children as well, and the shown state is tested apart, so a
    // button not yet visible gives null and the wait goes on.
    auto* b = item ? item->GetComponentInChildren<SingleLevelButton>(true) : nullptr;
    return b && b->gameObject()->activeInHierarchy() ? b : nullptr;
  };
  if (auto ok = StepUntil([&] { return levelButton() != nullptr; }, 4, "level " + std::to_string(level) + " on the map"); !ok)
    return ok;
  // An active button may still be moving with the scroll. Waiting it out keeps the screen point
  // that Click works out on the button.
  Wait(2.2);
  if (auto ok = Click(levelButton()->gameObject()); !ok) return ok;
  // No frame is stepped between the click and this lookup, so the card has to open during the
  // click itself. The cast gives null for a missing window as well as for one of another type.
  auto* card = dynamic_cast<SingleLevelChoose*>(UIWindowManager::GetInstance().GetWindow(UIType::SingleLevelChoose));
  if (!card || !card->_playBtn) return ::testing::AssertionFailure() << "the level card did not open";
  if (auto ok = Click(card->_playBtn->gameObject()); !ok) return ok;
  const std::string scene = GamePlayData::Instance().level2LevelInfo.at(level).sceneName;
  return StepUntil([&] { return engine::SceneManager::GetActiveScene().name == scene; }, 2, "the level scene " + scene);
}

::testing::AssertionResult ScriptedPlayer::Click(engine::GameObject* element) {
  if (!element || !element->activeInHierarchy()) return ::testing::AssertionFailure() << "the element is not shown";
  // Press and release land on the same point with no frame between them, so this is a tap and not
  // a drag. Success means that the element was shown and tapped; what the tap did is for the
  // caller to check.
  auto p = engine::ui::TestPointer::ScreenPoint(*element);
  if (!p) return ::testing::AssertionFailure() << element->name() << " is not a screen element";
  engine::ui::TestPointer::Down(*p);
  engine::ui::TestPointer::Up(*p);
  return ::testing::AssertionSuccess();
}

GameManager* ScriptedPlayer::game() const { return GameManager::Instance.get(); }
// Null when no round is running, so callers can test the rig alone.
LocalPlayer* ScriptedPlayer::rig() const { return game() ? game()->selfPlayer.get() : nullptr; }

::testing::AssertionResult ScriptedPlayer::WaitRoundReady() {
  // The manager, the plane and the player can exist before aiming is unlocked; the drag control's
  // permission is the last thing waited for.
  return StepUntil(
      [&] {
        GameManager* gm = game();
        return gm && GamingPlane::Instance && gm->selfPlayer && gm->_dragCode && gm->_dragCode->isCanDragged();
      },
      6, "the round to be ready for the first shot");
}

namespace {
// Targets count from 0, in the order the search returns them. Inactive ones are included, so
// hiding a target does not shift the numbers of those after it. With no round, no target model or
// an index out of range the result is null.
template <class T>
T* NthTarget(const GameManager* gm, int index) {
  if (!gm || !gm->targetModel) return nullptr;
  auto all = gm->targetModel->GetComponentsInChildren<T>(true);
  return index >= 0 && index < int(all.size()) ? all[std::size_t(index)] : nullptr;
}
}  // namespace

CircleHitTarget* ScriptedPlayer::Ring(int index) const { return NthTarget<CircleHitTarget>(game(), index); }
HumanHitTarget* ScriptedPlayer::Figure(int index) const { return NthTarget<HumanHitTarget>(game(), index); }

// The point lies in the middle of the wanted band, away from its edges, where rounding could
// change the score. For ring 9 the radius is (0.2 + 0.35) / 2 = 0.275, for ring 6 it is (0.7 +
// 0.87) / 2 = 0.785, both times the scale. The offset follows the target's own right, so it holds
// for a turned target too.
engine::Vector3 ScriptedPlayer::RingPoint(const CircleHitTarget& target, int ring) {
  // Radii of the bands from the centre out: 10 within the first, 6 within the fifth.
  static const float edges[] = {0.f, 0.2f, 0.35f, 0.53f, 0.7f, 0.87f};
  float r = 0.9f * target.scale;  // outside the rings, still on the face
  if (ring == 10) r = 0.05f * target.scale;
  else if (ring >= 6 && ring <= 9) r = 0.5f * (edges[10 - ring] + edges[11 - ring]) * target.scale;
  engine::Transform* c = target.circleTransform.get();
  return c->position() + c->right() * r;
}

// Values 12 and 3 are placed from the second transform, the others from the first. Apart from
// those two, ring must be from 6 to 10, as the band table has edges for no others. Ring 9 lies at
// (0.044 + 0.097) / 2 = 0.0705 times the scale.
engine::Vector3 ScriptedPlayer::FigurePoint(const HumanHitTarget& target, int ring) {
  const float s = target.scale;
  if (ring == 12) return target.circleTransform[1]->position();
  if (ring == 3) return target.circleTransform[1]->position() + target.circleTransform[1]->up() * (0.11f * s);
  static const float edges[] = {0.f, 0.044f, 0.097f, 0.152f, 0.205f, 0.255f};
  int band = 10 - ring;
  float r = ring == 10 ? 0.01f * s : 0.5f * (edges[band] + edges[band + 1]) * s;
  engine::Transform* heart = target.circleTransform[0].get();
  return heart->position() + heart->right() * r;
}

// Finds the unit direction to face so that, with the wind added, the bullet runs through p. It
// reads the gun and its camera directly, so the round must be set up first.
engine::Vector3 ScriptedPlayer::LineOfFireTo(engine::Vector3 p) const {
  LocalPlayer* r = rig();
  GunFireControl* gun = r ? r->gunFireInstance.get() : nullptr;
  engine::Vector3 eye = gun->_sceneCamera->transform()->position();
  engine::Vector3 t = engine::vec::Normalize(p - eye);
  engine::Vector3 kw = gun->WindPower() * GunFireControl::WindFactor(r);
  // The ray runs along f + k·w; f of unit length with f + k·w along t.
  float tk = glm::dot(t, kw);
  // Writing f as alpha * t - kw and asking for length 1 gives a quadratic in alpha; the larger
  // root sends the ray towards p and not away from it. With a side wind of 0.6, tk is 0 and alpha
  // is sqrt(1 - 0.36) = 0.8, so f + kw is 0.8 * t, straight at the point.
  float alpha = tk + std::sqrt(tk * tk - glm::dot(kw, kw) + 1.f);
  return alpha * t - kw;
}

void ScriptedPlayer::AimAt(engine::Vector3 p) {
  GameManager* gm = game();
  LocalPlayer* r = rig();
  engine::Vector3 f = LineOfFireTo(p);
  float yaw = std::atan2(f.x, f.z) * engine::mathf::Rad2Deg;
  // Looking up is a negative pitch, so f.y = 0.5 gives -30 degrees. The clamp keeps a value that
  // rounding pushed just past 1 from making asin return NaN.
  float pitch = std::asin(-std::clamp(f.y, -1.f, 1.f)) * engine::mathf::Rad2Deg;
  float spawnYaw = gm->oldTargetModelRotation.y;
  // The heading is split between the rig and its pivot, and the two must add up to yaw. With a yaw
  // of 95 and a spawn heading of 90, the rig takes 5 and the pivot 90.
  r->transform()->SetEulerAngles({0, yaw - spawnYaw, 0});
  r->pivot()->SetLocalEulerAngles({pitch, spawnYaw, 0});
}

engine::Collider* ScriptedPlayer::FirstOnLineOfFire() const {
  GunFireControl* gun = rig()->gunFireInstance.get();
  engine::Transform* cam = gun->_sceneCamera->transform();
  // The ray is built from where the camera really points after AimAt, with the same wind term, so
  // it tests the finished aim and not the sum behind it.
  engine::Vector3 dir = cam->forward() + gun->WindPower() * GunFireControl::WindFactor(rig());
  auto hits = engine::Physics::RaycastAll(cam->position(), dir);
  return hits.empty() ? nullptr : hits.front().collider.get();
}

engine::Vector2 ScriptedPlayer::AimingAreaPoint() {
  auto p = engine::ui::TestPointer::ScreenPoint("DragArea");
  // Without a drag area on screen, the middle of the 750 x 1334 screen is used.
  return p ? *p : engine::Vector2{375, 667};
}

::testing::AssertionResult ScriptedPlayer::ShootAt(engine::Vector3 p, const engine::Collider* expected,
                                                   ShotReport* report) {
  GameManager* gm = game();
  if (!gm || !rig()) return ::testing::AssertionFailure() << "no round running";
  ShotReport shot;
  // The score is read before the press, so the report's change covers this shot alone.
  shot.scoreBefore = gm->TotalHittedRingNumber();
  engine::Vector2 finger = AimingAreaPoint();
  engine::ui::TestPointer::Down(finger);
  if (auto ready = StepUntil([&] { return game() && game()->_isCanFire; }, 3, "the aim to be ready"); !ready) return ready;
  // No frame is stepped from here to the release, so neither the aim nor a moving target can shift
  // between the check and the shot.
  AimAt(p);
  // A null collider skips the check, for shots meant to miss or whose first hit does not matter.
  // Otherwise a blocked line fails here, before a bullet is spent.
  if (expected) {
    engine::Collider* first = FirstOnLineOfFire();
    if (first != expected)
      return ::testing::AssertionFailure() << "the shot would meet "
                                           << (first ? first->gameObject()->name() : std::string("nothing")) << ", not "
                                           << expected->gameObject()->name();
  }
  engine::ui::TestPointer::Up(finger);
  if (auto done = WaitNextShot(); !done) return done;
  // If the round is gone after the shot, the score counts as unchanged and the bullets as none.
  shot.scoreAfter = game() ? game()->TotalHittedRingNumber() : shot.scoreBefore;
  shot.bulletsAfter = game() ? game()->BulletNum() : 0;
  // The caller's report is written only when the shot went through; on a failure it keeps its old
  // contents.
  if (report) *report = shot;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ScriptedPlayer::WaitNextShot() {
  return StepUntil(
      [&] {
        GameManager* gm = game();
        // A manager that has gone counts as finished, or the wait would run its full 30 s after
        // the scene was left.
        if (!gm) return true;
        if (gm->currentFireBullet) return false;
        // After the bullet is gone, either the game is over or the player may press again with the
        // fired flag cleared. Testing the bullet alone would let the next press come too early.
        return gm->CurrentGameState() == GameState::End || (gm->_isSelfCanPointDown && !gm->_isFired);
      },
      30, "the bullet to land and the next shot");
}

::testing::AssertionResult ScriptedPlayer::ShootRing(int ring, int index, ShotReport* report) {
  CircleHitTarget* t = Ring(index);
  if (!t) return ::testing::AssertionFailure() << "no ring target " << index;
  auto* face = t->GetComponent<engine::Collider>();
  // Ring 0 aims outside the bands, so the first thing hit is left open; the other values must meet
  // the face.
  return ShootAt(RingPoint(*t, ring), ring == 0 ? nullptr : face, report);
}

::testing::AssertionResult ScriptedPlayer::ShootFigure(int ring, int index, ShotReport* report) {
  HumanHitTarget* t = Figure(index);
  if (!t) return ::testing::AssertionFailure() << "no silhouette " << index;
  return ShootAt(FigurePoint(*t, ring), nullptr, report);
}

::testing::AssertionResult ScriptedPlayer::WaitResultScreen() {
  return StepUntil(
      [&] {
        Settlement* s = Settlement::Instance.get();
        if (!s || !s->gameObject()->activeInHierarchy()) return false;
        auto shown = [](const engine::Ref<engine::ui::Button>& b) { return b && b->gameObject()->activeInHierarchy(); };
        // The screen can end with either of two buttons, so one of them being shown is enough.
        return shown(s->_nextBtn) || shown(s->_returnChallengeBtn);
      },
      8, "the result screen's buttons");
}

::testing::AssertionResult ScriptedPlayer::Click(const std::string& name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  if (!go || !go->activeInHierarchy()) return ::testing::AssertionFailure() << "nothing named " << name << " is shown";
  engine::ui::TestPointer::Click(name);
  return ::testing::AssertionSuccess();
}

// ===================== duels =====================

::testing::AssertionResult ScriptedPlayer::StartDuel(int card, std::shared_ptr<RoundBasePlayerData> recorded,
                                                     std::string key, bool commitAfterPlay) {
  GamePlayData& data = GamePlayData::Instance();
  // Cards count from 1, so card 1 is entry 0 of the list.
  if (card < 1 || card > int(data.classicLevelInfoList.size())) return ::testing::AssertionFailure() << "no card " << card;
  return StartDuel(data.classicLevelInfoList[std::size_t(card - 1)], std::move(recorded), std::move(key), commitAfterPlay);
}

::testing::AssertionResult ScriptedPlayer::StartDuel(const ClassicLevelInfo& level,
                                                     std::shared_ptr<RoundBasePlayerData> recorded, std::string key,
                                                     bool commitAfterPlay) {
  GamePlayData& data = GamePlayData::Instance();
  // What is left of an earlier match is cleared first, so that it cannot mix with the duel being
  // started.
  data.ClearMatchPlayerInfo();
  if (!duel::StartComputerDuel(level, std::move(recorded), std::move(key), commitAfterPlay))
    return ::testing::AssertionFailure() << "the duel on " << level.sceneName << " did not start";
  return StepUntil([&] { return engine::SceneManager::GetActiveScene().name == level.sceneName; }, 2,
                   "the duel's scene " + level.sceneName);
}

::testing::AssertionResult ScriptedPlayer::WaitDuelReady() {
  return StepUntil(
      [&] {
        GameManager* gm = game();
        return gm && GamingPlane::Instance && gm->selfPlayer && gm->networkPlayer && gm->_dragCode;
      },
      3, "the duel to be set up");
}

bool ScriptedPlayer::AtRest() const {
  // The opening camera move has ended: the camera sits at the pivot, where the aim is exact.
  LocalPlayer* r = rig();
  GunFireControl* gun = r ? r->gunFireInstance.get() : nullptr;
  if (!gun || !gun->_sceneCamera || !r->pivot()) return false;
  // Its own unlock of aiming, 10/3 s after its first frame, forgets a finger held down.
  if (!r->gameObject()->activeInHierarchy()) return false;
  // The clock starts when this is first asked about a given rig, and starts again for a new one.
  // The answer is therefore false until 10/3 + 0.1, about 3.43 s, have passed, and the caller has
  // to keep polling.
  if (seenRig_.get() != r) {
    seenRig_ = r;
    seenAt_ = engine::Time::time();
  }
  if (engine::Time::time() - seenAt_ < 10.0 / 3.0 + 0.1) return false;
  return engine::vec::Distance(gun->_sceneCamera->transform()->position(), r->pivot()->position()) < 1e-3f;
}

bool ScriptedPlayer::IsPlayersTurn() const {
  GameManager* gm = game();
  // AtRest stands last in the chain because it starts its clock when called; that happens only
  // once the other conditions hold.
  return gm && gm->CurrentGameState() != GameState::End && gm->_nowPlayPlayer == gm->selfPlayer &&
         gm->_isSelfCanPrepare && gm->_isSelfCanPointDown && !gm->_isFired && gm->_dragCode &&
         gm->_dragCode->isCanDragged() && gm->selfPlayer->gameObject()->activeInHierarchy() && AtRest();
}

::testing::AssertionResult ScriptedPlayer::WaitPlayersTurn(bool& ended) {
  auto ok = StepUntil(
      [&] {
        GameManager* gm = game();
        return !gm || gm->CurrentGameState() == GameState::End || IsPlayersTurn();
      },
      60, "the player's turn");
  // The end of the duel also makes the wait succeed, so callers must look at ended before they
  // shoot.
  ended = !game() || game()->CurrentGameState() == GameState::End;
  return ok;
}

::testing::AssertionResult ScriptedPlayer::DuelShot(int ring) {
  GameManager* gm = game();
  if (!gm) return ::testing::AssertionFailure() << "no duel running";
  // The turn has passed when the bullet is gone and someone else is to play. The end of the game
  // or a missing manager counts too, since no other turn would follow.
  auto turnPassed = [&] {
    GameManager* g = game();
    return !g || g->CurrentGameState() == GameState::End ||
           (!g->currentFireBullet && g->_nowPlayPlayer != g->selfPlayer);
  };
  // A negative value fires nothing and lets the shot timer run out.
  if (ring < 0) return StepUntil(turnPassed, 30, "the shot timer to pass the turn");
  engine::Vector3 p;
  if (HumanHitTarget* figure = Figure()) {
    // A silhouette is preferred over a ring target when the scene has both. Here 100 asks for the
    // exact middle, and 0 moves the point 3 units to the side for a clear miss.
    if (ring == 100) p = figure->BattleMiddlePosition->position();
    else if (ring == 0) p = figure->circleTransform[0]->position() + engine::vec3::right * 3.f;
    else p = FigurePoint(*figure, ring);
  } else if (CircleHitTarget* target = Ring()) {
    p = ring == 100 ? target->circleTransform->position() : RingPoint(*target, ring == 0 ? 0 : ring);
    if (ring == 0) p += engine::vec3::right * 3.f;
  } else {
    return ::testing::AssertionFailure() << "nothing to aim at";
  }
  engine::ui::TestPointer::Down(AimingAreaPoint());
  if (auto ready = StepUntil([&] { return game() && game()->_isCanFire; }, 3, "the aim to be ready"); !ready) return ready;
  AimAt(p);
  engine::ui::TestPointer::Up(AimingAreaPoint());
  return StepUntil(turnPassed, 30, "the player's shot to land and the turn to pass");
}

::testing::AssertionResult ScriptedPlayer::PlayDuel(const std::function<int()>& ring, double seconds) {
  double until = engine::Time::time() + seconds;
  // The limit is game time and is tested between turns, so a turn already begun can run past it.
  // The callback is asked once for each of the player's turns and may answer differently every
  // time.
  while (engine::Time::time() < until) {
    bool ended = false;
    if (auto ok = WaitPlayersTurn(ended); !ok) return ok;
    if (ended) return ::testing::AssertionSuccess();
    if (auto ok = DuelShot(ring()); !ok) return ok;
  }
  return ::testing::AssertionFailure() << fmt::format("the duel did not end in {:.0f} s", seconds);
}

}  // namespace roundtest
