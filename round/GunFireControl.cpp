/*
 * Resolves each shot with one raycast, hands the sorted hits to a bullet object and moves the
 * cameras through aiming, flight and landing. Fire and NetworkPlayerFire share the path HitsAlong,
 * SortByPosition, Launch and, with a game manager present, PlayerFireFirstStep. FixedUpdate then
 * follows currentFireBullet, running PlayerFireSecondStep during a chase, until
 * PlayerFireThirdStep swaps the chase flag for the landing flag and ResetPlayer clears that one.
 * Apart from this, LateUpdate cuts drawing work while the scope surround covers the screen;
 * CoverScene owns the saved scene camera settings and is the only place that swaps them.
 */
#include "round/GunFireControl.h"

#include <algorithm>
#include <cmath>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/sound/AudioManager.h"
#include "app/toolkit/Tav_TweenRuntime.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "round/CameraAnimation.h"
#include "round/CameraShake.h"
#include "round/GameManager.h"
#include "round/GamingPlane.h"
#include "round/GunBullet.h"
#include "round/HitTarget.h"
#include "round/LocalPlayer.h"
#include "round/ScopeViewUV.h"
#include "round/WeaponType.h"

namespace {
constexpr const char* kTargetTag = "SniperTarget";

GamingPlane* Screen() { return GamingPlane::Instance.get(); }

int Amount(const std::shared_ptr<PackageItemInfo>& info, std::size_t i) {
  // Records without amounts read as 0.
  return info && i < info->_addAttributeNumList.size() ? info->_addAttributeNumList[i] : 0;
}
}  // namespace

// Cameras are found by object name in the rig's hierarchy, so renaming one there leaves its
// reference empty; the users below test for that. The bullet camera starts disabled and is
// switched on by PlayerFireFirstStep.
void GunFireControl::Awake() {
  _sceneCamera = GameUtility::FindDeepChild<engine::Camera>(gameObject(), "MainCamera");
  _followBulletMoveCamera = GameUtility::FindDeepChild<engine::Camera>(gameObject(), "BulletCamera");
  _gunScoperViewCamera = GameUtility::FindDeepChild<engine::Camera>(gameObject(), "ScopeCamera");
  _gunCamera = GameUtility::FindDeepChild<engine::Camera>(gameObject(), "GunCamera");
  if (_followBulletMoveCamera) _followBulletMoveCamera->SetEnabled(false);
}

// The second amount of the bullet record lowers the factor: 30 gives 0.011 - 0.003 = 0.008. From
// 110 upwards the clamp holds it at 0, so a strong bullet ignores the wind instead of drifting
// against it.
float GunFireControl::WindFactor(const LocalPlayer* rig) {
  float k = 0.011f;
  if (rig && rig->currentBulletInfo && rig->currentBulletInfo->_addAttributeNumList.size() >= 2)
    k = 0.011f - float(rig->currentBulletInfo->_addAttributeNumList[1]) / 10000.f;
  return std::max(k, 0.f);
}

// The first amount of both records counts, and a missing record adds 0: bonuses of 10 and 15 give
// 20 + 0.2 × 25 = 25.
float GunFireControl::BulletSpeed(const LocalPlayer* rig) {
  if (!rig) return 20;
  return 20.f + 0.2f * float(Amount(rig->currentBulletInfo, 0) + Amount(rig->currentWeaponInfo, 0));
}

// Both resource names are built from the id, so item 3 needs "Bullet3" and "BulletHitParticle3".
// This has to run before a shot, because Launch refuses to fire without a bullet template.
void GunFireControl::SetBulletPrefab(int itemId) {
  ResourceManager& res = ResourceManager::GetInstance();
  _bulletPrefab = res.GetGameBulletItem("Bullet" + std::to_string(itemId));
  _bulletHitParticlePrefab = res.GetGameBulletHitPaticle("BulletHitParticle" + std::to_string(itemId));
}

// A camera without a tween component jumps straight to the end value, so aiming still ends at the
// right zoom. The component is enabled first because StopFieldOfViewTween leaves it disabled.
void GunFireControl::PlayFieldOfViewTween(engine::Camera* camera, float from, float to) {
  if (!camera) return;
  if (auto* runner = camera->GetComponent<Tav_TweenRuntime>()) {
    runner->SetEnabled(true);
    runner->SetFirstTweenValue(from, to);
    runner->Play();
  } else {
    camera->SetFieldOfView(to);
  }
}

// A `fov` of 0 or less only stops the tween and leaves the current zoom for the caller to restore.
void GunFireControl::StopFieldOfViewTween(engine::Camera* camera, float fov) {
  if (!camera) return;
  if (auto* runner = camera->GetComponent<Tav_TweenRuntime>()) runner->SetEnabled(false);
  if (fov > 0) camera->SetFieldOfView(fov);
}

void GunFireControl::PlayerPrepareForShooting(float targetCameraFOV) {
  auto* rig = GetComponent<LocalPlayer>();
  WeaponType* kind = rig && rig->_currentWeapon ? rig->_currentWeapon->GetComponentInChildren<WeaponType>(true) : nullptr;
  // No rig, no weapon or a weapon without a WeaponType all count as a sniper rifle.
  bool sniper = !kind || kind->weaponT == WeaponTypes::sniper;
  if (sniper) {
    if (GamingPlane* screen = Screen()) screen->ShowAimAnimation(false, true);
    GameManager* gm = GameManager::Instance.get();
    // The surround stays hidden when the round has a network player. LateUpdate looks at its
    // active state, so the scene camera then also keeps drawing.
    if (_sniperMask) _sniperMask->SetActive(!(gm && gm->networkPlayer));
    if (_gunScoperViewCamera) _gunScoperViewCamera->SetEnabled(true);
    PlayFieldOfViewTween(_gunScoperViewCamera.get(), 70, targetCameraFOV);
    // This tween must end at kAimedGunFov: LateUpdate takes reaching that value as the sign that
    // the rifle is up and the scene can be covered.
    PlayFieldOfViewTween(_gunCamera.get(), 70, kAimedGunFov);
  } else {
    if (GamingPlane* screen = Screen()) screen->ShowAimAnimation(true, true);
    // Without a scope picture the scene camera itself zooms. The gun camera stops at 60, above the
    // threshold LateUpdate waits for.
    PlayFieldOfViewTween(_sceneCamera.get(), 70, targetCameraFOV);
    PlayFieldOfViewTween(_gunCamera.get(), 70, 60);
  }
}

// Works on its own copy, so the caller's list keeps its order. The sort is stable: hits at equal
// distance stay in the order the raycast gave them.
std::vector<engine::RaycastHit> GunFireControl::SortByPosition(std::vector<engine::RaycastHit> hitTh,
                                                               engine::Vector3 original) {
  std::stable_sort(hitTh.begin(), hitTh.end(), [&](const engine::RaycastHit& a, const engine::RaycastHit& b) {
    return engine::vec::Distance(a.point, original) < engine::vec::Distance(b.point, original);
  });
  return hitTh;
}

// Returns null, after logging, when there is no usable template; callers then skip all bullet and
// camera work. `hits` must hold at least one entry, which HitsAlong guarantees. SetHittedMessage
// also takes a bullet off the round, so each successful launch costs one.
GunBullet* GunFireControl::Launch(const std::vector<engine::RaycastHit>& hits, float speed) {
  if (!_bulletPrefab) {
    engine::Log::Error("The gun has no bullet to fire");
    return nullptr;
  }
  engine::Vector3 muzzle = _firePositionTrans ? _firePositionTrans->position() : transform()->position();
  engine::GameObject* go = engine::Instantiate(_bulletPrefab.get(), muzzle, engine::quat::Identity());
  go->SetActive(true);
  auto* bullet = go->GetComponent<GunBullet>();
  if (!bullet) {
    engine::Log::Error("The bullet template has no GunBullet");
    // The copy already exists in the scene at this point, so it has to be removed before giving
    // up.
    engine::Destroy(go);
    return nullptr;
  }
  bullet->SetHittedMessage(muzzle, hits, speed, this);
  return bullet;
}

void GunFireControl::Fire() {
  // Set ahead of the fired check, so normal time returns even when the shot is refused below.
  engine::Time::SetTimeScale(1);
  GameManager* gm = GameManager::Instance.get();
  if (gm) {
    // One shot per turn: while the flag is up, further calls leave without a bullet, sound or
    // event. Nothing in this class lowers it again.
    if (gm->_isFired) return;
    gm->_isFired = true;
  }
  LocalPlayer* rig = gm ? gm->selfPlayer.get() : nullptr;
  if (_sceneCamera) {
    engine::Transform* cam = _sceneCamera->transform();
    // Wind is added to the unit forward vector, so drift grows with distance. A crosswind of 10
    // with factor 0.011 adds 0.11 sideways per unit forward, about 5.5 units at a range of 50. The
    // sum is no longer of unit length.
    engine::Vector3 dir = cam->forward() + _windPower * WindFactor(rig);
    std::vector<engine::RaycastHit> hits = HitsAlong(cam->position(), dir);
    engine::Vector3 muzzle = _firePositionTrans ? _firePositionTrans->position() : cam->position();
    // The ray starts at the camera but the bullet at the muzzle, so the hits are ordered as seen
    // from the muzzle.
    std::vector<engine::RaycastHit> ordered = SortByPosition(hits, muzzle);
    // Safe to read without a check because HitsAlong returns at least one hit. This is also the
    // result when the first thing met is no target, or nothing is met at all.
    _hitPoint = ordered.front().point;
    // Moves the aim point on through consecutive tagged targets. For target A, target B, then a
    // wall, it ends on B, as the wall breaks the loop before its point is taken. An explosive
    // target is taken and ends the walk.
    for (const engine::RaycastHit& hit : ordered) {
      engine::GameObject* go = hit.gameObject();
      if (!go || !go->CompareTag(kTargetTag)) break;
      _hitPoint = hit.point;
      HitTarget* target = go->GetComponentInParent<HitTarget>();
      if (target && target->hitModelType() == HitTagetModelType::Explosion) break;
    }
    if (GunBullet* bullet = Launch(ordered, BulletSpeed(rig))) {
      _targetPos = _hitPoint;
      // Turning the bullet matters for the chase too: PlayerFireSecondStep places the camera
      // behind it along its forward vector.
      bullet->transform()->LookAt(_targetPos);
      // Must be set before PlayerFireFirstStep, which reads the bullet's position and slows it for
      // the chase.
      currentFireBullet = bullet;
      if (gm) {
        gm->currentFireBullet = bullet;
        gm->PlayerFire(_hitPoint, muzzle);
        PlayerFireFirstStep(muzzle);
      }
    }
  }
  if (AudioManager::instance) {
    AudioManager::instance->PlayEffect(SoundType::Sound_AK47Shoot);
    AudioManager::instance->StopLoopEffect();
  }
  EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnPlayerFiredOrCanStartNextFire,
                                                                        true);
}

std::vector<engine::RaycastHit> GunFireControl::HitsAlong(engine::Vector3 origin, engine::Vector3 dir) {
  std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(origin, dir);
  if (hits.empty()) {
    // Nothing on the line of fire: the shot still flies out and lands as a miss, so the game
    // goes on rather than waiting for a bullet that never lands.
    engine::RaycastHit far;
    // The direction may be longer than 1 because of wind, or be a whole muzzle-to-target vector;
    // normalising puts the miss exactly kMissDistance away. The hit gets no object, so Fire's loop
    // stops at it.
    engine::Vector3 unit = engine::vec::Normalize(dir);
    far.point = origin + unit * kMissDistance;
    far.normal = -unit;
    far.distance = kMissDistance;
    hits.push_back(far);
  }
  return hits;
}

void GunFireControl::NetworkPlayerFire(engine::Vector3 targetPosition) {
  GameManager* gm = GameManager::Instance.get();
  if (gm) gm->ReducingFillAmountValueToZero();
  engine::Vector3 muzzle = _firePositionTrans ? _firePositionTrans->position() : transform()->position();
  // `targetPosition` only gives a direction. The ray runs on past it, so a shot that misses the
  // target can still strike what stands behind.
  std::vector<engine::RaycastHit> ordered = SortByPosition(HitsAlong(muzzle, targetPosition - muzzle), muzzle);
  if (GunBullet* bullet = Launch(ordered, 20)) {
    // The nearest hit is taken as it is, without the walk through several targets that Fire does.
    _targetPos = ordered.front().point;
    bullet->transform()->LookAt(_targetPos);
    currentFireBullet = bullet;
    if (gm) {
      _hitPoint = ordered.front().point;
      gm->currentFireBullet = bullet;
      gm->PlayerFire(_hitPoint, muzzle);
      PlayerFireFirstStep(muzzle);
    }
  }
  if (AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_AK47Shoot);
}

void GunFireControl::PlayerFireFirstStep(engine::Vector3 firePos) {
  // A landing move left from the previous shot would otherwise keep dragging the bullet camera
  // towards the old hit point.
  _isEndCameraFollowMove = false;
  if (_sniperMask) _sniperMask->SetActive(false);
  // Uncovered here at once, together with hiding the surround, so the scene camera has its own
  // settings back before the flight is shown.
  CoverScene(false);
  if (_gunScoperViewCamera) _gunScoperViewCamera->SetEnabled(false);
  if (GamingPlane* screen = Screen()) {
    screen->ShowAimAnimation(false, false);
    screen->CloseCancellShoot();
  }
  engine::Camera* cam = _followBulletMoveCamera.get();
  if (!cam) return;
  if (_isLastBulletFire && currentFireBullet) {
    cam->transform()->SetPosition(firePos + engine::vec3::up * bulletFirstHeight);
    cam->transform()->LookAt(currentFireBullet->transform()->position());
    cam->SetEnabled(true);
    _isStartCameraFollowMove = true;
    // The full speed is kept because the second step scales its acceleration by it. With the
    // default scale of 100, a bullet at 25 starts the chase at 0.25.
    currentBulletOrginalSpeed = currentFireBullet->moveSpeed;
    currentFireBullet->moveSpeed = currentBulletOrginalSpeed / firstBulletSlowDownScale;
  } else {
    // For an ordinary shot the camera waits at the muzzle. FixedUpdate turns it after the bullet
    // but moves it only once the landing flag is set.
    cam->transform()->SetPosition(firePos);
    cam->transform()->SetRotation(engine::quat::Identity());
    cam->SetEnabled(true);
  }
}

void GunFireControl::FixedUpdate() {
  engine::Camera* cam = _followBulletMoveCamera.get();
  if (!cam) return;
  if (currentFireBullet) {
    // Stored before the second step runs, since that step builds its camera goal from
    // lookPosition.
    lookPosition = currentFireBullet->transform()->position();
    cam->transform()->LookAt(lookPosition);
    if (_isStartCameraFollowMove) PlayerFireSecondStep();
  }
  if (_isEndCameraFollowMove) {
    cam->transform()->LookAt(_hitPoint);
    engine::Vector3 muzzle = _firePositionTrans ? _firePositionTrans->position() : transform()->position();
    // The goal lies endDistance short of the hit point on the muzzle's side: a hit 40 units out
    // with endDistance 5 gives a place 35 units from the muzzle.
    engine::Vector3 goal = _hitPoint - endDistance * engine::vec::Normalize(_hitPoint - muzzle);
    // Each step covers a share of the remaining way, so the camera slows as it arrives. At
    // moveEndSpeed 10 and a step of 0.02 s the share is 0.2.
    cam->transform()->SetPosition(
        engine::vec::Lerp(cam->transform()->position(), goal, moveEndSpeed * engine::Time::fixedDeltaTime()));
  }
}

void GunFireControl::PlayerFireSecondStep() {
  // `time` is a fraction of `duration`, not seconds: 0.02 s at a duration of 10 adds 0.002.
  // Unscaled time keeps the curve's pace independent of the time scale.
  time += engine::Time::unscaledDeltaTime() / duration;
  if (!currentFireBullet) return;
  // The gain is added at every step, so speed builds up over the chase and depends on the number
  // of steps. With original speed 25, curve value 0.4 and scale 0.5, one step adds 5.
  currentFireBullet->moveSpeed += currentBulletOrginalSpeed * anCure.Evaluate(time) * anCureScale;
  engine::Camera* cam = _followBulletMoveCamera.get();
  if (!cam) return;
  engine::Vector3 goal =
      lookPosition + engine::vec3::up * m_Height - currentFireBullet->transform()->forward() * m_Distance;
  cam->transform()->SetPosition(
      engine::vec::Lerp(cam->transform()->position(), goal, moveBulletSpeed * engine::Time::fixedDeltaTime()));
}

void GunFireControl::PlayerFireThirdStep() {
  // The next chase has to read the curve from its start again.
  time = 0;
  _isStartCameraFollowMove = false;
  _isEndCameraFollowMove = true;
  engine::Time::SetTimeScale(1);
  if (GameManager::Instance) StartRoutine("WaitForNextFire", GameManager::WaitForNextFire(GameManager::Instance, 2.5f));
}

void GunFireControl::ResetPlayer() {
  if (_sniperMask) _sniperMask->SetActive(false);
  CoverScene(false);
  if (GamingPlane* screen = Screen()) screen->ShowAimAnimation(false, false);
  // The tween is stopped before CameraAnimation resumes the scene camera's field of view, as a
  // running tween would write over it. The 0 leaves the value to that call.
  StopFieldOfViewTween(_sceneCamera.get(), 0);
  if (auto* anim = GetComponent<CameraAnimation>()) anim->ResumeSceneCameraFov();
  StopFieldOfViewTween(_gunCamera.get(), 70);
  StopFieldOfViewTween(_gunScoperViewCamera.get(), 70);
  if (_gunScoperViewCamera) _gunScoperViewCamera->SetEnabled(false);
  if (_followBulletMoveCamera) _followBulletMoveCamera->SetEnabled(false);
  // Without this FixedUpdate would go on moving the disabled bullet camera to the old hit point.
  _isEndCameraFollowMove = false;
  if (auto* rig = GetComponent<LocalPlayer>())
    if (rig->_currentScope) rig->_currentScope->StartAim(false);
}

void GunFireControl::SetNetworkPlayerGunCamera() {
  if (_gunCamera) _gunCamera->transform()->SetLocalPosition({-0.04f, 0.059f, -1.71f});
}

void GunFireControl::CameraShake() {
  if (!_followBulletMoveCamera) return;
  // Inside this method the plain name means the method itself, so the component type needs the
  // leading `::`.
  if (auto* shake = _followBulletMoveCamera->GetComponent<::CameraShake>()) shake->ToShake();
}

void GunFireControl::Update() {
  // A developer key: forces or stops the last-bullet chase.
  if (engine::Input::GetKeyDown(engine::KeyCode::C)) _isLastBulletFire = !_isLastBulletFire;
}

void GunFireControl::LateUpdate() {
  // With the rifle at the eye the black surround hides all the scene camera draws, and the eyepiece
  // (the scope camera's picture, drawn by the gun camera) fills the surround's hole; the range is
  // then drawn once, into the lens, instead of twice. While the rifle is still rising the hole
  // shows the range round the eyepiece, so the scene camera keeps drawing until it is up.
  CoverScene(_sniperMask && _sniperMask->activeInHierarchy() && _gunCamera &&
             _gunCamera->fieldOfView() <= kAimedGunFov + 0.01f);
  // Repeated on each covered frame, because CoverScene returns early when nothing changes while
  // the hole's place on screen may move.
  if (_sceneCovered) FitGunCameraToHole();
}

void GunFireControl::MeasureSurround() {
  // Marked before the checks, so an unsuitable image is not tried again every frame. _solidReach
  // then stays 0 and FitGunCameraToHole leaves the gun camera whole.
  _surroundMeasured = true;
  auto* image = _sniperMask ? _sniperMask->GetComponentInChildren<engine::ui::Image>(true) : nullptr;
  engine::Sprite* sprite = image && image->type() == engine::ui::Image::Type::Simple ? image->sprite() : nullptr;
  engine::Texture2D* tex = sprite ? sprite->texture() : nullptr;
  if (!tex) return;
  const engine::Rect r = sprite->rect();
  const int half = int(std::min(r.width, r.height)) / 2;
  const int cx = int(r.x + r.width / 2), cy = int(r.y + r.height / 2);
  if (half < 2) return;
  // Only fully opaque pixels count as solid, so a soft, half-transparent rim belongs to the hole.
  auto solid = [&](int dx, int dy) { return tex->GetPixel(cx + dx, cy + dy).a >= 1; };
  // A round surround: out from the centre along the axes and the diagonals, the hole ends at the
  // first solid pixel (the farthest of the eight) and the solid black at the next clear one (the nearest).
  const std::pair<int, int> ways[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  float hole = 0, black = 1;
  for (auto [ux, uy] : ways) {
    // One diagonal pixel step is √2 pixels long, which makes the eight directions comparable.
    const float step = ux && uy ? 1.41421356f : 1.f;
    int k = 0;
    while (k < half && !solid(ux * k, uy * k)) ++k;
    // Rounded one pixel outwards, and the black below one pixel inwards, so neither reach claims
    // too much. With `half` 100, a first solid pixel at 60 gives a hole of 0.61, and a next clear
    // one at 95 gives black up to 0.94.
    hole = std::max(hole, float(k + 1) * step / float(half));
    while (k < half && solid(ux * k, uy * k)) ++k;
    black = std::min(black, float(k - 1) * step / float(half));
  }
  // Stored only when a solid ring is left between the two. A sprite with no solid pixel gives 1.01
  // against 0.99 and keeps both reaches at 0.
  if (black > hole) _holeReach = hole, _solidReach = black;
}

void GunFireControl::FitGunCameraToHole() {
  // The surround is drawn over every camera; past its hole the rifle would be drawn for nothing.
  if (!_surroundMeasured) MeasureSurround();
  if (!_gunCamera) return;
  // Opened fully first, so each early return below leaves the whole gun picture visible instead of
  // a stale box.
  _gunCamera->SetScissorRect({0, 0, 1, 1});
  auto* image = _sniperMask ? _sniperMask->GetComponentInChildren<engine::ui::Image>(true) : nullptr;
  auto* rect = image ? dynamic_cast<engine::ui::RectTransform*>(image->transform()) : nullptr;
  // The surround is drawn with the main camera's view; the gun camera shares its screen.
  engine::Camera* view = engine::Camera::main();
  if (!rect || !view || _solidReach <= 0 || _gunCamera->rect() != engine::Rect{0, 0, 1, 1}) return;
  const engine::Rect box = rect->rect();
  const engine::Vector2 centre{box.x + box.width / 2, box.y + box.height / 2}, half{box.width / 2, box.height / 2};
  if (half.x <= 0 || half.y <= 0) return;
  // Only when every corner of the screen lies on the solid black is the hole all that shows.
  const engine::Vector3 normal = rect->forward(), onPlane = rect->position();
  for (auto [x, y] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}}) {
    // Two points at different depths under the same screen corner give the line of sight through
    // it, which is then cut with the surround's plane.
    const engine::Vector3 a = view->ViewportToWorldPoint({x, y, 1}), b = view->ViewportToWorldPoint({x, y, 2});
    const float along = glm::dot(b - a, normal);
    // A line almost parallel to the plane has no usable crossing, and dividing by `along` would
    // blow up.
    if (std::fabs(along) < 1e-6f) return;
    const engine::Vector3 local = rect->InverseTransformPoint(a + (b - a) * (glm::dot(onPlane - a, normal) / along));
    // Offsets are measured in halves of the box, like the reaches. With halves of 400, a corner at
    // (300, 200) becomes (0.75, 0.5), length about 0.90, which passes a solid reach of 0.94.
    if (glm::length(engine::Vector2{(local.x - centre.x) / half.x, (local.y - centre.y) / half.y}) > _solidReach) return;
  }
  std::vector<engine::Vector2> hole;
  for (auto [sx, sy] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {-1.f, 1.f}, {1.f, 1.f}}) {
    const engine::Vector2 local = centre + engine::Vector2{sx * half.x, sy * half.y} * _holeReach;
    const engine::Vector3 p = view->WorldToViewportPoint(rect->TransformPoint({local.x, local.y, 0}));
    // Written as a negated test so that a NaN depth is refused along with points behind the
    // camera.
    if (!(p.z > 0)) return;
    hole.push_back({p.x, p.y});
  }
  _gunCamera->ScissorToSampled(hole);
}

void GunFireControl::CoverScene(bool covered) {
  // The early return protects the saved settings: covering twice would store the empty mask and
  // the plain clear as the originals, and uncovering could not bring the scene back.
  if (!_sceneCamera || covered == _sceneCovered) return;
  // Hidden, the scene camera only clears: a plain clear costs software GL far less than its sky.
  if (covered) {
    _sceneCullingMask = _sceneCamera->cullingMask();
    _sceneClearFlags = int(_sceneCamera->clearFlags());
    _sceneCamera->SetCullingMask(0);
    _sceneCamera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    // That clear leaves the depth clear too: the gun camera need not clear it again inside the hole.
    if (_gunCamera && _gunCamera->clearFlags() == engine::CameraClearFlags::Depth &&
        _gunCamera->depth() > _sceneCamera->depth()) {
      // Allowed only when the gun camera draws after the scene camera, whose clear it then relies
      // on. The flag records the change, so uncovering restores Depth only where it was replaced.
      _gunCamera->SetClearFlags(engine::CameraClearFlags::Nothing);
      _gunDepthCleared = true;
    }
  } else {
    _sceneCamera->SetCullingMask(_sceneCullingMask);
    _sceneCamera->SetClearFlags(engine::CameraClearFlags(_sceneClearFlags));
    // The scissor box fits only the covered view; left in place, it would cut off the rifle once
    // the surround is gone.
    if (_gunCamera) _gunCamera->SetScissorRect({0, 0, 1, 1});
    if (_gunCamera && _gunDepthCleared) _gunCamera->SetClearFlags(engine::CameraClearFlags::Depth);
    _gunDepthCleared = false;
  }
  _sceneCovered = covered;
}

// Registers the surround and the tuning values. The cameras are absent because Awake looks them
// up, and the muzzle because the rig hands it over.
ENGINE_REGISTER_COMPONENT(GunFireControl, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("_sniperMask", &GunFireControl::_sniperMask)
      .Field("anCure", &GunFireControl::anCure)
      .Field("bulletFirstHeight", &GunFireControl::bulletFirstHeight)
      .Field("m_Height", &GunFireControl::m_Height)
      .Field("m_Distance", &GunFireControl::m_Distance)
      .Field("moveBulletSpeed", &GunFireControl::moveBulletSpeed)
      .Field("duration", &GunFireControl::duration)
      .Field("anCureScale", &GunFireControl::anCureScale)
      .Field("endDistance", &GunFireControl::endDistance)
      .Field("moveEndSpeed", &GunFireControl::moveEndSpeed)
      .Field("firstBulletSlowDownScale", &GunFireControl::firstBulletSlowDownScale);
});
