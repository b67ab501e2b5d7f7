#pragma once
// The gun of a shooter rig: owns the four cameras and the muzzle, zooms when the shooter takes aim,
// fires the player's shot along the line of sight bent by the wind, launches the bullet with the ray's hits and drives the bullet camera, with a slow-motion
// chase of the last bullet of a single-player game.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Curve.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/physics/Collision.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
class GunBullet;
class LocalPlayer;

class GunFireControl : public engine::Behaviour {
 public:
  /// How far a shot that meets nothing flies before it counts as a miss.
  static constexpr float kMissDistance = 100;

  /// Full-screen scope overlay for sniper aiming.
  engine::Ref<engine::GameObject> _sniperMask;
  /// The muzzle, handed over by the rig.
  engine::Ref<engine::Transform> _firePositionTrans;
  engine::Ref<engine::GameObject> _bulletPrefab;
  engine::Ref<engine::GameObject> _bulletHitParticlePrefab;
  engine::Ref<engine::Camera> _sceneCamera;
  engine::Ref<engine::Camera> _followBulletMoveCamera;
  engine::Ref<engine::Camera> _gunScoperViewCamera;
  engine::Ref<engine::Camera> _gunCamera;
  engine::Vector3 _targetPos{0, 0, 0};
  engine::Vector3 _hitPoint{0, 0, 0};
  engine::Vector3 _windPower{0, 0, 0};
  bool _isLastBulletFire = false;
  engine::Ref<GunBullet> currentFireBullet;
  float bulletFirstHeight = 3;
  float m_Height = 3, m_Distance = 3;
  float moveBulletSpeed = 10;
  /// Speed-up of the last bullet over normalised time.
  engine::AnimationCurve anCure;
  float time = 0;
  float duration = 10;
  float anCureScale = 0.5f;
  float currentBulletOrginalSpeed = 0;
  bool _isStartCameraFollowMove = false;
  bool _isEndCameraFollowMove = false;
  float endDistance = 5;
  float moveEndSpeed = 10;
  float firstBulletSlowDownScale = 100;
  engine::Vector3 lookPosition{0, 0, 0};

  const engine::Vector3& WindPower() const { return _windPower; }
  void SetWindPower(const engine::Vector3& w) { _windPower = w; }
  bool IsLAstBulletFire() const { return _isLastBulletFire; }
  void SetIsLAstBulletFire(bool on) { _isLastBulletFire = on; }

  /// Loads the bullet and impact templates of bullet `itemId`.
  void SetBulletPrefab(int itemId);
  /// Zooms in for aiming.
  void PlayerPrepareForShooting(float targetCameraFOV);
  /// The player's shot.
  void Fire();
  /// The computer's shot: from the muzzle straight at `targetPosition`, no wind, speed 20.
  void NetworkPlayerFire(engine::Vector3 targetPosition);
  /// The hits ordered by distance of their points from `original`.
  static std::vector<engine::RaycastHit> SortByPosition(std::vector<engine::RaycastHit> hitTh, engine::Vector3 original);
  void PlayerFireFirstStep(engine::Vector3 firePos);
  void PlayerFireSecondStep();
  /// Ends the chase and schedules the next shot.
  void PlayerFireThirdStep();
  /// Puts the cameras back for the next shot.
  void ResetPlayer();
  void SetNetworkPlayerGunCamera();
  /// Shakes the bullet camera.
  void CameraShake();

  /// The wind factor of the player's rig's bullet: 0.011 less its wind resistance / 10000.
  static float WindFactor(const LocalPlayer* rig);
  /// The player's bullet speed: 20 + 0.2 × (bullet speed bonus + weapon speed bonus).
  static float BulletSpeed(const LocalPlayer* rig);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

 private:
  /// The gun camera's field of view with a rifle at the eye.
  static constexpr float kAimedGunFov = 50;
  /// While `covered`, the scene camera draws only its sky (see LateUpdate).
  void CoverScene(bool covered);
  /// While covered, the gun camera draws only the box of the surround's hole (see LateUpdate).
  void FitGunCameraToHole();
  /// Measures the surround's sprite once: the reaches of its hole and of its solid black.
  void MeasureSurround();
  bool _sceneCovered = false;
  bool _surroundMeasured = false;
  bool _gunDepthCleared = false;  // the gun camera's depth clear is left to the scene camera's
  /// How far out from the surround's centre its hole reaches and its solid black holds, as
  /// fractions of half its size; no solid black (0) leaves the gun camera whole.
  float _holeReach = 0, _solidReach = 0;
  int _sceneCullingMask = -1;
  int _sceneClearFlags = 1;  // its clear flags (a CameraClearFlags) while hidden
  GunBullet* Launch(const std::vector<engine::RaycastHit>& hits, float speed);
  /// The hits along a ray, or one untagged point far along it when it meets nothing.
  static std::vector<engine::RaycastHit> HitsAlong(engine::Vector3 origin, engine::Vector3 dir);
  void PlayFieldOfViewTween(engine::Camera* camera, float from, float to);
  void StopFieldOfViewTween(engine::Camera* camera, float fov);
};
