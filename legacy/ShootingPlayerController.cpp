/*
 * Runs the shot cycle as a state machine: Update polls input and clock for the current status, and
 * SetStatus does the entry work of the new one, then tells the listeners. Two steps are ended by
 * routines: RaiseRifle moves on to Aim, ShowHit to LoadBullet. Human and computer share this path;
 * m_isAIControl picks Fire or AIFire, and both build the FireData that the bullet flies and the
 * hit view reads. ResetPlayer returns the rig to Wait and stops running routines, so whatever must
 * outlast it has to start afterwards.
 */
#include "legacy/ShootingPlayerController.h"

#include <algorithm>
#include <cmath>

#include "app/toolkit/Tav_TweenRuntime.h"
#include "legacy/GameController.h"
#include "legacy/GameLevel.h"
#include "legacy/GamingData.h"
#include "legacy/GunToAimTween.h"
#include "legacy/RangeAudio.h"
#include "legacy/ShootingBullet.h"
#include "legacy/ShootingGun.h"
#include "legacy/ShootingRedDot.h"
#include "legacy/ShootingTarget.h"
#include "legacy/ShootingTargetSetting.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/EventSystem.h"
#include "round/CameraShake.h"

using engine::Input;
using engine::Time;
using engine::Vector3;

namespace {
engine::Camera* CameraUnder(engine::Transform* root, const char* name) {
  engine::Transform* t = root->Find(name);
  return t ? t->gameObject()->GetComponent<engine::Camera>() : nullptr;
}
}  // namespace

// Accepts null and may return null, so callers can pass an optional camera or lens mask and test
// just the result.
Tav_TweenRuntime* ShootingPlayerController::TweenOf(engine::Component* c) {
  return c ? c->gameObject()->GetComponent<Tav_TweenRuntime>() : nullptr;
}

// Stops the tween where it is; the caller has to write the rest value itself.
void ShootingPlayerController::TweenOff(Tav_TweenRuntime* tween) {
  if (!tween) return;
  tween->_isPlaying = false;
  tween->SetEnabled(false);
}

void ShootingPlayerController::Awake() {
  Tav_ComponentSingletonObject::Awake();
  gunRoot = transform()->Find("Gun");
  if (!m_mainCamera) m_mainCamera = CameraUnder(transform(), "MainCamera");
  if (!m_gunCamera) m_gunCamera = CameraUnder(transform(), "GunCamera");
  if (!m_redDotCamera) m_redDotCamera = CameraUnder(transform(), "RedDotCamera");
  // The arsenal's choices must replace the templates before anything is instantiated from them
  // below.
  if (GameController::chosenGun) gun = GameController::chosenGun;
  if (GameController::chosenRedDot) redDot = GameController::chosenRedDot;
  if (GameController::chosenBullet) bullet = GameController::chosenBullet;
  if (gun && gunRoot) {
    m_gunController = engine::Instantiate(gun.get(), gunRoot.get(), false);
    m_gunController->transform()->SetLocalPosition({0, 0, 0});
    if (redDot) {
      engine::Transform* mount = m_gunController->redDotPosition ? m_gunController->redDotPosition.get()
                                                                 : m_gunController->transform();
      m_redDot = engine::Instantiate(redDot.get(), mount, false);
      m_redDot->transform()->SetLocalPosition({0, 0, 0});
      m_redDot->transform()->SetLocalEulerAngles({0, 0, 0});
    }
    // The gun spawns its shots from this template and returns no bullet without it.
    m_gunController->bullet = bullet;
  } else {
    engine::Log::Error("The range's rig has no gun to carry");
  }
  ResetPlayer();
}

Vector3 ShootingPlayerController::firePoint() const {
  if (m_gunController && m_gunController->firePosition) return m_gunController->firePosition->position();
  return transform()->position();
}

void ShootingPlayerController::PlayBreathing(bool on) {
  if (!breatheAudio) return;
  if (on) breatheAudio->Play();
  else breatheAudio->Stop();
}

// Sets status directly, because SetStatus(Wait) calls this method and would recurse. A direct call
// therefore raises onResetPlayer but not onPlayerStatusChange.
void ShootingPlayerController::ResetPlayer() {
  // Stopped first, so a RaiseRifle still waiting cannot switch the rig to Aim after the reset.
  StopAllRoutines();
  Time::SetTimeScale(1);
  if (m_mainCamera) {
    // Tween and shake are switched off before the camera is put back, so that neither moves it
    // away from its rest pose.
    TweenOff(TweenOf(m_mainCamera.get()));
    if (auto* shake = m_mainCamera->gameObject()->GetComponent<CameraShake>()) {
      shake->isShake = false;
      shake->curShakeCount = 0;
    }
    m_mainCamera->SetFieldOfView(standardField);
    m_mainCamera->transform()->SetLocalPosition({0, 0, 0});
    m_mainCamera->transform()->SetLocalEulerAngles({0, 0, 0});
  }
  if (gunRoot) gunRoot->gameObject()->SetActive(true);
  if (m_gunCamera) {
    TweenOff(TweenOf(m_gunCamera.get()));
    m_gunCamera->SetFieldOfView(standardField);
  }
  if (m_redDotCamera) {
    Tav_TweenRuntime* tween = TweenOf(m_redDotCamera.get());
    TweenOff(tween);
    // The rest pose of this camera is the start value of its own raising tween, not zero angles.
    if (tween && tween->firstTween()) m_redDotCamera->transform()->SetLocalEulerAngles(tween->firstTween()->_fromVector);
  }
  if (m_gunController) {
    if (gunRoot && m_gunController->transform()->parent() != gunRoot.get())
      m_gunController->transform()->SetParent(gunRoot.get(), false);
    if (auto* pose = m_gunController->gameObject()->GetComponent<GunToAimTween>()) pose->ResetPoses();
  }
  if (m_redDot && m_redDot->lensMast) {
    Tav_TweenRuntime* mask = TweenOf(m_redDot->lensMast.get());
    TweenOff(mask);
    if (mask) mask->PlayAtTime(0);
  }
  PlayBreathing(false);
  // Control falls back to the human with each reset; a turn of the computer has to be started
  // again with AIAim.
  m_isAIControl = false;
  isRotateView = false;
  status = PlayerStatus::Wait;
  onResetPlayer.Invoke();
}

// Entry work runs before the listeners are told. On Wait they hear onResetPlayer first and the
// status change second.
void ShootingPlayerController::SetStatus(PlayerStatus s) {
  status = s;
  switch (s) {
    case PlayerStatus::Wait: ResetPlayer(); break;
    case PlayerStatus::ToAim:
      if (!m_isAIControl) PlayBreathing(true);
      break;
    case PlayerStatus::Fire: PlayBreathing(false); break;
    case PlayerStatus::BulletFly: EnterBulletFly(); break;
    case PlayerStatus::ShowHitPos: EnterShowHitPos(); break;
    default: break;
  }
  onPlayerStatusChange.Invoke(s);
}

float ShootingPlayerController::TargetFieldOfView() const {
  if (m_useMaxZoom) return maxZoom;
  float zoom = m_redDot ? m_redDot->zoom.value : 0.f;
  // Zoom is a percentage of the way from standardField to maxZoom. With 45 and 14 degrees, zoom 0
  // gives 45, zoom 50 gives 14 + 31 * 0.5 = 29.5, and zoom 100 gives 14, the same as the booster.
  return maxZoom + (standardField - maxZoom) * (1 - zoom / 100.f);
}

float ShootingPlayerController::getAimValue() const {
  // Measured against aimTime in the computer's turn too. With aimTime 20, five seconds of aiming
  // leave 0.75; the result is not clamped.
  return 1.f - float(Time::time() - aimStartTime) / aimTime;
}

void ShootingPlayerController::Aim() {
  // ToAim comes before the routine so that Update can cancel the raise: letting go returns to
  // Wait, whose reset stops RaiseRifle.
  SetStatus(PlayerStatus::ToAim);
  StartRoutine("RaiseRifle", RaiseRifle(false));
}

// Leaves status at Wait until the rifle is up: in ToAim, Update would drop back to Wait because no
// button is held. During the raise, m_isAIControl keeps a press from starting a human aim.
void ShootingPlayerController::AIAim() {
  aiAimTime = engine::Random::Range(2.0f, 7.0f);
  isRotateView = false;
  StartRoutine("RaiseRifle", RaiseRifle(true));
}

// The human's raise takes two waits of 0.7 s, the second for the zoom; the computer's takes 0.4 s
// plus 0.7 s and leaves the main camera's field of view alone.
engine::Routine ShootingPlayerController::RaiseRifle(bool isAI) {
  m_isAIControl = isAI;
  if (Tav_TweenRuntime* t = TweenOf(m_redDotCamera.get())) t->Play();
  GunToAimTween* pose = m_gunController ? m_gunController->gameObject()->GetComponent<GunToAimTween>() : nullptr;
  engine::Transform* lens = m_redDot && m_redDot->lens ? m_redDot->lens->transform() : nullptr;
  if (!isAI) {
    if (pose) pose->Play(0.7f, m_gunCamera.get(), lens, false);
    if (m_redDot && m_redDot->lensMast)
      if (Tav_TweenRuntime* mask = TweenOf(m_redDot->lensMast.get())) mask->Play();
    if (m_gunController) RangeAudio::Play(m_gunController->loadBulletAudio);
    co_await engine::Wait(0.7f);
    if (Tav_TweenRuntime* t = TweenOf(m_mainCamera.get())) {
      // EnterShowHitPos uses this same tween with other values, so duration and range are set anew
      // before playing.
      t->animationTime = 0.7f;
      t->SetFirstTweenValue(standardField, TargetFieldOfView());
      t->Play();
    }
    if (Tav_TweenRuntime* t = TweenOf(m_gunCamera.get())) t->Play();
    if (m_gunController) RangeAudio::Play(m_gunController->toAimAudio);
    co_await engine::Wait(0.7f);
  } else {
    co_await engine::Wait(0.4f);
    if (pose) pose->Play(0.7f, m_gunCamera.get(), lens, true);
    if (m_gunController) RangeAudio::Play(m_gunController->loadBulletAudio);
    co_await engine::Wait(0.7f);
  }
  SetStatus(PlayerStatus::Aim);
  // Both limits, aimTime for the human and aiAimTime for the computer, count from here and not
  // from the press.
  aimStartTime = Time::time();
}

engine::Routine ShootingPlayerController::WaitOnly(float seconds) { co_await engine::Wait(seconds); }

engine::Routine ShootingPlayerController::ShowHit(float duration) {
  if (m_mainCamera)
    if (auto* shake = m_mainCamera->gameObject()->GetComponent<CameraShake>()) shake->ToShake();
  // Waits for the zoom to the hit plus 1.3 s to look at it, then lets Update reload.
  co_await engine::Wait(duration + 1.3f);
  SetStatus(PlayerStatus::LoadBullet);
}

void ShootingPlayerController::EnterBulletFly() {
  const Vector3 fire = firePoint();
  if (gunRoot) gunRoot->gameObject()->SetActive(false);
  // World axes, not the gun's: the camera offsets and the follow logic in UpdateBulletFly take +z
  // as downrange.
  const Vector3 left{-1, 0, 0}, forward{0, 0, 1}, up{0, 1, 0};
  float scale = 0.01f;
  Vector3 at = fire + left * 0.6f + forward * 1.f + up * 0.6f;
  // Every bullet but a bullet level's last is watched from close behind and flies a little faster.
  GameController* game = GameController::instance();
  if (game && game->gamingData() && game->gamingData()->gameLevel) {
    const GamingData& d = *game->gamingData();
    // With a limit of 5, a fireCount of 4 leaves 1 and takes the close view from behind the
    // muzzle; a fireCount of 5 leaves 0 and keeps the wide view from ahead of it, unless the level
    // is a TimeGame.
    if (d.gameLevel->bulletLimit() - d.fireCount > 0 || d.gameLevel->gameMode() == ShootingGameMode::TimeGame) {
      scale = 0.03f;
      at = fire + left * 0.3f + up * 0.3f - forward * 0.4f;
    }
  }
  Time::SetTimeScale(scale);
  if (m_mainCamera) {
    // The aiming zoom is stopped so it cannot overwrite the field of view set below.
    TweenOff(TweenOf(m_mainCamera.get()));
    m_mainCamera->transform()->SetPosition(at);
    m_mainCamera->SetFieldOfView(standardField);
  }
  StartRoutine("BulletFly", WaitOnly(0.2f));
}

void ShootingPlayerController::UpdateBulletFly() {
  // With no gun or bullet template there is no bullet, and the cycle moves straight on. Otherwise
  // isHit turns true while the arrived bullet still exists, as its destruction is delayed.
  if (!currentFireBullet || currentFireBullet->isHit()) {
    SetStatus(PlayerStatus::ShowHitPos);
    return;
  }
  const float dt = Time::deltaTime();
  if (m_mainCamera) {
    engine::Transform* cam = m_mainCamera->transform();
    const Vector3 b = currentFireBullet->transform()->position();
    if (engine::vec::Distance(b, cam->position()) > 1e-4f) cam->LookAt(b);
    const float step = 25.f * dt;
    // While the camera is level with or behind the bullet in z it moves along its view towards it;
    // once ahead, it moves straight downrange. At 25 units a second against the bullet's 70, it
    // falls behind.
    if (cam->position().z <= b.z) cam->SetPosition(cam->position() + cam->forward() * step);
    else cam->SetPosition(cam->position() + Vector3{0, 0, step});
  }
  // Slow motion eases out by 2.5 per second of deltaTime: from 0.01 it takes 0.396 s of it to
  // reach 1, where it is capped.
  Time::SetTimeScale(std::min(1.f, Time::timeScale() + 2.5f * dt));
}

void ShootingPlayerController::EnterShowHitPos() {
  float duration = 0;
  if (m_mainCamera && fireData && !fireData->targetPositions.empty()) {
    const float d = engine::vec::Distance(m_mainCamera->transform()->position(), fireData->targetPositions.back());
    // The closer the hit, the wider the view; kept to a sensible lens when the camera is on top of it.
    const float target = std::clamp(d > 0 ? 255.f / d : 90.f, 5.f, 90.f);
    const float current = m_mainCamera->fieldOfView();
    duration = std::abs(current - target) / 150.f;
    if (Tav_TweenRuntime* t = TweenOf(m_mainCamera.get())) {
      // Keeps the tween's time above zero when the view already has the wanted field.
      t->animationTime = std::max(duration, 1e-3f);
      t->SetFirstTweenValue(current, target);
      t->Play();
    }
  }
  // Started even without a camera or hit position, since ShowHit is what carries the cycle on to
  // LoadBullet.
  StartRoutine("ShowHit", ShowHit(duration));
}

void ShootingPlayerController::Fire() {
  // GetFrieData returns an object in each case, so onFire can dereference it even when no bullet
  // was spawned.
  fireData = GetFrieData();
  currentFireBullet = m_gunController ? m_gunController->Fire(fireData) : nullptr;
  isRotateView = false;
  onFire.Invoke(*fireData);
}

void ShootingPlayerController::AIFire() {
  fireData = GetBattleFireData();
  currentFireBullet = m_gunController ? m_gunController->Fire(fireData) : nullptr;
  onFire.Invoke(*fireData);
}

// Casts a ray from the camera, not the muzzle, while the bullet starts at the muzzle. targets and
// targetPositions are filled in pairs, and their order becomes the order of the bullet's legs.
std::shared_ptr<FireData> ShootingPlayerController::GetFrieData() {
  auto data = std::make_shared<FireData>();
  data->firePosition = firePoint();
  // With no positions at all the bullet counts as arrived as soon as it is fired.
  if (!m_mainCamera) return data;
  engine::Transform* cam = m_mainCamera->transform();
  Vector3 a = cam->forward() * 200.f;
  GameController* game = GameController::instance();
  if (game && game->gameWind()) {
    float resistance = m_gunController && m_gunController->bullet ? m_gunController->bullet->windResistance.value : 0.f;
    // Wind is a sideways push on a 200-unit aim vector, so it bends the direction of the whole
    // ray. A resistance of 25 lets 75 percent of the wind through.
    a += game->gameWind()->direction * game->gameWind()->intensity * (1 - resistance / 100.f);
  }
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(cam->position(), a)) {
    engine::GameObject* go = hit.gameObject();
    ShootingTarget* target = go ? go->GetComponent<ShootingTarget>() : nullptr;
    if (!target) continue;
    data->targets.emplace_back(target);
    data->targetPositions.push_back(hit.point);
    // Rings add up along the ray: piercing a 9 and then hitting a 10 adds 19.
    data->ring += target->GetRing(hit.point);
    if (!target->isPuncture) break;
  }
  // A miss still needs one point to fly to: 100 units along the view plus the full wind offset,
  // with no target paired to it.
  if (data->targets.empty()) data->targetPositions.push_back(cam->position() + a - cam->forward() * 100.f);
  return data;
}

namespace {
// The computer's odds on level number L: its chance of 12 grows with the level, of 10, 9 and 8 falls.
struct AIWeights {
  // Weights, not probabilities: a chance is the weight divided by total. On level 1 a 12 has 0.833
  // of 4.276, about 19 percent; on level 10 it has 2.333 of 2.586, about 90. total must stay
  // declared last, as members are initialised in declaration order.
  float w12, w10, w9, w8, total;
  explicit AIWeights(float L)
      : w12((2 * L + 8) / 12.f), w10(10 / (L * L + 6)), w9(9 / (L * L + 7)), w8(8 / (L * L + 8)),
        total(w12 + w10 + w9 + w8) {}
};
}  // namespace

// Cuts the range from 0 to total into bands from the top down. On level 1, r above 3.442 gives 12,
// above 2.014 gives 10, above 0.889 gives 9 and above about 0 gives 8; 7 is left for the very
// bottom.
int ShootingPlayerController::AIFireRingFor(float L, float r) {
  const AIWeights w(L);
  if (r > w.total - w.w12) return 12;
  if (r > w.total - w.w12 - w.w10) return 10;
  if (r > w.total - w.w12 - w.w10 - w.w9) return 9;
  if (r > w.total - w.w12 - w.w10 - w.w9 - w.w8) return 8;
  return 7;
}

int ShootingPlayerController::GetAIFireRing() const {
  GameController* game = GameController::instance();
  // Without level data the odds are those of level 0.
  float L = game && game->gamingData() && game->gamingData()->gameLevel ? float(game->gamingData()->gameLevel->levelID()) : 0.f;
  const float total = AIWeights(L).total;
  const float r = engine::Random::Range(0.f, total);
  const int ring = AIFireRingFor(L, r);
  engine::Log::Info("AIFireRing:" + std::to_string(ring) + "Total:" + std::to_string(total) + "  Pro:" + std::to_string(r));
  return ring;
}

// Works backwards from the human's shot: the score is drawn first and a matching point is looked
// up. Wind and the direction of the gun play no part.
std::shared_ptr<FireData> ShootingPlayerController::GetBattleFireData() {
  auto data = std::make_shared<FireData>();
  data->firePosition = firePoint();
  const int drawn = GetAIFireRing();
  std::vector<ShootingTarget*> targets;
  if (GameController* game = GameController::instance())
    if (ShootingTargetSetting* setting = game->targetSetting()) targets = setting->GetComponentsInChildren<ShootingTarget>();
  // No target with the drawn ring: the nearest lower ring any target has; with none, a miss.
  for (int ring = drawn; ring >= 1; --ring)
    for (ShootingTarget* t : targets) {
      Vector3 p = t->GetRingPosition(ring);
      // A zero vector is read as the target having no such ring.
      if (p == Vector3{0, 0, 0}) continue;
      data->targets.emplace_back(t);
      data->targetPositions.push_back(p);
      // Scores the ring actually found, which may be lower than the drawn one.
      data->ring = ring;
      return data;
    }
  engine::Transform* cam = m_mainCamera ? m_mainCamera->transform() : transform();
  data->targetPositions.push_back(cam->position() + cam->forward() * 100.f);
  data->ring = 0;
  return data;
}

bool ShootingPlayerController::PointerOverUI() const { return engine::ui::EventSystem::IsPointerOverGameObject(); }

void ShootingPlayerController::RotateView() {
  if (m_isAIControl) return;
  const Vector3 mouse = Input::mousePosition();
  // A press that begins over the UI does not start a drag, even if the pointer leaves it later.
  if (Input::GetMouseButtonDown(0) && !PointerOverUI()) {
    inputMousePosition = mouse;
    changeValue = {0, 0, 0};
    isRotateView = true;
  }
  if (Input::GetMouseButton(0) && isRotateView) {
    // Scaling by width makes a drag across the same share of the screen turn equally at any
    // resolution; the minimum of 1 avoids dividing by zero.
    const float width = float(std::max(1, engine::Screen::width()));
    changeValue += (mouse - inputMousePosition) * (512.f / width) * 0.2f;
    inputMousePosition = mouse;
    const float dt = Time::deltaTime();
    rotateViewX = std::clamp(rotateViewX + changeValue.x * dt * 0.3f, -40.f, 40.f);
    rotateViewY = std::clamp(rotateViewY - changeValue.y * dt * 0.3f, -50.f, 25.f);
    transform()->SetLocalEulerAngles({rotateViewY, rotateViewX, 0});
  }
  if (Input::GetMouseButtonUp(0)) {
    changeValue = {0, 0, 0};
    inputMousePosition = {0, 0, 0};
    isRotateView = false;
  }
}

void ShootingPlayerController::Update() {
  // At time scale 0 the cycle stands still and presses and drags are ignored.
  if (Time::timeScale() == 0) return;
  switch (status) {
    case PlayerStatus::Load: SetStatus(PlayerStatus::Wait); break;
    case PlayerStatus::Wait:
      // The same press also starts the drag: Aim leaves the status at ToAim, and RotateView below
      // runs in this very frame.
      if (!m_isAIControl && Input::GetMouseButtonDown(0) && !PointerOverUI()) Aim();
      break;
    case PlayerStatus::ToAim:
      if (!Input::GetMouseButton(0) || PointerOverUI()) SetStatus(PlayerStatus::Wait);
      break;
    case PlayerStatus::Aim:
      if (m_isAIControl) {
        // Following the moving target is for show; the score comes from the draw in
        // GetBattleFireData.
        if (Time::time() - aimStartTime >= aiAimTime) {
          SetStatus(PlayerStatus::Fire);
        } else if (GameController* game = GameController::instance()) {
          ShootingTargetSetting* setting = game->targetSetting();
          if (engine::Transform* moving = setting ? setting->moveTran() : nullptr) {
            if (m_gunController) m_gunController->transform()->LookAt(moving->position());
            if (m_redDotCamera) m_redDotCamera->transform()->LookAt(moving->position());
          }
        }
      } else if (!Input::GetMouseButton(0) || Time::time() - aimStartTime >= aimTime) {
        SetStatus(PlayerStatus::Fire);
      }
      break;
    case PlayerStatus::Fire:
      // The shot is taken one Update after the switch to Fire, so listeners told of that status
      // still find the previous fireData.
      if (m_isAIControl) AIFire();
      else Fire();
      SetStatus(PlayerStatus::BulletFly);
      break;
    case PlayerStatus::BulletFly: UpdateBulletFly(); break;
    case PlayerStatus::ShowHitPos: break;
    case PlayerStatus::LoadBullet:
      SetStatus(PlayerStatus::Wait);
      ResetPlayer();
      // Last on purpose of order: a reset after NextRound would stop any routine it starts and
      // hand control back to the human.
      if (GameController* game = GameController::instance()) game->NextRound();
      break;
  }
  if (isPlayerControlStatus()) RotateView();
}

ENGINE_REGISTER_ENUM(ShootingPlayerController::PlayerStatus,
                     {{"Load", 0}, {"Wait", 1}, {"ToAim", 2}, {"Aim", 3}, {"Fire", 4}, {"BulletFly", 5},
                      {"ShowHitPos", 6}, {"LoadBullet", 7}});

// The registered gun, redDot and bullet are templates; the spawned m_gunController and m_redDot
// are left out, as Awake builds them.
ENGINE_REGISTER_COMPONENT(ShootingPlayerController, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("status", &ShootingPlayerController::status)
      .Field("gun", &ShootingPlayerController::gun)
      .Field("redDot", &ShootingPlayerController::redDot)
      .Field("bullet", &ShootingPlayerController::bullet)
      .Field("breatheAudio", &ShootingPlayerController::breatheAudio)
      .Field("m_mainCamera", &ShootingPlayerController::m_mainCamera)
      .Field("m_gunCamera", &ShootingPlayerController::m_gunCamera)
      .Field("m_redDotCamera", &ShootingPlayerController::m_redDotCamera)
      .Field("standardField", &ShootingPlayerController::standardField)
      .Field("maxZoom", &ShootingPlayerController::maxZoom)
      .Field("aimTime", &ShootingPlayerController::aimTime);
});
